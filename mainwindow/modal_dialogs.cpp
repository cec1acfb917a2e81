#include "mainwindow/modal_dialogs.h"

#include "help/help_unit.h"

namespace sol {

void ModalDialogs::openHelp(QWidget* parent) {
    if (!helpform) helpform = new help::Thelpform(parent);
    helpform->openHelp();
}

}  // namespace sol
