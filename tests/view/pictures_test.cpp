#include "view/pictures.h"

#include <gtest/gtest.h>

#include "view/colours.h"

namespace sol::view {
namespace {

TEST(Bgr, SwapsBlueAndRed) {
    EXPECT_EQ(bgr(0xF3FFFF), qRgb(0xFF, 0xFF, 0xF3));
    EXPECT_EQ(bgr(0x00A000), qRgb(0, 0xA0, 0));
    EXPECT_EQ(bgr(0xFCFAFA), qRgb(250, 250, 252));
    EXPECT_EQ(bgr(0x123456), qRgb(0x56, 0x34, 0x12));
}

TEST(MakePicture, OnlyTheBottomLeftColourBecomesTransparent) {
    // Ground colour in the bottom-left corner and once more in the middle;
    // a colour one step away from it must stay.
    QImage art(3, 2, QImage::Format_RGB32);
    const QRgb ground = qRgb(10, 20, 30), nearGround = qRgb(10, 20, 31), figure = qRgb(200, 0, 0);
    art.setPixel(0, 0, figure);
    art.setPixel(1, 0, ground);
    art.setPixel(2, 0, nearGround);
    art.setPixel(0, 1, ground);
    art.setPixel(1, 1, figure);
    art.setPixel(2, 1, ground);
    const Picture pic = makePicture(art);
    ASSERT_EQ(pic.image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(pic.image.pixel(0, 1)), 0);
    EXPECT_EQ(qAlpha(pic.image.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(pic.image.pixel(2, 1)), 0);
    EXPECT_EQ(pic.image.pixel(0, 0), figure);
    EXPECT_EQ(pic.image.pixel(1, 1), figure);
    EXPECT_EQ(pic.image.pixel(2, 0), nearGround);
}

TEST(Pictures, SizesAndGroundColours) {
    struct Case {
        const char* name;
        QImage art;
        QSize size;
        QRgb ground;
    };
    const Case cases[] = {
        {"ball", ballArt(), {40, 40}, qRgba(0, 0, 0, 0)},  // see-through from the start
        {"arrowimage", arrowArt(), {17, 18}, qRgb(250, 250, 252)},
        {"prball64", printBallArt(64), {64, 64}, qRgb(253, 253, 222)},
        {"prball128", printBallArt(128), {128, 128}, qRgb(253, 253, 222)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.art.size(), c.size);
        EXPECT_EQ(c.art.pixel(0, c.size.height() - 1) & 0xFFFFFFu, c.ground & 0xFFFFFFu);
        // The ground is see-through once made a picture; the middle is not.
        const Picture pic = makePicture(c.art);
        EXPECT_EQ(qAlpha(pic.image.pixel(0, c.size.height() - 1)), 0);
        EXPECT_EQ(qAlpha(pic.image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(pic.image.pixel(c.size.width() / 2, c.size.height() / 2)), 255);
    }
}

TEST(Pictures, BallIsAGreySphereWithinPixels5To35LitFromUpperLeft) {
    const Picture ball = makePicture(ballArt());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb p = ball.image.pixel(x, y);
            const bool inside = x >= 5 && x <= 35 && y >= 5 && y <= 35;
            if (!inside) {
                ASSERT_EQ(qAlpha(p), 0) << x << "," << y;
            }
        }
    }
    // Opaque across the full 31-pixel width through the centre.
    EXPECT_EQ(qAlpha(ball.image.pixel(6, 20)), 255);
    EXPECT_EQ(qAlpha(ball.image.pixel(34, 20)), 255);
    // Grey: no tint in the body.
    const QRgb centre = ball.image.pixel(20, 20);
    EXPECT_EQ(qRed(centre), qGreen(centre));
    EXPECT_EQ(qGreen(centre), qBlue(centre));
    // Brighter up-left than down-right.
    EXPECT_GT(qGray(ball.image.pixel(14, 14)), qGray(ball.image.pixel(27, 27)) + 40);
}

TEST(Pictures, ArrowPointsRight) {
    const Picture arrow = makePicture(arrowArt());
    // Height of the figure in a column: the head is tall at its base and
    // narrows to the right-hand tip; the shaft on the left is thin.
    auto columnHeight = [&](int x) {
        int n = 0;
        for (int y = 0; y < 18; ++y) n += qAlpha(arrow.image.pixel(x, y)) != 0;
        return n;
    };
    EXPECT_GT(columnHeight(9), columnHeight(3));
    EXPECT_GT(columnHeight(9), columnHeight(14));
    EXPECT_GT(columnHeight(14), 0);
    const QRgb body = arrow.image.pixel(5, 8);
    EXPECT_EQ(qAlpha(body), 255);
    EXPECT_EQ(qRed(body), qBlue(body));
}

TEST(Pictures, PrintBallsAreTheSameBallAtTwoSizes) {
    const Pictures all = makePictures();
    EXPECT_EQ(all.prball64.image.size(), QSize(64, 64));
    EXPECT_EQ(all.prball128.image.size(), QSize(128, 128));
    // The same artwork scaled: brightness at matching points agrees closely.
    for (const QPoint p : {QPoint(20, 20), QPoint(32, 32), QPoint(44, 44)}) {
        const int small = qGray(all.prball64.image.pixel(p));
        const int large = qGray(all.prball128.image.pixel(p * 2));
        EXPECT_NEAR(small, large, 12) << p.x();
    }
    EXPECT_GT(qGray(all.prball128.image.pixel(40, 40)), qGray(all.prball128.image.pixel(88, 88)) + 40);
}

}  // namespace
}  // namespace sol::view
