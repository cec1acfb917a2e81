// Group 1 of the main window: flat buttons that stay pressed, at most one
// at a time, where pressing the pressed button releases it again so that
// none is pressed. QButtonGroup's exclusive mode cannot release its checked
// button, so the group keeps the rule itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <vector>

namespace sol {

class SpeedButtonGroup : public QObject {
    Q_OBJECT

public:
    explicit SpeedButtonGroup(QObject* parent = nullptr);

    // Makes the button checkable and takes it into the group.
    void addButton(QToolButton* button);

    // Code setting or clearing the pressed look; setting one releases the
    // others. Runs no click handler.
    void setPressed(QToolButton* button, bool pressed);

    // The pressed button, or nullptr when none is.
    [[nodiscard]] QToolButton* pressedButton() const;

    [[nodiscard]] const std::vector<QPointer<QToolButton>>& buttons() const { return members; }

signals:
    // After the pressed looks are settled, for every click of a member:
    // pressing, switching and releasing alike.
    void buttonClicked(QToolButton* button);

private:
    void memberClicked(QToolButton* button);
    void releaseOthers(const QToolButton* keep);

    std::vector<QPointer<QToolButton>> members;
};

}  // namespace sol
