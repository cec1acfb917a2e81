// The solution sheet rendered into images of A4 at 300 and 600 dpi (units
// 1 and 2) and of widths the unit formula alone does not serve: the table's
// lines and edges, where the texts stand, the colours of given moves, the
// start position, and a PDF printed through QPrinter.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>
#include <vector>

#include "files/solution_sheet.h"
#include "tests/files/pdf_facts.h"
#include "tests/view/pixel_helpers.h"  // savePngIfAsked
#include "view/pictures.h"

namespace sol {
namespace {

constexpr QRgb white = qRgb(255, 255, 255);

bool isDark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
bool isGreen(QRgb c) { return qGreen(c) > 110 && qRed(c) < 90 && qBlue(c) < 90; }

// Bounding box of the pixels in `area` that `pred` picks; null when none.
// Reads scan lines directly: the pages are up to 180 million pixels.
template <class Pred>
QRect inkWhere(const QImage& img, const QRect& area, Pred pred) {
    const QRect a = area & img.rect();
    int left = a.right() + 1, right = a.left() - 1, top = a.bottom() + 1, bottom = a.top() - 1;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = a.left(); x <= a.right(); ++x) {
            if (!pred(line[x] | 0xFF000000u)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect inkBox(const QImage& img, const QRect& area, QRgb ground) {
    return inkWhere(img, area, [ground](QRgb c) { return c != (ground | 0xFF000000u); });
}

// Runs of columns holding ink, left to right: the glyphs of a cell's texts.
std::vector<std::pair<int, int>> inkRuns(const QImage& img, const QRect& area) {
    std::vector<std::pair<int, int>> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool ink = false;
        for (int y = area.top(); y <= area.bottom() && !ink; ++y) ink = img.pixel(x, y) != white;
        if (!ink) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TJumpNr jumpNumber(int from, int to) {
    const TJumpNr j = jumpNrOf(from, to);
    EXPECT_NE(j, 0) << "no jump " << from << "-" << to;
    return j;
}

struct Page {
    int width, height, unit;
};
// A4 landscape at 300 and 600 dpi.
constexpr Page a4Pages[] = {{3507, 2480, 1}, {7014, 4960, 2}};

// Where things stand on those two pages, worked out by hand from the unit.
struct Expected {
    int tableRight, tableBottom, top;
    QPoint sol, move;
    int moveNumberRight;
    int rowTop0, rowStep;                                   // texts of row k start at rowTop0 + k rowStep
    int numberRight0, fromRight0, arrowRight0, columnStep;  // column i adds i columnStep
};
constexpr Expected expectedAt[] = {
    {},
    {3375, 2327, 87, {800, 87}, {762, 129}, 843, 101, 70, 843, 825, 862, 125},
    {6750, 4655, 175, {1600, 175}, {1525, 259}, 1687, 203, 140, 1687, 1650, 1725, 250},
};

class SolutionSheet : public ::testing::Test {
protected:
    SolutionSheet() {
        NoEffects fx;
        Engine e(fx);
        e.loadPresetGame(defaultGameNr);  // "solitair": every hole but the centre
        e.newGame();
        startBalls = e.state().startBalls;
    }

    void queue(const std::vector<int>& moves, int firstFreeMove, int number) {
        EngineState s;
        for (std::size_t k = 0; k < moves.size(); ++k) s.moveList[k + 1] = TJumpNr(moves[k]);
        s.listState.lastMove = std::uint8_t(moves.size());
        s.listState.moveNr = s.finishMove = std::uint8_t(moves.size() + 1);
        s.listState.firstFreeMove = std::uint8_t(firstFreeMove);
        s.solutionCount = number;
        ASSERT_EQ(q.addToPrintQueue(s), QueueAddResult::added);
    }

    QImage render(int width, int height) {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(white);
        QPainter p(&img);
        paintSolutionSheet(p, img.size(), content());
        p.end();
        view::test::savePngIfAsked(img, QStringLiteral("sheet-%1.png").arg(width));
        return img;
    }

    SheetContent content() const { return {q, startBalls, pictures.prball64.image, pictures.prball128.image}; }

    PrintQueue q;
    TBallMap startBalls = {};
    const view::Pictures pictures = view::makePictures();
};

TEST_F(SolutionSheet, LayoutValuesAtUnitsOneAndTwo) {
    const SheetLayout one = sheetLayout(1), two = sheetLayout(2);
    EXPECT_EQ(std::make_pair(one.tableRight(), one.tableBottom()), std::make_pair(3375, 2327));
    EXPECT_EQ(std::make_pair(two.tableRight(), two.tableBottom()), std::make_pair(6750, 4655));
    EXPECT_EQ(std::make_pair(one.Y0, two.Y0), std::make_pair(87, 175));
    EXPECT_EQ(std::make_pair(one.titleHeight(), two.titleHeight()), std::make_pair(84, 168));
    EXPECT_EQ(std::make_pair(one.numberHeight(), two.numberHeight()), std::make_pair(41, 82));
    EXPECT_EQ(std::make_pair(one.rowTextTop(5), two.rowTextTop(5)), std::make_pair(101 + 350, 203 + 700));
    EXPECT_EQ(std::make_pair(one.fromCellRight(4), two.fromCellRight(4)), std::make_pair(825 + 500, 1650 + 1000));
    EXPECT_EQ(std::make_pair(one.arrowRight(4), two.arrowRight(4)), std::make_pair(862 + 500, 1725 + 1000));
    EXPECT_EQ(std::make_pair(one.numberRight(4), two.numberRight(4)), std::make_pair(843 + 500, 1687 + 1000));
}

TEST_F(SolutionSheet, TableLinesAndEdgesStandWhereTheUnitPutsThem) {
    for (const Page& page : a4Pages) {
        SCOPED_TRACE(page.width);
        const QImage img = render(page.width, page.height);
        const SheetLayout L = sheetLayout(page.unit);
        const Expected& at = expectedAt[page.unit];
        const int u = L.u, right = at.tableRight, bottom = at.tableBottom;
        ASSERT_EQ(L.Y0, at.top);
        const int midY = L.Y0 + 10 * L.R + L.R / 2, midX = L.X0 + 5 * L.C + L.C / 2;

        for (int k = 0; k <= sheetColumns; ++k) EXPECT_TRUE(isDark(img.pixel(L.X0 + k * L.C, midY))) << "column " << k;
        for (int y : {L.Y0, L.Y0 + L.R, bottom}) EXPECT_TRUE(isDark(img.pixel(midX, y))) << "row line " << y;
        EXPECT_EQ(img.pixel(midX, L.Y0 + 2 * L.R), qRgb(128, 128, 128));  // a thin row line
        EXPECT_EQ(img.pixel(midX, L.Y0 + 2 * L.R + u + 1), white);
        // The diagonal of the header cell.
        EXPECT_TRUE(isDark(img.pixel(L.X0 + L.C / 2, L.Y0 + L.R / 2)));

        // Nothing right of the table's right edge or below its bottom.
        const QRect all = inkBox(img, img.rect(), white);
        EXPECT_EQ(all.right(), right + (3 * u - 1) / 2);
        EXPECT_EQ(all.bottom(), bottom + (3 * u - 1) / 2);

        // The bold title starts at the table's left edge, above it.
        const QRect title = inkBox(img, QRect(L.X0 - 10 * u, 0, 1500 * u, L.Y0 - 2 * u), white);
        EXPECT_NEAR(title.left(), L.X0 + 3 * u, 3 * u);
        EXPECT_GT(title.height(), 50 * u);
    }
}

TEST_F(SolutionSheet, HeaderLabelsMoveNumbersFromCellsAndArrowsStandInTheirCells) {
    const TJumpNr down17 = jumpNumber(17, 31);
    queue({1}, 1, 1);
    queue({1}, 1, 2);
    queue({jumpNumber(4, 18), jumpNumber(10, 24), down17}, 1, 12);
    for (const Page& page : a4Pages) {
        SCOPED_TRACE(page.width);
        const QImage img = render(page.width, page.height);
        const SheetLayout L = sheetLayout(page.unit);
        const Expected& at = expectedAt[page.unit];
        const int u = L.u;
        auto rowTop = [&](int k) { return at.rowTop0 + k * at.rowStep; };

        // "sol#" over the diagonal, "move" under it; glyphs start a pixel
        // or two right of their point.
        const QRect sol = inkBox(img, QRect(L.X0 + L.C / 3, L.Y0 + 2 * u, L.C / 2, 16 * u), white);
        EXPECT_NEAR(sol.left(), at.sol.x() + 2 * u, 2 * u);
        const QRect move = inkBox(img, QRect(L.X0 + 2 * u, L.Y0 + 3 * L.R / 5 + 2 * u, L.C / 2, 20 * u), white);
        EXPECT_NEAR(move.left(), at.move.x() + 2 * u, 2 * u);
        EXPECT_GT(move.top(), at.move.y());
        EXPECT_LT(move.top(), at.move.y() + 15 * u);

        // Move number 12, right-aligned in column 0.
        const QRect row12(L.X0 + 2 * u, L.Y0 + 12 * L.R + 2 * u, L.C - 4 * u, L.R - 4 * u);
        const QRect twelve = inkBox(img, row12, white);
        EXPECT_NEAR(twelve.right(), at.moveNumberRight - 2 * u, 2 * u);
        EXPECT_GE(twelve.top(), rowTop(12));
        EXPECT_LT(twelve.top(), rowTop(12) + 12 * u);

        // Column 3: the solution number in the header, then row 3 holds
        // "17" and the down arrow.
        const int left3 = L.X0 + 3 * L.C;
        const QRect number = inkBox(img, QRect(left3 + 2 * u, L.Y0 + 2 * u, L.C - 4 * u, L.R - 4 * u), white);
        EXPECT_NEAR(number.right(), at.numberRight0 + 3 * at.columnStep - 2 * u, 2 * u);
        const QRect row3(left3 + 2 * u, L.Y0 + 3 * L.R + u, L.C - 4 * u, L.R - 2 * u);
        const auto runs = inkRuns(img, row3);
        ASSERT_EQ(runs.size(), 3u);  // "1", "7", the arrow
        EXPECT_NEAR(runs[1].second, at.fromRight0 + 3 * at.columnStep - 2 * u, 2 * u);
        // The arrow glyph keeps a wider margin on its right than a digit.
        const int arrowRight = at.arrowRight0 + 3 * at.columnStep;
        EXPECT_LT(runs[2].second, arrowRight);
        EXPECT_GE(runs[2].second, arrowRight - 10 * u);
        const QRect arrow =
            inkBox(img, QRect(runs[2].first, row3.top(), runs[2].second - runs[2].first + 1, row3.height()), white);
        EXPECT_GT(arrow.height(), arrow.width());  // vertical
        EXPECT_GE(arrow.top(), rowTop(3));
        // Its head, the widest part, is at the bottom.
        int widestRow = arrow.top(), widest = 0;
        for (int y = arrow.top(); y <= arrow.bottom(); ++y) {
            const int w = inkBox(img, QRect(arrow.left(), y, arrow.width(), 1), white).width();
            if (w > widest) widest = w, widestRow = y;
        }
        EXPECT_GT(widestRow, arrow.center().y());

        // Nothing in the empty columns.
        auto text = [](QRgb c) { return isDark(c) || isGreen(c); };
        const int left4 = L.X0 + 4 * L.C + 2 * u;
        EXPECT_TRUE(inkWhere(img, QRect(left4, L.Y0 + 2 * u, L.C - 4 * u, L.R - 4 * u), text).isNull());
        EXPECT_TRUE(inkWhere(img, QRect(left4, L.Y0 + L.R + 2 * u, L.C - 4 * u, 31 * L.R - 4 * u), text).isNull());
    }
}

TEST_F(SolutionSheet, ArrowsPointTheWayOfTheirJumps) {
    queue({jumpNumber(17, 19), jumpNumber(17, 3), jumpNumber(17, 15), jumpNumber(17, 31)}, 1, 1);
    const QImage img = render(3507, 2480);
    const SheetLayout L = sheetLayout(1);
    struct Case {
        int row;
        bool horizontal;
        bool headFirst;  // head at the left or top
    };
    for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, true, true}, Case{4, false, false}}) {
        SCOPED_TRACE(c.row);
        const QRect cell(L.fromCellRight(1) + 1, L.Y0 + c.row * L.R + 2, L.arrowRight(1) - L.fromCellRight(1), L.R - 3);
        const QRect a = inkBox(img, cell, white);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a.width() > a.height(), c.horizontal);
        // The head is where the arrow is thickest across.
        auto across = [&](int pos) {
            return c.horizontal ? inkBox(img, QRect(pos, a.top(), 1, a.height()), white).height()
                                : inkBox(img, QRect(a.left(), pos, a.width(), 1), white).width();
        };
        const int from = c.horizontal ? a.left() : a.top(), to = c.horizontal ? a.right() : a.bottom();
        int best = from;
        for (int pos = from; pos <= to; ++pos)
            if (across(pos) > across(best)) best = pos;
        EXPECT_EQ(best < (from + to) / 2, c.headFirst);
    }
}

TEST_F(SolutionSheet, GivenMovesAreGreenAndTheNextSolutionNumberTakesTheLastMovesColour) {
    queue({1, 2}, 3, 5);     // all given
    queue({3, 4}, 1, 6);     // none given
    queue({5, 6, 7}, 3, 7);  // the first two given
    const QImage img = render(3507, 2480);
    const SheetLayout L = sheetLayout(1);
    auto cell = [&](int column, int row) {
        return QRect(L.X0 + column * L.C + 3, L.Y0 + row * L.R + 3, L.C - 6, L.R - 6);
    };
    auto green = [&](int column, int row) { return !inkWhere(img, cell(column, row), isGreen).isNull(); };
    auto black = [&](int column, int row) { return !inkWhere(img, cell(column, row), isDark).isNull(); };
    struct Case {
        int column, row;
        bool green;
    };
    const Case cases[] = {
        {1, 0, false},                               // the first number is black
        {1, 1, true},  {1, 2, true},  {2, 0, true},  // carried from the last move of column 1
        {2, 1, false}, {2, 2, false}, {3, 0, false}, {3, 1, true}, {3, 2, true}, {3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
        EXPECT_EQ(green(c.column, c.row), c.green);
        EXPECT_EQ(black(c.column, c.row), !c.green);
    }
}

TEST_F(SolutionSheet, StartPositionHasBallPicturesCentredInTheirCellsAndHoleCircles) {
    const std::vector<Page> pages = {a4Pages[0], a4Pages[1], {10200, 7212, 3}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.width);
        ASSERT_EQ(fitSheet(QSize(page.width, page.height)).unit, page.unit);
        const QImage img = render(page.width, page.height);
        const SheetLayout L = sheetLayout(page.unit);
        const int u = L.u;
        auto cellArea = [&](int cell) {
            return QRect(L.boardCellLeft((cell - 1) % 7) + 10 * u, L.boardCellTop((cell - 1) / 7) + 10 * u, 80 * u,
                         80 * u);
        };
        // Cell 3 holds a ball: the picture, 64u wide with a see-through ground
        // round the sphere, centred in the 100u cell.
        const QRect ball = inkBox(img, cellArea(3), white);
        const int cellLeft = L.boardCellLeft(2), cellTop = L.boardCellTop(0);
        EXPECT_NEAR(ball.left() - cellLeft, 100 * u - 1 - (ball.right() - cellLeft), 2 * u);
        EXPECT_NEAR(ball.width(), 56 * u, 3 * u);
        EXPECT_NEAR(ball.top() - cellTop, 22 * u, 2 * u);
        EXPECT_NE(img.pixel(cellLeft + 50 * u, cellTop + 50 * u), white);

        // The centre is an empty hole: a black ring of 36u round a white middle.
        const QRect hole = inkBox(img, cellArea(centreCell), white);
        const int holeLeft = L.boardCellLeft(3), holeTop = L.boardCellTop(3);
        EXPECT_NEAR(hole.left() - holeLeft, 32 * u, 2 * u);
        EXPECT_NEAR(hole.width(), 36 * u, 3 * u);
        EXPECT_TRUE(isDark(img.pixel(holeLeft + 50 * u, holeTop + 32 * u)));
        EXPECT_EQ(img.pixel(holeLeft + 50 * u, holeTop + 50 * u), white);

        // A corner cell off the board gets nothing; the frame runs round all.
        EXPECT_TRUE(inkBox(img, cellArea(1), white).isNull());
        EXPECT_TRUE(isDark(img.pixel(25 * u, L.Y0 + 350 * u)));
        EXPECT_TRUE(isDark(img.pixel(725 * u, L.Y0 + 350 * u)));
    }
}

TEST_F(SolutionSheet, EveryPageWidthGetsAWholeSheetInsideThePage) {
    struct Case {
        int width, height, unit;
        bool shrunk;
    };
    const Case cases[] = {
        {3507, 2480, 1, false},   {7014, 4960, 2, false},
        {3300, 2550, 1, true},     // Letter at 300 dpi: unit 1 is wider than the page
        {2000, 1414, 1, true},     // below one unit
        {9000, 6364, 2, false},    // unit 3 by the width would run past the edge
        {16000, 11314, 4, false},  //
    };
    queue({1, 2, 3}, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const SheetFit fit = fitSheet(QSize(c.width, c.height));
        EXPECT_EQ(fit.unit, c.unit);
        EXPECT_EQ(fit.scale < 1.0, c.shrunk);
        const QImage img = render(c.width, c.height);
        // The outermost ink right and below is the table's frame: a sheet cut
        // off by the page edge would end in texts and thin lines instead.
        const QRect all = inkBox(img, img.rect(), white);
        int down = 0, across = 0;
        for (int y = 0; y < c.height; ++y) down += isDark(img.pixel(all.right(), y));
        for (int x = 0; x < c.width; ++x) across += isDark(img.pixel(x, all.bottom()));
        EXPECT_GT(down, all.height() * 8 / 10);
        EXPECT_GT(across, all.width() * 7 / 10);
        EXPECT_GT(all.right(), c.width * 6 / 10);  // drawn at a size that fills most of the page
    }
}

TEST_F(SolutionSheet, PrintedToPdfItIsOneLandscapePageWithTheBoldTitle) {
    queue({1, 2, 3}, 2, 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::Letter}) {
        SCOPED_TRACE(int(size));
        const QString path = dir.filePath(QStringLiteral("sheet-%1.pdf").arg(int(size)));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(size));
        printer.setPageOrientation(QPageLayout::Portrait);  // printing turns it
        ASSERT_TRUE(printSheet(printer, content()));
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        const test::PdfFacts pdf = test::readPdf(path);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_GT(pdf.width, pdf.height);
        // Only the title is bold.
        EXPECT_TRUE(pdf.boldFont);
    }
}

TEST_F(SolutionSheet, AJobThatCannotStartReportsIt) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/sheet.pdf")));
    EXPECT_FALSE(printSheet(printer, content()));
}

}  // namespace
}  // namespace sol
