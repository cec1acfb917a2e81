#include "view/message_line.h"

#include <QEvent>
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

void MessageLine::setTextWithTip(const QString& text, const QString& tip) {
    tipOf = tip.isEmpty() ? QString() : text;
    setText(text);
    setToolTip(tip);
}

// Any code may set the text, so the tooltip is judged when it could show:
// at the next paint and when asked for.
bool MessageLine::event(QEvent* event) {
    const QEvent::Type t = event->type();
    if ((t == QEvent::Paint || t == QEvent::ToolTip) && !toolTip().isEmpty() && text() != tipOf) {
        setToolTip({});
        tipOf.clear();
        if (t == QEvent::ToolTip) return true;
    }
    return QLabel::event(event);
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
