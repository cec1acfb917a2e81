#include "mainwindow/runner/long_run.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <optional>

namespace sol {

namespace {

// While it lives, the user's input to the whole application is dropped;
// Esc only raises the flag.
class InputHold final : public QObject {
public:
    explicit InputHold(bool& escaped) : escaped(escaped) { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) escaped = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }

private:
    bool& escaped;
};

}  // namespace

void LongRun::run(Input input, const std::function<void(const CountPump&)>& work) {
    bool cancel = false;
    refuseCommands();
    running = true;
    {
        std::optional<InputHold> hold;
        if (input == Input::held) hold.emplace(cancel);
        auto pump = [this, &cancel] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            cancel = cancel || closing;
        };
        work(CountPump{MessagePump(pump), &cancel});
    }
    running = false;
    restoreCommands();
    if (closing) {
        closing = false;
        if (afterRun) afterRun();
    }
}

bool LongRun::deferClose() {
    if (!running) return false;
    closing = true;
    if (onClose) onClose();
    return true;
}

void LongRun::refuseCommands() {
    focusBefore = QApplication::focusWidget();
    for (int k = 0; k < refusedControlCount; ++k) {
        QWidget* w = refused[k];
        if (!w) continue;
        enabledBefore[k] = w->isEnabled();
        w->setEnabled(false);
    }
}

void LongRun::restoreCommands() {
    for (int k = 0; k < refusedControlCount; ++k)
        if (QWidget* w = refused[k]) w->setEnabled(enabledBefore[k]);
    // The key that started the work finds its control again.
    if (focusBefore && focusBefore->isEnabled() && focusBefore->isVisible() &&
        QApplication::focusWidget() != focusBefore)
        focusBefore->setFocus(Qt::OtherFocusReason);
}

}  // namespace sol
