// The table of best finishes for the positions reached from the start of
// "solitair": those whose complement (balls and empty holes swapped) is a
// winnable position, stored in the order of the table of winnable
// positions, five bits a position (best_finish_format.h). Read once from
// the file the build makes beside the table of winnable positions; a file
// that is missing, altered or made for another table of winnable positions
// is refused, and the best finishes are then searched for instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/board.h"
#include "tables/best_finish_format.h"
#include "tables/mapped_table.h"
#include "tables/winnable_table.h"

namespace sol {

// The best finish of a position: the fewest balls that legal jumps can
// leave when no jump remains, and, when that is one ball, every hole where
// the lone ball can stand.
struct BestFinish {
    bool known = false;  // false: not in the table, or a search stopped before it ended
    int balls = 0;       // the fewest balls left when no jump remains
    // With one ball: every hole it can stand on, bit n = cell n.
    std::uint64_t holes = 0;

    [[nodiscard]] bool centre() const { return balls == 1 && ((holes >> centreCell) & 1) != 0; }
    friend bool operator==(const BestFinish&, const BestFinish&) = default;
};

using BestFinishLoadError = TableLoadError;

// What went wrong, in a few words ("is cut short").
[[nodiscard]] std::string bestFinishLoadErrorText(BestFinishLoadError e);

class BestFinishTable {
public:
    using Bits = WinnableTable::Bits;  // bit n = cell n

    BestFinishTable() = default;
    ~BestFinishTable();
    BestFinishTable(const BestFinishTable&) = delete;
    BestFinishTable& operator=(const BestFinishTable&) = delete;

    // Maps and checks the whole file against the loaded table of winnable
    // positions, which must outlive this one; on an error it stays empty.
    [[nodiscard]] BestFinishLoadError load(const std::string& path, const WinnableTable& winnable);
    [[nodiscard]] bool loaded() const { return file.mapped(); }

    // The position is one the table holds.
    [[nodiscard]] bool holds(Bits occ) const;
    // Its best finish; not known when the table does not hold it.
    [[nodiscard]] BestFinish lookUp(Bits occ) const;

    // Counted by the tool that made the file: positions (one for a
    // position and its images) with that many fewest balls.
    [[nodiscard]] std::uint64_t positionsAt(int balls) const;
    [[nodiscard]] std::size_t bytes() const { return file.bytes(); }

private:
    void unmap();
    [[nodiscard]] BestFinishLoadError check(const WinnableTable& winnable);
    MappedTable file;
    const WinnableTable* winnable = nullptr;
    const Bits* codes = nullptr;
    bestfinish::FileHeader header = {};
};

// Where the file lies: beside the table of winnable positions it was made from.
[[nodiscard]] std::string bestFinishTablePath(const WinnableTable& winnable);

// Loads the table beside the loaded table of winnable positions. When there
// is none, or it is refused, `problem` gets one line that says so.
[[nodiscard]] bool loadBestFinishTable(BestFinishTable& table, const WinnableTable& winnable, std::string& problem);

}  // namespace sol
