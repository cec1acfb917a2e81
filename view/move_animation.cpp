#include "view/move_animation.h"

#include <QLabel>
#include <QTimer>

#include "engine/engine.h"
#include "view/board_canvas.h"
#include "view/moves_panel.h"

namespace sol::view {

MoveAnimation::MoveAnimation(sol::Engine& engine_, BoardCanvas& canvas_, MovesPanel& panel_, QLabel& msgbox_,
                             QTimer& timer_)
    : engine(engine_), canvas(canvas_), panel(panel_), msgbox(msgbox_), timer(timer_) {}

// The move being animated is moveList[moveNr]: replayStep asks before it
// advances moveNr, replayBack after it lowers it.
void MoveAnimation::setAnimationStep() {
    const EngineState& s = engine.state();
    const int sign = s.listState.backward ? -1 : 1;
    st.stepDx = st.stepDy = 0;
    switch (engine.jumpDirection(s.moveList[s.listState.moveNr])) {
    case dirRight:
        st.stepDx = std::int8_t(slidePixels * sign);
        break;
    case dirUp:
        st.stepDy = std::int8_t(-slidePixels * sign);
        break;
    case dirLeft:
        st.stepDx = std::int8_t(-slidePixels * sign);
        break;
    default:
        st.stepDy = std::int8_t(slidePixels * sign);
        break;
    }
}

// The engine has already made (or undone) the jump; the timer only shows it.
void MoveAnimation::start(TJumpNr jumpNr) {
    const bool back = engine.state().listState.backward != 0;
    const TJump& j = engine.jump(jumpNr);
    st.animFrom = j.from;
    st.animOver = j.over;
    st.animTo = j.to;
    st.animating = true;
    st.ballRect = cellRect(back ? j.to : j.from);
    setAnimationStep();
    st.animTick = liftTick;
    timer.start();
}

void MoveAnimation::replayStep() {
    EngineState& s = engine.state();
    TListState& ls = s.listState;
    if (ls.moveNr > ls.lastMove || st.animating) return;
    const TJumpNr j = s.moveList[ls.moveNr];
    // A record from outside may hold a bad slot or a jump that does not
    // fit the position; stepping stops there.
    if (j < 1 || j > jumpCount || !jumpFits(s.balls, engine.jump(j))) return;
    ls.backward = 0;
    engine.playJump(j);
    start(j);
    msgbox.setText(QStringLiteral("move ") + QString::number(ls.moveNr));
    if (ls.moveNr <= moveSlots) ++ls.moveNr;
    panel.showArrow(ls.moveNr);
}

void MoveAnimation::replayBack() {
    EngineState& s = engine.state();
    TListState& ls = s.listState;
    if (ls.moveNr <= 1 || st.animating) return;
    const TJumpNr j = s.moveList[ls.moveNr - 1];
    if (j < 1 || j > jumpCount) return;
    ls.backward = 1;
    --ls.moveNr;
    engine.takeBackJump(j);
    start(j);
    msgbox.clear();
    panel.showArrow(ls.moveNr);
}

// In play mode the list ends at the position shown, so the move taken back
// leaves the list and the ones before it all become given.
void MoveAnimation::playBack() {
    if (st.animating) return;
    TListState& ls = engine.state().listState;
    panel.clearListRow(ls.moveNr);
    replayBack();
    if (ls.lastMove > 0) {
        ls.firstFreeMove = ls.lastMove;
        --ls.lastMove;
    }
    panel.paintListRows();
    panel.showArrow(ls.moveNr);
}

void MoveAnimation::animationTick() {
    // A tick that was already queued when the animation ended or was
    // finished early must not paint again.
    if (!st.animating) return;
    TListState& ls = engine.state().listState;
    const bool back = ls.backward != 0;
    const TCellNr startCell = back ? st.animTo : st.animFrom;
    const TCellNr endCell = back ? st.animFrom : st.animTo;
    switch (st.animTick) {
    case liftTick:
        canvas.drawHole(startCell);
        ls.sliding = 0;
        break;
    case blinkTick:
        canvas.drawBall(startCell);
        ls.sliding = 0;
        break;
    case slideTick:
        canvas.drawHole(startCell);
        ls.sliding = 1;
        break;
    case overTick:
        if (back)
            canvas.drawBall(st.animOver);
        else
            canvas.drawHole(st.animOver);
        break;
    case landTick:
        canvas.drawBall(endCell);
        timer.stop();
        st.animating = false;
        break;
    default:
        break;
    }
    canvas.commitDirty();
    // The picture is drawn once more on the landing tick, exactly over the
    // new ball; the next commit of that rectangle removes it.
    if (ls.sliding) canvas.drawMovingBall(st.ballRect);
    canvas.flushDirty();
    ++st.animTick;
    if (ls.sliding) {
        st.ballRect.translate(st.stepDx, st.stepDy);
    }
}

void MoveAnimation::finishNow() {
    if (!st.animating) return;
    timer.stop();
    st.animating = false;
    st.animTick = landTick + 1;
    engine.state().listState.sliding = 0;
    const TBallMap& balls = engine.state().balls;
    for (TCellNr cell : {st.animFrom, st.animOver, st.animTo}) {
        if (balls[cell] == 1)
            canvas.drawBall(cell);
        else
            canvas.drawHole(cell);
    }
    // The last picture's rectangle is still marked, so this commit wipes it.
    canvas.commitDirty();
    canvas.flushDirty();
}

}  // namespace sol::view
