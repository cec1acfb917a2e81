// Checks that hold after every user event, whatever the window did: the
// engine's position and record agree, and a board with nothing moving on
// it shows exactly what a fresh drawing of the engine's position shows.
#pragma once

#include <memory>
#include <string>

namespace sol {
class MainWindow;
struct EngineState;
namespace view {
class BoardCanvas;
}
}  // namespace sol

namespace sol::test {

// What the window is doing at the moment of the check.
struct InFlight {
    bool searching = false;  // called from inside a search's message pump
    bool sliding = false;    // a step animation is running
    bool dragging = false;   // a ball is picked up or dragged
    [[nodiscard]] bool any() const { return searching || sliding || dragging; }
};

// Empty when the engine state is sound for the window's mode, else the
// first fault found. `mode` is the window's mode value (0..4).
[[nodiscard]] std::string engineFault(const EngineState& s, int mode, bool searching);

class InvariantChecker {
public:
    explicit InvariantChecker(MainWindow& form);
    ~InvariantChecker();
    InvariantChecker(const InvariantChecker&) = delete;
    InvariantChecker& operator=(const InvariantChecker&) = delete;

    [[nodiscard]] InFlight inFlight() const;
    // The engine's state, and the board's pixels whenever nothing is in
    // flight; empty when all holds.
    [[nodiscard]] std::string fault();
    // The trainer's rings: only in play mode, only on cells of a legal jump.
    [[nodiscard]] std::string ringFault();
    [[nodiscard]] std::string cursorFault();
    // The board's pixels against a fresh drawing of the engine's position
    // with the same rings.
    [[nodiscard]] std::string pixelFault();

private:
    MainWindow& form;
    std::unique_ptr<view::BoardCanvas> fresh;  // redrawn from scratch for every comparison
};

}  // namespace sol::test
