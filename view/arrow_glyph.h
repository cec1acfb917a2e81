// The arrow that shows a jump's direction in the moves list and on the
// printed sheet: one of U+2190..U+2193, drawn in a face that has them.
#pragma once

#include <QChar>
#include <QString>
#include <array>

#include "engine/board.h"
#include "engine/jump_table.h"

namespace sol::view {

inline const QString arrowFace = QStringLiteral("DejaVu Sans");

constexpr QChar arrowChar(TDirection direction) {
    // Right, up, left, down, in the order of TDirection.
    constexpr std::array<char16_t, 4> arrows = {u'\u2192', u'\u2191', u'\u2190', u'\u2193'};
    return QChar(arrows[direction & 3]);
}

// A row of the moves list: the cell the ball jumps from, and the arrow,
// each drawn in its own face there; as one line of text, "11 ↓".
inline QString moveFromText(const TJump& jump) { return QString::number(jump.from); }
inline QString moveArrowText(const TJump& jump) { return QString(arrowChar(directionOf(jump))); }
inline QString moveText(const TJump& jump) { return moveFromText(jump) + QLatin1Char(' ') + moveArrowText(jump); }

}  // namespace sol::view
