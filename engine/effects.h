// What the game tells the screen: the board or the moves list changed, or a
// message. The engine changes its own state completely and reads nothing
// back; the window implements this to keep the board and the list in step.
// Tests record the calls.
#pragma once

#include <string_view>

namespace sol {

class EngineEffects {
public:
    virtual void redrawBoard() = 0;          // the ball map was replaced as a whole
    virtual void clearListRow(int row) = 0;  // rows 1..32 of the moves list
    virtual void paintListRow(int row) = 0;
    virtual void paintListRows() = 0;
    virtual void showArrow(int row) = 0;                  // 0 = hide the marker
    virtual void showMessage(std::string_view text) = 0;  // the message line

protected:
    ~EngineEffects() = default;
};

// For callers with no screen: the command-line solver, benchmarks.
class NoEffects : public EngineEffects {
public:
    void redrawBoard() override {}
    void clearListRow(int) override {}
    void paintListRow(int) override {}
    void paintListRows() override {}
    void showArrow(int) override {}
    void showMessage(std::string_view) override {}
};

}  // namespace sol
