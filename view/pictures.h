// The pictures that the board, the moves panel and the printed sheet draw.
// They are painted by code once at start-up; each is drawn with the colour
// of its bottom-left pixel left out, so only the figure covers the ground.
// The board's ball has a see-through ground from the start, soft rim and all.
#pragma once

#include <QImage>
#include <QPoint>

class QPainter;

namespace sol::view {

inline constexpr int ballPictureSize = 40;
inline constexpr int arrowPictureWidth = 17, arrowPictureHeight = 18;
inline constexpr int printBallSmall = 64, printBallLarge = 128;

struct Picture {
    QImage image;  // ARGB32_Premultiplied, background already transparent
};

// Every pixel of the bottom-left pixel's colour becomes transparent; done
// once here so drawing is a plain blend.
Picture makePicture(const QImage& art);

// The screen's pictures take the device pixel ratio they are shown at, so
// they stay sharp on a dense screen; their size stays in logical pixels.
QImage ballArt(qreal ratio = 1);   // 40 x 40 sphere on a see-through ground
QImage arrowArt(qreal ratio = 1);  // 17 x 18 right arrow on its own ground
QImage printBallArt(int size);     // 64 or 128, ball on its own ground

struct Pictures {
    Picture ball, arrowimage, prball64, prball128;
};
Pictures makePictures(qreal ratio = 1);

void drawPicture(QPainter& painter, QPoint topLeft, const Picture& picture);

// An image of `logical` size with one image pixel per device pixel; a
// painter on it still works in logical pixels.
QImage deviceImage(QSize logical, qreal ratio, QImage::Format format);
// The image pixels under a logical rectangle of such an image.
QRectF imageArea(const QRect& logical, qreal ratio);

}  // namespace sol::view
