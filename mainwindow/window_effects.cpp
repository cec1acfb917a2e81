#include "mainwindow/window_effects.h"

#include <QLabel>

#include "view/board_canvas.h"
#include "view/moves_panel.h"

namespace sol {

void WindowEffects::redrawBoard() { to.canvas->redrawBoard(); }
void WindowEffects::clearListRow(int row) { to.panel->clearListRow(row); }
void WindowEffects::paintListRow(int row) { to.panel->paintListRow(row); }
void WindowEffects::paintListRows() { to.panel->paintListRows(); }
void WindowEffects::showArrow(int row) { to.panel->showArrow(row); }

void WindowEffects::showMessage(std::string_view text) {
    to.msgbox->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

}  // namespace sol
