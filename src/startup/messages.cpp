/*
 * Builds the message boxes of the two numbered catalogues and of the program's own texts, all
 * under one title. make joins a message's lines with CRLF, and ask turns the box's answer into the
 * words "Yes" or "No".
 */
#include "startup/messages.h"

#include <QStringList>

namespace startup {

namespace {

const QString kTitle = QStringLiteral("Електронен урок");
constexpr int kQuestion = ui::kYesNo | ui::kDefaultSecond; // 260
constexpr int kError = ui::kCritical | ui::kDefaultSecond; // 272: a single OK button

ui::Message make(const QStringList &lines, int style) {
    return ui::Message{kTitle, lines.join(QStringLiteral("\r\n")), style};
}

} // namespace

ui::Message lessonMessage(int code) {
    switch (code) {
    case 1:
        return make({QStringLiteral("1"), QStringLiteral("Липсва съответстващ конфигурационен файл  "),
                     QStringLiteral("Моля, копирайте изпълнимия и коректния конфигурационен файл"),
                     QStringLiteral("в основната директория на урока ")},
                    kError);
    case 2:
        return make({QStringLiteral("Желаете ли изход от урока?")}, kQuestion);
    case 3:
        return make({QStringLiteral("3"), QStringLiteral("Използваният конфигурационния файл е некоректен!"),
                     QStringLiteral("Кодът на несъответствие е: "),
                     QStringLiteral("Моля, минете през режим Настройка.")},
                    kError);
    default:
        // A code outside the catalogue gets no text and style 0.
        return ui::Message{kTitle, QString(), 0};
    }
}

ui::Message lessonMessage(int code, const QString &more) {
    // Any extra text follows an empty line; with none, the catalogue message is returned
    // unchanged.
    ui::Message m = lessonMessage(code);
    if (!more.isEmpty())
        m.text += QStringLiteral("\r\n\r\n") + more;
    return m;
}

ui::Message tasksMessage(int code) {
    // The tasks catalogue has only codes 2 and 3; any other code, 1 included, falls to the empty
    // default.
    switch (code) {
    case 2:
        return make({QStringLiteral("Да премина ли към друга задача?")}, kQuestion);
    case 3:
        return make({QStringLiteral("Задачата е с повишена трудност! "),
                     QStringLiteral("Смятате ли, че ще се справите?")},
                    kQuestion);
    default:
        return ui::Message{kTitle, QString(), 0};
    }
}

ui::Message message(const QString &text, int style) {
    return ui::Message{kTitle, text, style};
}

QString ask(ui::Asker &asker, const ui::Message &message) {
    // Only a Yes gives "Yes"; every other answer, an OK of a single-button box included, gives
    // "No".
    return asker.ask(message) ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace startup
