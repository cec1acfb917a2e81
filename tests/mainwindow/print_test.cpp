// The print controls of the main window: queueing by button and after GO,
// the labels that show the queue, and printing through the dialogs, which
// the test answers.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "files/print_queue.h"
#include "form_fixture.h"
#include "tests/engine/engine_test_access.h"
#include "tests/files/pdf_facts.h"

namespace sol::test {
namespace {

class AnsweringDialogs : public ModalDialogs {
public:
    bool showPrinterSetUp(QPrinter& printer, QWidget*) override {
        ++setUps;
        if (chooseInSetUp) chooseInSetUp(printer);
        return bool(chooseInSetUp);
    }
    QString askPdfFileName(QWidget*) override {
        ++pdfAsked;
        if (printmsg) printmsgWhileAsked = printmsg->text().toStdString();
        return pdfAnswer;
    }

    std::function<void(QPrinter&)> chooseInSetUp;  // empty: the user cancels
    QString pdfAnswer;                             // empty: the user cancels
    int setUps = 0, pdfAsked = 0;
    QLabel* printmsg = nullptr;  // its text, read while the file dialog would be open
    std::string printmsgWhileAsked;
};

class PrintTest : public FormTest {
protected:
    PrintTest() {
        auto d = std::make_unique<AnsweringDialogs>();
        dialogs = d.get();
        dialogs->printmsg = get<QLabel>("printmsg");
        form.setDialogs(std::move(d));
    }

    const PrintQueue& queue() { return form.printControls().queue(); }

    // "cross" solved by hand: five jumps leave one ball in the centre.
    void playCrossByHand() {
        loadPreset(1);
        for (auto [from, to] : {std::pair{18, 20}, {32, 18}, {17, 19}, {20, 18}, {11, 25}})
            sol::test::recordJump(form.engine(), from, to);
        ASSERT_EQ(form.engine().countBalls(), 1);
    }

    QString inDir(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

    AnsweringDialogs* dialogs = nullptr;
    QTemporaryDir dir;
};

TEST_F(PrintTest, GoWithAutoAddQueuesEachSolutionUnderTheNumberSolLabelShows) {
    get<QCheckBox>("autoqueue")->setChecked(true);
    click("searchBtn");
    click("goBtn");
    click("goBtn");
    EXPECT_EQ(text("SolLabel"), "2");
    EXPECT_EQ(text("prlist"), "2");
    EXPECT_EQ(text("printmsg"), "solution 2 added to print list");
    ASSERT_EQ(queue().count(), 2);
    EXPECT_EQ(queue().entry(1).solutionNumber, 1);
    EXPECT_EQ(queue().entry(2).solutionNumber, 2);
    EXPECT_EQ(queue().entry(2).lastMove, 31);
    EXPECT_NE(queue().entry(1).moves, queue().entry(2).moves);

    // The button queues the shown solution again, under the same number.
    click("prAddBtn");
    EXPECT_EQ(text("prlist"), "3");
    EXPECT_EQ(queue().entry(3), queue().entry(2));

    // Entering search mode starts a new queue.
    click("searchBtn");
    EXPECT_EQ(text("prlist"), "0");
    EXPECT_EQ(text("printmsg"), "");
    EXPECT_EQ(queue().count(), 0);
}

TEST_F(PrintTest, WithoutAutoAddGoQueuesNothing) {
    click("searchBtn");
    click("goBtn");
    EXPECT_EQ(text("SolLabel"), "1");
    EXPECT_EQ(text("prlist"), "0");
    EXPECT_EQ(queue().count(), 0);
}

TEST_F(PrintTest, HandPlayedSolutionsUntilTheQueueIsFullThenClear) {
    click("prAddBtn");  // the start position is no solution
    EXPECT_EQ(text("printmsg"), "incomplete solution");
    EXPECT_EQ(text("prlist"), "0");

    playCrossByHand();
    for (int n = 1; n <= printQueueSlots; ++n) click("prAddBtn");
    EXPECT_EQ(text("printmsg"), "solution 0 added to print list");  // hand play counts no solutions
    EXPECT_EQ(text("prlist"), "20");
    click("prAddBtn");
    EXPECT_EQ(text("printmsg"), "print queue full");
    EXPECT_EQ(text("prlist"), "20");
    EXPECT_EQ(queue().count(), 20);

    click("prClearBtn");
    EXPECT_EQ(text("prlist"), "0");
    EXPECT_EQ(text("printmsg"), "");
    EXPECT_EQ(queue().count(), 0);
}

TEST_F(PrintTest, WithNoPrinterPrintAsksForAPdfAndEmptiesTheQueue) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    playCrossByHand();
    click("prAddBtn");
    dialogs->pdfAnswer = inDir("solutions.pdf");
    click("listBtn");
    EXPECT_EQ(dialogs->pdfAsked, 1);
    EXPECT_EQ(dialogs->printmsgWhileAsked, "printing...");
    const PdfFacts pdf = readPdf(dialogs->pdfAnswer);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_GT(pdf.width, pdf.height);
    EXPECT_TRUE(pdf.boldFont);
    EXPECT_EQ(text("printmsg"), "");
    EXPECT_EQ(text("prlist"), "0");
    EXPECT_EQ(queue().count(), 0);

    // The next sheet asks again instead of overwriting the first.
    dialogs->pdfAnswer = inDir("second.pdf");
    click("listBtn");
    EXPECT_EQ(dialogs->pdfAsked, 2);
    EXPECT_TRUE(QFileInfo::exists(inDir("second.pdf")));
}

TEST_F(PrintTest, CancelledOrFailedPrintKeepsTheQueue) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    playCrossByHand();
    click("prAddBtn");

    dialogs->pdfAnswer.clear();  // cancel
    click("listBtn");
    EXPECT_EQ(dialogs->pdfAsked, 1);
    EXPECT_EQ(dialogs->printmsgWhileAsked, "printing...");
    EXPECT_EQ(text("printmsg"), "solution 0 added to print list");
    EXPECT_EQ(text("prlist"), "1");

    dialogs->pdfAnswer = inDir("no/such/folder/solutions.pdf");
    click("listBtn");
    EXPECT_EQ(text("printmsg"), "cannot print");
    EXPECT_EQ(text("prlist"), "1");
    EXPECT_EQ(queue().count(), 1);
}

TEST_F(PrintTest, TheSetUpsChoiceHoldsForTheNextPrint) {
    const QString chosen = inDir("chosen.pdf");
    dialogs->chooseInSetUp = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
    };
    click("prSetUpBtn");
    EXPECT_EQ(dialogs->setUps, 1);
    click("listBtn");  // an empty queue prints too
    EXPECT_EQ(dialogs->pdfAsked, 0);
    const PdfFacts pdf = readPdf(chosen);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.width, 792, 1);  // Letter, turned to landscape
    EXPECT_NEAR(pdf.height, 612, 1);
    EXPECT_EQ(form.printControls().printer().pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace sol::test
