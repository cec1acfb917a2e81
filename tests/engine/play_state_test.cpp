// Move record, cell histories and the play-state operations, with the
// screen effects each one asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/recording_effects.h"

namespace sol {
namespace {

using Calls = std::vector<std::string>;

// The first solution of the default game, as from-to cell pairs.
constexpr int firstSolution[31][2] = {
    {11, 25}, {16, 18}, {3, 17},  {5, 3},   {18, 16}, {15, 17}, {19, 5},  {21, 19}, {24, 10}, {3, 17},  {22, 24},
    {24, 10}, {26, 12}, {5, 19},  {28, 26}, {26, 12}, {38, 24}, {29, 31}, {31, 17}, {10, 24}, {24, 26}, {33, 19},
    {12, 26}, {35, 33}, {32, 34}, {47, 33}, {26, 40}, {45, 47}, {47, 33}, {34, 32}, {39, 25},
};
constexpr int firstSolutionJumps[31] = {8,  13, 2,  4, 21, 11, 24, 29, 34, 2,  31, 34, 42, 5,  46, 42,
                                        68, 47, 52, 7, 33, 60, 10, 66, 55, 75, 44, 72, 75, 64, 69};

class PlayState : public ::testing::Test {
protected:
    void SetUp() override {
        engine.buildJumpTable();
        engine.loadDefaultGame();
        fx.calls.clear();
    }
    void playHand(int count) {
        for (int k = 0; k < count; ++k) engine.applyHandJump(firstSolution[k][0], firstSolution[k][1]);
    }
    // Class counters and histories must always describe `balls`.
    void expectConsistent() {
        TListState copy = s.listState;
        engine.recountClasses();
        EXPECT_EQ(copy.classCount, s.listState.classCount);
    }

    test::RecordingEffects fx;
    Engine engine{fx};
    EngineState& s = engine.state();
};

TEST_F(PlayState, HandJumpRecordsTheMoveAndItsEffects) {
    engine.applyHandJump(11, 25);
    EXPECT_EQ(s.moveList[1], 8);
    EXPECT_EQ(s.listState.lastMove, 1);
    EXPECT_EQ(s.listState.moveNr, 2);
    EXPECT_EQ(s.listState.classCount, (std::array<std::uint8_t, 4>{0, 4, 15, 12}));
    EXPECT_EQ(s.balls[11], 0);
    EXPECT_EQ(s.balls[18], 0);
    EXPECT_EQ(s.balls[25], 1);
    EXPECT_EQ(engine.latestMoveAt(3), 1);   // cells 4, 11, 18
    EXPECT_EQ(engine.latestMoveAt(76), 0);  // cells 47, 46, 45: untouched
    EXPECT_EQ(fx.calls, (Calls{"paintListRow 1", "paintListRow 2", "showArrow 2"}));
}

TEST_F(PlayState, HandJumpsOfAWholeSolutionGiveItsJumpNumbers) {
    playHand(31);
    for (int k = 1; k <= 31; ++k) EXPECT_EQ(s.moveList[k], firstSolutionJumps[k - 1]) << "move " << k;
    EXPECT_EQ(engine.countBalls(), 1);
    EXPECT_EQ(s.balls[centreCell], 1);
    EXPECT_EQ(s.listState.moveNr, 32);
    EXPECT_EQ(s.listState.lastMove, 31);
    EXPECT_EQ(s.finishMove, 32);
    expectConsistent();
}

TEST_F(PlayState, HandJumpGivesUpLaterMoves) {
    playHand(5);
    engine.resetToStart();
    engine.applyHandJump(11, 25);
    EXPECT_EQ(s.listState.lastMove, 1);
    EXPECT_EQ(s.listState.moveNr, 2);
}

TEST_F(PlayState, CellHistoryTracksTheLatestMoveAtEachCell) {
    playHand(3);                            // jumps 8 (11-18-25), 13 (16-17-18), 2 (3-10-17)
    EXPECT_EQ(engine.latestMoveAt(3), 2);   // 18 was last touched by move 2
    EXPECT_EQ(engine.latestMoveAt(16), 3);  // 17-10-3
    EXPECT_EQ(s.cellHistoryLen[18], 2);
    EXPECT_EQ(s.cellHistory[18][1], 1);
    EXPECT_EQ(s.cellHistory[18][2], 2);
    engine.popCellHistory(2);
    EXPECT_EQ(engine.latestMoveAt(16), 2);  // 17 was touched by move 2 as well
    engine.popCellHistory(13);
    engine.popCellHistory(8);
    for (int c = 1; c <= cellCount; ++c) EXPECT_EQ(s.cellHistoryLen[c], 0) << c;
    EXPECT_EQ(engine.latestMoveAt(3), 0);
    engine.pushCellHistory(8, 1);
    EXPECT_EQ(engine.latestMoveAt(3), 1);
}

TEST_F(PlayState, ResetToStartKeepsTheRecord) {
    playHand(31);
    s.listState.firstFreeMove = 4;
    fx.calls.clear();
    engine.resetToStart();
    EXPECT_EQ(s.balls, s.startBalls);
    EXPECT_EQ(s.listState.moveNr, 1);
    EXPECT_EQ(s.listState.lastMove, 31);
    EXPECT_EQ(s.listState.firstFreeMove, 4);
    for (int k = 1; k <= 31; ++k) EXPECT_EQ(s.moveList[k], firstSolutionJumps[k - 1]);
    EXPECT_EQ(s.finishMove, 32);
    EXPECT_EQ(s.listState.classCount, (std::array<std::uint8_t, 4>{0, 4, 16, 12}));
    for (int c = 1; c <= cellCount; ++c) EXPECT_EQ(s.cellHistoryLen[c], 0);
    EXPECT_EQ(fx.calls, Calls{"redrawBoard"});
}

TEST_F(PlayState, NewGameEmptiesTheRecordAndTheList) {
    playHand(4);
    s.solutionCount = 7;
    fx.calls.clear();
    engine.newGame();
    Calls expected;
    for (int row = 1; row <= 32; ++row) expected.push_back("clearListRow " + std::to_string(row));
    expected.push_back("redrawBoard");
    expected.push_back("clearSolLabel");
    EXPECT_EQ(fx.calls, expected);
    for (int k = 1; k <= 31; ++k) EXPECT_EQ(s.moveList[k], 0);
    EXPECT_EQ(s.solutionCount, 0);
    EXPECT_EQ(s.listState.moveNr, 1);
    EXPECT_EQ(s.listState.lastMove, 0);
    EXPECT_EQ(s.listState.firstFreeMove, 1);
    EXPECT_EQ(s.balls, s.startBalls);
}

TEST_F(PlayState, ClearBoardEmptiesBothMapsButKeepsOldSlots) {
    playHand(3);
    s.solutionCount = 2;
    fx.calls.clear();
    engine.clearBoard();
    EXPECT_EQ(engine.countBalls(), 0);
    EXPECT_EQ(s.startBalls, TBallMap{});
    EXPECT_EQ(s.listState.classCount, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(s.solutionCount, 0);
    EXPECT_EQ(s.listState.firstFreeMove, 1);
    EXPECT_EQ(s.listState.lastMove, 0);
    EXPECT_EQ(s.listState.moveNr, 1);
    EXPECT_EQ(s.moveList[1], 8);  // left in place, unread beyond lastMove
    EXPECT_EQ(s.finishMove, 32);
    for (int c = 1; c <= cellCount; ++c) EXPECT_EQ(s.cellHistoryLen[c], 0);
    EXPECT_EQ(fx.calls, (Calls{"redrawBoard", "clearSolLabel"}));
}

TEST_F(PlayState, EnterPlayMakesThePlayedMovesGiven) {
    playHand(4);
    fx.calls.clear();
    engine.enterPlay();
    EXPECT_EQ(s.listState.firstFreeMove, 5);
    EXPECT_EQ(fx.calls, (Calls{"paintListRows", "endDrag", "showArrow 5"}));
}

TEST_F(PlayState, StartReplayGoesToTheStartWithTheArrowOnRowOne) {
    playHand(4);
    fx.calls.clear();
    engine.startReplay();
    EXPECT_EQ(s.listState.moveNr, 1);
    EXPECT_EQ(s.listState.lastMove, 4);
    EXPECT_EQ(fx.calls, (Calls{"redrawBoard", "showArrow 1"}));
}

TEST_F(PlayState, LeaveReplayCutsTheRecordWhereTheReplayStands) {
    struct Case {
        int played, moveNr, firstFree;
        int lastMove, firstFreeAfter;
    };
    // moveNr 1 empties the record; moveNr 32 keeps all 31 moves.
    for (const Case& c : {Case{5, 1, 1, 0, 1}, Case{5, 3, 5, 2, 3}, Case{5, 4, 2, 3, 2}, Case{31, 32, 32, 31, 32}}) {
        SetUp();
        playHand(c.played);
        s.listState.moveNr = std::uint8_t(c.moveNr);
        s.listState.firstFreeMove = std::uint8_t(c.firstFree);
        const TListState before = s.listState;
        fx.calls.clear();
        engine.leaveReplay();
        EXPECT_EQ(s.listState.lastMove, c.lastMove) << c.moveNr;
        EXPECT_EQ(s.listState.firstFreeMove, c.firstFreeAfter) << c.moveNr;
        EXPECT_EQ(s.listState.moveNr, before.moveNr);
        EXPECT_EQ(s.listState.arrowRow, before.arrowRow);
        for (int k = 1; k <= 31; ++k)
            EXPECT_EQ(s.moveList[k], k < c.moveNr ? firstSolutionJumps[k - 1] : 0) << "slot " << k;
        EXPECT_EQ(fx.calls, Calls{"paintListRows"});
    }
}

TEST_F(PlayState, EnterPlaceMakesThePositionTheNewStart) {
    playHand(3);
    const TBallMap reached = s.balls;
    fx.calls.clear();
    engine.enterPlace();
    EXPECT_EQ(s.startBalls, reached);
    EXPECT_EQ(s.balls, reached);
    EXPECT_EQ(s.listState.lastMove, 0);
    EXPECT_EQ(s.listState.moveNr, 1);
    EXPECT_EQ(s.finishMove, 29);
    ASSERT_FALSE(fx.calls.empty());
    EXPECT_EQ(fx.calls.back(), "paintListRow 1");
    expectConsistent();
}

}  // namespace
}  // namespace sol
