// What the engine asks the screen to show. The engine changes its own state
// completely and reads nothing back; the window implements this to keep the
// board, the moves list and the labels in step. Tests record the calls.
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
    virtual void clearSolLabel() = 0;                     // empty the solution-count label
    virtual void endDrag() = 0;                           // drop any ball drag in progress
    virtual void clearPrintQueue() = 0;                   // empty the queue, its count and message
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
    void clearSolLabel() override {}
    void endDrag() override {}
    void clearPrintQueue() override {}
    void showMessage(std::string_view) override {}
};

}  // namespace sol
