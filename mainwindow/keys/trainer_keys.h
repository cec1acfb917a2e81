// The trainer's keys in the main window: H a hint along a shortest way, A
// every winning ball (the balls of a shortest finish marked), W "can I
// still win, in how many moves?" (and can GO, with its switches as they
// are), U back to the last winnable position, F a fewest-moves finish to
// replay, T warnings on or off, and what the message line says after a
// jump played by hand. The trainer's tables
// answer the questions; this routes the keys, draws the rings and writes
// the message line.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "engine/engine.h"
#include "mainwindow/window_messages.h"

class QWidget;

namespace sol {

class LongRun;
class ModeController;
class FewestTable;
class WinnableTable;

namespace view {
class BoardCanvas;
class MessageLine;
}  // namespace view

class TrainerKeys {
public:
    // All must outlive the trainer.
    TrainerKeys(const Engine& engine, ModeController& modes, const LongRun& runner, view::BoardCanvas& canvas,
                view::MessageLine& msgbox);
    TrainerKeys(const TrainerKeys&) = delete;
    TrainerKeys& operator=(const TrainerKeys&) = delete;

    // Null or a table that is not loaded: every key says the trainer is
    // unavailable. The table outlives the trainer.
    void useWinnableTable(const WinnableTable* table) { winnable = table; }
    // Null or a table that is not loaded: the keys answer without the
    // numbers of moves, and F says the table is missing.
    void useFewestTable(const FewestTable* table) { fewest = table; }
    // Where the warnings switch is kept; without one, the user's settings
    // are opened at the first use. The message line's mark follows it.
    void useSettings(std::unique_ptr<QSettings> settings);
    // Shows the mark when the warnings are on; at start-up.
    void showWarningsMark();
    // The settings file T keeps its switch in; practice keeps its level and
    // record there too.
    QSettings& settings();

    // Binds the six keys to the window, whatever control has the focus.
    void bindKeys(QWidget& window);

    void hint();
    void showWinningBalls();
    void tellWinnable();
    void backToWinnable();
    void showFewestFinish();
    void toggleWarnings();

    [[nodiscard]] bool warningsOn();
    // The message after a jump played by hand: with warnings on, a jump
    // that loses the game or lengthens the shortest way is warned about,
    // and a solution is set against the best one.
    void tellHandMove(THandMove result);

private:
    [[nodiscard]] bool available() const;
    [[nodiscard]] bool coaching() const;
    // The jumps H and A point along: those of a shortest finish, or
    // without the fewest-moves table every jump that keeps the game winnable.
    [[nodiscard]] TJumpList hintJumps() const;
    [[nodiscard]] bool keysAllowed() const;
    [[nodiscard]] bool inMode(std::uint8_t mode) const;
    void say(const QString& text);
    // A key starts afresh: the last key's rings go.
    void clearRings();
    bool startAnswer();
    // Says so and true when the game on the board is won.
    bool sayIfWon();

    const Engine& engine;
    ModeController& modes;
    const LongRun& runner;
    view::BoardCanvas& canvas;
    view::MessageLine& msgbox;
    const WinnableTable* winnable = nullptr;
    const FewestTable* fewest = nullptr;
    std::unique_ptr<QSettings> store;
    // Where the last H stands, and the position it was for: on the same
    // position the next H rings the target too, the one after that goes on
    // to the next jump.
    bool hinting = false;
    int hintIndex = 0;
    bool targetShown = false;
    TBallMap hintBalls = {};
    int hintChain = 0;
};

}  // namespace sol
