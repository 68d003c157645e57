/*
 * Builds the help window once from the help HTML. The browser shows the text, and the section list
 * is filled from the document's heading blocks, each row remembering its block's position.
 * Choosing a row finds that block again and scrolls to it, and Escape closes the window.
 */
#include "help/help_window.h"

#include "help/help_text.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

namespace help {

HelpWindow::HelpWindow(const startup::ConfigPlace &place, const QString &lessonId)
    : m_sections(new QListWidget(this)), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Помощ - Zorvik"));
    // Closing the help does not count toward ending the application when it is the last window
    // shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false); // no network: the links lead within the text
    m_browser->setAccessibleName(QStringLiteral("Помощ"));
    m_browser->setAccessibleDescription(
        QStringLiteral("Помощ за ученика и за учителя; връзките водят в текста, Escape затваря прозореца"));
    QFont font = m_browser->font();
    // The text is at least 11 points; a larger default size is kept.
    font.setPointSizeF(qMax(font.pointSizeF(), 11.0));
    m_browser->setFont(font);
    m_browser->setHtml(helpHtml(place, lessonId));
    // A caret for the keyboard, so that the text is read line by line.
    m_browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);

    m_sections->setObjectName(QStringLiteral("HelpSections"));
    m_sections->setAccessibleName(QStringLiteral("Раздели на помощта"));
    m_sections->setAccessibleDescription(
        QStringLiteral("Стрелките избират раздел и текстът го показва; Tab води в текста"));
    m_sections->setFont(font);
    // Every heading block with text becomes a row, indented two spaces for each level below level
    // 1: a level-3 heading gets four spaces.
    for (QTextBlock b = m_browser->document()->begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || b.text().trimmed().isEmpty())
            continue;
        auto *entry = new QListWidgetItem(QString(2 * (level - 1), QLatin1Char(' ')) + b.text().trimmed());
        // The block's character position, not its text, finds the heading again, so two headings
        // with equal text stay distinct.
        entry->setData(Qt::UserRole, b.position());
        m_sections->addItem(entry);
    }
    // The list is as wide as its widest row plus room for frame and scroll bar; the stretch factor
    // gives the browser the rest.
    m_sections->setMaximumWidth(m_sections->sizeHintForColumn(0) + 40);
    connect(m_sections, &QListWidget::currentRowChanged, this, &HelpWindow::showSection);
    setTabOrder(m_sections, m_browser);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_sections);
    layout->addWidget(m_browser, 1);
    m_sections->setFocus();
    resize(900, 620);
}

void HelpWindow::showSection(int row) {
    const QListWidgetItem *entry = m_sections->item(row);
    if (!entry)
        return;
    // Puts the caret on the heading so keyboard reading starts there, then scrolls so that the
    // heading's top is at the top of the view.
    const QTextBlock heading = m_browser->document()->findBlock(entry->data(Qt::UserRole).toInt());
    m_browser->setTextCursor(QTextCursor(heading)); // the caret at the heading
    const QRectF place = m_browser->document()->documentLayout()->blockBoundingRect(heading);
    m_browser->verticalScrollBar()->setValue(int(place.top()));
}

// Escape closes (hides) the window; every other key goes on to QWidget.
void HelpWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace help
