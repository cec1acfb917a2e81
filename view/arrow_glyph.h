// The arrow that shows a jump's direction in the moves list and on the
// printed sheet: one of U+2190..U+2193, drawn in a face that has them.
#pragma once

#include <QChar>
#include <QString>
#include <array>

#include "engine/board.h"

namespace sol::view {

inline const QString arrowFace = QStringLiteral("DejaVu Sans");

constexpr QChar arrowChar(TDirection direction) {
    // Right, up, left, down, in the order of TDirection.
    constexpr std::array<char16_t, 4> arrows = {u'\u2192', u'\u2191', u'\u2190', u'\u2193'};
    return QChar(arrows[direction & 3]);
}

}  // namespace sol::view
