#include "view/board_canvas.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "tests/view/board_fixture.h"
#include "tests/view/pixel_helpers.h"
#include "view/colours.h"

namespace sol::view {
namespace {

using test::sameArea;
using test::wholeBoard;

const QColor formColour(236, 233, 216);

TEST(Geometry, CellRectanglesAndPixelsAgree) {
    EXPECT_EQ(cellRect(1), QRect(0, 0, 40, 40));
    EXPECT_EQ(cellRect(7), QRect(240, 0, 40, 40));
    EXPECT_EQ(cellRect(15), QRect(0, 80, 40, 40));
    EXPECT_EQ(cellRect(25), QRect(120, 120, 40, 40));
    EXPECT_EQ(cellRect(49), QRect(240, 240, 40, 40));
    for (int cell = 1; cell <= cellCount; ++cell) {
        const QRect r = cellRect(cell);
        EXPECT_EQ(pixelToCell(r.left(), r.top()), cell);
        EXPECT_EQ(pixelToCell(r.right(), r.bottom()), cell);
    }
    EXPECT_EQ(pixelToCell(-1, 10), 0);
    EXPECT_EQ(pixelToCell(10, -1), 0);
    EXPECT_EQ(pixelToCell(280, 10), 0);
    EXPECT_EQ(pixelToCell(10, 280), 0);
}

class BoardCanvasTest : public ::testing::Test {
protected:
    BoardCanvasTest() : engine(effects), canvas(engine, pictures.ball) { engine.loadDefaultGame(); }

    QImage cellOf(const QImage& img, int cell) const { return img.copy(cellRect(cell)); }

    NoEffects effects;
    Engine engine;
    Pictures pictures = makePictures();
    BoardCanvas canvas;
};

TEST_F(BoardCanvasTest, StartsWithEmptyRectanglesAndNoFlags) {
    const BoardCanvasState& st = canvas.canvasState();
    EXPECT_EQ(st.compositeDirty, QRect());
    EXPECT_EQ(st.screenDirty, QRect());
    EXPECT_FALSE(st.compositeDirtySet);
    EXPECT_FALSE(st.screenDirtySet);
    EXPECT_EQ(canvas.backgroundBitmap().size(), QSize(280, 280));
    EXPECT_EQ(canvas.compositeBitmap().size(), QSize(280, 280));
    EXPECT_EQ(canvas.size(), QSize(280, 280));
}

TEST_F(BoardCanvasTest, EmptyBoardIsMarkedButNeitherCommittedNorFlushed) {
    canvas.drawEmptyBoard(formColour);
    const BoardCanvasState& st = canvas.canvasState();
    EXPECT_TRUE(st.compositeDirtySet);
    EXPECT_EQ(st.compositeDirty, QRect(0, 0, 280, 280));
    EXPECT_FALSE(st.screenDirtySet);
    EXPECT_EQ(st.screenDirty, QRect());
    // The composite and the screen have it all already.
    EXPECT_TRUE(sameArea(canvas.backgroundBitmap(), canvas.compositeBitmap(), wholeBoard));
    EXPECT_TRUE(sameArea(canvas.screenImage(), canvas.compositeBitmap(), wholeBoard));
    const QImage shown = canvas.grab().toImage();
    EXPECT_TRUE(sameArea(shown, canvas.compositeBitmap(), wholeBoard));
    EXPECT_TRUE(st.compositeDirtySet);  // painting neither commits nor clears
}

TEST_F(BoardCanvasTest, EmptyBoardFaceOutlineAndHoles) {
    canvas.drawEmptyBoard(formColour);
    const QImage& bg = canvas.backgroundBitmap();
    struct Probe {
        int x, y;
        QRgb colour;
        const char* what;
    };
    const Probe probes[] = {
        {0, 0, formColour.rgb(), "outside the rounded corner"},
        {279, 140, formColour.rgb(), "last column is outside the outline box"},
        {140, 279, formColour.rgb(), "last row is outside the outline box"},
        {0, 140, bgr(outlineColour), "left outline"},
        {278, 140, bgr(outlineColour), "right outline"},
        {140, 0, bgr(outlineColour), "top outline, kept by the hole's frame"},
        {140, 278, bgr(outlineColour), "bottom outline"},
        {20, 20, bgr(boardColour), "corner cell 1 is board face"},
        {60, 60, bgr(boardColour), "corner cell 9 is board face"},
        {260, 260, bgr(boardColour), "corner cell 49 is board face"},
        {140, 140, bgr(holeColour), "centre of hole 25"},
        {125, 125, bgr(boardColour), "square behind hole 25"},
        {121, 121, bgr(boardColour), "frame of cell 25"},
        {131, 140, bgr(holeRimColour), "rim of hole 25, left"},
        {140, 148, bgr(holeRimColour), "rim of hole 25, bottom"},
        {20, 100, bgr(holeColour), "centre of hole 15"},
    };
    for (const Probe& p : probes) EXPECT_EQ(bg.pixelColor(p.x, p.y), QColor(p.colour)) << p.what;
    // Every hole alike, every other cell untouched face.
    const QImage hole = cellOf(bg, 25);
    for (int cell = 1; cell <= cellCount; ++cell) {
        if (isHole(cell)) {
            EXPECT_EQ(cellOf(bg, cell).copy(2, 2, 36, 36), hole.copy(2, 2, 36, 36)) << cell;
        } else {
            EXPECT_EQ(test::inkBox(bg, cellRect(cell).adjusted(8, 8, -8, -8), bgr(boardColour)), QRect()) << cell;
        }
    }
}

TEST_F(BoardCanvasTest, RedrawBoardShowsBallsCommitsAndFlushesAll) {
    canvas.drawEmptyBoard(formColour);
    canvas.redrawBoard();
    const BoardCanvasState& st = canvas.canvasState();
    EXPECT_FALSE(st.compositeDirtySet);
    EXPECT_FALSE(st.screenDirtySet);
    EXPECT_EQ(st.compositeDirty, QRect(0, 0, 280, 280));
    EXPECT_EQ(st.screenDirty, QRect(0, 0, 280, 280));
    const QImage& screen = canvas.screenImage();
    EXPECT_TRUE(sameArea(screen, canvas.backgroundBitmap(), wholeBoard));
    // "solitair": every hole but the centre holds a ball.
    const QColor ballCentre = screen.pixelColor(cellRect(24).center());
    EXPECT_NE(ballCentre, QColor(bgr(holeColour)));
    EXPECT_EQ(ballCentre.red(), ballCentre.blue());
    EXPECT_EQ(screen.pixelColor(140, 140), QColor(bgr(holeColour)));
    EXPECT_EQ(screen.pixelColor(60, 60), QColor(bgr(boardColour)));
    EXPECT_EQ(cellOf(screen, 24).copy(2, 2, 36, 36), cellOf(screen, 3).copy(2, 2, 36, 36));
    test::savePngIfAsked(screen, QStringLiteral("view_board.png"));
}

TEST_F(BoardCanvasTest, BallCoversTheHoleAndLetsTheFaceShowAround) {
    canvas.drawEmptyBoard(formColour);
    canvas.drawBall(25);
    // Exactly the ball on plain board face: nothing of the hole shows, and
    // the picture's ground lets the face through.
    QImage expected(40, 40, QImage::Format_RGB32);
    expected.fill(bgr(boardColour));
    {
        QPainter p(&expected);
        drawPicture(p, QPoint(0, 0), pictures.ball);
    }
    EXPECT_EQ(cellOf(canvas.backgroundBitmap(), 25).copy(2, 2, 36, 36), expected.copy(2, 2, 36, 36));
    EXPECT_EQ(canvas.backgroundBitmap().pixelColor(122, 122), QColor(bgr(boardColour)));
}

TEST_F(BoardCanvasTest, HoleOverABallLeavesNoTrace) {
    canvas.drawEmptyBoard(formColour);
    const QImage before = cellOf(canvas.backgroundBitmap(), 31);
    canvas.drawBall(31);
    ASSERT_NE(cellOf(canvas.backgroundBitmap(), 31), before);
    canvas.drawHole(31);
    EXPECT_EQ(cellOf(canvas.backgroundBitmap(), 31), before);
}

TEST_F(BoardCanvasTest, CornerCellsAreNeverDrawnNorMarked) {
    canvas.drawEmptyBoard(formColour);
    canvas.commitDirty();
    canvas.flushDirty();
    const QImage before = canvas.backgroundBitmap().copy();
    const BoardCanvasState st = canvas.canvasState();
    for (int cell : {1, 2, 6, 8, 14, 36, 42, 48, 49}) {
        canvas.drawBall(cell);
        canvas.drawHole(cell);
    }
    EXPECT_EQ(canvas.backgroundBitmap(), before);
    EXPECT_EQ(canvas.canvasState().compositeDirty, st.compositeDirty);
    EXPECT_EQ(canvas.canvasState().compositeDirtySet, false);
    EXPECT_EQ(canvas.canvasState().screenDirty, st.screenDirty);
}

TEST_F(BoardCanvasTest, MarkedCellsMakeOneBoundingRectangle) {
    struct Case {
        std::vector<int> cells;
        QRect expected;
    };
    const Case cases[] = {
        {{15, 35}, QRect(0, 80, 280, 120)},  // far apart: everything between is included
        {{24, 25}, QRect(80, 120, 80, 40)},
        {{25}, QRect(120, 120, 40, 40)},
        {{3, 47}, QRect(80, 0, 120, 280)},
    };
    for (const Case& c : cases) {
        BoardCanvas fresh(engine, pictures.ball);
        for (int cell : c.cells) fresh.drawHole(cell);
        EXPECT_TRUE(fresh.canvasState().compositeDirtySet);
        EXPECT_EQ(fresh.canvasState().compositeDirty, c.expected) << c.cells.front();
        // A ball marks the same rectangle.
        BoardCanvas balls(engine, pictures.ball);
        for (int cell : c.cells) balls.drawBall(cell);
        EXPECT_EQ(balls.canvasState().compositeDirty, c.expected) << c.cells.front();
    }
}

TEST_F(BoardCanvasTest, CommitHandsTheRectangleOnAndMayRunTwice) {
    canvas.drawEmptyBoard(formColour);
    canvas.commitDirty();
    canvas.flushDirty();

    canvas.drawBall(24);
    canvas.commitDirty();
    const BoardCanvasState& st = canvas.canvasState();
    EXPECT_FALSE(st.compositeDirtySet);
    EXPECT_EQ(st.compositeDirty, cellRect(24));  // kept while the flag is false
    EXPECT_TRUE(st.screenDirtySet);
    EXPECT_EQ(st.screenDirty, cellRect(24));
    EXPECT_TRUE(sameArea(canvas.compositeBitmap(), canvas.backgroundBitmap(), wholeBoard));
    const QImage composite = canvas.compositeBitmap().copy();

    canvas.commitDirty();
    EXPECT_FALSE(st.compositeDirtySet);
    EXPECT_TRUE(st.screenDirtySet);
    EXPECT_EQ(st.screenDirty, cellRect(24));
    EXPECT_EQ(canvas.compositeBitmap(), composite);

    // A pending screen rectangle is widened, not replaced.
    canvas.drawBall(26);
    canvas.commitDirty();
    EXPECT_EQ(st.screenDirty, QRect(80, 120, 120, 40));
}

TEST_F(BoardCanvasTest, CommitCopiesOnlyTheMarkedRectangle) {
    canvas.drawEmptyBoard(formColour);
    canvas.commitDirty();
    canvas.flushDirty();
    // Something on the composite outside the marked cell survives the commit.
    {
        QPainter p(&canvas.compositeBitmap());
        p.fillRect(QRect(200, 10, 5, 5), Qt::red);
    }
    canvas.drawBall(25);
    canvas.commitDirty();
    EXPECT_EQ(canvas.compositeBitmap().pixelColor(202, 12), QColor(Qt::red));
    EXPECT_TRUE(sameArea(canvas.compositeBitmap(), canvas.backgroundBitmap(), cellRect(25)));
}

TEST_F(BoardCanvasTest, FlushCopiesOnlyTheScreenRectangle) {
    canvas.drawEmptyBoard(formColour);
    canvas.commitDirty();
    canvas.flushDirty();
    EXPECT_TRUE(sameArea(canvas.screenImage(), canvas.compositeBitmap(), wholeBoard));

    canvas.drawBall(17);
    canvas.commitDirty();
    {
        QPainter p(&canvas.compositeBitmap());
        p.fillRect(QRect(138, 138, 4, 4), Qt::red);  // hole 25: not dirty
        p.fillRect(QRect(90, 90, 4, 4), Qt::blue);   // cell 17: dirty
    }
    canvas.flushDirty();
    const QImage& screen = canvas.screenImage();
    EXPECT_EQ(screen.pixelColor(139, 139), QColor(bgr(holeColour)));
    EXPECT_EQ(screen.pixelColor(91, 91), QColor(Qt::blue));
    EXPECT_FALSE(canvas.canvasState().screenDirtySet);
    EXPECT_EQ(canvas.canvasState().screenDirty, cellRect(17));
}

TEST_F(BoardCanvasTest, PaintEventShowsTheScreenAndChangesNothing) {
    canvas.drawEmptyBoard(formColour);
    canvas.redrawBoard();
    // Committed but not flushed: the composite is ahead of the screen.
    canvas.drawHole(24);
    canvas.commitDirty();
    const QImage screenBefore = canvas.screenImage();
    const QImage compositeBefore = canvas.compositeBitmap();
    const BoardCanvasState stBefore = canvas.canvasState();

    const QImage shown = canvas.grab().toImage();
    EXPECT_TRUE(sameArea(shown, screenBefore, wholeBoard));
    EXPECT_FALSE(sameArea(shown, compositeBefore, cellRect(24)));  // the hole is not shown yet
    EXPECT_EQ(canvas.screenImage(), screenBefore);
    EXPECT_EQ(canvas.compositeBitmap(), compositeBefore);
    EXPECT_EQ(canvas.canvasState().compositeDirty, stBefore.compositeDirty);
    EXPECT_EQ(canvas.canvasState().screenDirty, stBefore.screenDirty);
    EXPECT_EQ(canvas.canvasState().screenDirtySet, stBefore.screenDirtySet);

    canvas.flushDirty();
    EXPECT_TRUE(sameArea(canvas.grab().toImage(), compositeBefore, wholeBoard));
}

TEST_F(BoardCanvasTest, MovingPictureIsErasedByTheNextFrame) {
    canvas.drawEmptyBoard(formColour);
    canvas.commitDirty();
    canvas.flushDirty();
    const QImage board = canvas.backgroundBitmap().copy();
    const Picture& ball = pictures.ball;

    // Frame 1: a ball drawn on the composite between cells 24 and 25.
    const QRect first(100, 120, 40, 40);
    canvas.commitDirty();
    {
        QPainter p(&canvas.compositeBitmap());
        drawPicture(p, first.topLeft(), ball);
    }
    canvas.markSprite(first);
    EXPECT_TRUE(canvas.canvasState().compositeDirtySet);
    EXPECT_EQ(canvas.canvasState().compositeDirty, first);
    canvas.flushDirty();
    EXPECT_NE(canvas.screenImage().pixelColor(120, 140), QColor(bgr(boardColour)));
    EXPECT_TRUE(sameArea(canvas.backgroundBitmap(), board, wholeBoard));

    // Frame 2, further right: the old place is restored from the background.
    const QRect second(110, 120, 40, 40);
    canvas.commitDirty();
    EXPECT_EQ(canvas.canvasState().screenDirty, first);
    {
        QPainter p(&canvas.compositeBitmap());
        drawPicture(p, second.topLeft(), ball);
    }
    canvas.markSprite(second);
    EXPECT_EQ(canvas.canvasState().screenDirty, QRect(100, 120, 50, 40));
    canvas.flushDirty();
    // Pixel 106 lay under the first ball only.
    EXPECT_EQ(canvas.screenImage().pixelColor(106, 140), board.pixelColor(106, 140));
    EXPECT_NE(canvas.screenImage().pixelColor(130, 140), board.pixelColor(130, 140));

    // The end: commit and flush once more leave the plain board.
    canvas.commitDirty();
    canvas.flushDirty();
    EXPECT_TRUE(sameArea(canvas.screenImage(), board, wholeBoard));
}

// A sliding or dragged ball over a lying one: the balls are pure grey and
// the board face is not, so a rim of face colour round the moving ball
// shows as tinted pixels inside the lying ball.
TEST_F(BoardCanvasTest, MovingBallOverABallLeavesNoRimOfFaceColour) {
    canvas.drawEmptyBoard(formColour);
    canvas.drawBall(24);
    canvas.commitAndFlush();
    const QRect lying = cellRect(24);
    const QPointF centre = QRectF(lying).center();
    for (const QPoint offset : {QPoint(-20, 0), QPoint(12, 0), QPoint(0, -16), QPoint(7, 9), QPoint(-30, 25)}) {
        SCOPED_TRACE(testing::Message() << offset.x() << "," << offset.y());
        canvas.commitDirty();
        canvas.drawMovingBall(lying.translated(offset));
        canvas.flushDirty();
        const QImage& shown = canvas.screenImage();
        int tinted = 0;
        for (int y = lying.top(); y <= lying.bottom(); ++y)
            for (int x = lying.left(); x <= lying.right(); ++x) {
                // Well inside the lying sphere (radius 15.5), clear of its own soft rim.
                if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > 13) continue;
                const QRgb p = shown.pixel(x, y);
                tinted += qRed(p) != qBlue(p) || qGreen(p) != qBlue(p);
            }
        EXPECT_EQ(tinted, 0);
    }
}

TEST_F(BoardCanvasTest, MouseEventsAreReportedWithBoardCoordinates) {
    std::vector<std::string> seen;
    QObject::connect(&canvas, &BoardCanvas::mouseDown, [&](int x, int y, Qt::MouseButton b) {
        seen.push_back("down " + std::to_string(x) + "," + std::to_string(y) + (b == Qt::RightButton ? " R" : " L"));
    });
    QObject::connect(&canvas, &BoardCanvas::mouseMove,
                     [&](int x, int y) { seen.push_back("move " + std::to_string(x) + "," + std::to_string(y)); });
    QObject::connect(&canvas, &BoardCanvas::mouseUp, [&](int x, int y, Qt::MouseButton b) {
        seen.push_back("up " + std::to_string(x) + "," + std::to_string(y) + (b == Qt::RightButton ? " R" : " L"));
    });
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), canvas.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, {45, 50}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {60, 52}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {130, 52}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton);
    const std::vector<std::string> expected = {"down 45,50 L", "move 60,52", "up 130,52 L", "down 5,6 R"};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace sol::view
