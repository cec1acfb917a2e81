#include "mainwindow/focus_guard.h"

#include <QWidget>

namespace sol {

bool keepFocusHarmless(QWidget& window, QWidget& harmless) {
    const QWidget* focused = window.focusWidget();
    if (!focused || focused->isEnabled() || !harmless.isEnabled()) return false;
    harmless.setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace sol
