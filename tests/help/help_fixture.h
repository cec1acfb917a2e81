// Helpers for the help tests: stores made from plain lines, and a page
// renderer over a drawing area of its own.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <string>
#include <vector>

#include "help/help_render.h"
#include "help/help_text.h"
#include "view/colours.h"

namespace sol::help::test {

inline std::vector<std::string> scrambled(const std::vector<std::string>& plain) {
    std::uint32_t noise = 99;
    std::vector<std::string> stored;
    for (const auto& p : plain) stored.push_back(scrambleLine(p, noise));
    return stored;
}

// Lines that say which page and line they are, `count` of them.
inline std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> plain;
    for (int i = 0; i < count; ++i)
        plain.push_back("page " + std::to_string(i / linesPerPage + 1) + " line " + std::to_string(i % linesPerPage));
    return scrambled(plain);
}

inline QRgb rgb(std::uint32_t bbggrr) { return view::bgr(bbggrr) | 0xFF000000u; }
inline QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Ink: a pixel clearly darker than any ground the page uses.
inline bool ink(QRgb p) { return qGray(p) < 128; }

// The leftmost column holding ink in band n (line n of the page), -1 if none.
inline int firstInk(const QImage& image, int band) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = band * bandHeight; y < (band + 1) * bandHeight; ++y)
            if (ink(at(image, x, y)) && x >= frameDepth) return x;
    return -1;
}

inline int countColour(const QImage& image, QRgb colour, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += at(image, x, y) == colour;
    return n;
}

struct PageRig {
    explicit PageRig(const std::vector<std::string>& plain, qreal pixelRatio = 1)
        : box(nullptr, pixelRatio), lines(scrambled(plain)) {}

    // Draws page n as the window's paint does: ground, frame, page.
    const QImage& draw(int n = 1) {
        pages.pageNr = std::uint8_t(n);
        renderer.paintGroundAndFrame();
        renderer.renderPage();
        return box.canvas();
    }

    HelpBox box;
    QLabel subtitle;
    HelpPages pages;
    std::vector<std::string> lines;
    HelpRenderer renderer{box, pages, subtitle, lines};
};

// Page 1 with a title and the given line as line 1.
inline QImage lineImage(const std::string& plain) {
    PageRig rig({"title", plain});
    return rig.draw().copy();
}

}  // namespace sol::help::test
