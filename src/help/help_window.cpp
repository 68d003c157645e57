#include "help/help_window.h"

#include "help/help_text.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace help {

HelpWindow::HelpWindow(const startup::ConfigPlace &place, const QString &lessonId)
    : m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Помощ - Zorvik"));
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false); // no network: the links lead within the text
    m_browser->setAccessibleName(QStringLiteral("Помощ"));
    m_browser->setAccessibleDescription(
        QStringLiteral("Помощ за ученика и за учителя; връзките водят в текста, Escape затваря прозореца"));
    QFont font = m_browser->font();
    font.setPointSizeF(qMax(font.pointSizeF(), 11.0));
    m_browser->setFont(font);
    m_browser->setHtml(helpHtml(place, lessonId));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 620);
}

void HelpWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace help
