// The board, the moves list and the pictures on a dense screen: images of
// twice the pixels, drawn in logical pixels, shown one to one.
#include <gtest/gtest.h>
#include <QPainter>

#include "engine/engine.h"
#include "tests/view/pixel_helpers.h"
#include "view/board_canvas.h"
#include "view/colours.h"
#include "view/moves_panel.h"

namespace sol::view {
namespace {

using test::inkBox;
using test::sameArea;

constexpr qreal ratio = 2;
const QColor formColour(236, 233, 216);

QRect device(const QRect& logical) { return imageArea(logical, ratio).toRect(); }

// 2 x 2 blocks that are not one colour: none in a picture that was only
// blown up from logical pixels.
int mixedBlocks(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top() & ~1; y < area.bottom(); y += 2)
        for (int x = area.left() & ~1; x < area.right(); x += 2) {
            const QRgb c = img.pixel(x, y);
            n += img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c || img.pixel(x + 1, y + 1) != c;
        }
    return n;
}

TEST(PixelRatio, PicturesKeepTheirLogicalSize) {
    const Pictures pics = makePictures(ratio);
    for (const Picture* p : {&pics.ball, &pics.arrowimage}) {
        EXPECT_EQ(p->image.devicePixelRatio(), ratio);
        EXPECT_EQ(p->image.size(), (p->image.deviceIndependentSize() * ratio).toSize());
        EXPECT_EQ(qAlpha(p->image.pixel(0, p->image.height() - 1)), 0);  // ground see-through
    }
    EXPECT_EQ(pics.ball.image.deviceIndependentSize(), QSizeF(40, 40));
    EXPECT_EQ(pics.arrowimage.image.deviceIndependentSize(), QSizeF(17, 18));
    // The printer's balls are the printer's business.
    EXPECT_EQ(pics.prball64.image.devicePixelRatio(), 1);
    EXPECT_EQ(pics.prball64.image.size(), QSize(64, 64));
}

class PixelRatioBoard : public ::testing::Test {
protected:
    PixelRatioBoard() : engine(effects), canvas(engine, pictures.ball, nullptr, ratio) {
        engine.loadDefaultGame();
        canvas.drawEmptyBoard(formColour);
        canvas.redrawBoard();
    }

    NoEffects effects;
    Engine engine;
    Pictures pictures = makePictures(ratio);
    BoardCanvas canvas;
};

TEST_F(PixelRatioBoard, BitmapsHaveTheDevicePixelsAndTheWidgetTheLogicalSize) {
    EXPECT_EQ(canvas.size(), QSize(280, 280));
    const BoardCanvas& c = canvas;
    for (const QImage* img : {&c.backgroundBitmap(), &c.compositeBitmap(), &c.screenImage()}) {
        EXPECT_EQ(img->size(), QSize(560, 560));
        EXPECT_EQ(img->devicePixelRatio(), ratio);
    }
}

TEST_F(PixelRatioBoard, BallAndHoleAreDrawnInDevicePixels) {
    const QImage& img = canvas.screenImage();
    // Cell 24 holds a ball, cell 25 (logical 120..159) is the empty centre.
    const QColor ballCentre = img.pixelColor(200, 280);
    EXPECT_NE(ballCentre, QColor(bgr(boardColour)));
    EXPECT_EQ(ballCentre.red(), ballCentre.green());
    EXPECT_EQ(ballCentre.green(), ballCentre.blue());
    EXPECT_EQ(img.pixelColor(280, 280), QColor(bgr(holeColour)));
    // The rim is 2 logical pixels wide: 4 device pixels, 260..263, the
    // outer one softened.
    for (int x = 261; x <= 263; ++x) EXPECT_EQ(img.pixelColor(x, 280), QColor(bgr(holeRimColour))) << x;
    EXPECT_EQ(img.pixelColor(259, 280), QColor(bgr(boardColour)));
    EXPECT_EQ(img.pixelColor(265, 280), QColor(bgr(holeColour)));
    // Sharp, not a blown-up 40-pixel ball.
    EXPECT_GT(mixedBlocks(img, device(QRect(85, 125, 31, 31))), 0);
}

// The outline is one logical pixel, two device pixels, on every side and
// past every hole: logical rows and columns 0 and 278 are ink, the
// neighbours inside board face and the ones outside the window's colour.
TEST_F(PixelRatioBoard, OutlineCoversWholeLogicalPixelsAllRound) {
    const QImage& img = canvas.screenImage();
    const struct {
        int line;  // device row (for the top and bottom) or column (for the sides)
        QColor colour;
    } lines[] = {
        {0, QColor(bgr(outlineColour))},
        {1, QColor(bgr(outlineColour))},
        {2, QColor(bgr(boardColour))},
        {555, QColor(bgr(boardColour))},
        {556, QColor(bgr(outlineColour))},
        {557, QColor(bgr(outlineColour))},
        {558, formColour},
    };
    // The straight runs, clear of the rounded corners (10 logical pixels each).
    const int from = 2 * 12, to = 2 * (boardPixels - 2 - 12);
    for (const auto& l : lines) {
        int rowMisses = 0, columnMisses = 0;
        for (int d = from; d <= to; ++d) {
            rowMisses += img.pixelColor(d, l.line) != l.colour;
            columnMisses += img.pixelColor(l.line, d) != l.colour;
        }
        EXPECT_EQ(rowMisses, 0) << "row " << l.line;
        EXPECT_EQ(columnMisses, 0) << "column " << l.line;
    }
}

TEST_F(PixelRatioBoard, DirtyRectanglesStayLogicalAndCopyAllTheirDevicePixels) {
    canvas.drawHole(15);
    canvas.drawHole(35);
    EXPECT_EQ(canvas.canvasState().compositeDirty, QRect(0, 80, 280, 120));
    canvas.commitDirty();
    canvas.flushDirty();
    // The bottom-right cell reaches the far corner of the device image.
    canvas.drawHole(47);
    canvas.commitDirty();
    canvas.flushDirty();
    EXPECT_EQ(canvas.screenImage().pixelColor(device(cellRect(47)).center()), QColor(bgr(holeColour)));
    EXPECT_TRUE(sameArea(canvas.screenImage(), canvas.backgroundBitmap(), canvas.screenImage().rect()));
}

TEST_F(PixelRatioBoard, PaintShowsTheScreenImageOneToOne) {
    QImage shown = deviceImage(QSize(boardPixels, boardPixels), ratio, QImage::Format_RGB32);
    shown.fill(Qt::red);
    canvas.render(&shown);
    EXPECT_TRUE(sameArea(shown, canvas.screenImage(), shown.rect()));
}

TEST(PixelRatioPanel, ListTextAndMarkerAreTwiceTheSizeAndSharp) {
    // Each panel keeps its marker row in its own engine.
    NoEffects effects;
    Engine first(effects), second(effects);
    first.loadDefaultGame();
    second.loadDefaultGame();
    const Pictures plain = makePictures(), dense = makePictures(ratio);
    MovesPanel one(first, plain.arrowimage, nullptr, 1);
    MovesPanel two(second, dense.arrowimage, nullptr, ratio);
    one.paintMovesPanel();
    two.paintMovesPanel();
    EXPECT_EQ(two.size(), QSize(132, 641));
    EXPECT_EQ(two.canvas().size(), QSize(264, 1282));
    EXPECT_EQ(two.canvas().devicePixelRatio(), ratio);

    // Row 1 holds the marker and "< end >"; the row numbers stand left of it.
    const struct {
        const char* what;
        QRect area;
        std::uint32_t ground;
    } parts[] = {
        {"marker", QRect(markerLeft, 0, 17, 18), boardColour},
        {"end", QRect(endTextLeft, 0, panelWidth - endTextLeft - 1, rowHeight), boardColour},
        {"row number", QRect(0, 0, movePartLeft, rowHeight), panelColour},
    };
    for (const auto& part : parts) {
        const QRect small = inkBox(one.canvas(), part.area, bgr(part.ground));
        const QRect big = inkBox(two.canvas(), device(part.area), bgr(part.ground));
        ASSERT_FALSE(small.isNull()) << part.what;
        EXPECT_NEAR(big.left(), 2 * small.left(), 2) << part.what;
        EXPECT_NEAR(big.width(), 2 * small.width(), 3) << part.what;
        EXPECT_NEAR(big.height(), 2 * small.height(), 3) << part.what;
        EXPECT_GT(mixedBlocks(two.canvas(), big), 0) << part.what;
    }
}

}  // namespace
}  // namespace sol::view
