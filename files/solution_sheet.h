// The printed solution sheet: a title, a table with one column per queued
// solution and the start position, on one landscape page. It paints on any
// QPaintDevice, so the printer, a PDF and a test image share one routine.
#pragma once

#include <QImage>
#include <QSize>

#include "engine/engine.h"
#include "files/print_queue.h"

class QPainter;
class QPrinter;

namespace sol {

inline constexpr int sheetUnitWidth = 2400;  // page pixels per layout unit
inline constexpr int sheetColumns = 21;      // the move numbers and 20 solutions
inline constexpr int sheetRows = 32;         // the header and 31 moves

// Every measure of the sheet in page pixels, from one unit.
struct SheetLayout {
    int u = 1;
    int R = 70;    // row height
    int C = 125;   // column width
    int X0 = 750;  // left edge of the table
    int Y0 = 87;   // top edge of the table

    [[nodiscard]] int tableRight() const { return X0 + sheetColumns * C; }
    [[nodiscard]] int tableBottom() const { return Y0 + sheetRows * R; }
    [[nodiscard]] int titleHeight() const { return 6 * R / 5; }
    [[nodiscard]] int labelHeight() const { return 30 * u; }
    [[nodiscard]] int numberHeight() const { return 33 * C / 100; }
    // Top of the texts in row k; row 0 is the header row.
    [[nodiscard]] int rowTextTop(int k) const { return Y0 + k * R + R / 5; }
    // Right edges of the texts in column i (0 holds the move numbers).
    [[nodiscard]] int numberRight(int i) const { return X0 + i * C + 3 * C / 4; }
    [[nodiscard]] int fromCellRight(int i) const { return X0 + i * C + 3 * C / 5; }
    [[nodiscard]] int arrowRight(int i) const { return X0 + i * C + 9 * C / 10; }
    // The start position: cell k (0..6) across, r down.
    [[nodiscard]] int boardCellLeft(int k) const { return 25 * u + 100 * u * k; }
    [[nodiscard]] int boardCellTop(int r) const { return Y0 + 100 * u * r; }
    [[nodiscard]] int ballSize() const { return 64 * u; }
};

SheetLayout sheetLayout(int unit);

// The unit a page gets and the scale the painter applies. The unit is the
// page width div 2400, lowered where that sheet would run past the page
// (Letter at 300 dpi, most pages past 7200 pixels); a page too small even
// for unit 1 gets unit 1 drawn smaller.
struct SheetFit {
    int unit = 1;
    double scale = 1.0;
};
SheetFit fitSheet(QSize page);

struct SheetContent {
    const PrintQueue& queue;
    const TBallMap& startBalls;
    const QImage& prball64;   // for unit 1
    const QImage& prball128;  // for unit 2, and scaled for larger units
};

// Paints the sheet on the painter's device, whose page is `page` pixels.
void paintSolutionSheet(QPainter& painter, QSize page, const SheetContent& content);

// Prints the sheet as one landscape page. False when the job could not
// start or finish; nothing has then been printed.
[[nodiscard]] bool printSheet(QPrinter& printer, const SheetContent& content);

}  // namespace sol
