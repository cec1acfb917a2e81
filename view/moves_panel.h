// The moves list panel: one numbered row per move of the record, the cell
// a ball jumps from and an arrow for the direction, green for the given
// moves, with a marker on the row of the next move and "< end >" after the
// last. Drawing goes into a persistent image; the paint event shows it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <array>
#include <span>

#include "engine/engine.h"

#include "view/colours.h"
#include "view/pictures.h"

class QPainter;

namespace sol {
class Engine;
}

namespace sol::view {

inline constexpr int panelWidth = 132, panelHeight = 641;
inline constexpr int rowHeight = 20;
inline constexpr int numberedRows = 31;  // row 32 only shows "< end >"
inline constexpr int panelRows = 32;
inline constexpr int rowNumberRight = 25;
inline constexpr int movePartLeft = 30;
inline constexpr int markerLeft = 40, markerEraseRight = 60;
inline constexpr int endTextLeft = 60;
inline constexpr int fromCellRight = 80;
inline constexpr int glyphRight = 100;
inline constexpr int panelFontPixels = 13;  // the panel's own font
inline constexpr int rowFontPixels = 18;    // set by each full repaint, then kept
// The review's marks: a small square and a word right of the arrow.
inline constexpr int reviewMarkLeft = 105, reviewMarkSquare = 4, reviewMarkTextLeft = 111;
inline constexpr int reviewFontPixels = 9;

// What the review says of one jump, for its row.
struct RowMark {
    enum class Kind : std::uint8_t { none, best, cost, lost };
    Kind kind = Kind::none;
    QString text;  // a few letters: "+2", "4b"
};

class MovesPanel : public QWidget {
    Q_OBJECT

public:
    // The engine and the arrow picture must outlive the panel. The image
    // has the device pixel ratio given, or without one the widget's own.
    MovesPanel(const sol::Engine& engine, const Picture& arrow, QWidget* parent = nullptr, qreal pixelRatio = 0);

    // The whole panel: row numbers, every row and the marker at moveNr.
    // Painted once the first game is set up; the paint event only shows it.
    void paintMovesPanel();
    void paintListRows();
    void paintListRow(int row);
    void clearListRow(int row);
    void showArrow(int row);
    // While held, the list keeps showing what it shows and the four
    // routines above do nothing; releasing paints every row and the marker
    // as the engine has them. Releasing a list not held does nothing.
    void holdRows() { held = true; }
    void releaseRows();

    // Marks rows 1, 2, ... with what the review said of their jumps; they
    // stay until the record changes, and then go at the next row painted.
    void setRowMarks(std::span<const RowMark> marks);
    [[nodiscard]] bool hasRowMarks() const { return markedRows > 0; }

    const QImage& canvas() const { return image; }
    // The list row showing the marker, 0 = none. Only showArrow sets it.
    [[nodiscard]] int arrowRow() const { return markerRow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth(const QString& text) const;
    void drawText(QPainter& painter, int x, int y, const QString& text);
    void drawTextOnBox(QPainter& painter, int x, int y, const QString& text, QColor box);

    const sol::Engine& engine;
    const Picture& arrow;
    qreal ratio;
    QImage image;
    // The canvas keeps its font and text colour from one operation to the
    // next; each routine sets only what it needs.
    QFont canvasFont;
    QColor textColour = QColor(bgr(clBlack));
    bool held = false;
    int markerRow = 0;  // arrowRow
    void drawRowMark(QPainter& painter, int row);
    // True, the marks gone, when the record is no longer the one reviewed.
    bool dropStaleMarks();
    // The marks by row (slot 0 unused), and the record they were made for.
    std::array<RowMark, moveSlots + 1> rowMarks = {};
    int markedRows = 0;
    std::array<std::uint8_t, moveSlots + 1> markedMoves = {};
    int markedLast = 0;
    TBallMap markedStart = {};
};

}  // namespace sol::view
