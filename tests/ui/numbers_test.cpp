/*
 * Checks the number helpers against tables of inputs: reading the leading number of a text,
 * rounding down, storing into 16- and 32-bit integers with limits, and writing a number in the
 * short general and the regional form.
 */
#include "ui/numbers.h"

#include <gtest/gtest.h>

namespace {

struct ValCase {
    const char *text;
    double value;
};

// Blanks and tabs are skipped, even between digits ("1 2 3" gives 123), and reading stops at the
// first character that cannot continue the number (a comma, a second point, a bare "e"); text
// without a number gives 0.
TEST(Numbers, ValReadsTheLeadingNumber) {
    const ValCase cases[] = {
        {"12", 12},       {"  12", 12},      {"\t-7 ", -7}, {"1 2 3", 123}, {"12.5", 12.5},
        {"1047,5", 1047}, {"3.4.5", 3.4},    {"abc", 0},    {"", 0},        {" В", 0},
        {"0 564", 564},   {"-", 0},          {".5", 0.5},   {"1e3", 1000},  {"2E-1x", 0.2},
        {"7e", 7},        {"12 задачи", 12}, {"+4", 4},     {"TARVO", 0},   {"- 3", -3},
    };
    for (const ValCase &c : cases)
        EXPECT_DOUBLE_EQ(ui::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    // Whole numbers around the longest that is read without a conversion.
    const ValCase whole[] = {{"-123456789012345", -123456789012345.0},
                             {"1234567890123456", 1234567890123456.0},
                             {"12345678901234567890", 12345678901234567890.0}};
    // Compared exactly, not within a tolerance, so every digit of these long whole numbers must
    // survive.
    for (const ValCase &c : whole)
        EXPECT_EQ(ui::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Numbers, IntRoundsTowardsMinusInfinity) {
    EXPECT_EQ(ui::Int(2.9), 2);
    EXPECT_EQ(ui::Int(-1.5), -2);
    EXPECT_EQ(ui::Int(0), 0);
}

// Halves go to the even neighbour (12.5 to 12, 13.5 to 14), and values beyond a type's range hold
// at its limit: 40000 becomes 32767 in 16 bits.
TEST(Numbers, StoringRoundsHalvesToEvenAndHoldsAtTheLimits) {
    const struct {
        double value;
        int16_t as16;
        int32_t as32;
    } cases[] = {
        {12.5, 12, 12},       {13.5, 14, 14},        {-2.5, -2, -2},           {2.4999, 2, 2},
        {1047.5, 1048, 1048}, {40000, 32767, 40000}, {-40000, -32768, -40000}, {3e10, 32767, 2147483647},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ui::toInt16(c.value), c.as16) << c.value;
        EXPECT_EQ(ui::toInt32(c.value), c.as32) << c.value;
    }
}

// A number that is not negative starts with a blank where the minus would be, and a zero before
// the point is dropped: 0.96 gives " .96".
TEST(Numbers, ShortGeneralFormat) {
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.96, " .96"}, {1.5, " 1.5"},           {2, " 2"},           {0, " 0"}, {-0.5, "-.5"}, {-3, "-3"},
        {1.2, " 1.2"},  {20091028, " 20091028"}, {1047.5, " 1047.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::formatGeneral(c.value), QString::fromUtf8(c.text)) << c.value;
}

// Only the decimal separator changes, and a whole number has none.
TEST(Numbers, RegionalFormatUsesTheLocalesSeparator) {
    EXPECT_EQ(ui::formatRegional(1047.5, {QLatin1Char(',')}), QStringLiteral("1047,5"));
    EXPECT_EQ(ui::formatRegional(1047.5, {QLatin1Char('.')}), QStringLiteral("1047.5"));
    EXPECT_EQ(ui::formatRegional(2, {QLatin1Char(',')}), QStringLiteral("2"));
    EXPECT_EQ(ui::formatRegional(0.25, {QLatin1Char(',')}), QStringLiteral("0,25"));
}

} // namespace
