#include "view/message_line.h"

#include <QPainter>
#include <QStyle>

#include "view/colours.h"

namespace sol::view {

namespace {

constexpr int markSize = 6;

}  // namespace

void MessageLine::warn(const QString& text) {
    warned = text;
    setText(text);
    // The same text set again would not repaint by itself.
    update();
}

void MessageLine::setMark(bool on) {
    if (mark == on) return;
    mark = on;
    update(markRect());
}

QRect MessageLine::markRect() const {
    const QRect area = contentsRect();
    const int top = area.top() + fontMetrics().height() + 2;
    return {area.right() + 1 - markSize, std::min(top, area.bottom() + 1 - markSize), markSize, markSize};
}

void MessageLine::paintEvent(QPaintEvent* event) {
    if (!warning()) {
        // A text set the ordinary way after a warning ends it, even when it
        // reads the same.
        warned.clear();
        QLabel::paintEvent(event);
    } else {
        QPainter painter(this);
        QPalette coloured = palette();
        coloured.setColor(foregroundRole(), QColor::fromRgb(bgr(warningColour)));
        style()->drawItemText(&painter, contentsRect(), int(alignment()), coloured, isEnabled(), text(),
                              foregroundRole());
    }
    if (mark) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(bgr(warningColour)));
        painter.drawEllipse(markRect());
    }
}

}  // namespace sol::view
