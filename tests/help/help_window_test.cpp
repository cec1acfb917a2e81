// The help window: opening, paging with keys, the "1" button and the held
// page number, Esc, and the contents links.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "help/help_window.h"
#include "help_fixture.h"

namespace sol::help::test {
namespace {

// Runs `steps` inside the window's modal loop, then closes it with Esc if
// the steps left it open; returns the window's result.
int whileOpen(HelpWindow& form, const std::function<void()>& steps) {
    QTimer::singleShot(0, &form, [&] {
        steps();
        if (form.isVisible()) QTest::keyClick(&form, Qt::Key_Escape);
    });
    form.openHelp();
    return form.result();
}

class HelpWindowTest : public ::testing::Test {
protected:
    explicit HelpWindowTest(std::vector<std::string> lines = numberedLines(198))
        : stored(std::move(lines)), views(stored.begin(), stored.end()), form(nullptr, views) {
        QApplication::setQuitOnLastWindowClosed(false);
    }

    QString pageNrText() { return form.findChild<QLabel*>(QStringLiteral("pageNrdisplay"))->text(); }
    QString subtitle() { return form.findChild<QLabel*>(QStringLiteral("subtitle"))->text(); }
    QWidget* pageNrdisplay() { return form.findChild<QLabel*>(QStringLiteral("pageNrdisplay")); }
    int page() const { return form.pages().pageNr; }
    void key(Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(&form, k);
    }
    // A dot on the page that only a redraw of the page removes.
    void mark() { form.helpbox()->canvas().setPixel(400, 300, qRgb(255, 0, 0)); }
    bool marked() const { return at(form.helpbox()->canvas(), 400, 300) == qRgb(255, 0, 0); }

    std::vector<std::string> stored;
    std::vector<std::string_view> views;
    HelpWindow form;
};

TEST_F(HelpWindowTest, LaidOutAsAFixedWindow) {
    whileOpen(form, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("solitaire-help"));
        EXPECT_EQ(form.size(), QSize(816, 687));
        const struct {
            const char* name;
            QRect geometry;
        } controls[] = {
            {"helpbox", {8, 56, 800, 609}},
            {"subtitle", {16, 16, 569, 25}},
            {"page1Btn", {712, 16, 33, 25}},
            {"pageNrdisplay", {752, 16, 49, 25}},
        };
        for (const auto& c : controls) {
            const QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(c.name));
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(w->geometry(), c.geometry) << c.name;
            EXPECT_EQ(w->focusPolicy() & Qt::TabFocus, 0) << c.name << " must not take the keys";
        }
        EXPECT_EQ(pageNrdisplay()->palette().color(QPalette::Window).rgb(), rgb(view::panelColour));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral("press <ESC> to exit"));
        EXPECT_EQ(form.repeatTimer().interval(), 500);
    });
}

TEST_F(HelpWindowTest, KeysPageAndStopAtBothEndsWithoutRedrawing) {
    whileOpen(form, [&] {
        EXPECT_EQ(form.pages().pageCount, 8);
        EXPECT_EQ(subtitle(), QStringLiteral("page 1 line 0"));
        mark();
        key(Qt::Key_PageUp);
        EXPECT_EQ(page(), 1);
        EXPECT_TRUE(marked());

        key(Qt::Key_PageDown, 7);
        EXPECT_EQ(page(), 8);
        EXPECT_EQ(pageNrText(), QStringLiteral("8"));
        EXPECT_EQ(subtitle(), QStringLiteral("page 8 line 0"));
        mark();
        key(Qt::Key_PageDown);
        EXPECT_EQ(page(), 8);
        EXPECT_TRUE(marked());

        key(Qt::Key_PageUp);
        EXPECT_EQ(page(), 7);
        EXPECT_EQ(pageNrText(), QStringLiteral("7"));
        EXPECT_FALSE(marked());
    });
}

TEST_F(HelpWindowTest, HomeAndTheOneButtonRedrawPageOne) {
    whileOpen(form, [&] {
        key(Qt::Key_PageDown, 3);
        key(Qt::Key_Home);
        EXPECT_EQ(page(), 1);
        EXPECT_EQ(pageNrText(), QStringLiteral("1"));
        EXPECT_EQ(subtitle(), QStringLiteral("page 1 line 0"));
        mark();
        key(Qt::Key_Home);
        EXPECT_FALSE(marked());
        mark();
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("page1Btn")), Qt::LeftButton);
        EXPECT_FALSE(marked());
        EXPECT_EQ(page(), 1);
    });
}

TEST_F(HelpWindowTest, HeldPageNumberStepsAtOnceAndEveryTick) {
    whileOpen(form, [&] {
        QTest::mousePress(pageNrdisplay(), Qt::LeftButton);
        EXPECT_EQ(page(), 2);
        EXPECT_TRUE(form.repeatTimer().isActive());
        form.repeatTimerTick();  // 500 ms
        form.repeatTimerTick();  // 1000 ms
        QTest::mouseRelease(pageNrdisplay(), Qt::LeftButton);
        EXPECT_FALSE(form.repeatTimer().isActive());
        EXPECT_EQ(page(), 4);
        EXPECT_EQ(pageNrText(), QStringLiteral("4"));

        // The right button pages back, and the ticks follow it.
        QTest::mousePress(pageNrdisplay(), Qt::RightButton);
        form.repeatTimerTick();
        QTest::mouseRelease(pageNrdisplay(), Qt::RightButton);
        EXPECT_EQ(page(), 2);
        // After Page Down the remembered direction is forward again.
        key(Qt::Key_PageDown);
        form.repeatTimerTick();
        EXPECT_EQ(page(), 4);
        // At the last page the ticks go on and change nothing.
        key(Qt::Key_PageDown, 4);
        form.repeatTimerTick();
        EXPECT_EQ(page(), 8);
    });
}

TEST_F(HelpWindowTest, EscClosesAndTheNextOpeningStartsOnPageOne) {
    const int result = whileOpen(form, [&] {
        key(Qt::Key_PageDown, 4);
        // Held on the page number when Esc comes: "back" stays remembered,
        // and the repeat stops with the window.
        QTest::mousePress(pageNrdisplay(), Qt::RightButton);
        EXPECT_EQ(page(), 4);
        key(Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(form.repeatTimer().isActive());
    whileOpen(form, [&] {
        EXPECT_EQ(page(), 1);
        EXPECT_EQ(pageNrText(), QStringLiteral("1"));
        EXPECT_EQ(subtitle(), QStringLiteral("page 1 line 0"));
        EXPECT_EQ(form.pages().lastDirection, 2);
        EXPECT_NE(firstInk(form.helpbox()->canvas(), 1), -1);  // page 1 is drawn again
    });
}

TEST(HelpWindowPages, CountFollowsTheStore) {
    const struct { int lines, pages; } cases[] = {{198, 8}, {200, 8}, {201, 9}, {0, 1}, {24, 1}, {25, 1}, {26, 2}};
    for (const auto& c : cases) {
        const auto stored = numberedLines(c.lines);
        const std::vector<std::string_view> views(stored.begin(), stored.end());
        HelpWindow form(nullptr, views);
        whileOpen(form, [&] {
            EXPECT_EQ(form.pages().pageCount, c.pages) << c.lines;
            for (int i = 0; i < 12; ++i) QTest::keyClick(&form, Qt::Key_PageDown);
            EXPECT_EQ(form.pages().pageNr, c.pages) << c.lines;
            // Paging stops on the last page of text, a full one too.
            if (c.lines > 0) {
                EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("subtitle"))->text().toStdString(),
                          "page " + std::to_string(c.pages) + " line 0")
                    << c.lines;
            }
        });
    }
}

class ShippedHelpTest : public ::testing::Test {
protected:
    ShippedHelpTest() { QApplication::setQuitOnLastWindowClosed(false); }
    HelpBox* box() { return form.helpbox(); }
    void moveTo(int band) { QTest::mouseMove(box(), QPoint(300, band * bandHeight + 10)); }
    QString subtitle() { return form.findChild<QLabel*>(QStringLiteral("subtitle"))->text(); }
    HelpWindow form;
};

TEST_F(ShippedHelpTest, EveryContentsLineLightsUpAndOpensItsPage) {
    const auto lines = builtInHelpLines();
    whileOpen(form, [&] {
        int followed = 0;
        for (int band = 1; band <= linesShown; ++band) {
            const int target = form.pages().pageLinks[band];
            if (target == 0) continue;
            moveTo(band);
            ASSERT_EQ(form.pages().hoveredLine, band);
            EXPECT_EQ(at(box()->canvas(), 700, band * bandHeight + 2), qRgb(0, 0, 175)) << band;
            QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(300, band * bandHeight + 10));
            EXPECT_EQ(form.pages().pageNr, target);
            EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("pageNrdisplay"))->text(), QString::number(target));
            EXPECT_EQ(subtitle().toStdString(), unscrambleLine(lines[std::size_t(target - 1) * linesPerPage]));
            EXPECT_EQ(form.pages().hoveredLine, 0);
            ++followed;
            QTest::keyClick(&form, Qt::Key_Home);
        }
        EXPECT_EQ(followed, form.pages().pageCount - 1);
    });
}

TEST_F(ShippedHelpTest, LinesWithoutALinkStayDark) {
    whileOpen(form, [&] {
        const auto& links = form.pages().pageLinks;
        int plain = 1;
        while (links[plain] != 0) ++plain;
        int link = 1;
        while (links[link] == 0) ++link;
        moveTo(plain);
        EXPECT_EQ(form.pages().hoveredLine, 0);
        EXPECT_EQ(at(box()->canvas(), 700, plain * bandHeight + 2), rgb(view::panelColour));
        QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(300, plain * bandHeight + 10));
        EXPECT_EQ(form.pages().pageNr, 1);

        // Leaving a lit line takes the light off exactly.
        moveTo(link);
        moveTo(plain);
        EXPECT_EQ(form.pages().hoveredLine, 0);
        EXPECT_EQ(at(box()->canvas(), 700, link * bandHeight + 2), rgb(view::panelColour));
    });
}

}  // namespace
}  // namespace sol::help::test
