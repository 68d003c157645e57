#pragma once
// The help window: the help text in a browser that scrolls and follows its own links, opened by "Помощ" or
// F1 from either working window. It is made on its first use and hidden, not destroyed, when closed.
#include <QWidget>

class QTextBrowser;

namespace help {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // `folder`: the working folder as the user reads it.
    explicit HelpWindow(const QString &folder);
    QTextBrowser *browser() const { return m_browser; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextBrowser *m_browser;
};

} // namespace help
