// The help text as the program keeps it: every line scrambled, two stored
// characters per plain character, unscrambled only when it is drawn. Plain
// C++ so that the build's own scrambler shares these very constants.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sol::help {

// Entry i names the bit of a pair's 14-bit value that carries bit i of the
// plain character; the other six bits carry noise.
inline constexpr std::array<std::uint8_t, 8> helpBitOrder{9, 3, 12, 0, 6, 13, 2, 10};

constexpr bool distinctPairBits(const std::array<std::uint8_t, 8>& order) {
    unsigned seen = 0;
    for (auto bit : order) {
        if (bit > 13 || (seen & (1u << bit))) return false;
        seen |= 1u << bit;
    }
    return true;
}
static_assert(distinctPairBits(helpBitOrder), "eight distinct bits of the 14 in a pair");

// Subtracted from every stored code before its 7 bits are used, so the
// stored lines are codes 40..167.
inline constexpr unsigned helpCodeOffset = 40;

inline constexpr std::size_t maxPlainLine = 255;
inline constexpr int linesPerPage = 25;
inline constexpr int maxPageCount = 255;

// Pages of a text of `lines` lines: every page holds some of them, the
// last one full or not; an empty text has its one empty page.
constexpr int pageCountFor(std::size_t lines) {
    const std::size_t pages = (lines + linesPerPage - 1) / linesPerPage;
    return pages < 1 ? 1 : pages > std::size_t(maxPageCount) ? maxPageCount : int(pages);
}

std::string unscrambleLine(std::string_view stored);

// Plain printable ASCII only: anything else would not show as written.
constexpr bool canScramble(char c) { return c >= ' ' && c <= '~'; }

// Scrambles a plain line of characters that canScramble accepts; `noise`
// is a running generator state that fills the unused bits, so equal
// characters need not look equal when stored.
std::string scrambleLine(std::string_view plain, std::uint32_t& noise);

// The page a line leads to, 0 for none. The rule: the first characters the
// line draws are the digits of a page number (1..255) standing alone in a
// link box, opened by \[ and closed by the next \[; escapes before and
// inside the box do not count. Anything drawn before the box, anything but
// digits inside it, or \N before the box closes, and the line leads
// nowhere.
int linkTarget(std::string_view plain);

}  // namespace sol::help
