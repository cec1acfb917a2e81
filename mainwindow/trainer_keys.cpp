#include "mainwindow/trainer_keys.h"

#include <QShortcut>
#include <QWidget>

#include "mainwindow/mode_controller.h"
#include "search/go_check.h"
#include "trainer/trainer_questions.h"
#include "view/arrow_glyph.h"
#include "view/board_canvas.h"
#include "view/message_line.h"
#include "view/mouse_play.h"

namespace sol {

namespace {

const QString warningsKey = QStringLiteral("trainer/warnings");

}  // namespace

TrainerKeys::TrainerKeys(const Engine& engine_, ModeController& modes_, view::BoardCanvas& canvas_,
                         view::MessageLine& msgbox_)
    : engine(engine_), modes(modes_), canvas(canvas_), msgbox(msgbox_) {}

void TrainerKeys::useSettings(std::unique_ptr<QSettings> settings) {
    store = std::move(settings);
    showWarningsMark();
}

void TrainerKeys::showWarningsMark() { msgbox.setMark(warningsOn()); }

void TrainerKeys::bindKeys(QWidget& window) {
    const std::pair<Qt::Key, void (TrainerKeys::*)()> keys[] = {
        {Qt::Key_H, &TrainerKeys::hint},           {Qt::Key_A, &TrainerKeys::showWinningBalls},
        {Qt::Key_W, &TrainerKeys::tellWinnable},   {Qt::Key_U, &TrainerKeys::backToWinnable},
        {Qt::Key_T, &TrainerKeys::toggleWarnings},
    };
    for (const auto& [key, action] : keys) {
        // A window shortcut fires whatever control of the window has the
        // focus, and not while a modal dialog holds the input.
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, &window, [this, action] {
            if (keysAllowed()) (this->*action)();
        });
    }
}

// Keys wait while GO runs: the position on the board is the search's.
bool TrainerKeys::keysAllowed() const { return !modes.state().searching && !modes.state().runInProgress; }

bool TrainerKeys::available() const { return winnable != nullptr && winnable->loaded(); }

bool TrainerKeys::inMode(std::uint8_t mode) const { return modes.state().mode == mode; }

QSettings& TrainerKeys::settings() {
    // ~/.config/solitaire-vorlix/solitaire-vorlix.conf
    if (!store)
        store = std::make_unique<QSettings>(QStringLiteral("solitaire-vorlix"), QStringLiteral("solitaire-vorlix"));
    return *store;
}

void TrainerKeys::say(const QString& text) { msgbox.setText(text); }

// Also ends a slide or a drag, so the keys judge the position the board shows.
void TrainerKeys::clearRings() { modes.finishBoardMotion(); }

// Every key first wipes the last answer; false, with the message said,
// when there is no table to answer from.
bool TrainerKeys::startAnswer() {
    clearRings();
    hintJump = 0;
    if (available()) return true;
    say(trainerUnavailableText);
    return false;
}

void TrainerKeys::hint() {
    if (!inMode(modePlay)) return;
    // A second H on the same position rings the target as well.
    const bool second = hintJump != 0 && hintBalls == engine.state().balls;
    const TJumpNr shown = hintJump;
    if (!startAnswer()) return;
    const TJumpList winning = winningJumps(engine, *winnable);
    if (winning.count == 0) return say(winnableNow(engine, *winnable) ? centreReachableText : noWayText);
    const TJumpNr j = second ? shown : winning.jumps[0];
    const TJump& jump = Engine::jump(j);
    canvas.drawRing(jump.from);
    if (second) {
        canvas.drawRing(jump.to);
        say(QStringLiteral("hint: ") + view::moveText(jump));
    } else {
        hintJump = j;
        hintBalls = engine.state().balls;
        msgbox.clear();
    }
    canvas.commitAndFlush();
}

void TrainerKeys::showWinningBalls() {
    if (!inMode(modePlay)) return;
    if (!startAnswer()) return;
    const TJumpList winning = winningJumps(engine, *winnable);
    if (winning.count == 0) return say(winnableNow(engine, *winnable) ? centreReachableText : noWayText);
    for (int k = 0; k < winning.count; ++k) canvas.drawRing(Engine::jump(winning.jumps[std::size_t(k)]).from);
    canvas.commitAndFlush();
    msgbox.clear();
}

void TrainerKeys::tellWinnable() {
    if (!inMode(modePlay) && !inMode(modePlace) && !inMode(modeReplay)) return;
    if (!startAnswer()) return;
    if (!winnableNow(engine, *winnable)) return say(noWayText);
    // GO keeps the class rule and, when it is on, the P-filter over the
    // whole record: the true game may win where GO answers "no solution".
    const EngineState& s = engine.state();
    const bool won = engine.countBalls() == 1 && s.balls[centreCell] == 1;
    switch (won ? GoOutcome::finishes : goOutcome(engine, s.pFilter, winnable)) {
    case GoOutcome::finishes:
        return say(centreReachableText);
    case GoOutcome::needsFilterOff:
        return say(QStringLiteral("winnable; GO needs the P-filter off"));
    case GoOutcome::ruleStops:
        return say(QStringLiteral("winnable; not under GO's class rule"));
    }
}

void TrainerKeys::backToWinnable() {
    if (!inMode(modePlay)) return;
    if (!startAnswer()) return;
    const int back = movesBackToWinnable(engine, *winnable);
    if (back < 0) return say(QStringLiteral("no winnable position to go back to"));
    if (back == 0) return say(QStringLiteral("already winnable: nothing to take back"));
    // The record counts jumps, and so does this.
    modes.takeBackMoves(back, QStringLiteral("back %1 %2 to a winnable position")
                                  .arg(back)
                                  .arg(back == 1 ? QStringLiteral("jump") : QStringLiteral("jumps")));
}

void TrainerKeys::toggleWarnings() {
    if (!startAnswer()) return;
    const bool on = !warningsOn();
    settings().setValue(warningsKey, on);
    settings().sync();
    msgbox.setMark(on);
    say(on ? QStringLiteral("trainer warnings on") : QStringLiteral("trainer warnings off"));
}

bool TrainerKeys::warningsOn() { return settings().value(warningsKey, false).toBool(); }

void TrainerKeys::tellHandMove(THandMove result) {
    if (result == THandMove::solved) return say(view::solvedByHandText);
    if (available() && warningsOn() && lastMoveLostTheGame(engine, *winnable)) return msgbox.warn(lostWarningText);
    say(view::playedText);
}

}  // namespace sol
