// The time display of a search, in the number pattern "##0.###".
#pragma once

#include <QChar>
#include <QString>

namespace sol {

// At least one digit before the separator, at most three after it, rounded
// to the nearest thousandth; trailing zeros and a bare separator are
// dropped; no thousands separator.
[[nodiscard]] QString formatHashPattern(long double value, QChar decimalPoint);

// The same with the decimal separator of the user's locale.
[[nodiscard]] QString formatMilliseconds(long double value);

}  // namespace sol
