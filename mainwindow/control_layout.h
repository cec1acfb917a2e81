// The main window's layout as one table: every control with its position,
// size, caption, hint, tag, font and colour, and the code that builds a
// widget from a row of it.
#pragma once

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string_view>

namespace sol {

inline constexpr int formClientWidth = 474, formClientHeight = 676;
inline constexpr const char* formCaption = "solitaire vorlix V2";

// The window font "MS Sans Serif" is not on Linux; Liberation Sans has
// close metrics and keeps the captions inside their buttons.
inline constexpr const char* windowFontFace = "Liberation Sans";
inline constexpr int windowFontPixels = 11;

// A control's colour is one of the palette's (view/colours.h), or this:
// the system text colour, which has no fixed value.
inline constexpr std::uint32_t clWindowText = 0xFF000000;  // not a colour value

enum class ControlKind : std::uint8_t {
    paintBox,  // made by the view; the table only places it
    label,     // grows to fit its caption
    fixedLabel,
    messageLine,  // a fixed label that can show warnings (view::MessageLine)
    staticText,   // sunken frame, right-aligned
    speedButton,  // flat, may stay pressed; never takes focus
    pushButton,
    checkBox,
};

inline constexpr int noTag = -1;

struct ControlLayout {
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    const char* caption;
    const char* hint;  // "" = none
    int tag;           // noTag = none
    const char* face;  // nullptr = the window font's face
    int fontPixels;    // 0 = the window font's size
    bool bold;
    std::uint32_t colour;
    bool initiallyOn;  // pressed speed button, ticked check box
};

// Every control of the main window, in creation order.
[[nodiscard]] std::span<const ControlLayout> layoutTable();
[[nodiscard]] const ControlLayout& controlLayout(std::string_view name);

[[nodiscard]] QFont windowFont();

// Builds the widget of one row (not for paint boxes), as a child of parent.
QWidget* createControl(const ControlLayout& entry, QWidget* parent);

// Name, geometry, font, colour, tag and hint of a row onto any widget.
void applyLayout(QWidget* widget, const ControlLayout& entry);

// The tag property read by the shared handlers.
inline constexpr const char* tagProperty = "tag";

}  // namespace sol
