#include "mainwindow/keys/trainer_keys.h"

#include <QShortcut>
#include <QWidget>

#include "engine/moves_count.h"
#include "mainwindow/modes/mode_controller.h"
#include "mainwindow/runner/long_run.h"
#include "search/go_check.h"
#include "trainer/fewest_questions.h"
#include "trainer/trainer_questions.h"
#include "view/arrow_glyph.h"
#include "view/board_canvas.h"
#include "view/message_line.h"
#include "view/mouse_play.h"

namespace sol {

namespace {

const QString warningsKey = QStringLiteral("trainer/warnings");

// Moves as the coach counts them: chains of jumps by one ball.
QString movesText(int n) { return n == 1 ? oneMoveText : movesForm.arg(n); }

}  // namespace

TrainerKeys::TrainerKeys(const Engine& engine_, ModeController& modes_, const LongRun& runner_,
                         view::BoardCanvas& canvas_, view::MessageLine& msgbox_)
    : engine(engine_), modes(modes_), runner(runner_), canvas(canvas_), msgbox(msgbox_) {}

void TrainerKeys::useSettings(std::unique_ptr<QSettings> settings) {
    store = std::move(settings);
    showWarningsMark();
}

void TrainerKeys::showWarningsMark() { msgbox.setMark(warningsOn()); }

void TrainerKeys::bindKeys(QWidget& window) {
    const std::pair<Qt::Key, void (TrainerKeys::*)()> keys[] = {
        {Qt::Key_H, &TrainerKeys::hint},
        {Qt::Key_A, &TrainerKeys::showWinningBalls},
        {Qt::Key_W, &TrainerKeys::tellWinnable},
        {Qt::Key_U, &TrainerKeys::backToWinnable},
        {Qt::Key_F, &TrainerKeys::showFewestFinish},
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

// Keys are ignored while GO or C runs: the position on the board is the
// search's.
bool TrainerKeys::keysAllowed() const { return !runner.inProgress(); }

bool TrainerKeys::available() const { return winnable != nullptr && winnable->loaded(); }

bool TrainerKeys::coaching() const { return fewest != nullptr && fewest->loaded(); }

TJumpList TrainerKeys::hintJumps() const {
    if (coaching()) return shortestJumps(engine.state().balls, chainCellOf(engine), *fewest);
    return winningJumps(engine, *winnable);
}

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
    hinting = false;
    if (available()) return true;
    say(trainerUnavailableText);
    return false;
}

// A won game has no jump left to judge: the table would call it winnable.
bool TrainerKeys::sayIfWon() {
    if (!gameWon(engine)) return false;
    say(gameWonText);
    return true;
}

void TrainerKeys::hint() {
    if (!inMode(modePlay)) return;
    // On the same position H goes round: the ball, then its target too,
    // then the next jump's ball.
    const int chain = chainCellOf(engine);
    const bool again = hinting && hintBalls == engine.state().balls && hintChain == chain;
    int index = again ? hintIndex : 0;
    const bool withTarget = again && !targetShown;
    if (again && targetShown) ++index;
    if (!startAnswer() || sayIfWon()) return;
    const TJumpList jumps = hintJumps();
    if (jumps.count == 0) return say(winnableNow(engine, *winnable) ? centreReachableText : noWayText);
    index %= jumps.count;
    const TJump& jump = Engine::jump(jumps.jumps[std::size_t(index)]);
    canvas.drawRing(jump.from);
    if (withTarget) {
        canvas.drawRing(jump.to);
        QString text = hintPrefix + view::moveText(jump);
        if (coaching()) text += atBestForm.arg(movesText(fewestNow(engine, *fewest)));
        say(text);
    } else {
        msgbox.clear();
    }
    hinting = true;
    hintIndex = index;
    targetShown = withTarget;
    hintBalls = engine.state().balls;
    hintChain = chain;
    canvas.commitAndFlush();
}

void TrainerKeys::showWinningBalls() {
    if (!inMode(modePlay)) return;
    if (!startAnswer() || sayIfWon()) return;
    const TJumpList winning = winningJumps(engine, *winnable);
    if (winning.count == 0) return say(winnableNow(engine, *winnable) ? centreReachableText : noWayText);
    for (int k = 0; k < winning.count; ++k) canvas.drawRing(Engine::jump(winning.jumps[std::size_t(k)]).from);
    // The balls that start a shortest finish stand out.
    if (coaching()) {
        const TJumpList best = shortestJumps(engine.state().balls, chainCellOf(engine), *fewest);
        for (int k = 0; k < best.count; ++k) canvas.drawRing(Engine::jump(best.jumps[std::size_t(k)]).from, true);
    }
    canvas.commitAndFlush();
    msgbox.clear();
}

void TrainerKeys::tellWinnable() {
    if (!inMode(modePlay) && !inMode(modePlace) && !inMode(modeReplay)) return;
    if (!startAnswer() || sayIfWon()) return;
    if (!winnableNow(engine, *winnable)) return say(noWayText);
    // GO keeps the class rule and, when it is on, the P-filter over the
    // whole record: the true game may win where GO answers "no solution".
    const GoOutcome go = goOutcome(engine, modes.searchControl().pFilter, winnable);
    const QString winnableIn = coaching() ? winnableInForm.arg(movesText(fewestNow(engine, *fewest))) : QString();
    switch (go) {
    case GoOutcome::finishes:
        return say(coaching() ? winnableIn + atBestSuffix : centreReachableText);
    case GoOutcome::needsFilterOff:
        return say((coaching() ? winnableIn : winnableText) + needsFilterOffSuffix);
    case GoOutcome::ruleStops:
        return say((coaching() ? winnableIn : winnableText) + notUnderClassRuleSuffix);
    }
}

void TrainerKeys::backToWinnable() {
    if (!inMode(modePlay)) return;
    if (!startAnswer()) return;
    const int back = movesBackToWinnable(engine, *winnable);
    if (back < 0) return say(nothingToGoBackToText);
    if (back == 0) return say(alreadyWinnableText);
    // The record counts jumps, and so does this.
    modes.takeBackMoves(back, backToWinnableForm.arg(back).arg(back == 1 ? jumpWord : jumpsWord));
}

void TrainerKeys::showFewestFinish() {
    if (!inMode(modePlay) && !inMode(modeReplay)) return;
    if (!startAnswer() || sayIfWon()) return;
    if (!coaching()) return say(fewestUnavailableText);
    const int moves = fewestNow(engine, *fewest);
    if (moves < 0) return say(noWayText);
    const TJumpList finish = fewestFinishPath(engine.state().balls, chainCellOf(engine), *fewest);
    if (finish.count > 0) modes.replayFinish(finish);
    say(fewestFromHereForm.arg(moves));
}

void TrainerKeys::toggleWarnings() {
    if (!startAnswer()) return;
    const bool on = !warningsOn();
    settings().setValue(warningsKey, on);
    settings().sync();
    msgbox.setMark(on);
    say(on ? warningsOnText : warningsOffText);
}

bool TrainerKeys::warningsOn() { return settings().value(warningsKey, false).toBool(); }

void TrainerKeys::tellHandMove(THandMove result) {
    const bool warn = available() && warningsOn();
    if (result == THandMove::solved) {
        if (!warn || !coaching()) return say(view::solvedByHandText);
        // The whole record against the best from the start.
        const EngineState& s = engine.state();
        const int played = movesIn(&s.moveList[1], s.listState.lastMove);
        const int best = fewest->fewest(ballBitsOf(s.startBalls));
        return say(solvedAgainstBestForm.arg(played).arg(best));
    }
    if (warn && lastMoveLostTheGame(engine, *winnable)) return msgbox.warn(lostWarningText);
    const int lost = warn && coaching() ? movesLostByLastJump(engine, *fewest) : 0;
    if (lost > 0) return msgbox.warn(movesLostForm.arg(lost).arg(lost == 1 ? moveWord : movesWord));
    say(view::playedText);
}

}  // namespace sol
