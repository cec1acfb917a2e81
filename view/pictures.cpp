#include "view/pictures.h"

#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <iterator>

#include "view/colours.h"

namespace sol::view {

namespace {

// The ball sits within pixels 5..35 of its 40-pixel square, so a hole's
// fill (pixels 2..37) always wipes it completely.
constexpr int ballInset = 5, ballDiameter = 31;

// A grey sphere lit from the upper left: the light's spot sits up and left
// of the centre and the shade deepens toward the lower right rim.
void paintSphere(QPainter& p, const QRectF& box) {
    const QPointF centre = box.center();
    const qreal radius = box.width() / 2;
    const QPointF light(centre.x() - radius * 0.35, centre.y() - radius * 0.4);
    QRadialGradient shade(centre, radius, light);
    shade.setColorAt(0.0, QColor(bgr(sphereLight)));
    shade.setColorAt(0.25, QColor(bgr(sphereBright)));
    shade.setColorAt(0.7, QColor(bgr(sphereShade)));
    shade.setColorAt(1.0, QColor(bgr(sphereRim)));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(box);
}

}  // namespace

Picture makePicture(const QImage& art) {
    Picture picture{art.convertToFormat(QImage::Format_ARGB32_Premultiplied)};
    QImage& img = picture.image;
    if (img.isNull()) return picture;
    const QRgb key = reinterpret_cast<const QRgb*>(img.constScanLine(img.height() - 1))[0];
    if (qAlpha(key) != 0xFF) return picture;  // ground already see-through
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (line[x] == key) line[x] = 0;
        }
    }
    return picture;
}

QImage ballArt(qreal ratio) {
    // Painted straight onto a see-through ground: the sphere's soft rim
    // stays partly see-through instead of taking on a ground colour, which
    // would show as a light ring wherever the ball is drawn over another.
    QImage art = deviceImage(QSize(ballPictureSize, ballPictureSize), ratio, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter p(&art);
    paintSphere(p, QRectF(ballInset, ballInset, ballDiameter, ballDiameter));
    return art;
}

QImage arrowArt(qreal ratio) {
    QImage art = deviceImage(QSize(arrowPictureWidth, arrowPictureHeight), ratio, QImage::Format_RGB32);
    art.fill(bgr(arrowGround));
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    // Shaft and head in one outline; the bottom row stays ground so the
    // bottom-left pixel names the transparent colour.
    const QPointF outline[] = {{1.5, 6.5}, {8.5, 6.5}, {8.5, 2.5}, {15.5, 8.5}, {8.5, 14.5}, {8.5, 10.5}, {1.5, 10.5}};
    p.setPen(QPen(QColor(bgr(darkGrey)), 1.0));
    p.setBrush(QColor(bgr(midGrey)));
    p.drawPolygon(outline, int(std::size(outline)));
    return art;
}

QImage printBallArt(int size) {
    QImage art(size, size, QImage::Format_RGB32);
    art.fill(bgr(printBallGround));
    QPainter p(&art);
    const qreal margin = size / 16.0;
    paintSphere(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    return art;
}

Pictures makePictures(qreal ratio) {
    // The print balls go to the printer's pixels, not the screen's.
    return {makePicture(ballArt(ratio)), makePicture(arrowArt(ratio)), makePicture(printBallArt(printBallSmall)),
            makePicture(printBallArt(printBallLarge))};
}

void drawPicture(QPainter& painter, QPoint topLeft, const Picture& picture) {
    painter.drawImage(topLeft, picture.image);
}

QImage deviceImage(QSize logical, qreal ratio, QImage::Format format) {
    QImage img(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio), format);
    img.setDevicePixelRatio(ratio);
    return img;
}

QRectF imageArea(const QRect& logical, qreal ratio) {
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio);
}

}  // namespace sol::view
