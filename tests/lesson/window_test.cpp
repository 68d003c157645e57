#include "fixtures.h"
#include "lesson/Zorvik.h"

#include <gtest/gtest.h>

using testing_support::RunFixture;

TEST(LessonWindow, OpensWithItsCaption) {
    RunFixture f;
    ::Run &run = f.start();
    run.start();
    EXPECT_EQ(
        run.zorvik().windowTitle(),
        QStringLiteral("Zorvik - урочно съдържание. Цикъл с предусловие while  Версия  .96 от 2009/10/28"));
}
