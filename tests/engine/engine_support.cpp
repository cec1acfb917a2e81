// The record check of engine_support.h, compiled on its own with
// optimisation: the search tests run it after every one of thousands of
// results, and unoptimised it took half of their time under the
// sanitizers. It builds the expected state in fixed arrays and asks
// GoogleTest only where something differs.
#include "tests/engine/engine_support.h"

namespace sol::test {

void expectStateMatchesRecord(const Engine& engine) {
    const EngineState& s = engine.state();
    TBallMap balls = s.startBalls;
    std::array<TCellStack, cellCount + 1> touched = {};
    std::array<std::uint8_t, cellCount + 1> touchedLen = {};
    for (int k = 1; k < s.listState.moveNr; ++k) {
        const TJump& jp = engine.jump(s.moveList[k]);
        if (balls[jp.from] != 1 || balls[jp.over] != 1 || balls[jp.to] != 0)
            FAIL() << "move " << k << " (jump " << int(s.moveList[k]) << ") does not fit";
        balls[jp.from] = balls[jp.over] = 0;
        balls[jp.to] = 1;
        for (TCellNr c : {jp.from, jp.over, jp.to}) {
            if (touchedLen[c] == historyDepth) FAIL() << "cell " << int(c) << " touched too often";
            touched[c][++touchedLen[c]] = std::uint8_t(k);
        }
    }
    if (balls != s.balls) {
        EXPECT_EQ(balls, s.balls);
    }
    std::array<std::uint8_t, 4> count = {};
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && cellClass[c] != 0) ++count[cellClass[c]];
    if (count != s.listState.classCount) {
        EXPECT_EQ(count, s.listState.classCount);
    }
    for (int c = 1; c <= cellCount; ++c) {
        if (s.cellHistoryLen[c] != touchedLen[c]) FAIL() << "cell " << c << " history length";
        for (int i = 1; i <= touchedLen[c]; ++i)
            if (s.cellHistory[c][i] != touched[c][i])
                ADD_FAILURE() << "cell " << c << " history entry " << i << ": " << int(s.cellHistory[c][i])
                              << ", expected " << int(touched[c][i]);
    }
}

}  // namespace sol::test
