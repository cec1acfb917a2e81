// Long work on the window's thread: GO's search and the count of C. While
// either runs, the commands that would change the position or the record
// under it are greyed out, the work pumps the window's messages so the
// window repaints, and closing the window is put off until it has
// returned.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "search/search.h"

class QWidget;

namespace sol {

// The commands that wait for a run: the seven buttons of group 1, RESET,
// the print queue buttons and print.
inline constexpr int refusedControlCount = 11;

class LongRun {
public:
    // What the user may do while the work runs.
    enum class Input : std::uint8_t {
        open,  // GO: BACK pauses, the switches and help stay usable
        held,  // C: every key and click is dropped; Esc cancels
    };

    using Refused = std::array<QWidget*, refusedControlCount>;

    LongRun() = default;
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;

    // The controls greyed out during a run; owned by the window.
    void setRefused(const Refused& controls) { refused = controls; }

    [[nodiscard]] bool inProgress() const { return running; }
    // The window was closed during this run.
    [[nodiscard]] bool closeRequested() const { return closing; }

    // Runs `work` with a pump that lets the window's pending messages run;
    // the pump's cancel flag is raised by Esc (held input) or by a close.
    // Afterwards the controls are as they were, and a close asked for
    // meanwhile is carried out through afterRun.
    void run(Input input, const std::function<void(const CountPump&)>& work);

    // The window closes during a run: the close is left to afterRun and
    // onClose is told, so the work can stop. False when no run is in
    // progress.
    bool deferClose();

    // Stops the work that runs; GO's search reads its pause request.
    std::function<void()> onClose;
    // Carries out a close put off during a run.
    std::function<void()> afterRun;

private:
    void refuseCommands();
    void restoreCommands();

    Refused refused = {};
    std::array<bool, refusedControlCount> enabledBefore = {};
    QPointer<QWidget> focusBefore;  // greying out a control passes its focus on
    bool running = false;
    bool closing = false;
};

}  // namespace sol
