#include <gtest/gtest.h>

#include "mainwindow/number_format.h"

namespace {

struct FormatCase {
    long double value;
    const char* text;
};

TEST(HashPatternFormat, RoundsToThousandthsAndDropsOptionalDigits) {
    const FormatCase cases[] = {
        {12.5L, "12.5"},       {3.0L, "3"},     {1234.56789L, "1234.568"}, {0.0004L, "0"},
        {0.0005001L, "0.001"}, {0.0L, "0"},     {999.9996L, "1000"},       {1234567.0L, "1234567"},
        {0.25L, "0.25"},       {-0.0004L, "0"}, {0.100L, "0.1"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(sol::formatHashPattern(c.value, QLatin1Char('.')).toStdString(), c.text) << double(c.value);
}

TEST(HashPatternFormat, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(sol::formatHashPattern(12.5L, QLatin1Char(',')), QStringLiteral("12,5"));
    EXPECT_EQ(sol::formatHashPattern(1234.56789L, QLatin1Char(',')), QStringLiteral("1234,568"));
    EXPECT_EQ(sol::formatHashPattern(7.0L, QLatin1Char(',')), QStringLiteral("7"));
}

TEST(ShortCountFormat, ExactBelowAMillionThenThreeRoundedDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"999999", "999999"},
        {"1000000", "1.00e6"},
        {"1004999", "1.00e6"},
        {"1005000", "1.01e6"},
        {"9995000", "1.00e7"},
        {"19920394081520744", "1.99e16"},
        {"40861647040079968", "4.09e16"},
        {"340282366920938463463374607431768211455", "3.40e38"},
    };
    for (const auto& [digits, shown] : cases) EXPECT_EQ(sol::formatShortCount(digits).toStdString(), shown) << digits;
}

}  // namespace
