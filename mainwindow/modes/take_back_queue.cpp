#include "mainwindow/modes/take_back_queue.h"

#include <QLabel>

#include "view/move_animation.h"
#include "view/moves_panel.h"

namespace sol {

TakeBackQueue::TakeBackQueue(view::MoveAnimation& animation_, view::MovesPanel& panel_, QLabel& msgbox_)
    : animation(animation_), panel(panel_), msgbox(msgbox_) {}

void TakeBackQueue::takeBack(int moves, const QString& text) {
    message = text;
    queued = moves;
    next();
}

// The same take-back as BACK's. The list keeps the move until its ball has
// landed, so that it never shows fewer moves than the board.
void TakeBackQueue::next() {
    if (queued <= 0) return;
    --queued;
    panel.holdRows();
    animation.playBack();
    msgbox.setText(message);
}

void TakeBackQueue::finishAll() {
    while (queued > 0) {
        animation.finishNow();
        next();
    }
    animation.finishNow();
    panel.releaseRows();
}

}  // namespace sol
