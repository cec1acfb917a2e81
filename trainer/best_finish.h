// The best finish of a position: the fewest balls that legal jumps can
// leave when no jump remains (every legal jump counts), and, when that is
// one ball, every hole where the lone ball can stand. Positions reached
// from the start of "solitair" are answered from the table made at build
// time (best_finish_format.h); any other position by an exact search of
// its own.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/engine.h"
#include "engine/jump_table.h"
#include "trainer/best_finish_format.h"
#include "trainer/fewest_table.h"
#include "trainer/winnable_table.h"

namespace sol {

struct BestFinish {
    bool known = false;  // false: the search was stopped before it ended
    int balls = 0;       // the fewest balls left when no jump remains
    // With one ball: every hole it can stand on, bit n = cell n.
    std::uint64_t holes = 0;

    [[nodiscard]] bool centre() const { return balls == 1 && ((holes >> centreCell) & 1) != 0; }
    friend bool operator==(const BestFinish&, const BestFinish&) = default;
};

// The exact search for any position: depth first over the jumps, with
// every position it has finished remembered once for its eight images, and
// cut short where nothing better can come: one ball on every hole that the
// position's class allows. It keeps what it learnt between questions, so
// a game's positions asked one after another share the work.
class BestFinishSearch {
public:
    using Bits = std::uint64_t;  // bit n = cell n
    using Clock = std::chrono::steady_clock;

    BestFinishSearch();

    // The search gives up (the answer is not known) after the deadline or
    // once `cancel` is set; both are checked every few thousand positions.
    void setDeadline(Clock::time_point when) { deadline = when; }
    void setCancel(const std::atomic<bool>* flag) { cancel = flag; }

    [[nodiscard]] BestFinish find(Bits occ);
    // Positions finished so far, one per set of images.
    [[nodiscard]] std::size_t remembered() const { return used; }
    void forget();

private:
    struct Entry {
        Bits key;    // the smallest grid image; 0 for an empty slot
        Bits value;  // holes in that image's grid | balls << ballsShift
    };
    static constexpr int ballsShift = 56;

    Bits solve(Bits g);  // grid word in, value in g's own orientation out
    [[nodiscard]] bool timeUp();
    void grow();
    std::vector<Entry> slots;
    std::size_t used = 0;
    std::size_t mask = 0;
    std::uint32_t sinceCheck = 0;
    bool stopped = false;
    Clock::time_point deadline = Clock::time_point::max();
    const std::atomic<bool>* cancel = nullptr;
};

// The table of best finishes for the positions reached from the start of
// "solitair": those whose complement (balls and empty holes swapped) is a
// winnable position, stored in the order of the table of winnable
// positions, five bits a position.
class BestFinishTable {
public:
    using Bits = WinnableTable::Bits;

    BestFinishTable() = default;
    ~BestFinishTable();
    BestFinishTable(const BestFinishTable&) = delete;
    BestFinishTable& operator=(const BestFinishTable&) = delete;

    // Maps and checks the file against the loaded table of winnable
    // positions, which must outlive this one; on an error it stays empty.
    [[nodiscard]] TableLoadError load(const std::string& path, const WinnableTable& winnable);
    [[nodiscard]] bool loaded() const { return data != nullptr; }

    // The position is one the table holds.
    [[nodiscard]] bool holds(Bits occ) const;
    // Its best finish; not known when the table does not hold it.
    [[nodiscard]] BestFinish lookUp(Bits occ) const;
    [[nodiscard]] std::size_t bytes() const { return mappedBytes; }

private:
    void unmap();
    [[nodiscard]] TableLoadError check(const WinnableTable& winnable);
    const Bits* data = nullptr;  // the whole file, mapped read-only
    std::size_t mappedBytes = 0;
    const WinnableTable* winnable = nullptr;
    const Bits* codes = nullptr;
    std::array<std::array<std::uint8_t, bestfinish::ballCodes>, holeCount + 1> fewestBalls = {};
};

// What went wrong, in a few words ("is cut short").
[[nodiscard]] std::string bestFinishLoadErrorText(TableLoadError e);
// Where the file lies: beside the table of winnable positions it was made from.
[[nodiscard]] std::string bestFinishTablePath(const WinnableTable& winnable);
// Loads the table beside the loaded table of winnable positions. When there
// is none, or it is refused, `problem` gets one line that says so.
[[nodiscard]] bool loadBestFinishTable(BestFinishTable& table, const WinnableTable& winnable, std::string& problem);

// The questions, answered from the table where it holds the position and
// by the search elsewhere. The tables may be missing (not loaded): the
// search then answers everything, and the centre is found by it too.
class BestFinishCoach {
public:
    using Bits = WinnableTable::Bits;

    BestFinishCoach(const WinnableTable& winnable, const BestFinishTable& table) : winnable(winnable), table(table) {}

    [[nodiscard]] BestFinish of(Bits occ);
    // One way to the best finish: the first in jump-number order among those
    // that leave the fewest balls, and with one ball, when the centre can be
    // reached, among those ending in the centre. Empty when no jump remains
    // or the answer is not known (`known` false).
    [[nodiscard]] TJumpList path(Bits occ, bool& known);

    BestFinishSearch& search() { return own; }

private:
    const WinnableTable& winnable;
    const BestFinishTable& table;
    BestFinishSearch own;
};

// "2 balls" or "1 ball: 4 28" (the holes in increasing cell number).
[[nodiscard]] std::string bestFinishWords(const BestFinish& best);

// What one jump of a game did to the best finish.
enum class JumpMark : std::uint8_t {
    best,        // kept the best finish and, while the centre could be reached, the fewest moves
    costMoves,   // the centre can still be reached, in more moves
    lostCentre,  // the centre could be reached before it and not after it
    costBalls,   // after the centre was lost: leaves more balls at best
    notKnown,    // a search did not end in time
};
struct JumpReview {
    TJumpNr jump = 0;
    JumpMark mark = JumpMark::best;
    int movesCost = 0;  // costMoves: how many
    int ballsNow = 0;   // costBalls: the fewest balls after it
};

// Every jump of the game's record from its start, given moves included.
// The centre is asked of the table of winnable positions, the moves of the
// table of fewest moves; without them the review cannot be made (empty).
[[nodiscard]] std::vector<JumpReview> reviewGame(const Engine& engine, const WinnableTable& winnable,
                                                 const FewestTable& fewest, BestFinishCoach& coach);

}  // namespace sol
