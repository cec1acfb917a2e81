// The trainer's keys in the window: what each says and rings in a
// winnable and a lost position, U's slides, T kept in the settings and
// changing "OK", keys in the wrong mode, and no table.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <set>

#include "form_fixture.h"
#include "tests/built_winnable_table.h"
#include "tests/temp_dir.h"
#include "tests/view/pixel_helpers.h"
#include "trainer/winnable_table.h"
#include "view/board_canvas.h"
#include "view/colours.h"
#include "view/message_line.h"
#include "view/move_animation.h"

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
    // Pixels of the message line drawn in a colour, the mark left out or
    // only the mark.
    int messageInk(std::uint32_t colour, bool inMark = false) {
        auto* line = form.findChild<view::MessageLine*>("msgbox");
        const QImage shot = line->grab().toImage();
        const QRect mark = line->markRect();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (mark.contains(x, y) == inMark)
                    n += (shot.pixel(x, y) & 0xFFFFFFu) == (view::bgr(colour) & 0xFFFFFFu);
        return n;
    }
    int ringInk(int cell = 0) const {
        const QRect area = cell ? view::cellRect(cell) : QRect(0, 0, view::boardPixels, view::boardPixels);
        return view::test::countColour(form.PaintBox1()->screenImage(), area, view::bgr(view::ringColour));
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
    click("SpeedButton2");
    EXPECT_EQ(ringInk(), 0);
}

TEST_F(TrainerKeysTest, InALostPositionEveryQuestionSaysSoAndNothingIsRinged) {
    click("playBtn");
    playGiven(tenLost);
    for (Qt::Key k : {Qt::Key_H, Qt::Key_A, Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        form.findChild<QLabel*>("msgbox")->clear();
        key(k);
        EXPECT_EQ(message(), QStringLiteral("no way to the centre from here"));
        EXPECT_TRUE(ringed().empty());
    }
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
    EXPECT_EQ(message(), QStringLiteral("back 2 jumps to a winnable position"));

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

TEST_F(TrainerKeysTest, WarningsAreOffAtFirstAndTKeepsThemForTheNextStart) {
    click("playBtn");
    playGiven(eightWinnable);
    dragBall(31, 33);  // jump 51: loses the game
    EXPECT_EQ(message(), QStringLiteral("OK"));
    EXPECT_EQ(messageInk(view::warningColour, true), 0);

    key(Qt::Key_T);
    EXPECT_EQ(message(), QStringLiteral("trainer warnings on"));
    // While they are on, a mark at the right end of the message line says so.
    EXPECT_GT(messageInk(view::warningColour, true), 0);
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
        EXPECT_TRUE(later.findChild<view::MessageLine*>("msgbox")->markShown());
    }
    playGiven(eightWinnable);
    dragBall(31, 33);
    // The warning stands out from "OK": another colour, until the next
    // message.
    EXPECT_EQ(message(), QStringLiteral("OK - lost: U takes it back"));
    EXPECT_GT(messageInk(view::warningColour), 0);
    EXPECT_EQ(messageInk(view::clNavy), 0);
    // Only the move that loses it is warned about.
    dragBall(34, 32);  // jump 64
    EXPECT_EQ(message(), QStringLiteral("OK"));
    EXPECT_EQ(messageInk(view::warningColour), 0);
    EXPECT_GT(messageInk(view::clNavy), 0);

    key(Qt::Key_T);
    EXPECT_EQ(message(), QStringLiteral("trainer warnings off"));
    EXPECT_EQ(messageInk(view::warningColour, true), 0);
    playGiven(eightWinnable);
    dragBall(31, 33);
    EXPECT_EQ(message(), QStringLiteral("OK"));
}

// The true game can still be won where GO cannot finish; W says which of
// GO's switches or rules stands in the way, and follows the P-filter switch.
TEST_F(TrainerKeysTest, WinnableTellsWhenGoCannotFinishAndWhy) {
    click("playBtn");
    const struct {
        std::vector<int> given;
        bool filter;
        QString said;
    } cases[] = {
        {{8, 56, 64, 51, 45, 47}, true, QStringLiteral("winnable; GO needs the P-filter off")},
        {{8, 56, 64, 51, 45, 47}, false, QStringLiteral("the centre can still be reached")},
        {{32, 68, 39, 69, 7, 9, 11, 64, 21, 42, 75, 2, 72, 40},
         true,
         QStringLiteral("winnable; not under GO's class rule")},
        {{32, 68, 39, 69, 7, 9, 11, 64, 21, 42, 75, 2, 72, 40},
         false,
         QStringLiteral("winnable; not under GO's class rule")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        playGiven(c.given);
        if (get<QCheckBox>("Pfilter1")->isChecked() != c.filter) click("Pfilter1");
        const TMoveList recordBefore = state().moveList;
        key(Qt::Key_W);
        EXPECT_EQ(message(), c.said);
        EXPECT_EQ(record(), c.given);
        EXPECT_EQ(state().moveList, recordBefore);
        // GO agrees.
        click("analyzeBtn");
        click("goBtn");
        EXPECT_EQ(form.modes().state().searchResult,
                  c.said.startsWith(QLatin1String("the centre")) ? searchSolved : searchNoSolution);
        click("playBtn");
    }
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

TEST_F(NoTableTest, KeysWaitWhileASearchRuns) {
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
