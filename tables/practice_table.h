// The table of practice positions: by level (the fewest moves to one ball
// in the centre), every position reached from the start of "solitair" that
// can still be won, one for each position and its images. Read once from
// the file the build makes beside the table of winnable positions; a file
// that is missing, altered or made for another table of winnable positions
// is refused, and only practice positions are then missing.
#pragma once

#include <cstdint>
#include <string>

#include "tables/practice_format.h"
#include "tables/winnable_table.h"

namespace sol {

using PracticeLoadError = TableLoadError;

// What went wrong, in a few words ("is cut short").
[[nodiscard]] std::string practiceLoadErrorText(PracticeLoadError e);

class PracticeTable {
public:
    using Bits = WinnableTable::Bits;  // bit n = cell n

    PracticeTable() = default;
    ~PracticeTable();
    PracticeTable(const PracticeTable&) = delete;
    PracticeTable& operator=(const PracticeTable&) = delete;

    // Maps and checks the whole file against the loaded table of winnable
    // positions; on an error it stays empty.
    [[nodiscard]] PracticeLoadError load(const std::string& path, const WinnableTable& winnable);
    [[nodiscard]] bool loaded() const { return file.mapped(); }

    // The positions of a level, one for each position and its images; 0
    // for a level out of range or a table that is not loaded.
    [[nodiscard]] std::uint64_t positionsAt(int level) const;
    // Position `index` (0 .. positionsAt(level) - 1) of the level, as the
    // image whose key is smallest (symmetry::canonicalKey).
    [[nodiscard]] Bits positionAt(int level, std::uint64_t index) const;
    [[nodiscard]] std::uint64_t positions() const { return header.positions; }
    [[nodiscard]] std::size_t bytes() const { return file.bytes(); }

private:
    void unmap();
    [[nodiscard]] PracticeLoadError check(const WinnableTable& winnable);
    MappedTable file;
    practice::FileHeader header = {};
    const practice::LevelCounts* counts = nullptr;
    const std::uint32_t* ranks = nullptr;
    // Where each level's ranks start.
    std::array<std::uint64_t, practice::levelSlots + 1> levelStart = {};
};

// Where the file lies: beside the table of winnable positions.
[[nodiscard]] std::string practiceTablePath(const WinnableTable& winnable);

// Loads the table beside the loaded table of winnable positions. When there
// is none, or it is refused, `problem` gets one line that says so.
[[nodiscard]] bool loadPracticeTable(PracticeTable& table, const WinnableTable& winnable, std::string& problem);

}  // namespace sol
