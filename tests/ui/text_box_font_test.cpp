// A text box made in a window that starts hidden lays its text out in its font when first shown, and
// after that at once: the text never shows in another font than the box's.
#include "ui/controls.h"

#include <QApplication>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(TextBoxFont, TheTextTakesTheBoxsFontWhenShownAndAtOnceAfterwards) {
    QWidget window;
    ui::TextBox box(&window);
    box.setText(QStringLiteral("Цикъл с предусловие while"));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(20);
    box.setFont(font);
    EXPECT_EQ(box.font(), font);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(box.document()->defaultFont(), font);

    font.setPointSizeF(9);
    window.hide();
    box.setFont(font);
    EXPECT_EQ(box.document()->defaultFont(), font) << "once shown, a new font applies at once";
}

} // namespace
