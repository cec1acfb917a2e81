// The trainer's keys in the window: what each says and rings in a
// winnable, a lost and a won position, U's slides, T kept in the settings
// and changing "OK", keys in the wrong mode, and no table.
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <set>

#include "form_fixture.h"
#include "tests/built_winnable_table.h"
#include "tests/known_games.h"
#include "tests/temp_dir.h"
#include "tests/view/pixel_helpers.h"
#include "trainer/winnable_table.h"
#include "view/board_canvas.h"
#include "view/colours.h"
#include "view/move_animation.h"
#include "view/moves_panel.h"

namespace sol::test {
namespace {

const WinnableTable& table() { return builtWinnableTable(); }

// "solitair" by hand: after the first eight the game can still be won
// (jumps 13, 42, 66 and 75 keep it so, from 16, 26, 35 and 47; 26, 27, 51
// and 69 lose it); the ninth and tenth are played in a lost game.
const std::vector<int> eightWinnable = {32, 7, 25, 9, 60, 39, 46, 31};
const std::vector<int> tenLost = {32, 7, 25, 9, 60, 39, 46, 31, 51, 64};

class TrainerKeysTest : public FormTest {
protected:
    explicit TrainerKeysTest(const WinnableTable* t = &table()) {
        form.useWinnableTable(t);
        useSettingsIn(dir);
        // Window shortcuts answer only in the active window.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void useSettingsIn(const TempDir& d) {
        form.trainer().useSettings(
            std::make_unique<QSettings>(QString::fromStdString(d.path() + "/trainer.ini"), QSettings::IniFormat));
    }
    // The key as the user presses it, on whatever control holds the focus.
    void key(Qt::Key k) {
        QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, k);
    }
    QString message() { return text("msgbox"); }

    std::set<int> ringed() const {
        std::set<int> cells;
        for (int c = 1; c <= cellCount; ++c)
            if (form.PaintBox1()->ringed(c)) cells.insert(c);
        return cells;
    }
    // Ring pixels on the screen image of the board, in one cell or all.
    int ringInk(int cell = 0) const {
        const QRect area = cell ? view::cellRect(cell) : QRect(0, 0, view::boardPixels, view::boardPixels);
        return view::test::countColour(form.PaintBox1()->screenImage(), area, view::bgr(view::ringColour));
    }
    // Rows of the moves list that show a move: hand-played moves are green.
    int listedMoves() const {
        int rows = 0;
        for (int row = 1; row <= view::numberedRows; ++row) {
            const QRect part(view::movePartLeft, view::rowHeight * (row - 1), view::panelWidth - view::movePartLeft - 1,
                             view::rowHeight);
            rows += view::test::countColour(form.PaintBox2()->canvas(), part, view::bgr(view::givenMoveColour)) > 0;
        }
        return rows;
    }
    void finishSlides() {
        for (int k = 0; k < 200 && form.modes().moveAnimation().state().animating; ++k) form.modes().Timer1Timer();
    }

    TempDir dir;
};

TEST_F(TrainerKeysTest, HintRingsTheBallThenItsTargetAndNamesTheJump) {
    click("playBtn");
    // From the start every jump wins; the first in number order is 11 down.
    key(Qt::Key_H);
    EXPECT_EQ(ringed(), std::set<int>({11}));
    EXPECT_GT(ringInk(11), 0);
    key(Qt::Key_H);
    EXPECT_EQ(ringed(), std::set<int>({11, 25}));
    EXPECT_GT(ringInk(25), 0);
    EXPECT_EQ(message(), QStringLiteral("hint: 11 \u2193"));

    // Where some jumps lose, the hint is one that keeps the game winnable.
    playGiven(eightWinnable);
    key(Qt::Key_H);
    key(Qt::Key_H);
    EXPECT_EQ(ringed(), std::set<int>({16, 18}));
    EXPECT_EQ(message(), QStringLiteral("hint: 16 \u2192"));
    // Played, the rings go, and the game can still be won.
    dragBall(16, 18);
    EXPECT_EQ(message(), QStringLiteral("OK"));
    EXPECT_TRUE(ringed().empty());
    EXPECT_EQ(ringInk(), 0);
    key(Qt::Key_W);
    EXPECT_EQ(message(), QStringLiteral("the centre can still be reached"));
}

TEST_F(TrainerKeysTest, AllRingsEveryBallWithAWinningJumpAndTheNextKeyWipesThem) {
    click("playBtn");
    playGiven(eightWinnable);
    key(Qt::Key_A);
    EXPECT_EQ(ringed(), std::set<int>({16, 26, 35, 47}));
    for (int cell : {16, 26, 35, 47}) EXPECT_GT(ringInk(cell), 0) << cell;
    key(Qt::Key_W);
    EXPECT_TRUE(ringed().empty());
    EXPECT_EQ(ringInk(), 0);
    // A mode change wipes them too.
    key(Qt::Key_A);
    const QImage oneRing = form.PaintBox1()->screenImage().copy(view::cellRect(16));
    click("SpeedButton2");
    EXPECT_EQ(ringInk(), 0);

    // In "intersection" the balls on 18 and 32 have two winning jumps
    // each; their rings look like any other.
    click("playBtn");
    loadPreset(11);
    key(Qt::Key_A);
    EXPECT_EQ(ringed(), std::set<int>({18, 32}));
    for (int cell : {18, 32}) EXPECT_EQ(form.PaintBox1()->screenImage().copy(view::cellRect(cell)), oneRing) << cell;
}

TEST_F(TrainerKeysTest, InALostOrAWonGameEveryQuestionSaysSoAndNothingIsRinged) {
    // The table counts one ball in the centre as winnable, with no jump
    // left: the keys must not answer as if that game went on.
    const struct {
        const char* what;
        const std::vector<int>& moves;
        QString said;
    } cases[] = {
        {"lost", tenLost, QStringLiteral("no way to the centre from here")},
        {"won", firstSolitair, QStringLiteral("game won: one ball in the centre")},
    };
    click("playBtn");
    for (const auto& c : cases) {
        playGiven(c.moves);
        for (Qt::Key k : {Qt::Key_H, Qt::Key_A, Qt::Key_W}) {
            SCOPED_TRACE(c.what + (" " + QKeySequence(k).toString().toStdString()));
            form.findChild<QLabel*>("msgbox")->clear();
            key(k);
            EXPECT_EQ(message(), c.said);
            EXPECT_TRUE(ringed().empty());
        }
    }
    // A lone centre ball placed by hand is won too; one beside it is lost.
    click("SpeedButton2");
    form.engine().clearBoard();
    form.engine().togglePlacedBall(centreCell);
    key(Qt::Key_W);
    EXPECT_EQ(message(), QStringLiteral("game won: one ball in the centre"));
    form.engine().togglePlacedBall(centreCell);
    form.engine().togglePlacedBall(24);
    key(Qt::Key_W);
    EXPECT_EQ(message(), QStringLiteral("no way to the centre from here"));
}

TEST_F(TrainerKeysTest, UndoSlidesBackOneMoveAfterTheOtherToTheLastWinnablePosition) {
    click("playBtn");
    playGiven(eightWinnable);
    const TBallMap winnableBalls = state().balls;
    playGiven(tenLost);
    get("goBtn")->setFocus();  // the keys work from any control
    key(Qt::Key_U);
    // The first slide runs; the second waits for it.
    EXPECT_EQ(state().listState.lastMove, 9);
    EXPECT_TRUE(form.modes().moveAnimation().state().animating);
    for (int k = 0; k <= view::landTick; ++k) form.modes().Timer1Timer();
    EXPECT_EQ(state().listState.lastMove, 8);
    EXPECT_TRUE(form.modes().moveAnimation().state().animating);
    finishSlides();
    EXPECT_FALSE(form.modes().moveAnimation().state().animating);
    EXPECT_EQ(state().balls, winnableBalls);
    EXPECT_EQ(record(), eightWinnable);
    EXPECT_EQ(message(), QStringLiteral("back 2 moves to a winnable position"));

    key(Qt::Key_U);
    EXPECT_EQ(message(), QStringLiteral("already winnable: nothing to take back"));
    EXPECT_EQ(record(), eightWinnable);

    // A placed start that is lost has nothing to go back to.
    click("SpeedButton2");
    form.engine().clearBoard();
    form.engine().togglePlacedBall(3);
    click("playBtn");
    key(Qt::Key_U);
    EXPECT_EQ(message(), QStringLiteral("no winnable position to go back to"));
}

// The list and the board agree while U's slides run: a move leaves the
// list (and the marker moves up) when its ball lands, not when it lifts.
TEST_F(TrainerKeysTest, UndoTakesEachMoveOffTheListWhenItsBallLands) {
    click("playBtn");
    playGiven(tenLost);
    ASSERT_EQ(listedMoves(), 10);
    key(Qt::Key_U);
    for (const int landed : {9, 8}) {
        SCOPED_TRACE(landed);
        for (int k = 0; k < view::landTick; ++k) {
            ASSERT_TRUE(form.modes().moveAnimation().state().animating) << k;
            EXPECT_EQ(listedMoves(), landed + 1) << k;
            EXPECT_EQ(state().listState.arrowRow, landed + 2) << k;
            form.modes().Timer1Timer();
        }
        form.modes().Timer1Timer();  // the landing
        EXPECT_EQ(listedMoves(), landed);
        EXPECT_EQ(state().listState.arrowRow, landed + 1);
    }
    EXPECT_FALSE(form.modes().moveAnimation().state().animating);

    // Finishing early shows the end at once, on the list as on the board.
    playGiven(tenLost);
    key(Qt::Key_U);
    key(Qt::Key_W);
    EXPECT_EQ(listedMoves(), 8);
    EXPECT_EQ(state().listState.arrowRow, 9);
}

TEST_F(TrainerKeysTest, WarningsAreOffAtFirstAndTKeepsThemForTheNextStart) {
    click("playBtn");
    playGiven(eightWinnable);
    dragBall(31, 33);  // jump 51: loses the game
    EXPECT_EQ(message(), QStringLiteral("OK"));

    key(Qt::Key_T);
    EXPECT_EQ(message(), QStringLiteral("trainer warnings on"));
    EXPECT_TRUE(QSettings(QString::fromStdString(dir.path() + "/trainer.ini"), QSettings::IniFormat)
                    .value("trainer/warnings")
                    .toBool());

    // A window started later reads the same settings.
    {
        TForm1 later(fakeStopwatch());
        later.useWinnableTable(&table());
        later.trainer().useSettings(
            std::make_unique<QSettings>(QString::fromStdString(dir.path() + "/trainer.ini"), QSettings::IniFormat));
        EXPECT_TRUE(later.trainer().warningsOn());
    }
    playGiven(eightWinnable);
    dragBall(31, 33);
    EXPECT_EQ(message(), QStringLiteral("OK - no way to the centre from here"));
    // Only the move that loses it is warned about.
    dragBall(34, 32);  // jump 64
    EXPECT_EQ(message(), QStringLiteral("OK"));

    key(Qt::Key_T);
    EXPECT_EQ(message(), QStringLiteral("trainer warnings off"));
    playGiven(eightWinnable);
    dragBall(31, 33);
    EXPECT_EQ(message(), QStringLiteral("OK"));
}

TEST_F(TrainerKeysTest, KeysOutsideTheirModesChangeNothing) {
    playGiven(tenLost);
    click("replaybtn");  // replay: W only
    const QString replayMessage = message();
    for (Qt::Key k : {Qt::Key_H, Qt::Key_A, Qt::Key_U}) key(k);
    EXPECT_EQ(message(), replayMessage);
    EXPECT_TRUE(ringed().empty());
    EXPECT_EQ(record(), tenLost);
    key(Qt::Key_W);
    EXPECT_EQ(message(), QStringLiteral("the centre can still be reached"));  // at the start

    click("analyzeBtn");  // search: none of H, A, W, U
    const QString searchMessage = message();
    for (Qt::Key k : {Qt::Key_H, Qt::Key_A, Qt::Key_W, Qt::Key_U}) key(k);
    EXPECT_EQ(message(), searchMessage);
    EXPECT_TRUE(ringed().empty());

    click("SpeedButton2");  // place: W
    form.engine().clearBoard();
    form.engine().togglePlacedBall(3);
    key(Qt::Key_W);
    EXPECT_EQ(message(), QStringLiteral("no way to the centre from here"));
}

// A missing or refused file leaves the table unloaded.
class NoTableTest : public TrainerKeysTest {
protected:
    NoTableTest() : TrainerKeysTest(&empty) {}
    static inline const WinnableTable empty;
};

TEST_F(NoTableTest, EveryKeySaysTheTrainerIsUnavailableAndPlayGoesOn) {
    click("playBtn");
    for (Qt::Key k : {Qt::Key_H, Qt::Key_A, Qt::Key_W, Qt::Key_U, Qt::Key_T}) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        form.findChild<QLabel*>("msgbox")->clear();
        key(k);
        EXPECT_EQ(message(), QStringLiteral("trainer unavailable: table missing or damaged"));
        EXPECT_TRUE(ringed().empty());
    }
    EXPECT_FALSE(form.trainer().warningsOn());
    dragBall(11, 25);
    EXPECT_EQ(message(), QStringLiteral("OK"));
}

TEST_F(NoTableTest, KeysAreIgnoredWhileASearchRuns) {
    // Without the table GO pumps messages on this game.
    playGiven({8, 27, 63});
    click("analyzeBtn");
    QString before, during;
    goWithActionInPump([&] {
        before = message();
        key(Qt::Key_T);
        during = message();
    });
    EXPECT_EQ(during, before);
}

}  // namespace
}  // namespace sol::test
