// Every modal window the main window opens goes through this class: the
// file dialogs, the game selection, the printer set-up and the help window.
// Each method shows the real window; a test derives from it, overrides what
// it needs and answers without showing anything.
#pragma once

#include <QPointer>

class QWidget;

namespace sol {

namespace help {
class Thelpform;
}

class ModalDialogs {
public:
    ModalDialogs() = default;
    ModalDialogs(const ModalDialogs&) = delete;
    ModalDialogs& operator=(const ModalDialogs&) = delete;
    virtual ~ModalDialogs() = default;

    // Game files and the game selection.

    // Printing.

    // Help.

    // Shows the help window modally; it is made on first use and kept, so
    // the paging direction and the title carry over to the next opening.
    virtual void openHelp(QWidget* parent);

private:
    QPointer<help::Thelpform> helpform;  // owned by its parent window
};

}  // namespace sol
