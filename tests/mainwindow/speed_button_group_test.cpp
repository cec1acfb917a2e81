#include <gtest/gtest.h>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "mainwindow/speed_button_group.h"

namespace {

class SpeedButtonGroupTest : public ::testing::Test {
protected:
    SpeedButtonGroupTest() {
        for (int k = 0; k < 3; ++k) {
            buttons[k] = new QToolButton(&window);
            buttons[k]->setGeometry(10 + 80 * k, 10, 70, 30);
            group.addButton(buttons[k]);
        }
        QObject::connect(&group, &sol::SpeedButtonGroup::buttonClicked, [this](QToolButton* b) {
            clicks.push_back(b);
            pressedAtClick.push_back(group.pressedButton());
        });
        window.show();
    }
    void click(int k) { QTest::mouseClick(buttons[k], Qt::LeftButton); }
    int pressedCount() const {
        int n = 0;
        for (auto* b : buttons) n += b->isChecked();
        return n;
    }

    QWidget window;
    sol::SpeedButtonGroup group;
    QToolButton* buttons[3] = {};
    std::vector<QToolButton*> clicks, pressedAtClick;
};

TEST_F(SpeedButtonGroupTest, PressSwitchAndReleaseAllRunTheHandlerAfterTheLooksSettle) {
    click(0);
    EXPECT_EQ(group.pressedButton(), buttons[0]);
    click(1);  // switching releases the other one
    EXPECT_EQ(group.pressedButton(), buttons[1]);
    EXPECT_EQ(pressedCount(), 1);
    click(1);  // pressing the pressed one releases it: none is pressed
    EXPECT_EQ(group.pressedButton(), nullptr);
    EXPECT_EQ(pressedCount(), 0);

    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0], buttons[0]);
    EXPECT_EQ(clicks[1], buttons[1]);
    EXPECT_EQ(clicks[2], buttons[1]);
    // The handler sees the group as it is after the click.
    EXPECT_EQ(pressedAtClick[0], buttons[0]);
    EXPECT_EQ(pressedAtClick[1], buttons[1]);
    EXPECT_EQ(pressedAtClick[2], nullptr);
}

TEST_F(SpeedButtonGroupTest, CodeSetsAndClearsWithoutRunningTheHandler) {
    click(2);
    clicks.clear();
    group.setPressed(buttons[0], true);
    EXPECT_EQ(group.pressedButton(), buttons[0]);
    EXPECT_EQ(pressedCount(), 1);
    group.setPressed(buttons[0], false);
    EXPECT_EQ(group.pressedButton(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
