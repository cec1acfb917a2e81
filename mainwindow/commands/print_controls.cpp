#include "mainwindow/commands/print_controls.h"

#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>

#include "files/solution_sheet.h"
#include "mainwindow/commands/modal_dialogs.h"
#include "mainwindow/window_messages.h"
#include "view/pictures.h"

namespace sol {

PrintControls::PrintControls(const Engine& engine_, const view::Pictures& pictures_, QWidget* window_, QLabel* prlist_,
                             QLabel* printmsg_)
    : engine(engine_),
      pictures(pictures_),
      window(window_),
      prlist(prlist_),
      printmsg(printmsg_),
      prn(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    prn->setPageOrientation(QPageLayout::Landscape);
    prn->setDocName(QStringLiteral("solitaire solutions"));
}

PrintControls::~PrintControls() = default;

void PrintControls::addToPrintQueue() {
    const QueueAddResult result = printQueue.addToPrintQueue(engine.state());
    printmsg->setText(QString::fromStdString(printQueueMessage(result, engine.state().solutionCount)));
    if (result == QueueAddResult::added) prlist->setText(QString::number(printQueue.count()));
}

void PrintControls::clearPrintQueue() {
    printQueue.clearPrintQueue();
    prlist->setText(QStringLiteral("0"));
    printmsg->clear();
}

void PrintControls::printerSetUp(ModalDialogs& dialogs) {
    if (dialogs.printerSetUp(*prn, window)) chosenInSetUp = true;
}

void PrintControls::printSolutionSheet(ModalDialogs& dialogs) {
    // Said before any dialog opens, so it stands while the user picks a file.
    const QString before = printmsg->text();
    printmsg->setText(printingText);
    printmsg->repaint();
    // With no printer to go to, the sheet becomes a PDF. The file is asked
    // for every time, so a second sheet never overwrites the first unasked.
    const bool toAskedFile = !chosenInSetUp && QPrinterInfo::availablePrinterNames().isEmpty();
    if (toAskedFile) {
        const QString fileName = dialogs.pdfFileName(window);
        if (fileName.isEmpty()) {  // cancelled: nothing printed, queue and message kept
            printmsg->setText(before);
            return;
        }
        prn->setOutputFormat(QPrinter::PdfFormat);
        prn->setOutputFileName(fileName);
    }

    const EngineState& s = engine.state();
    const SheetContent content{printQueue, s.startBalls, pictures.prball64.image, pictures.prball128.image};
    const bool printed = printSheet(*prn, content);
    if (toAskedFile) prn->setOutputFileName(QString());
    if (!printed) {
        printmsg->setText(cannotPrintText);
        return;
    }
    clearPrintQueue();
}

}  // namespace sol
