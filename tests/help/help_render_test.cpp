// The page renderer: escapes, tab stops, grey marking, the picture of the
// cell numbers, link boxes, the subtitle, the frame and the page ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "help/help_lines.h"
#include "help_fixture.h"
#include "view/pictures.h"

namespace sol::help::test {
namespace {

const QRgb panel = rgb(view::panelColour);

TEST(Escapes, ActAlikeInEitherCaseAndUnknownOnesDoNothing) {
    const struct {
        const char* a;
        const char* b;
    } same[] = {
        {"x\\bYy", "x\\BYy"}, {"a\\fb\\ic", "a\\Fb\\Ic"},
        {"a\\Db\\xc", "abc"}, {"\\\\Ta", "\\Ta"},  // the second backslash only keeps the escape pending
        {"\\\\", ""},
    };
    for (const auto& c : same) EXPECT_EQ(lineImage(c.a), lineImage(c.b)) << c.a << " vs " << c.b;
    // ...and the escapes compared above do change the drawing.
    EXPECT_NE(lineImage("x\\BYy"), lineImage("xYy"));
    EXPECT_NE(lineImage("a\\Fb\\Ic"), lineImage("abc"));
}

TEST(Escapes, TabMovesToTheNextStopAboveX) {
    const struct {
        const char* plain;
        int from, below;
    } cases[] = {
        {"\\Ti", 150, 160},     // from 10
        {"\\T\\Ti", 300, 310},  // from 150 onwards, not staying there
        {"\\T\\T\\T\\Ti", 600, 610},
    };
    for (const auto& c : cases) {
        const int x = firstInk(lineImage(c.plain), 1);
        EXPECT_GE(x, c.from) << c.plain;
        EXPECT_LT(x, c.below) << c.plain;
    }
    EXPECT_LT(firstInk(lineImage("i"), 1), 20);
}

TEST(Escapes, SizesAndShiftsMoveTheText) {
    // Small lowered text stands 12 pixels below small raised text, plain
    // small text 5; large text is bigger than the default, small smaller.
    auto topInk = [](const QImage& image) {
        for (int y = frameDepth; y < image.height(); ++y)
            for (int x = 10; x < 200; ++x)
                if (ink(at(image, x, y))) return y;
        return -1;
    };
    const int lowered = topInk(lineImage("\\BH")), raised = topInk(lineImage("\\PH")),
              small = topInk(lineImage("\\SH"));
    EXPECT_EQ(lowered - raised, 12);
    EXPECT_EQ(small - raised, 5);
    auto inkCount = [](const QImage& image) {
        int n = 0;
        for (int y = frameDepth; y < image.height() - frameDepth; ++y)
            for (int x = 10; x < 200; ++x) n += ink(at(image, x, y));
        return n;
    };
    EXPECT_GT(inkCount(lineImage("\\LH")), inkCount(lineImage("H")));
    EXPECT_GT(inkCount(lineImage("H")), inkCount(lineImage("\\SH")));
}

TEST(Escapes, GreyMarkLastsUntilResetOrLineEnd) {
    PageRig rig({"title", "\\Mab\\Ncd", "\\Mab", "\\Mabcd", "ab"});
    const QImage& image = rig.draw();
    const QRgb grey = rgb(markGrey);
    auto greyIn = [&](int band) {
        return countColour(image, grey, QRect(0, band * bandHeight, helpboxWidth, bandHeight));
    };
    EXPECT_GT(greyIn(2), 0);
    EXPECT_EQ(greyIn(1), greyIn(2));  // \N ended it before "cd"
    EXPECT_GT(greyIn(3), greyIn(2));  // without \N "cd" is marked too
    EXPECT_EQ(greyIn(4), 0);          // each line starts unmarked
}

// \G: a circle for each of the 33 holes and a number in each of the 49
// cells, counted row by row, so only 3, 4 and 5 are one-digit holes.
TEST(CellPicture, CirclesTheHolesAndNumbersTheCellsRowByRow) {
    const QImage image = lineImage("\\T\\G");
    const QPoint origin(tabWidth, bandHeight);    // after one tab, in line 1
    std::vector<std::pair<int, int>> holeWidths;  // ink width of the number, cell
    for (int cell = 1; cell <= cellCount; ++cell) {
        SCOPED_TRACE(cell);
        const QRect square(origin + QPoint((cell - 1) % 7, (cell - 1) / 7) * pictureCell,
                           QSize(pictureCell, pictureCell));
        // Below the number, inside the circle: the hole's face.
        const QRgb face = at(image, square.left() + pictureCell / 2, square.top() + pictureCell - 5);
        QRect inked;
        bool marked = false;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x) {
                const QRgb p = at(image, x, y);
                if (ink(p)) inked |= QRect(x, y, 1, 1);
                marked |= p != panel;
            }
        if (isHole(cell)) {
            EXPECT_EQ(face, cell == centreCell ? rgb(markGrey) : rgb(view::holeColour));
            ASSERT_FALSE(inked.isNull());  // a black number
            holeWidths.emplace_back(inked.width(), cell);
        } else {
            EXPECT_EQ(face, panel);
            EXPECT_TRUE(inked.isNull());  // a grey number, no circle
            EXPECT_TRUE(marked);
        }
    }
    ASSERT_EQ(holeWidths.size(), 33u);
    std::sort(holeWidths.begin(), holeWidths.end());
    EXPECT_LT(holeWidths[2].first, holeWidths[3].first);
    std::vector<int> narrowest = {holeWidths[0].second, holeWidths[1].second, holeWidths[2].second};
    std::sort(narrowest.begin(), narrowest.end());
    EXPECT_EQ(narrowest, (std::vector<int>{3, 4, 5}));
}

TEST(CellPicture, TextAfterItStartsPastItAndNothingLeaksOutside) {
    const QImage alone = lineImage("\\T\\G"), followed = lineImage("\\T\\Gi");
    const QRect picture(tabWidth, bandHeight, pictureSide, pictureSide);
    int leftmostChange = helpboxWidth;
    for (int y = 0; y < helpboxHeight; ++y)
        for (int x = 0; x < helpboxWidth; ++x) {
            if (at(alone, x, y) != at(followed, x, y)) leftmostChange = std::min(leftmostChange, x);
            if (!picture.contains(x, y) && x >= frameDepth && y >= frameDepth && x < helpboxWidth - frameDepth &&
                y < helpboxHeight - frameDepth) {
                ASSERT_EQ(at(alone, x, y), panel) << x << "," << y;
            }
        }
    EXPECT_GE(leftmostChange, picture.right() + 1);
    EXPECT_LT(leftmostChange, picture.right() + 10);
}

TEST(Subtitle, LineZeroShowsAsWrittenAndIsNeverDrawn) {
    PageRig rig({"\\F\\[2\\[ title \\T"});
    const QImage& image = rig.draw();
    EXPECT_EQ(rig.subtitle.text(), QStringLiteral("\\F\\[2\\[ title \\T"));
    EXPECT_EQ(countColour(image, panel, QRect(3, 3, helpboxWidth - 6, helpboxHeight - 6)),
              (helpboxWidth - 6) * (helpboxHeight - 6));
    EXPECT_EQ(rig.pages.pageLinks[0], 0);
}

TEST(LinkBoxes, AWordBetweenTwoOpeningsStandsInAClosedBox) {
    PageRig rig({"title", "\\[12\\[\\N after the box"});
    const QImage& image = rig.draw();
    const QRgb grey = rgb(linkGrey);
    const int y = bandHeight;  // band 1
    // The two vertical edges, 2 pixels wide, across the middle of the band.
    std::vector<int> edges;
    for (int x = 0; x < helpboxWidth; ++x)
        if (at(image, x, y + 10) == grey && at(image, x - 1, y + 10) != grey) edges.push_back(x);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0], textLeft - 1);
    EXPECT_EQ(at(image, textLeft, y + 10), grey);
    const int close = edges[1] + 1;
    // Top and bottom edges run from the opening to the closing edge, 1 and
    // 21 pixels below the band's top, and no further.
    for (int row : {y + linkBoxTop, y + linkBoxBottom}) {
        EXPECT_EQ(at(image, (textLeft + close) / 2, row), grey) << row;
        EXPECT_NE(at(image, close + 3, row), grey) << row;
    }
    EXPECT_EQ(at(image, textLeft, y + linkBoxTop - 1), grey);  // the 2-pixel pen
    EXPECT_NE(at(image, textLeft, y + linkBoxTop - 2), grey);
    EXPECT_EQ(at(image, textLeft, y + linkBoxBottom), grey);
    EXPECT_NE(at(image, textLeft, y + linkBoxBottom + 1), grey);
    // "after the box" is drawn beyond the closing edge.
    EXPECT_GT(firstInk(image.copy(close + 2, 0, helpboxWidth - close - 2, image.height()), 1), -1);
    EXPECT_EQ(rig.pages.pageLinks[1], 12);
}

// Entries of a contents list, one under the other: boxes of one width
// whatever the number of digits, so the titles after them line up; room
// between the digits and both side edges; and each box inside its own
// band, apart from the next line's.
TEST(LinkBoxes, ContentsEntriesLineUpInRoomyBoxesThatStayApart) {
    PageRig rig({"title", "\\[9\\[\\N  entry", "\\[10\\[\\N  entry", "\\[11\\[\\N  entry"});
    const QImage& image = rig.draw();
    const QRgb grey = rgb(linkGrey);
    std::vector<int> closes, titles;
    for (int band = 1; band <= 3; ++band) {
        SCOPED_TRACE(band);
        const int y = band * bandHeight, middle = y + 10;
        std::vector<int> edges;  // left columns of the 2-pixel vertical edges
        for (int x = 1; x < helpboxWidth; ++x)
            if (at(image, x, middle) == grey && at(image, x - 1, middle) != grey) edges.push_back(x);
        ASSERT_EQ(edges.size(), 2u);
        QRect digits;
        for (int r = y; r < y + bandHeight; ++r)
            for (int c = edges[0] + 2; c < edges[1]; ++c)
                if (ink(at(image, c, r)) && at(image, c, r) != grey) digits |= QRect(c, r, 1, 1);
        ASSERT_FALSE(digits.isNull());
        const int before = digits.left() - (edges[0] + 2), after = edges[1] - 1 - digits.right();
        EXPECT_GE(before, 3);
        EXPECT_GE(after, 3);
        EXPECT_NEAR(before, after, 2);  // one digit as well as two
        closes.push_back(edges[1]);
        titles.push_back(edges[1] + 2 + firstInk(image.copy(edges[1] + 2, 0, 300, image.height()), band));
    }
    EXPECT_EQ(closes[0], closes[1]);
    EXPECT_EQ(closes[1], closes[2]);
    EXPECT_EQ(titles[0], titles[1]);
    EXPECT_EQ(titles[1], titles[2]);

    // A box alone on the page lies inside its band, clear of its last row.
    PageRig single({"title", "", "\\[10\\[\\N  entry"});
    const QImage& alone = single.draw();
    QRect greyBox;
    for (int r = frameDepth; r < helpboxHeight - frameDepth; ++r)
        for (int c = frameDepth; c < helpboxWidth - frameDepth; ++c)
            if (at(alone, c, r) == grey) greyBox |= QRect(c, r, 1, 1);
    EXPECT_GE(greyBox.top(), 2 * bandHeight);
    EXPECT_LT(greyBox.bottom(), 3 * bandHeight - 1);
}

TEST(LinkBoxes, AnOpenBoxIsForgottenAtTheLineEnd) {
    // An unclosed box draws its opening edge and edges up to the left side
    // of its last character only; the next line starts without a box.
    PageRig rig({"title", "\\[ab", "ab"});
    const QImage& image = rig.draw();
    const QRgb grey = rgb(linkGrey);
    const int top = bandHeight + linkBoxTop;
    int reach = 0;
    while (at(image, textLeft + reach, top) == grey) ++reach;
    EXPECT_GT(reach, 5);
    EXPECT_LT(reach, 30);  // about "a" wide plus the padding, not "ab"
    EXPECT_EQ(countColour(image, grey, QRect(0, 2 * bandHeight + 2, helpboxWidth, bandHeight - 4)), 0);
    EXPECT_EQ(rig.pages.pageLinks[1], 0);
}

TEST(Page, GroundFrameAndClearing) {
    PageRig rig({"title", "text"});
    const QImage& image = rig.draw();
    const QRgb black = rgb(0), light = rgb(lightGrey);
    const struct {
        int x, y;
        QRgb colour;
    } cases[] = {
        {0, 0, black},   {2, 2, black},     {799, 0, black},   {400, 1, black},   {0, 300, black},
        {0, 608, light}, {799, 608, light}, {797, 606, light}, {400, 607, light}, {798, 300, light},
        {3, 3, panel},   {796, 605, panel}, {400, 580, panel},
    };
    for (const auto& c : cases) EXPECT_EQ(at(image, c.x, c.y), c.colour) << c.x << "," << c.y;

    // clearPage empties the page inside the margin and leaves the frame.
    rig.renderer.clearPage();
    EXPECT_EQ(firstInk(image, 1), -1);
    EXPECT_EQ(at(image, 1, 1), black);
    EXPECT_EQ(at(image, 798, 606), light);
}

TEST(Page, DrawsItsLinesInTheirBandsAndStopsAtTheStoreEnd) {
    // 60 lines: page 3 has lines 50..59, so bands 1..9 only.
    PageRig rig([] {
        std::vector<std::string> plain;
        for (int i = 0; i < 60; ++i) plain.push_back(i % 25 == 0 ? "title " + std::to_string(i) : "I");
        return plain;
    }());
    const QImage& image = rig.draw(3);
    EXPECT_EQ(rig.subtitle.text(), QStringLiteral("title 50"));
    for (int band = 1; band <= linesShown; ++band) EXPECT_EQ(firstInk(image, band) != -1, band <= 9) << band;
    EXPECT_EQ(rig.pages.lineNr, 10);
    // A page past the end draws nothing and keeps the subtitle.
    const QImage& empty = rig.draw(4);
    EXPECT_EQ(firstInk(empty, 1), -1);
    EXPECT_EQ(rig.subtitle.text(), QStringLiteral("title 50"));
}

TEST(Highlight, TwoPassesTurnTheGroundBlueAndBackExactly) {
    PageRig rig({"title", "\\[2\\[\\N link", "text"});
    const QImage before = rig.draw().copy();
    const int top = 2 * bandHeight;  // line 2
    rig.renderer.highlightLine(2);
    const QImage& image = rig.box.canvas();
    EXPECT_EQ(at(image, 400, top + 5), qRgb(0, 0, 175));
    EXPECT_EQ(at(image, 400, top + highlightRows), at(before, 400, top + highlightRows));
    EXPECT_EQ(at(image, highlightInset - 1, top + 5), panel);
    EXPECT_EQ(at(image, helpboxWidth - highlightInset, top + 5), panel);
    EXPECT_EQ(rig.renderer.drawing().penColour, highlightBlue);
    EXPECT_TRUE(rig.renderer.drawing().mergePenNot);
    rig.renderer.highlightLine(2);
    // The ground comes back exactly; black text is left dark blue.
    int blackLeft = 0, blueText = 0;
    for (int y = top; y < top + highlightRows; ++y)
        for (int x = highlightInset; x < helpboxWidth - highlightInset; ++x) {
            blackLeft += at(image, x, y) == qRgb(0, 0, 0);
            blueText += at(image, x, y) == qRgb(0, 0, 160);
            if (at(before, x, y) == panel) {
                ASSERT_EQ(at(image, x, y), panel) << x << "," << y;
            }
        }
    EXPECT_EQ(blackLeft, 0);
    EXPECT_GT(blueText, 0);
}

TEST(ShippedPages, EveryLineFitsInsideThePage) {
    // Text running into the right margin would also outlive clearPage
    // there and show on the next page.
    const auto shipped = builtInHelpLines();
    PageRig rig({});
    rig.lines.assign(shipped.begin(), shipped.end());
    const int pages = pageCountFor(rig.lines.size());
    const QRect margin(helpboxWidth - clearMargin - 15, frameDepth, 15, helpboxHeight - 2 * frameDepth);
    for (int n = 1; n <= pages; ++n) {
        const QImage& image = rig.draw(n);
        EXPECT_EQ(countColour(image, panel, margin), margin.width() * margin.height()) << "page " << n;
        EXPECT_LE(rig.subtitle.sizeHint().width(), rig.subtitle.width()) << "title of page " << n;
    }
}

// On a dense screen the page has twice the pixels each way: the same frame
// and ground, the text in finer pixels, and a highlight that still undoes
// itself exactly.
TEST(HelpPixelRatio, PageAtTwiceTheDevicePixels) {
    const std::vector<std::string> page = {"title", "\\[2\\[\\N link", "plain text"};
    PageRig one(page), two(page, 2);
    const QImage& small = one.draw();
    const QImage& big = two.draw();
    EXPECT_EQ(two.box.size(), QSize(helpboxWidth, helpboxHeight));
    ASSERT_EQ(big.size(), QSize(2 * helpboxWidth, 2 * helpboxHeight));
    EXPECT_EQ(big.devicePixelRatio(), 2);
    // Frame corners, edges and the ground: the same colour at the same logical place.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 300), QPoint(helpboxWidth - 1, helpboxHeight - 1),
                           QPoint(400, helpboxHeight - 2), QPoint(700, 5 * bandHeight + 2)})
        EXPECT_EQ(at(big, 2 * p.x() + 1, 2 * p.y() + 1), at(small, p.x(), p.y())) << p.x() << "," << p.y();

    // Line 2's text where it was, twice as large, not blown up.
    const auto inkIn = [](const QImage& img, QRect area) {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (ink(at(img, x, y))) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect line2(frameDepth, 2 * bandHeight, helpboxWidth - 2 * frameDepth, bandHeight);
    const QRect a = inkIn(small, line2), b = inkIn(big, QRect(line2.topLeft() * 2, line2.size() * 2));
    ASSERT_FALSE(a.isNull());
    EXPECT_NEAR(b.left(), 2 * a.left(), 2);
    EXPECT_NEAR(b.width(), 2 * a.width(), 3);
    EXPECT_NEAR(b.height(), 2 * a.height(), 3);
    int finer = 0;
    for (int y = b.top() & ~1; y < b.bottom(); y += 2)
        for (int x = b.left() & ~1; x < b.right(); x += 2) finer += at(big, x, y) != at(big, x + 1, y);
    EXPECT_GT(finer, 0);

    // The widget shows its image one to one.
    QImage shown = view::deviceImage(two.box.size(), 2, QImage::Format_RGB32);
    two.box.render(&shown);
    EXPECT_EQ(shown, big.convertToFormat(QImage::Format_RGB32));

    const QImage before = big.copy();
    const int top = 2 * (2 * bandHeight);  // line 2, in device pixels
    two.renderer.highlightLine(2);
    EXPECT_EQ(at(big, 800, top + 10), qRgb(0, 0, 175));
    two.renderer.highlightLine(2);
    int changedGround = 0;
    for (int y = top; y < top + 2 * highlightRows; ++y)
        for (int x = 0; x < big.width(); ++x) changedGround += at(before, x, y) == panel && at(big, x, y) != panel;
    EXPECT_EQ(changedGround, 0);
}

}  // namespace
}  // namespace sol::help::test
