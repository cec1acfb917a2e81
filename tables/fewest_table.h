// The table of fewest moves: for every winnable position, the fewest moves
// (chains of jumps by one ball) that bring it down to one ball in the
// centre. Read once from the file the build makes beside the table of
// winnable positions, whose order it follows; a file that is missing,
// altered or made for another table of winnable positions is refused, and
// only the answers about fewest moves are then missing.
#pragma once

#include <cstdint>
#include <string>

#include "tables/fewest_format.h"
#include "tables/winnable_table.h"

namespace sol {

using FewestLoadError = TableLoadError;

// What went wrong, in a few words ("is cut short").
[[nodiscard]] std::string fewestLoadErrorText(FewestLoadError e);

class FewestTable {
public:
    using Bits = WinnableTable::Bits;  // bit n = cell n

    FewestTable() = default;
    ~FewestTable();
    FewestTable(const FewestTable&) = delete;
    FewestTable& operator=(const FewestTable&) = delete;

    // Maps and checks the whole file against the loaded table of winnable
    // positions, which must outlive this one; on an error it stays empty.
    [[nodiscard]] FewestLoadError load(const std::string& path, const WinnableTable& winnable);
    [[nodiscard]] bool loaded() const { return file.mapped(); }

    // The fewest moves from the position, with no chain under way, to one
    // ball in the centre: 0 there, -1 when it is not winnable or the table
    // is not loaded. Only the bits of holes may be set (ballBitsOf).
    [[nodiscard]] int fewest(Bits occ) const;

    // Counted by the tool that made the file: positions (one for a
    // position and its images) with that many fewest moves.
    [[nodiscard]] std::uint64_t positionsAt(int moves) const;
    [[nodiscard]] std::size_t bytes() const { return file.bytes(); }

private:
    void unmap();
    [[nodiscard]] FewestLoadError check(const WinnableTable& winnable);
    MappedTable file;
    const WinnableTable* winnable = nullptr;
    const Bits* nibbles = nullptr;
    fewest::FileHeader header = {};
};

// Where the file lies: beside the table of winnable positions it was made from.
[[nodiscard]] std::string fewestTablePath(const WinnableTable& winnable);

// Loads the table beside the loaded table of winnable positions. When there
// is none, or it is refused, `problem` gets one line that says so.
[[nodiscard]] bool loadFewestTable(FewestTable& table, const WinnableTable& winnable, std::string& problem);

}  // namespace sol
