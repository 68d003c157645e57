#pragma once
// The help window: the help text in a browser that scrolls and follows its own links, opened by "Помощ" or
// F1 from either working window. It is made on its first use and hidden, not destroyed, when closed.
#include "startup/config_place.h"

#include <QWidget>

class QTextBrowser;

namespace help {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The help of the lesson `lessonId`, whose configuration file is at `place`.
    HelpWindow(const startup::ConfigPlace &place, const QString &lessonId);
    QTextBrowser *browser() const { return m_browser; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextBrowser *m_browser;
};

} // namespace help
