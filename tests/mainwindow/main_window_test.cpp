#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "form_fixture.h"
#include "view/board_canvas.h"
#include "view/colours.h"
#include "view/moves_panel.h"

namespace sol::test {
namespace {

using MainWindowTest = FormTest;

enum Kind { speed, push, label, sizedLabel, check, staticText, board, panel };

// The layout as written down for the window, copied here by hand so a slip
// on either side shows up. Colour 0 = the system text colour.
struct Expected {
    const char* name;
    Kind kind;
    int x, y, w, h;
    const char* caption;
    const char* hint;
    int tag;  // -1 = none
    int px;   // font pixel size
    bool bold;
    QRgb colour;
};

constexpr QRgb sys = 0;
// clang-format off
const Expected layout[] = {
    {"PaintBox1",    board,      24, 136, 280, 280, "", "", -1, 11, false, sys},
    {"PaintBox2",    panel,     328,  24, 132, 641, "", "", -1, 13, true, sys},
    {"Label1",       sizedLabel, 424,  8,  31,  13, "moves", "", -1, 11, false, sys},
    {"SolLabel",     label,     328,   8,  57,  13, "", "", -1, 11, false, sys},
    {"msgbox",       label,      16, 480, 305,  25, "", "", -1, 13, true, qRgb(0, 0, 128)},
    {"loadBtn",      speed,      24,   8,  73,  30, "load", "load game from disk", 0, 13, true, qRgb(255, 0, 0)},
    {"saveBtn",      speed,     104,   8,  73,  30, "save", "save game to disk", 0, 13, true, qRgb(0, 0, 255)},
    {"SpeedButton1", speed,     240,   8,  65,  30, "help", "", 0, 13, true, qRgb(255, 0, 255)},
    {"playBtn",      speed,      24,  48,  73,  30, "play", "find solutions", 2, 13, true, qRgb(0, 0, 128)},
    {"replaybtn",    speed,     104,  48,  73,  30, "replay", "replay moves list", 1, 13, true, sys},
    {"SpeedButton2", speed,     240,  48,  65,  30, "place", "add / remove balls", 3, 13, true, qRgb(0, 128, 0)},
    {"analyzeBtn",   speed,      24,  88,  73,  30, "search", "computer finds solutions", 0, 13, true, qRgb(0, 0, 0)},
    {"Pfilter1",     check,     104,  96,  73,  17, "P - filter", "skip similar solutions", -1, 11, true, sys},
    {"selectBtn",    speed,     240,  88,  65,  30, "select", "", 0, 13, true, qRgb(128, 128, 128)},
    {"resetBtn",     push,       24, 432,  89,  30, "reset", "", -1, 13, true, qRgb(255, 0, 0)},
    {"goBtn",        push,      128, 432,  89,  30, "go", "", -1, 13, true, qRgb(0, 0, 255)},
    {"backBtn",      push,      232, 432,  75,  30, "back", "", -1, 13, true, sys},
    {"autoqueue",    check,      24, 528, 161,  17, "auto add to print queue", "automatically add solutions to print queue", -1, 11, true, sys},
    {"Label2",       sizedLabel, 24, 552, 108,  13, "solutions in print queue", "", -1, 11, false, sys},
    {"prlist",       staticText, 24, 568,  33,  25, "0", "", -1, 13, true, sys},
    {"prAddBtn",     push,       72, 568, 121,  25, "add to print queue", "", -1, 11, true, qRgb(0, 128, 0)},
    {"listBtn",      push,      200, 568, 113,  25, "print", "", -1, 13, true, qRgb(0, 0, 128)},
    {"prClearBtn",   push,       72, 600, 121,  25, "clear print queue", "", -1, 13, false, qRgb(255, 0, 0)},
    {"prSetUpBtn",   push,      200, 600, 113,  25, "printer SetUp", "", -1, 13, false, sys},
    {"printmsg",     label,      16, 640, 305,  25, "", "", -1, 13, true, qRgb(0, 128, 0)},
};
// clang-format on

bool hasKind(QWidget* w, Kind kind) {
    switch (kind) {
    case speed:
        return qobject_cast<QToolButton*>(w) && w->focusPolicy() == Qt::NoFocus;
    case push:
        return qobject_cast<QPushButton*>(w) != nullptr;
    case label:
    case sizedLabel:
        return qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->frameShape() == QFrame::NoFrame;
    case check:
        return qobject_cast<QCheckBox*>(w) != nullptr;
    case staticText: {
        auto* l = qobject_cast<QLabel*>(w);
        return l && l->frameShadow() == QFrame::Sunken && (l->alignment() & Qt::AlignRight);
    }
    case board:
        return qobject_cast<view::BoardCanvas*>(w) != nullptr;
    case panel:
        return qobject_cast<view::MovesPanel*>(w) != nullptr;
    }
    return false;
}

TEST_F(MainWindowTest, EveryControlStandsAsTheLayoutSays) {
    for (const Expected& e : layout) {
        SCOPED_TRACE(e.name);
        QWidget* w = get(e.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(hasKind(w, e.kind));
        EXPECT_EQ(w->parentWidget(), &form);
        EXPECT_EQ(w->pos(), QPoint(e.x, e.y));
        // Auto-size labels may grow to the right to fit the caption.
        if (e.kind == sizedLabel) {
            EXPECT_GE(w->width(), e.w);
        } else {
            EXPECT_EQ(w->width(), e.w);
        }
        EXPECT_EQ(w->height(), e.h);
        if (e.kind != board && e.kind != panel) {
            EXPECT_EQ(text(e.name), QString::fromUtf8(e.caption));
        }
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(e.hint));
        const QVariant tag = w->property("tag");
        if (e.tag < 0) {
            EXPECT_FALSE(tag.isValid());
        } else {
            EXPECT_EQ(tag.toInt(), e.tag);
        }
        EXPECT_EQ(w->font().pixelSize(), e.px);
        EXPECT_EQ(w->font().bold(), e.bold);
        const bool button = e.kind == speed || e.kind == push || e.kind == check;
        const QColor shown = w->palette().color(QPalette::Active, button ? QPalette::ButtonText : QPalette::WindowText);
        const QColor system =
            form.palette().color(QPalette::Active, button ? QPalette::ButtonText : QPalette::WindowText);
        EXPECT_EQ(shown.rgb(), e.colour == sys ? system.rgb() : e.colour);
    }
}

TEST_F(MainWindowTest, WindowIsFixedSizeWithItsCaptionAndNoMaximiseBox) {
    EXPECT_EQ(form.size(), QSize(474, 676));
    EXPECT_EQ(form.minimumSize(), QSize(474, 676));
    EXPECT_EQ(form.maximumSize(), QSize(474, 676));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("solitaire vorlix V2"));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST_F(MainWindowTest, FocusMovesThroughTheButtonsAndCheckBoxesOnly) {
    const char* order[] = {"resetBtn",   "goBtn",   "backBtn",  "prSetUpBtn", "prAddBtn",
                           "prClearBtn", "listBtn", "Pfilter1", "autoqueue"};
    // goBtn is disabled at start-up; switch to search so every stop is live.
    click("analyzeBtn");
    QWidget* w = get(order[0]);
    for (std::size_t k = 1; k < std::size(order); ++k) {
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled());
        EXPECT_EQ(w->objectName(), QString::fromLatin1(order[k])) << "after " << order[k - 1];
    }
    for (const Expected& e : layout) {
        if (e.kind == push || e.kind == check) continue;
        EXPECT_EQ(get(e.name)->focusPolicy(), Qt::NoFocus) << e.name;
    }
}

TEST_F(MainWindowTest, StartUpStateIsPlayModeOnTheDefaultGame) {
    EXPECT_EQ(mode(), 2);
    EXPECT_TRUE(get<QToolButton>("playBtn")->isChecked());
    EXPECT_EQ(form.group1().pressedButton(), get<QToolButton>("playBtn"));
    EXPECT_FALSE(enabled("goBtn"));
    EXPECT_TRUE(enabled("backBtn"));
    EXPECT_TRUE(enabled("resetBtn"));
    EXPECT_EQ(text("goBtn"), "go");
    EXPECT_EQ(text("backBtn"), "back");
    EXPECT_EQ(text("resetBtn"), "reset");
    EXPECT_EQ(text("msgbox"), "");
    EXPECT_EQ(text("SolLabel"), "");
    EXPECT_EQ(text("printmsg"), "");
    EXPECT_EQ(text("prlist"), "0");
    EXPECT_TRUE(get<QCheckBox>("Pfilter1")->isChecked());
    EXPECT_TRUE(state().pFilter);
    EXPECT_FALSE(get<QCheckBox>("autoqueue")->isChecked());
    EXPECT_EQ(form.modes().state().searchTime, 0.0L);
    EXPECT_GT(form.stopwatch().countsPerMicrosecond(), 0.0L);

    // "solitair": every hole but the centre holds a ball; no moves yet.
    for (int c = 1; c <= cellCount; ++c)
        EXPECT_EQ(state().balls[c], (isHole(c) && c != centreCell) ? 1 : 0) << "cell " << c;
    EXPECT_EQ(state().startBalls, state().balls);
    EXPECT_EQ(state().listState.lastMove, 0);
    EXPECT_EQ(state().listState.moveNr, 1);

    EXPECT_EQ(form.Timer1().interval(), 10);
    EXPECT_FALSE(form.Timer1().isActive());
}

TEST_F(MainWindowTest, BoardShowsTheDefaultGameAfterStartUp) {
    const QImage& shown = form.PaintBox1()->compositeBitmap();
    const QColor white(Qt::white), face = QColor::fromRgb(view::bgr(view::boardColour));
    auto centre = [&](int cell) { return shown.pixelColor(40 * ((cell - 1) % 7) + 20, 40 * ((cell - 1) / 7) + 20); };
    EXPECT_EQ(centre(centreCell), white);  // the empty hole
    EXPECT_NE(centre(24), white);          // a ball
    EXPECT_NE(centre(24), face);
    EXPECT_EQ(centre(1), face);  // a corner cell stays board face
}

TEST_F(MainWindowTest, PicturesHaveTheirSizesAndTransparentGround) {
    const view::Pictures& p = form.pictures();
    EXPECT_EQ(p.ball.image.size(), QSize(40, 40));
    EXPECT_EQ(p.arrowimage.image.size(), QSize(17, 18));
    EXPECT_EQ(p.prball64.image.size(), QSize(64, 64));
    EXPECT_EQ(p.prball128.image.size(), QSize(128, 128));
    for (const view::Picture* pic : {&p.ball, &p.arrowimage, &p.prball64, &p.prball128})
        EXPECT_EQ(pic->image.pixelColor(0, pic->image.height() - 1).alpha(), 0);
}

TEST_F(MainWindowTest, FormPaintFramesTheMovesPanelOnePixelOutside) {
    const QImage shot = form.grab().toImage();
    const QColor black(Qt::black);
    for (int x : {327, 328, 400, 459, 460}) {
        EXPECT_EQ(shot.pixelColor(x, 23), black) << x;
        EXPECT_EQ(shot.pixelColor(x, 665), black) << x;
    }
    for (int y : {23, 24, 300, 664, 665}) {
        EXPECT_EQ(shot.pixelColor(327, y), black) << y;
        EXPECT_EQ(shot.pixelColor(460, y), black) << y;
    }
    // The panel's own edge pixels are its own.
    const QImage& panelImage = form.PaintBox2()->canvas();
    for (QPoint p : {QPoint(0, 0), QPoint(131, 0), QPoint(0, 640), QPoint(131, 640)})
        EXPECT_EQ(shot.pixelColor(p + QPoint(328, 24)), panelImage.pixelColor(p)) << p.x() << "," << p.y();
    // Outside the frame is the window's face.
    EXPECT_EQ(shot.pixelColor(326, 300), form.palette().color(QPalette::Window));
    EXPECT_EQ(shot.pixelColor(461, 300), form.palette().color(QPalette::Window));
}

}  // namespace
}  // namespace sol::test
