#include "mainwindow/control_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cassert>

#include "view/colours.h"
#include "view/message_line.h"

namespace sol {

namespace {

using K = ControlKind;
using view::clBlack, view::clBlue, view::clFuchsia, view::clGray, view::clGreen, view::clNavy, view::clRed;
constexpr const char* arial = "Arial";
constexpr const char* windowFace = nullptr;

// clang-format off
constexpr std::array<ControlLayout, 25> layout = {{
    // name            kind            left  top    w    h caption                     hint                                          tag           face  px bold   colour        on
    {"boardBox",     K::paintBox,     24, 136, 280, 280, "",                         "",                                           noTag, windowFace,  0, false, clWindowText, false},
    {"movesBox",     K::paintBox,    328,  24, 132, 641, "",                         "",                                           noTag,      arial, 13, true,  clWindowText, false},
    {"Label1",       K::label,       424,   8,  31,  13, "moves",                    "",                                           noTag, windowFace,  0, false, clWindowText, false},
    {"SolLabel",     K::fixedLabel,  328,   8,  57,  13, "",                         "",                                           noTag, windowFace,  0, false, clWindowText, false},
    {"msgbox",       K::messageLine,  16, 480, 305,  25, "",                         "",                                           noTag,      arial, 13, true,  clNavy,       false},
    {"loadBtn",      K::speedButton,  24,   8,  73,  30, "load",                     "load game from disk",                        0,     windowFace, 13, true,  clRed,        false},
    {"saveBtn",      K::speedButton, 104,   8,  73,  30, "save",                     "save game to disk",                          0,     windowFace, 13, true,  clBlue,       false},
    {"helpBtn",      K::speedButton, 240,   8,  65,  30, "help",                     "",                                           0,     windowFace, 13, true,  clFuchsia,    false},
    {"playBtn",      K::speedButton,  24,  48,  73,  30, "play",                     "find solutions",                             2,     windowFace, 13, true,  clNavy,       true},
    {"replaybtn",    K::speedButton, 104,  48,  73,  30, "replay",                   "replay moves list",                          1,          arial, 13, true,  clWindowText, false},
    {"placeBtn",     K::speedButton, 240,  48,  65,  30, "place",                    "add / remove balls",                         3,     windowFace, 13, true,  clGreen,      false},
    {"searchBtn",    K::speedButton,  24,  88,  73,  30, "search",                   "computer finds solutions",                   0,     windowFace, 13, true,  clBlack,      false},
    {"Pfilter1",     K::checkBox,    104,  96,  73,  17, "P - filter",               "skip similar solutions",                     noTag, windowFace, 11, true,  clWindowText, true},
    {"selectBtn",    K::speedButton, 240,  88,  65,  30, "select",                   "",                                           0,     windowFace, 13, true,  clGray,       false},
    {"resetBtn",     K::pushButton,   24, 432,  89,  30, "reset",                    "",                                           noTag, windowFace, 13, true,  clRed,        false},
    {"goBtn",        K::pushButton,  128, 432,  89,  30, "go",                       "",                                           noTag, windowFace, 13, true,  clBlue,       false},
    {"backBtn",      K::pushButton,  232, 432,  75,  30, "back",                     "",                                           noTag, windowFace, 13, true,  clWindowText, false},
    {"autoqueue",    K::checkBox,     24, 528, 161,  17, "auto add to print queue",  "automatically add solutions to print queue", noTag, windowFace, 11, true,  clWindowText, false},
    {"Label2",       K::label,        24, 552, 108,  13, "solutions in print queue", "",                                           noTag, windowFace,  0, false, clWindowText, false},
    {"prlist",       K::staticText,   24, 568,  33,  25, "0",                        "",                                           noTag, windowFace, 13, true,  clWindowText, false},
    {"prAddBtn",     K::pushButton,   72, 568, 121,  25, "add to print queue",       "",                                           noTag, windowFace, 11, true,  clGreen,      false},
    {"listBtn",      K::pushButton,  200, 568, 113,  25, "print",                    "",                                           noTag, windowFace, 13, true,  clNavy,       false},
    {"prClearBtn",   K::pushButton,   72, 600, 121,  25, "clear print queue",        "",                                           noTag, windowFace, 13, false, clRed,        false},
    {"prSetUpBtn",   K::pushButton,  200, 600, 113,  25, "printer SetUp",            "",                                           noTag, windowFace, 13, false, clWindowText, false},
    {"printmsg",     K::fixedLabel,   16, 640, 305,  25, "",                         "",                                           noTag,      arial, 13, true,  clGreen,      false},
}};
// clang-format on

// Only the enabled looks get the table's colour; disabled text stays grey.
void setTextColour(QWidget* widget, QPalette::ColorRole role, std::uint32_t colour) {
    if (colour == clWindowText) return;
    QPalette palette = widget->palette();
    const QColor c = QColor::fromRgb(view::bgr(colour));
    palette.setColor(QPalette::Active, role, c);
    palette.setColor(QPalette::Inactive, role, c);
    widget->setPalette(palette);
}

}  // namespace

std::span<const ControlLayout> layoutTable() { return layout; }

const ControlLayout& controlLayout(std::string_view name) {
    for (const ControlLayout& entry : layout)
        if (name == entry.name) return entry;
    assert(false && "no such control");
    return layout[0];
}

QFont windowFont() {
    QFont font(QString::fromLatin1(windowFontFace));
    font.setPixelSize(windowFontPixels);
    return font;
}

void applyLayout(QWidget* widget, const ControlLayout& entry) {
    widget->setObjectName(QString::fromLatin1(entry.name));
    widget->setGeometry(entry.left, entry.top, entry.width, entry.height);

    QFont font = windowFont();
    if (entry.face) font.setFamily(QString::fromLatin1(entry.face));
    if (entry.fontPixels) font.setPixelSize(entry.fontPixels);
    font.setBold(entry.bold);
    widget->setFont(font);

    const bool button = entry.kind == ControlKind::speedButton || entry.kind == ControlKind::pushButton ||
                        entry.kind == ControlKind::checkBox;
    setTextColour(widget, button ? QPalette::ButtonText : QPalette::WindowText, entry.colour);
    if (entry.kind == ControlKind::checkBox) setTextColour(widget, QPalette::WindowText, entry.colour);

    if (entry.tag != noTag) widget->setProperty(tagProperty, entry.tag);
    if (*entry.hint) widget->setToolTip(QString::fromUtf8(entry.hint));
}

QWidget* createControl(const ControlLayout& entry, QWidget* parent) {
    const QString caption = QString::fromUtf8(entry.caption);
    QWidget* widget = nullptr;
    switch (entry.kind) {
    case ControlKind::paintBox:
        assert(false && "paint boxes are made by the view");
        return nullptr;
    case ControlKind::label:
    case ControlKind::fixedLabel:
    case ControlKind::messageLine: {
        auto* label = entry.kind == ControlKind::messageLine ? new view::MessageLine(caption, parent)
                                                             : new QLabel(caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::staticText: {
        auto* text = new QLabel(caption, parent);
        text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        text->setAlignment(Qt::AlignRight | Qt::AlignTop);
        widget = text;
        break;
    }
    case ControlKind::speedButton: {
        auto* button = new QToolButton(parent);
        button->setText(caption);
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(entry.initiallyOn);  // the group makes its members checkable
        button->setChecked(entry.initiallyOn);
        widget = button;
        break;
    }
    case ControlKind::pushButton: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case ControlKind::checkBox: {
        auto* box = new QCheckBox(caption, parent);
        box->setChecked(entry.initiallyOn);
        widget = box;
        break;
    }
    }
    applyLayout(widget, entry);
    // The table's sizes suit "MS Sans Serif"; a caption that comes out
    // wider in Liberation Sans grows its label to the right instead of
    // being cut.
    if (entry.kind == ControlKind::label)
        widget->resize(std::max(entry.width, widget->sizeHint().width()), entry.height);
    return widget;
}

}  // namespace sol
