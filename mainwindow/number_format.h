// The time display of a search, in the number pattern "##0.###".
#pragma once

#include <QChar>
#include <QString>
#include <string_view>

namespace sol {

// At least one digit before the separator, at most three after it, rounded
// to the nearest thousandth; trailing zeros and a bare separator are
// dropped; no thousands separator.
[[nodiscard]] QString formatHashPattern(long double value, QChar decimalPoint);

// The same with the decimal separator of the user's locale.
[[nodiscard]] QString formatMilliseconds(long double value);

// A count given in decimal digits: below a million as it is, from a
// million on rounded to three digits, as "1.99e16".
[[nodiscard]] QString formatShortCount(std::string_view digits);

}  // namespace sol
