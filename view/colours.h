// Colours of the board and the moves panel. The tables write them 0xBBGGRR
// (blue in the high byte); bgr() is the one place that turns them into Qt's
// RGB order.
#pragma once

#include <QRgb>
#include <cstdint>

namespace sol::view {

constexpr QRgb bgr(std::uint32_t bbggrr) {
    return qRgb(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

inline constexpr std::uint32_t boardColour = 0xF3FFFF;      // board face, hole squares, list rows
inline constexpr std::uint32_t panelColour = 0xF0FFFF;      // moves panel ground
inline constexpr std::uint32_t holeColour = 0xFFFFFF;       // clWhite
inline constexpr std::uint32_t holeRimColour = 0xC0C0C0;    // clSilver
inline constexpr std::uint32_t outlineColour = 0x000000;    // clBlack
inline constexpr std::uint32_t givenMoveColour = 0x00A000;  // moves the search keeps
inline constexpr std::uint32_t rowNumberColour = 0x808080;  // clGray

}  // namespace sol::view
