// The main window's "help" button opens the help window through the modal
// window seam, and the real help window closes again with Esc.
#include <QApplication>

#include "../mainwindow/form_fixture.h"
#include "help/help_window.h"

namespace sol::test {
namespace {

using HelpButtonTest = FormTest;

TEST_F(HelpButtonTest, OpensTheHelpWindowOnPageOne) {
    bool seen = false;
    QTimer::singleShot(0, &form, [&] {
        auto* help = qobject_cast<help::HelpWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(help, nullptr);
        seen = true;
        EXPECT_EQ(help->windowTitle(), QStringLiteral("solitaire-help"));
        EXPECT_EQ(help->pages().pageNr, 1);
        EXPECT_EQ(help->pages().pageCount, help::pageCountFor(help::builtInHelpLines().size()));
        QTest::keyClick(help, Qt::Key_Escape);
    });
    click("helpBtn");
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HelpButtonTest, OpensTheWindowMadeAtStartUp) {
    help::HelpWindow made(&form);
    form.dialogs().setHelpForm(&made);
    QWidget* shown = nullptr;
    QTimer::singleShot(0, &form, [&] {
        shown = QApplication::activeModalWidget();
        if (shown) QTest::keyClick(shown, Qt::Key_Escape);
    });
    click("helpBtn");
    EXPECT_EQ(shown, &made);
}

TEST_F(HelpButtonTest, GoesThroughTheReplaceableDialogs) {
    struct Recording : ModalDialogs {
        int opened = 0;
        QWidget* parent = nullptr;
        void showHelp(QWidget* p) override {
            ++opened;
            parent = p;
        }
    };
    auto dialogs = std::make_unique<Recording>();
    Recording* seen = dialogs.get();
    form.setDialogs(std::move(dialogs));
    click("helpBtn");
    EXPECT_EQ(seen->opened, 1);
    EXPECT_EQ(seen->parent, &form);
}

}  // namespace
}  // namespace sol::test
