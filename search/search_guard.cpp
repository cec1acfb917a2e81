#include "search/search_guard.h"

#include <cstdarg>
#include <cstdio>

namespace sol {

namespace {

[[gnu::format(printf, 1, 2)]] bool refuse(const char* format, ...) {
    std::fputs("search: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputs("; no solution\n", stderr);
    return false;
}

// Balls only as 0 or 1, and only on holes.
bool ballMapSound(const TBallMap& balls, const char* name) {
    const int c = firstUnsoundCell(balls);
    if (c < 0) return true;
    if (balls[c] > 1) return refuse("%s[%d] is %d, not 0 or 1", name, c, balls[c]);
    return refuse("%s has a ball on cell %d, which is no hole", name, c);
}

}  // namespace

bool searchInputSound(const EngineState& s) {
    const TListState& ls = s.listState;
    const int moveNr = ls.moveNr;
    if (moveNr < 1 || moveNr > moveSlots + 1) return refuse("moveNr %d outside 1..%d", moveNr, moveSlots + 1);
    if (ls.firstFreeMove > moveNr) return refuse("firstFreeMove %d after moveNr %d", ls.firstFreeMove, moveNr);
    if (ls.lastMove > moveSlots) return refuse("lastMove %d beyond %d", ls.lastMove, moveSlots);
    if (!ballMapSound(s.startBalls, "startBalls") || !ballMapSound(s.balls, "balls")) return false;

    // The record played from the start must give the board.
    const TPlayCheck played = checkPlayedMoves(s.startBalls, s.moveList, moveNr - 1);
    const int at = played.at, j = s.moveList[std::size_t(at)];
    if (played.fault == TPlayFault::jumpOutOfRange) return refuse("move %d is jump %d, not 1..%d", at, j, jumpCount);
    if (played.fault == TPlayFault::jumpDoesNotFit)
        return refuse("move %d, jump %d, cannot be played where it comes", at, j);
    if (played.reached != s.balls)
        return refuse("the board is not the start position with moves 1..%d of the record played", moveNr - 1);

    const TClassCounts count = countClasses(s.balls);
    for (int k = 1; k <= 3; ++k)
        if (ls.classCount[k] != count[k])
            return refuse("class %d counts %d balls, the board has %d", k, ls.classCount[k], count[k]);

    // Each cell's history: the moves that touched it, oldest first.
    std::array<int, cellCount + 1> length = {};
    for (int k = 1; k < moveNr; ++k) {
        const TJump& jp = jumpTable[s.moveList[k]];
        for (const int c : {jp.from, jp.over, jp.to}) {
            if (++length[c] > historyDepth || s.cellHistoryLen[c] < length[c] || s.cellHistory[c][length[c]] != k)
                return refuse("cell %d's history disagrees with the record", c);
        }
    }
    for (int c = 0; c <= cellCount; ++c)
        if (s.cellHistoryLen[c] != length[c]) return refuse("cell %d's history disagrees with the record", c);
    return true;
}

}  // namespace sol
