// Move record, cell histories and the play-state operations, with the
// screen effects each one asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/recording_effects.h"
#include "tests/engine/search_support.h"
#include "tests/known_games.h"

namespace sol {
namespace {

using Calls = std::vector<std::string>;

using test::firstSolitair;
using test::firstSolitairCells;

class PlayState : public ::testing::Test {
protected:
    void SetUp() override {
        engine.loadDefaultGame();
        fx.calls.clear();
    }
    void playHand(int count) {
        for (int k = 0; k < count; ++k) engine.applyHandJump(firstSolitairCells[k].first, firstSolitairCells[k].second);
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
    for (int k = 1; k <= 31; ++k) EXPECT_EQ(s.moveList[k], firstSolitair[k - 1]) << "move " << k;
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
    for (int k = 1; k <= 31; ++k) EXPECT_EQ(s.moveList[k], firstSolitair[k - 1]);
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
        for (int k = 1; k <= 31; ++k) EXPECT_EQ(s.moveList[k], k < c.moveNr ? firstSolitair[k - 1] : 0) << "slot " << k;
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

TEST_F(PlayState, PlayJumpAndTakeBackJumpAreExactInverses) {
    // Through a whole solution and back: every take-back restores the state
    // from before its jump, counters and cell histories included.
    std::vector<EngineState> before;
    for (int k = 0; k < 31; ++k) {
        before.push_back(s);
        const auto j = TJumpNr(firstSolitair[k]);
        engine.playJump(j);
        s.moveList[s.listState.moveNr] = j;
        ++s.listState.moveNr;
        test::expectStateMatchesRecord(engine);
    }
    EXPECT_EQ(engine.countBalls(), 1);
    EXPECT_EQ(s.balls[centreCell], 1);
    for (int k = 30; k >= 0; --k) {
        --s.listState.moveNr;
        engine.takeBackJump(TJumpNr(firstSolitair[k]));
        EXPECT_EQ(s.balls, before[k].balls) << "move " << k + 1;
        EXPECT_EQ(s.listState.classCount, before[k].listState.classCount) << "move " << k + 1;
        EXPECT_EQ(s.cellHistoryLen, before[k].cellHistoryLen) << "move " << k + 1;
    }
    EXPECT_TRUE(fx.calls.empty());  // the screen is the caller's
}

TEST_F(PlayState, AppliedRecordStartsAtMoveOneAndStepsToItsEnd) {
    TRecordedGame game;
    game.startBalls = s.startBalls;  // "solitair"
    for (int k = 1; k <= 31; ++k) game.moveList[k] = TJumpNr(firstSolitair[k - 1]);
    struct Case {
        int lastMove, firstFree;
        int ballsAtEnd;
    };
    for (const Case& c : {Case{0, 0, 32}, Case{3, 2, 29}, Case{31, 5, 1}}) {
        SCOPED_TRACE(c.lastMove);
        engine.loadPresetGame(1);  // something else first
        engine.newGame();
        fx.calls.clear();
        game.lastMove = std::uint8_t(c.lastMove);
        game.firstFreeMove = std::uint8_t(c.firstFree);

        engine.applyRecord(game);
        EXPECT_EQ(fx.calls, (Calls{"paintListRows", "redrawBoard", "showArrow 1"}));
        EXPECT_EQ(s.startBalls, game.startBalls);
        EXPECT_EQ(s.balls, game.startBalls);
        EXPECT_EQ(s.moveList, game.moveList);
        EXPECT_EQ(s.listState.moveNr, 1);
        EXPECT_EQ(s.listState.lastMove, c.lastMove);
        EXPECT_EQ(s.listState.firstFreeMove, c.firstFree);
        EXPECT_EQ(s.finishMove, 32);

        fx.calls.clear();
        engine.stepToEndOfRecord();
        EXPECT_EQ(s.listState.moveNr, c.lastMove + 1);
        EXPECT_EQ(engine.countBalls(), c.ballsAtEnd);
        EXPECT_TRUE(fx.calls.empty());
        test::expectStateMatchesRecord(engine);
    }
    EXPECT_EQ(s.balls[centreCell], 1);  // the whole solution, stepped last
}

}  // namespace
}  // namespace sol
