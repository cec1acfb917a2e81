// Pixel geometry of the board: the one conversion between cells and pixels.
#pragma once

#include <QRect>

namespace sol::view {

inline constexpr int cellSize = 40;
inline constexpr int boardCells = 7;                       // per side
inline constexpr int boardPixels = cellSize * boardCells;  // 280

// Cell 1..49, row-major from the top left.
constexpr QRect cellRect(int cell) {
    return QRect(cellSize * ((cell - 1) % boardCells), cellSize * ((cell - 1) / boardCells), cellSize, cellSize);
}

// 0 when the point lies off the board.
constexpr int pixelToCell(int x, int y) {
    if (x < 0 || y < 0 || x >= boardPixels || y >= boardPixels) return 0;
    return (y / cellSize) * boardCells + x / cellSize + 1;
}

}  // namespace sol::view
