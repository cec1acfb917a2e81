#include "mainwindow/modal_dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

namespace sol {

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

}  // namespace sol
