// Every byte of a table file's header changed in turn, in a copy of the
// built file: each change is written over the copy, the copy loaded, and
// the byte put back, so that the file is written once.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tables/mapped_table.h"

namespace sol::test {

struct HeaderDamage {
    std::size_t offset;
    unsigned char from, to;
    TableLoadError outcome;
};

// The changes to each header byte: 3 added (a base of the table of fewest
// moves off by three), and its highest bit flipped.
inline std::array<unsigned char, 2> damagedBytes(unsigned char b) {
    return {static_cast<unsigned char>(b + 3), static_cast<unsigned char>(b ^ 0x80)};
}

// Loads the copy at `copy` after each change with `load`, which answers
// what the loader said; returns every change and its outcome.
template <class Load>
std::vector<HeaderDamage> damageEveryHeaderByte(const std::string& original, const std::string& copy,
                                                std::size_t headerBytes, Load load) {
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> header(headerBytes);
    file.read(header.data(), std::streamsize(headerBytes));
    EXPECT_TRUE(file.good()) << copy;
    const auto put = [&file](std::size_t at, unsigned char b) {
        file.seekp(std::streamoff(at));
        file.put(char(b));
        file.flush();
    };
    std::vector<HeaderDamage> seen;
    for (std::size_t at = 0; at < headerBytes && file.good(); ++at) {
        const auto was = static_cast<unsigned char>(header[at]);
        for (unsigned char b : damagedBytes(was)) {
            put(at, b);
            seen.push_back({at, was, b, load(copy)});
        }
        put(at, was);
    }
    // Put back whole, the copy loads again.
    EXPECT_EQ(load(copy), TableLoadError::none) << "the copy, restored";
    return seen;
}

}  // namespace sol::test
