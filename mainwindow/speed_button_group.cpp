#include "mainwindow/speed_button_group.h"

namespace sol {

SpeedButtonGroup::SpeedButtonGroup(QObject* parent) : QObject(parent) {}

void SpeedButtonGroup::addButton(QToolButton* button) {
    button->setCheckable(true);
    members.emplace_back(button);
    connect(button, &QToolButton::clicked, this, [this, button] { memberClicked(button); });
}

void SpeedButtonGroup::setPressed(QToolButton* button, bool pressed) {
    if (pressed) releaseOthers(button);
    button->setChecked(pressed);
}

QToolButton* SpeedButtonGroup::pressedButton() const {
    for (const auto& b : members)
        if (b && b->isChecked()) return b;
    return nullptr;
}

void SpeedButtonGroup::memberClicked(QToolButton* button) {
    // The click has already toggled the button: it is now pressed (so the
    // others go up) or it was the pressed one and is now up.
    if (button->isChecked()) releaseOthers(button);
    emit buttonClicked(button);
}

void SpeedButtonGroup::releaseOthers(const QToolButton* keep) {
    for (const auto& b : members)
        if (b && b != keep) b->setChecked(false);
}

}  // namespace sol
