// The search written step by step on the engine's byte arrays, in its
// plainest form. It is the yardstick for the fast search in
// search.cpp: tests compare the two, the benchmarks run them side by side.
#include <algorithm>

#include "search/search.h"
#include "search/search_guard.h"

namespace sol {

TSearchResult referenceSearchSolution(Engine& engine, const MessagePump& pump, SearchStats* stats) {
    EngineState& s = engine.s;
    if (!searchInputSound(s)) return searchNoSolution;
    TListState& ls = s.listState;
    std::uint64_t applied = 0;
    TSearchResult result = searchNoSolution;

    // A file may give firstFreeMove 0; the search still never takes back
    // move 1's predecessor, which does not exist.
    const int lowestMove = std::max<int>(ls.firstFreeMove, 1);

    s.searchBudget = pumpInterval;
    s.pauseRequest = 0;
    int j = 0;
    bool loopTop = true;
    for (;;) {
        if (loopTop) {
            // The budget counts applied moves; the pause flag is only
            // looked at right after a pump.
            if (--s.searchBudget == 0) {
                pump();
                if (s.pauseRequest != 0) {
                    ls.lastMove = std::uint8_t(ls.moveNr - 1);
                    result = searchPaused;
                    break;
                }
                s.searchBudget = pumpInterval;
            }
            j = 1;
            loopTop = false;
        }

        // Legal, not refused by the P-filter, and allowed by the class rule.
        const TJump& jp = jumpTable[j];
        bool ok = jumpFits(s.balls, jp);
        if (ok && s.pFilter) {
            for (int k = engine.latestMoveAt(TJumpNr(j)) + 1; k < ls.moveNr && ok; ++k) ok = j >= s.moveList[k];
        }
        ok = ok && classRuleAllows(ls.classCount, jp);

        if (ok) {
            // Written out rather than through Engine::playJump: the yardstick
            // should not share the bookkeeping it checks, and the call cost
            // it a quarter of its speed.
            applyJump(s.balls, jp);
            s.moveList[ls.moveNr] = TJumpNr(j);
            engine.pushCellHistory(TJumpNr(j), ls.moveNr);
            --ls.classCount[cellClass[jp.over]];
            ++ls.moveNr;
            ++applied;
            // Only an applied move can finish a game.
            if (ls.moveNr == s.finishMove && s.balls[centreCell] == 1) {
                result = searchSolved;
                break;
            }
            loopTop = true;
            continue;
        }

        // Next candidate, or take back when all are tried.
        while (++j > jumpCount) {
            if (ls.moveNr <= lowestMove) {
                result = searchNoSolution;
                goto done;
            }
            --ls.moveNr;
            j = s.moveList[ls.moveNr];
            const TJump& back = jumpTable[j];
            undoJump(s.balls, back);
            engine.popCellHistory(TJumpNr(j));
            ++ls.classCount[cellClass[back.over]];
        }
    }
done:
    ls.lastMove = std::uint8_t(ls.moveNr - 1);
    if (stats) stats->appliedMoves += applied;
    return result;
}

}  // namespace sol
