// A table file mapped read-only as a whole: the pages come straight from
// the file cache, nothing is copied, and all are read in at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sol {

// Why a table file was refused; each table's loader gives the ones that
// apply to it.
enum class TableLoadError : std::uint8_t {
    none,
    cannotOpen,
    truncated,
    notATable,
    wrongVersion,
    altered,
    badLayout,
    noWinnableTable,     // a table made from the winnable one, without it
    otherWinnableTable,  // a table made from another winnable one
};

// What went wrong, in a few words ("is cut short"); `table` names the
// kind of table for a file that is none ("fewest moves").
[[nodiscard]] std::string tableLoadErrorText(TableLoadError e, const char* table);

// Maps a plain file that starts with `magic` and holds at least
// `headerBytes`: none, cannotOpen, truncated, or notATable for a file
// whose magic is another's, also when it is short.
[[nodiscard]] TableLoadError mapTableFile(const std::string& path, const std::array<char, 8>& magic,
                                          std::size_t headerBytes, const std::uint64_t*& data, std::size_t& size);
void unmapTableFile(const std::uint64_t* data, std::size_t size);

}  // namespace sol
