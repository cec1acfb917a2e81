// The fast search. Inside a call the position is a 64-bit word (bit n =
// cell n) and every depth keeps, per jump direction, the set of starting
// cells still to try. Trying candidates in increasing (starting cell,
// direction) order is trying them in increasing jump number, because the
// jump table is numbered that way; so the solutions, their order, the
// applied-move count and the pause points are those of the step-by-step
// search in reference_search.cpp. The engine's arrays are written back at
// every pump and on return.
#include "engine/search.h"

#include <algorithm>

namespace sol {

void prepareSearch(Engine& engine) {
    EngineState& s = engine.state();
    TListState& ls = s.listState;
    ls.moveNr = std::uint8_t(ls.lastMove + 1);
    engine.effects().showArrow(ls.moveNr);
    s.finishMove = std::uint8_t(engine.countBalls() + ls.lastMove);
    engine.effects().clearPrintQueue();
    if (!engine.centreParityOk()) engine.effects().showMessage("warning: no solution");
}

namespace {

using Bits = SolutionSearch::Bits;
using JumpSet = SolutionSearch::JumpSet;
using Frame = SolutionSearch::Frame;

constexpr Bits bit(int cell) { return Bits{1} << cell; }

constexpr JumpSet jumpBit(int j) {
    return j <= 64 ? JumpSet{Bits{1} << (j - 1), 0} : JumpSet{0, Bits{1} << (j - 65)};
}
constexpr JumpSet operator|(JumpSet a, JumpSet b) { return {a.lo | b.lo, a.hi | b.hi}; }
constexpr JumpSet operator&(JumpSet a, JumpSet b) { return {a.lo & b.lo, a.hi & b.hi}; }
constexpr JumpSet operator^(JumpSet a, JumpSet b) { return {a.lo ^ b.lo, a.hi ^ b.hi}; }
constexpr JumpSet operator~(JumpSet a) { return {~a.lo, ~a.hi}; }
constexpr bool isEmpty(JumpSet a) { return (a.lo | a.hi) == 0; }

// Constant tables of the bit representation, all derived from the jump
// table and the cell tables.
struct SearchTables {
    std::array<Bits, jumpCount + 1> jumpCells = {};  // from | over | to
    // What a jump changes in the three per-jump sets of a frame: the
    // jumps whose starting, middle or landing cell is one of its cells.
    std::array<JumpSet, jumpCount + 1> flipFrom = {}, flipOver = {}, flipTo = {};
    // The same sets per cell, to build a frame from a position.
    std::array<JumpSet, cellCount + 1> fromAt = {}, overAt = {}, toAt = {};
    std::array<std::uint8_t, jumpCount + 1> overClass = {};
    // Jumps allowed by the class rule, indexed by which of the three
    // removed classes keep it (bit k - 1 set = class k allowed).
    std::array<JumpSet, 8> classAllowed = {};
    // Per jump: the jumps with a smaller number, and the jumps sharing a
    // cell with it. Together they carry the P-filter to the next depth.
    std::array<JumpSet, jumpCount + 1> lowerJumps = {};
    std::array<JumpSet, jumpCount + 1> sharesCell = {};
};

constexpr SearchTables makeSearchTables() {
    SearchTables t;
    const TJumpTable table = makeJumpTable();
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = table[j];
        t.jumpCells[j] = bit(jp.from) | bit(jp.over) | bit(jp.to);
        t.fromAt[jp.from] = t.fromAt[jp.from] | jumpBit(j);
        t.overAt[jp.over] = t.overAt[jp.over] | jumpBit(j);
        t.toAt[jp.to] = t.toAt[jp.to] | jumpBit(j);
        t.overClass[j] = cellClass[jp.over];
    }
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = table[j];
        for (TCellNr c : {jp.from, jp.over, jp.to}) {
            t.flipFrom[j] = t.flipFrom[j] ^ t.fromAt[c];
            t.flipOver[j] = t.flipOver[j] ^ t.overAt[c];
            t.flipTo[j] = t.flipTo[j] ^ t.toAt[c];
        }
        for (int i = 1; i <= jumpCount; ++i) {
            if (i < j) t.lowerJumps[j] = t.lowerJumps[j] | jumpBit(i);
            if (t.jumpCells[i] & t.jumpCells[j]) t.sharesCell[j] = t.sharesCell[j] | jumpBit(i);
        }
    }
    for (int allowed = 0; allowed < 8; ++allowed)
        for (int j = 1; j <= jumpCount; ++j)
            if (allowed & (1 << (t.overClass[j] - 1))) t.classAllowed[allowed] = t.classAllowed[allowed] | jumpBit(j);
    return t;
}

constexpr SearchTables tables = makeSearchTables();

// Which removed classes the class rule allows from these counts: after
// taking one ball of class k, at least one class-1 ball must remain and
// class 2 must not hold fewer balls than class 3 (unsigned bytes, as
// stored).
inline int classRuleIndex(const std::array<std::uint8_t, 4>& c) {
    const bool keep1 = std::uint8_t(c[1] - 1) != 0 && c[2] >= c[3];
    const bool keep2 = c[1] != 0 && std::uint8_t(c[2] - 1) >= c[3];
    const bool keep3 = c[1] != 0 && c[2] >= std::uint8_t(c[3] - 1);
    return int(keep1) | int(keep2) << 1 | int(keep3) << 2;
}

// Legal: a ball on the starting and the middle cell, none on the landing
// cell; then the class rule.
inline JumpSet allowedJumps(const Frame& f) {
    return f.atFrom & f.atOver & ~f.atTo & tables.classAllowed[classRuleIndex(f.classCount)];
}

// The frame after jump j from frame p. With the filter off the refused
// sets are left alone: they are rebuilt from the record when it is
// switched on again.
template <bool filter>
inline void descend(const Frame& p, Frame& f, TJumpNr j) {
    f.occ = p.occ ^ tables.jumpCells[j];
    f.atFrom = p.atFrom ^ tables.flipFrom[j];
    f.atOver = p.atOver ^ tables.flipOver[j];
    f.atTo = p.atTo ^ tables.flipTo[j];
    f.classCount = p.classCount;
    --f.classCount[tables.overClass[j]];
    if constexpr (filter) {
        // A jump is refused when a later move than the last one touching
        // its cells has a larger number: j is now that later move for every
        // smaller jump number, and it frees the jumps sharing its cells.
        f.refused = (p.refused | tables.lowerJumps[j]) & ~tables.sharesCell[j];
        f.todo = allowedJumps(f) & ~f.refused;
    } else {
        f.todo = allowedJumps(f);
    }
}

// The lowest jump number in a set that is not empty.
inline TJumpNr lowestJump(JumpSet s) {
    return s.lo != 0 ? TJumpNr(__builtin_ctzll(s.lo) + 1) : TJumpNr(__builtin_ctzll(s.hi) + 65);
}

Bits ballBits(const TBallMap& balls) {
    Bits occ = 0;
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && isHole(c)) occ |= bit(c);
    return occ;
}

}  // namespace

// Builds frames 1..n from the record of applied moves, each depth below n
// left with the candidates after the move it has in the record, as if the
// walk had got there by itself.
void SolutionSearch::rebuildFrames(bool filter) {
    Bits occ = frames[n].occ;
    for (int k = n - 1; k >= 1; --k) occ ^= tables.jumpCells[moves[k]];
    Frame& first = frames[1];
    first = {};
    first.occ = occ;
    for (int c = 1; c <= cellCount; ++c) {
        if (occ & bit(c)) {
            first.atFrom = first.atFrom | tables.fromAt[c];
            first.atOver = first.atOver | tables.overAt[c];
            first.atTo = first.atTo | tables.toAt[c];
            ++first.classCount[cellClass[c]];
        }
    }
    first.todo = allowedJumps(first);
    for (int k = 1; k < n; ++k) {
        const TJumpNr j = moves[k];
        if (filter)
            descend<true>(frames[k], frames[k + 1], j);
        else
            descend<false>(frames[k], frames[k + 1], j);
        // Jumps up to the one in the record are done at that depth.
        frames[k].todo = frames[k].todo & ~(tables.lowerJumps[j] | jumpBit(j));
    }
}

// Starts from the engine state as it stands.
void SolutionSearch::restart(const EngineState& s) {
    const TListState& ls = s.listState;
    assert(ls.moveNr >= 1 && ls.moveNr <= moveSlots + 1);
    assert(ls.firstFreeMove <= ls.moveNr);
    moves = s.moveList;
    n = ls.moveNr;
    lowestMove = std::max<int>(ls.firstFreeMove, 1);  // a file may give 0
    finish = s.finishMove;
    filterOn = s.pFilter;
    frames[n].occ = ballBits(s.balls);
    rebuildFrames(filterOn);

    // The engine already shows this position.
    resumable = true;
    shownBalls = s.balls;
    shownMoves = s.moveList;
    shownNr = n;
    shownOcc = frames[n].occ;
    shownHistoryLen = s.cellHistoryLen;
    shownClassCount = ls.classCount;
    shownFirstFree = ls.firstFreeMove;
    shownFinish = s.finishMove;
}

bool SolutionSearch::engineUnchanged(const EngineState& s) const {
    const TListState& ls = s.listState;
    return resumable && ls.moveNr == shownNr && ls.firstFreeMove == shownFirstFree && s.finishMove == shownFinish &&
           ls.classCount == shownClassCount && s.moveList == shownMoves && s.balls == shownBalls &&
           s.cellHistoryLen == shownHistoryLen;
}

// Makes the engine describe the walk's position before move n. Only what
// changed since the last write-back is touched: usually the last few moves.
void SolutionSearch::writeBack(Engine& engine) {
    EngineState& s = engine.state();
    const Frame& f = frames[n];
    for (Bits diff = f.occ ^ shownOcc; diff != 0; diff &= diff - 1) {
        const int c = __builtin_ctzll(diff);
        s.balls[c] = (f.occ >> c) & 1;
    }
    int same = 1;
    while (same < n && same < shownNr && moves[same] == shownMoves[same]) ++same;
    for (int k = shownNr - 1; k >= same; --k) engine.popCellHistory(shownMoves[k]);
    for (int k = same; k < n; ++k) engine.pushCellHistory(moves[k], std::uint8_t(k));
    s.moveList = moves;
    s.listState.moveNr = std::uint8_t(n);
    s.listState.classCount = f.classCount;
    s.searchBudget = budget;

    shownBalls = s.balls;
    shownMoves = moves;
    shownNr = n;
    shownOcc = f.occ;
    shownHistoryLen = s.cellHistoryLen;
    shownClassCount = f.classCount;
}

template <bool filter>
SolutionSearch::Stop SolutionSearch::walk(Engine& engine, const MessagePump& pump, std::uint64_t& applied) {
    EngineState& s = engine.state();
    int m = n;
    for (;;) {
        Frame& f = frames[m];
        if (isEmpty(f.todo)) {
            // Every candidate at this depth is tried: back up, but never
            // into the given moves.
            if (m <= lowestMove) {
                n = m;
                return Stop::exhausted;
            }
            --m;
            continue;
        }

        // Candidates in increasing jump number.
        const TJumpNr j = lowestJump(f.todo);
        f.todo = f.todo & ~jumpBit(j);

        moves[m] = j;
        Frame& next = frames[m + 1];
        descend<filter>(f, next, j);
        ++applied;
        // Only an applied move can finish a game.
        if (m + 1 == finish && (next.occ & bit(centreCell))) {
            n = m + 1;
            return Stop::solved;
        }
        if (--budget == 0) {
            n = m + 1;
            writeBack(engine);
            pump();
            if (!engineUnchanged(s)) return Stop::recordChanged;
            if (s.pauseRequest != 0) return Stop::paused;
            budget = pumpInterval;
            if (s.pFilter != filter) return Stop::filterChanged;
        }
        // A position with nothing to try is taken back at once.
        if (!isEmpty(next.todo)) ++m;
    }
}

TSearchResult SolutionSearch::run(Engine& engine, const MessagePump& pump, SearchStats* stats) {
    EngineState& s = engine.state();
    if (!engineUnchanged(s) || s.pFilter != filterOn) restart(s);

    // The start of a call counts as one applied move against the budget.
    s.pauseRequest = 0;
    budget = pumpInterval - 1;
    std::uint64_t applied = 0;
    Stop stop;
    for (;;) {
        stop = filterOn ? walk<true>(engine, pump, applied) : walk<false>(engine, pump, applied);
        if (stop != Stop::filterChanged) break;
        // Switched during a pump: it holds from here on, at every depth.
        filterOn = s.pFilter;
        rebuildFrames(filterOn);
    }
    if (stats) stats->appliedMoves += applied;

    if (stop == Stop::recordChanged) {
        // Something run by the pump replaced the record; its state stands
        // and the walk must not go on from a position that is gone.
        resumable = false;
        return searchPaused;
    }
    writeBack(engine);
    s.listState.lastMove = std::uint8_t(n - 1);
    switch (stop) {
        case Stop::solved: return searchSolved;
        case Stop::paused: return searchPaused;
        default: return searchNoSolution;
    }
}

TSearchResult searchSolution(Engine& engine, const MessagePump& pump, SearchStats* stats) {
    SolutionSearch search;
    return search.run(engine, pump, stats);
}

}  // namespace sol
