#include "ui/message.h"

#include "ui/zoom.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

bool MessageBoxAsker::ask(const Message &message) {
    QString text = message.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(message.style & kCritical ? QMessageBox::Critical : QMessageBox::NoIcon, message.title,
                    text, QMessageBox::NoButton, QApplication::activeWindow());
    // A name or a command in the text can be selected and copied (Ctrl+C copies the whole text).
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // At the zoom of the window it is asked over, as a projector shows that window.
    if (const QWidget *over = QApplication::activeWindow(); over && ui::zoomOf(over) != 1) {
        QFont font = box.font();
        font.setPointSizeF(font.pointSizeF() * ui::zoomOf(over));
        box.setFont(font);
    }
    QPushButton *yes = nullptr;
    if (message.style & kYesNo) {
        yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("Не"), QMessageBox::NoRole);
        box.setDefaultButton(message.style & kDefaultSecond ? no : yes);
        box.setEscapeButton(no);
    } else {
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    }
    box.exec();
    return yes && box.clickedButton() == yes;
}

} // namespace ui
