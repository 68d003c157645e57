// Qt's own texts in the program's language: the context menus of the text fields.
#include "fixtures.h"
#include "ui/controls.h"
#include "ui/translations.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The entries of the menu that the menu key opens on a text field, without their shortcut marks and keys.
QStringList contextMenuOf(QWidget *field) {
    field->setFocus(Qt::OtherFocusReason);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &menuKey);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QStringList entries;
    for (const QAction *entry : menu->actions())
        if (!entry->isSeparator())
            entries << entry->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    menu->close();
    return entries;
}

// The program loads Qt's Bulgarian translation at its start, as this test does.
TEST(Bulgarian, TheTextFieldsContextMenus) {
    const std::unique_ptr<QTranslator> bulgarian(ui::loadBulgarianTranslations(*qApp));
    ASSERT_TRUE(bulgarian) << "qt6-translations-l10n gives qtbase_bg.qm";
    QWidget window;
    ui::TextBox box(&window);
    box.setText(QStringLiteral("отговор"));
    QLineEdit line(QStringLiteral("Шрифт"), &window);
    line.move(0, 100);
    window.show();
    const QStringList expected = {"Отмяна",    "Повтаряне", "Изрязване",         "Копиране",
                                  "Поставяне", "Изтриване", "Избиране на всичко"};
    EXPECT_EQ(contextMenuOf(&box), expected) << "a text box";
    EXPECT_EQ(contextMenuOf(&line), expected) << "a one-line field";
    box.setReadOnly(true);
    EXPECT_EQ(contextMenuOf(&box), QStringList({"Копиране", "Избиране на всичко"})) << "read-only";
}

} // namespace
