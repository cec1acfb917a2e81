// The help page renderer: the page state, the drawing area `helpbox` with
// its persistent canvas, and the operations that draw a page of scrambled
// lines with their escape mark-up into it.
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "help/help_text.h"
#include "view/colours.h"

class QLabel;
class QPainter;

namespace sol::help {

inline constexpr int helpboxWidth = 800, helpboxHeight = 609;
inline constexpr int bandHeight = 24;  // one line of the page
inline constexpr int linesShown = 24;  // lines 1..24; line 0 is the subtitle
inline constexpr int textLeft = 10;
inline constexpr int tabWidth = 150;
inline constexpr int frameDepth = 3;
inline constexpr int clearMargin = 5;  // clearPage leaves the frame alone
inline constexpr int highlightInset = 10, highlightRows = 20;

// Link boxes: the top and bottom edges lie 1 and 21 pixels below a band's
// top, so with the 2-pixel pen a box fills rows 0..21 of its band and the
// boxes of lines one under the other stay apart. Inside, 5 pixels of space
// on either side, and room for two digits at least, so that page numbers
// of one and of two digits make boxes of one width; one digit stands in
// the middle.
inline constexpr int linkBoxTop = 1, linkBoxBottom = 21, linkBoxPad = 5, linkPenWidth = 2;
inline constexpr int linkBoxDigits = 2;

inline constexpr int defaultCell = 20, smallCell = 17, largeCell = 24;

// \G draws the picture of the cell numbers: the 7 by 7 cells of the board,
// its top left at x and the band's top. It reaches almost 9 bands down, so
// the lines beside it are left empty; x moves past it.
inline constexpr int pictureCell = 30, pictureSide = 7 * pictureCell;
inline constexpr int pictureNumberPixels = 13, pictureHoleInset = 2;
inline constexpr int lowered = 7, raised = -5;

using view::highlightBlue;
using view::lightGrey;
using view::linkGrey;
using view::markGrey;

// The page state, shared by the renderer and the window's paging.
struct HelpPages {
    std::uint8_t pageNr = 1;
    std::uint8_t pageCount = 1;
    std::uint8_t lineNr = 0;
    std::string currentLine;
    std::array<std::uint8_t, linesPerPage + 1> pageLinks{};  // 1..25; 0 = leads nowhere
    std::uint8_t hoveredLine = 0;                            // 0 = none
    bool linkOpen = false;
    std::uint16_t linkX = 0;
    std::uint16_t linkLeft = 0;      // the open box's opening edge
    std::uint8_t lastDirection = 1;  // 1 forward, 2 back; survives closing
};

// What the drawing area keeps from one operation to the next; each
// operation changes only what it names.
struct HelpDrawingState {
    QString fontName = QStringLiteral("Arial");
    int cellHeight = defaultCell;
    bool bold = false, italic = false;
    std::uint32_t fontColour = view::clBlack;
    bool opaqueText = false;
    std::uint32_t textBackground = markGrey;
    std::uint32_t penColour = view::clBlack;
    int penWidth = 1;
    bool mergePenNot = false;  // else copy
};

// `helpbox`: the page is drawn into a persistent image, and the paint
// event only shows it. The image has the device pixel ratio given, or
// without one the widget's own; pages are drawn in logical pixels.
class HelpBox : public QWidget {
    Q_OBJECT

public:
    explicit HelpBox(QWidget* parent = nullptr, qreal pixelRatio = 0);

    [[nodiscard]] QImage& canvas() { return image; }
    [[nodiscard]] const QImage& canvas() const { return image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
};

class HelpRenderer {
public:
    // `lines` are the stored (scrambled) lines; the box, the state, the
    // subtitle and the lines must outlive the renderer.
    HelpRenderer(HelpBox& box, HelpPages& pages, QLabel& subtitle, const std::vector<std::string>& lines);

    void resetLineStyle();
    void drawLinkBox(int kind, std::uint16_t& x, int y);
    void renderLine(const std::string& stored);
    void clearPage();
    void renderPage();
    // The ground and the frame of helpboxPaint; the page follows with renderPage.
    void paintGroundAndFrame();
    void highlightLine(int n);

    [[nodiscard]] const HelpDrawingState& drawing() const { return style; }

private:
    void drawLinkBox(QPainter& painter, int kind, std::uint16_t& x, int y);
    // An axis-parallel line from (x1, y1) to (x2, y2), the end point left
    // out, in the current pen.
    void line(QPainter& painter, int x1, int y1, int x2, int y2);
    void drawCharacter(QPainter& painter, char ch, int x, int y);
    [[nodiscard]] int characterWidth(char ch);
    [[nodiscard]] int linkBoxInner();
    [[nodiscard]] int boxContentWidth(std::string_view rest);
    [[nodiscard]] int pixelSizeFor(const QString& name, int cellHeight);
    void applyEscape(QPainter& painter, char letter, std::uint16_t& x, int y, int& shift);
    void drawCellNumbers(QPainter& painter, int left, int top);

    HelpBox& box;
    HelpPages& pages;
    QLabel& subtitle;
    const std::vector<std::string>& lines;
    HelpDrawingState style;
    std::map<std::pair<QString, int>, int> pixelSizes;  // cell height -> the font's pixel size
};

}  // namespace sol::help
