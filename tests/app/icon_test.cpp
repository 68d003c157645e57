// The windows' icon drawn from the pixels compiled into the program is the menu entry's icon, size by size.
#include "app/identity.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, EverySizeIsTheMenuEntrysIcon) {
    const QIcon icon = app::programIcon();
    QList<QSize> sizes;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        sizes << QSize(side, side);
        const QImage drawn = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage file(
            QStringLiteral(ZORVIK_SOURCE_DIR "/packaging/icons/org.zorvik.Zorvik-%1.png").arg(side));
        ASSERT_FALSE(file.isNull());
        ASSERT_EQ(drawn.size(), file.size());
        // Premultiplied and back: a half-transparent edge pixel may differ by a rounding step.
        const QImage expected =
            file.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(drawn, expected);
    }
    EXPECT_EQ(icon.availableSizes(), sizes);
    // A size between two is drawn from the larger one.
    EXPECT_EQ(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
}

} // namespace
