// Every modal window the main window opens goes through this class: the
// file dialogs, the game selection, the printer set-up and the help window.
// Each method shows the real window; a test derives from it, overrides what
// it needs and answers without showing anything.
#pragma once

class QPrinter;
class QString;
class QWidget;

namespace sol {

class ModalDialogs {
public:
    ModalDialogs() = default;
    ModalDialogs(const ModalDialogs&) = delete;
    ModalDialogs& operator=(const ModalDialogs&) = delete;
    virtual ~ModalDialogs() = default;

    // Game files and the game selection.

    // Printing.
    // Qt's print set-up dialog on the printer; true when the user accepted
    // it, and the choices then stay on the printer.
    virtual bool printerSetUp(QPrinter& printer, QWidget* parent);
    // Where to save the sheet as PDF; empty when the user cancelled.
    virtual QString pdfFileName(QWidget* parent);

    // Help.
};

}  // namespace sol
