#include "help/help_text.h"

#include <cctype>

namespace sol::help {

namespace {

constexpr unsigned sevenBits = 0x7F;

constexpr unsigned pairValue(unsigned char lo, unsigned char hi) {
    // Codes are written at least helpCodeOffset; one below it wraps and
    // keeps only its low 7 bits rather than reaching into the other half.
    const unsigned l = (unsigned(lo) - helpCodeOffset) & sevenBits;
    const unsigned h = (unsigned(hi) - helpCodeOffset) & sevenBits;
    return (h << 7) | l;
}

}  // namespace

std::string unscrambleLine(std::string_view stored) {
    std::string plain;
    const std::size_t n = stored.size() / 2;  // a last unpaired character is ignored
    plain.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const unsigned v =
            pairValue(static_cast<unsigned char>(stored[2 * k]), static_cast<unsigned char>(stored[2 * k + 1]));
        unsigned c = 0;
        for (unsigned i = 0; i < helpBitOrder.size(); ++i)
            if (v & (1u << helpBitOrder[i])) c |= 1u << i;
        plain.push_back(static_cast<char>(c));
    }
    return plain;
}

std::string scrambleLine(std::string_view plain, std::uint32_t& noise) {
    std::string stored;
    stored.reserve(plain.size() * 2);
    for (char ch : plain) {
        noise = noise * 1664525u + 1013904223u;  // any spread of bits will do
        unsigned v = (noise >> 9) & 0x3FFF;
        const auto c = static_cast<unsigned char>(ch);
        for (unsigned i = 0; i < helpBitOrder.size(); ++i) {
            const unsigned bit = 1u << helpBitOrder[i];
            v = (c & (1u << i)) ? (v | bit) : (v & ~bit);
        }
        stored.push_back(static_cast<char>((v & sevenBits) + helpCodeOffset));
        stored.push_back(static_cast<char>((v >> 7) + helpCodeOffset));
    }
    return stored;
}

int linkTarget(std::string_view plain) {
    bool escape = false, open = false;
    int target = 0, digits = 0;
    for (char ch : plain) {
        if (ch == '\\') {
            escape = true;
        } else if (escape) {
            escape = false;
            const char letter = char(std::toupper(static_cast<unsigned char>(ch)));
            if (letter == '[') {
                if (open) return digits > 0 ? target : 0;
                open = true;
            } else if (letter == 'N') {
                return 0;
            }
        } else {
            if (!open || ch < '0' || ch > '9' || ++digits > 3) return 0;
            target = target * 10 + (ch - '0');
            if (target > maxPageCount) return 0;
        }
    }
    return 0;  // the box never closed
}

}  // namespace sol::help
