#include "mainwindow/number_format.h"

#include <QLocale>
#include <cstdio>

namespace sol {

QString formatHashPattern(long double value, QChar decimalPoint) {
    // Rounded to three decimals by the C library in extended precision,
    // then the optional digits are dropped from the right.
    char text[64];
    std::snprintf(text, sizeof text, "%.3Lf", value);
    QString s = QString::fromLatin1(text);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        else
            s[dot] = decimalPoint;
    }
    // A tiny negative value rounds to zero, which has no sign.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString formatMilliseconds(long double value) { return formatHashPattern(value, QLocale().decimalPoint().at(0)); }

QString formatShortCount(std::string_view digits) {
    if (digits.size() < 7) return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    int lead = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0') + (digits[3] >= '5' ? 1 : 0);
    int exponent = int(digits.size()) - 1;
    if (lead == 1000) {
        lead = 100;
        ++exponent;
    }
    return QStringLiteral("%1.%2e%3").arg(lead / 100).arg(lead % 100, 2, 10, QLatin1Char('0')).arg(exponent);
}

}  // namespace sol
