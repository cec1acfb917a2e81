// Throws a seeded stream of user events at a main window: clicks on every
// control, presses, drags and releases on the board, keys, animation
// ticks, and answers to every modal window, also from inside a running
// search's message pump. The invariants are checked after every event; the
// first fault ends the run with the seed, the event number and the event.
#pragma once

#include <QPointer>
#include <QTemporaryDir>
#include <cstdint>
#include <random>
#include <string>

#include "invariants.h"

namespace sol {
class MainWindow;
namespace help {
class HelpWindow;
}
}  // namespace sol

namespace sol::test {

class StressDialogs;

struct StressFailure {
    std::uint64_t seed = 0;
    long eventNr = 0;  // 1-based; 0 = none failed
    std::string event;
    std::string fault;
    [[nodiscard]] std::string report() const;
};

class StressDriver {
public:
    // The window's modal windows are replaced by answers drawn from the
    // same seed; its files go into a folder of the driver's own.
    StressDriver(MainWindow& form, std::uint64_t seed);
    ~StressDriver();
    StressDriver(const StressDriver&) = delete;
    StressDriver& operator=(const StressDriver&) = delete;

    // Runs until `events` events have been sent or one breaks an
    // invariant; eventNr 0 in the result when none did.
    StressFailure run(long events);

    // How often a search's pump had events injected; shows the runs
    // reached the paths they are meant to.
    [[nodiscard]] long pumpsEntered() const { return pumps; }
    [[nodiscard]] long searchesRun() const { return searches; }
    [[nodiscard]] long dropsMade() const { return drops; }
    [[nodiscard]] long trainerKeysPressed() const { return trainerKeys; }
    // Keys after which the board showed trainer rings.
    [[nodiscard]] long ringsShown() const { return rings; }

private:
    [[nodiscard]] std::uint32_t below(std::uint32_t n) { return std::uint32_t(rng() % n); }
    [[nodiscard]] bool chance(int percent) { return below(100) < std::uint32_t(percent); }

    // Sends one event and checks after it; false once a fault is found.
    bool step();
    void sendOne();
    void clickButton(const char* name);
    void boardEvent();
    void keyEvent(bool trainerOnly);
    void tickEvent();
    void goEvent();
    void onPump();
    void writeGarbageFile();
    void helpSession(QWidget* parent);
    bool helpStep();
    void helpEvent();

    MainWindow& form;
    std::uint64_t seed;
    std::mt19937_64 rng;
    InvariantChecker checker;
    StressDialogs* dialogs = nullptr;     // owned by the form
    QPointer<help::HelpWindow> helpform;  // made at the first opening, a child of the window
    QTemporaryDir dir;
    bool trace = false;  // every event on stderr, for replaying a failure

    long limit = 0, sent = 0;
    std::string lastEvent;
    StressFailure failure;
    bool buttonHeld = false;
    int planFrom = 0, planTo = 0, planStep = 0;  // a drag along a corridor
    int pumpDepth = 0;
    long pumps = 0, searches = 0, drops = 0, trainerKeys = 0, rings = 0;
};

}  // namespace sol::test
