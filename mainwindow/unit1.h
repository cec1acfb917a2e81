// The main window: the board, the moves list panel, the mode buttons, GO,
// BACK and RESET, the message lines and the file and print controls. It is
// the engine's screen: the engine's effects are forwarded to the board
// canvas, the moves panel and the labels.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/effects.h"
#include "engine/engine.h"
#include "files/game_record.h"
#include "mainwindow/modal_dialogs.h"
#include "mainwindow/mode_controller.h"
#include "mainwindow/print_controls.h"
#include "mainwindow/speed_button_group.h"
#include "stopwatch/timer_unit.h"
#include "view/pictures.h"

class QLabel;

namespace sol {

namespace view {
class BoardCanvas;
class MovesPanel;
}  // namespace view

inline constexpr int animationIntervalMs = 10;

class TForm1 : public QWidget, public EngineEffects {
    Q_OBJECT

public:
    // Builds the controls and runs FormCreate, before anything is shown.
    // The stopwatch is calibrated here (tests pass one with fast sources);
    // `arguments` are the command-line arguments after the program name.
    explicit TForm1(Stopwatch stopwatch = Stopwatch(), const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    [[nodiscard]] Engine& engine() { return eng; }
    [[nodiscard]] const Engine& engine() const { return eng; }
    [[nodiscard]] ModeController& modes() { return *controller; }
    [[nodiscard]] const ModeController& modes() const { return *controller; }
    [[nodiscard]] const view::Pictures& pictures() const { return pics; }
    [[nodiscard]] const Stopwatch& stopwatch() const { return watch; }
    [[nodiscard]] view::BoardCanvas* PaintBox1() const { return canvas; }
    [[nodiscard]] view::MovesPanel* PaintBox2() const { return panel; }
    [[nodiscard]] SpeedButtonGroup& group1() { return group; }
    [[nodiscard]] QTimer& Timer1() { return timer; }
    [[nodiscard]] PrintControls& printControls() { return *printing; }

    // The modal windows; tests put in their own to answer them.
    [[nodiscard]] ModalDialogs& dialogs() { return *modal; }
    void setDialogs(std::unique_ptr<ModalDialogs> replacement) { modal = std::move(replacement); }

    // What the engine asks the screen to show.
    void redrawBoard() override;
    void clearListRow(int row) override;
    void paintListRow(int row) override;
    void paintListRows() override;
    void showArrow(int row) override;
    void clearSolLabel() override;
    void endDrag() override;
    void clearPrintQueue() override;
    void showMessage(std::string_view text) override;

    // Handlers of the file, help and print buttons. The help window comes
    // later; until then its button does nothing.
    void loadBtnClick();
    void saveBtnClick();
    void SpeedButton1Click();
    void prAddBtnClick();
    void prClearBtnClick();
    void listBtnClick();
    void prSetUpBtnClick();

    // Game files. A save writes the current game as one record; a load
    // makes the file's game the current one in replay mode at its first
    // move. Failures show in the message line.
    void saveGame();
    void loadGame();
    void loadGameFromCommandLine(const QString& fileName);
    void applyGameRecord();

protected:
    void paintEvent(QPaintEvent* event) override;  // FormPaint
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void wireHandlers();
    void FormCreate(const QStringList& arguments);
    template <class T>
    T* control(const char* name) const;

    Stopwatch watch;
    Engine eng{*this};
    view::Pictures pics;
    SpeedButtonGroup group;
    QTimer timer;
    view::BoardCanvas* canvas = nullptr;
    view::MovesPanel* panel = nullptr;
    QLabel* msgbox = nullptr;
    QLabel* SolLabel = nullptr;
    QLabel* prlist = nullptr;
    QLabel* printmsg = nullptr;
    std::optional<ModeController> controller;
    std::optional<PrintControls> printing;
    std::unique_ptr<ModalDialogs> modal = std::make_unique<ModalDialogs>();
    TGameRecord gameRecord;  // the record last saved or read in full
};

}  // namespace sol
