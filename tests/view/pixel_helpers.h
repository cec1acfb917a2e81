// Pixel probes shared by the view tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <ostream>

// Readable failures for colour comparisons.
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

namespace sol::view::test {

// Bounding box of the pixels in `area` that differ from `ground`; null when none do.
inline QRect inkBox(const QImage& img, const QRect& area, QRgb ground) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) != (ground & 0xFFFFFFu)) box |= QRect(x, y, 1, 1);
    return box;
}

inline int countColour(const QImage& img, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return n;
}

inline bool sameArea(const QImage& a, const QImage& b, const QRect& area) {
    return a.copy(area).convertToFormat(QImage::Format_RGB32) == b.copy(area).convertToFormat(QImage::Format_RGB32);
}

// For a look at the artwork: set SOL_VIEW_PNG_DIR to a folder outside the repository.
inline void savePngIfAsked(const QImage& img, const QString& name) {
    const QString dir = qEnvironmentVariable("SOL_VIEW_PNG_DIR");
    if (!dir.isEmpty()) img.save(dir + QLatin1Char('/') + name);
}

}  // namespace sol::view::test
