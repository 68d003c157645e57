/*
 * Checks the startup message catalogues and the real message box behind startup::ask. The first
 * test compares each catalogue entry's title, text and style number. The second test answers each
 * box from inside its own modal loop: answerNextBox queues the answer first, then ask opens the
 * box and blocks until that answer closes it. It checks the buttons, the icon and which answer
 * comes back.
 */
#include "startup/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Messages, CataloguesHaveTheirTextsStylesAndTitle) {
    const struct {
        ui::Message message;
        QStringList lines;
        int style;
    } cases[] = {
        {startup::lessonMessage(1),
         {"1", "Липсва съответстващ конфигурационен файл  ",
          "Моля, копирайте изпълнимия и коректния конфигурационен файл", "в основната директория на урока "},
         272},
        {startup::lessonMessage(2), {"Желаете ли изход от урока?"}, 260},
        {startup::lessonMessage(3),
         {"3", "Използваният конфигурационния файл е некоректен!",
          "Кодът на несъответствие е: ", "Моля, минете през режим Настройка."},
         272},
        {startup::tasksMessage(2), {"Да премина ли към друга задача?"}, 260},
        {startup::tasksMessage(3),
         {"Задачата е с повишена трудност! ", "Смятате ли, че ще се справите?"},
         260},
        {startup::lessonMessage(7), {""}, 0},
        {startup::tasksMessage(1), {""}, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.message.title, QStringLiteral("Електронен урок"));
        // The lines are joined with CR LF. A one-line message therefore has no separator, and the
        // list {""} stands for an empty text, as the cases show for lesson 7 and tasks 1, which
        // also have style 0.
        EXPECT_EQ(c.message.text, c.lines.join(QStringLiteral("\r\n")));
        EXPECT_EQ(c.message.style, c.style) << c.lines.first().toStdString();
    }
}

// Answers the next modal box by pressing a key or clicking a button, once the box is up.
void answerNextBox(std::function<void(QMessageBox &)> answer) {
    // A zero-delay single shot fires only once an event loop runs, here the modal loop of the box
    // ask opens, so this must be called before ask. The ASSERT_NE returns only from this lambda.
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

QStringList buttonTexts(const QMessageBox &box) {
    QStringList texts;
    for (QAbstractButton *b : box.buttons())
        texts << b->text();
    // Sorted so that the comparison does not depend on the order in which the box lays out its
    // buttons.
    texts.sort();
    return texts;
}

TEST(Messages, TheRealBoxAnswersYesOnlyForYesAndEnterMeansNo) {
    ui::MessageBoxAsker asker;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answerNextBox([&](QMessageBox &box) {
        buttons = buttonTexts(box);
        icon = box.icon();
        // Return presses the box's default button, and the expected answer is "No".
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(startup::ask(asker, startup::lessonMessage(2)), QStringLiteral("No"));
    EXPECT_EQ(buttons, QStringList({"Да", "Не"}));
    EXPECT_EQ(icon, QMessageBox::NoIcon);

    answerNextBox([](QMessageBox &box) {
        for (QAbstractButton *b : box.buttons())
            if (b->text() == QStringLiteral("Да"))
                b->click();
    });
    // Only a click on "Да" gives "Yes".
    EXPECT_EQ(startup::ask(asker, startup::tasksMessage(3)), QStringLiteral("Yes"));

    answerNextBox([&](QMessageBox &box) {
        buttons = buttonTexts(box);
        icon = box.icon();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(startup::ask(asker, startup::lessonMessage(3)), QStringLiteral("No"));
    EXPECT_EQ(buttons, QStringList({"OK"}));
    // The error message has a single "OK" button and the Critical icon, and Return on it still
    // gives "No".
    EXPECT_EQ(icon, QMessageBox::Critical);
}

} // namespace
