// The engine's screen in the main window: each thing the engine reports
// goes to the board, the moves list or the message line.
#pragma once

#include <string_view>

#include "engine/effects.h"

class QLabel;

namespace sol {

namespace view {
class BoardCanvas;
class MovesPanel;
}  // namespace view

class WindowEffects final : public EngineEffects {
public:
    // Where the reports go; all owned by the window. The engine reports
    // nothing before the window has set them.
    struct Targets {
        view::BoardCanvas* canvas = nullptr;
        view::MovesPanel* panel = nullptr;
        QLabel* msgbox = nullptr;
    };
    void setTargets(const Targets& targets) { to = targets; }

    void redrawBoard() override;
    void clearListRow(int row) override;
    void paintListRow(int row) override;
    void paintListRows() override;
    void showArrow(int row) override;
    void showMessage(std::string_view text) override;

private:
    Targets to;
};

}  // namespace sol
