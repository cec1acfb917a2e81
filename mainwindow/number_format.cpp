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

}  // namespace sol
