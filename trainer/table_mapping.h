// A table file mapped read-only as a whole: the pages come straight from
// the file cache, nothing is copied, and all are read in at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sol {

enum class TableMapping : std::uint8_t { mapped, cannotOpen, truncated, foreign };

// Maps a plain file that starts with `magic` and holds at least
// `headerBytes`; a shorter file is still told foreign by its magic.
[[nodiscard]] TableMapping mapTableFile(const std::string& path, const std::array<char, 8>& magic,
                                        std::size_t headerBytes, const std::uint64_t*& data, std::size_t& size);
void unmapTableFile(const std::uint64_t* data, std::size_t size);

}  // namespace sol
