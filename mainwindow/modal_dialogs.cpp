#include "mainwindow/modal_dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

#include "help/help_unit.h"
#include "selection/select_unit.h"

namespace sol {

// ---------------------------------------------------------------- game files

namespace {

// Qt's own dialog rather than the desktop's, so it looks and behaves the
// same everywhere. A typed name without an extension gets ".sol"; an
// existing file is replaced without a question.
QString askGameFileName(QWidget* parent, const QString& caption, QFileDialog::AcceptMode mode, const QString& filter,
                        QFileDialog::Options options) {
    QFileDialog dialog(parent, caption);
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    // Loading takes any typed name; one that does not exist fails when it
    // is read.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("sol"));
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString ModalDialogs::saveGameFileName(QWidget* parent) {
    return askGameFileName(parent, QStringLiteral("save game"), QFileDialog::AcceptSave,
                           QStringLiteral("solitaire files (*.sol)"), {});
}

QString ModalDialogs::loadGameFileName(QWidget* parent) {
    // The pattern is "*sol", without the dot: every name ending in "sol" is
    // listed. Hiding the pattern leaves the label "solitaire files (*.sol)".
    return askGameFileName(parent, QStringLiteral("load game"), QFileDialog::AcceptOpen,
                           QStringLiteral("solitaire files (*.sol) (*sol)"), QFileDialog::HideNameFilterDetails);
}

void ModalDialogs::setSelectForm(Tselectform* form) { selectform = form; }

std::optional<int> ModalDialogs::selectGame(QWidget* mainWindow) {
    if (selectform) return selectform->openAt(*mainWindow);
    Tselectform once(mainWindow);
    return once.openAt(*mainWindow);
}

// ---------------------------------------------------------------- printing

bool ModalDialogs::printerSetUp(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // One page: no page ranges or copies to choose.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

QString ModalDialogs::pdfFileName(QWidget* parent) {
    // Qt's own dialog, so it looks and behaves the same on every desktop.
    QFileDialog dialog(parent, QStringLiteral("print to PDF"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QStringLiteral("solutions.pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// ---------------------------------------------------------------- help

void ModalDialogs::setHelpForm(help::Thelpform* form) { helpform = form; }

void ModalDialogs::openHelp(QWidget* parent) {
    if (!helpform) helpform = new help::Thelpform(parent);  // owned by its parent window
    helpform->openHelp();
}

}  // namespace sol
