#pragma once
// The help window: the help text in a browser that scrolls and follows its own links, with the list of its
// sections beside it, opened by "Помощ" or F1 from either working window. It is made on its first use and
// hidden, not destroyed, when closed.
#include "startup/config_place.h"

#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace help {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The help of the lesson `lessonId`, whose configuration file is at `place`.
    HelpWindow(const startup::ConfigPlace &place, const QString &lessonId);
    QTextBrowser *browser() const { return m_browser; }
    // The help's headings beside the text: choosing one shows its section from its heading. A screen reader
    // reads them one by one (it cannot follow the text's links).
    QListWidget *sections() const { return m_sections; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showSection(int row);
    QListWidget *m_sections;
    QTextBrowser *m_browser;
};

} // namespace help
