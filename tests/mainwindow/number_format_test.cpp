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

}  // namespace
