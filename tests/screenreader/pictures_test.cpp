// Pictures as a screen reader meets them: an image named by what it shows, with an action that opens it at
// full size, and no stop for Tab while the box is empty.
#include "reader_fixture.h"

#include "tasks/Zorvik_Gra.h"

#include <QApplication>

using namespace testing_support;

namespace {

using Pictures = ReaderTest;

TEST_F(Pictures, APictureIsAnImageNamedByWhatItShowsThatOpensAtFullSize) {
    Zorvik &z = start();
    showActive(z);
    ScreenReader &r = reader();
    // The topic has no picture: Tab goes from the plan to the content.
    r.keys({"Tab"});
    EXPECT_EQ(r.focus().value(QLatin1String("name")).toString(),
              QStringLiteral("Съдържание на избраната точка"));
    r.keys({"shift+Tab", "Down", "Down"}); // plan entry 2, with a picture
    ASSERT_EQ(z.shownPlan()->selectedPosition(), 1);
    r.keys({"Tab"});
    const QJsonObject picture = r.focus();
    EXPECT_EQ(picture.value(QLatin1String("role")).toString(), QStringLiteral("image"));
    EXPECT_EQ(picture.value(QLatin1String("name")).toString(),
              QStringLiteral("Картина към съдържанието: ") + z.Picture_Ur[0]->text());
    EXPECT_FALSE(z.Picture_Ur[0]->text().isEmpty());
    ASSERT_TRUE(picture.value(QLatin1String("actions")).toArray().contains(QLatin1String("Press")));

    Zorvik_Gra &viewer = f.run().zorvik_Gra();
    EXPECT_TRUE(r.act(picture.value(QLatin1String("path")).toArray(), QStringLiteral("Press")));
    ScreenReader::settle();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.display()->imageKey(), z.Picture_Ur[0]->imageKey());
}

} // namespace
