// The trainer's keys in the main window: H a hint, A every winning ball,
// W "can I still win?" (and can GO, with its switches as they are), U back
// to the last winnable position, T warnings on or off, and what the
// message line says after a jump played by hand. The trainer's tables
// answer the questions; this routes the keys, draws the rings and writes
// the message line.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "engine/engine.h"

class QWidget;

namespace sol {

class ModeController;
class WinnableTable;

namespace view {
class BoardCanvas;
class MessageLine;
}  // namespace view

// The message line's texts.
inline const QString centreReachableText = QStringLiteral("the centre can still be reached");
inline const QString noWayText = QStringLiteral("no way to the centre from here");
inline const QString trainerUnavailableText = QStringLiteral("trainer unavailable: table missing or damaged");
inline const QString lostWarningText = QStringLiteral("OK - lost: U takes it back");

class TrainerKeys {
public:
    // All must outlive the trainer.
    TrainerKeys(const Engine& engine, ModeController& modes, view::BoardCanvas& canvas, view::MessageLine& msgbox);
    TrainerKeys(const TrainerKeys&) = delete;
    TrainerKeys& operator=(const TrainerKeys&) = delete;

    // Null or a table that is not loaded: every key says the trainer is
    // unavailable. The table outlives the trainer.
    void useWinnableTable(const WinnableTable* table) { winnable = table; }
    // Where the warnings switch is kept; without one, the user's settings
    // are opened at the first use. The message line's mark follows it.
    void useSettings(std::unique_ptr<QSettings> settings);
    // Shows the mark when the warnings are on; at start-up.
    void showWarningsMark();

    // Binds the five keys to the window, whatever control has the focus.
    void bindKeys(QWidget& window);

    void hint();
    void showWinningBalls();
    void tellWinnable();
    void backToWinnable();
    void toggleWarnings();

    [[nodiscard]] bool warningsOn();
    // The message after a jump played by hand: with warnings on, a jump
    // that loses the game is warned about.
    void tellHandMove(THandMove result);

private:
    [[nodiscard]] bool available() const;
    [[nodiscard]] bool keysAllowed() const;
    [[nodiscard]] bool inMode(std::uint8_t mode) const;
    QSettings& settings();
    void say(const QString& text);
    // A key starts afresh: the last key's rings go.
    void clearRings();
    bool startAnswer();

    const Engine& engine;
    ModeController& modes;
    view::BoardCanvas& canvas;
    view::MessageLine& msgbox;
    const WinnableTable* winnable = nullptr;
    std::unique_ptr<QSettings> store;
    // The hint shown by the last H, and the position it was for: a second
    // H on the same position rings the target too.
    TJumpNr hintJump = 0;
    TBallMap hintBalls = {};
};

}  // namespace sol
