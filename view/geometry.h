// Pixel geometry of the board: rectangles with the right and bottom edges
// excluded, and the one conversion between cells and pixels.
#pragma once

#include <QRect>
#include <algorithm>

namespace sol::view {

struct TRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right/bottom excluded
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Plain bounding box; an empty rectangle is not special.
constexpr TRect unionRect(const TRect& a, const TRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

inline QRect toQRect(const TRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

inline constexpr int cellSize = 40;
inline constexpr int boardCells = 7;                       // per side
inline constexpr int boardPixels = cellSize * boardCells;  // 280

// Cell 1..49, row-major from the top left.
constexpr TRect cellRect(int cell) {
    const int left = cellSize * ((cell - 1) % boardCells);
    const int top = cellSize * ((cell - 1) / boardCells);
    return {left, top, left + cellSize, top + cellSize};
}

// 0 when the point lies off the board.
constexpr int pixelToCell(int x, int y) {
    if (x < 0 || y < 0 || x >= boardPixels || y >= boardPixels) return 0;
    return (y / cellSize) * boardCells + x / cellSize + 1;
}

}  // namespace sol::view
