// Modal windows answered by the test: nothing is shown, each question is
// counted and gets the answer set beforehand (by default: cancelled).
#pragma once

#include <QString>
#include <optional>

#include "mainwindow/commands/modal_dialogs.h"

namespace sol::test {

class ScriptedDialogs : public ModalDialogs {
public:
    QString saveName;         // empty = the save dialog is cancelled
    QString loadName;         // empty = the load dialog is cancelled
    std::optional<int> pick;  // none = the selection is closed without a pick
    int saveAsked = 0, loadAsked = 0, selectAsked = 0;

    QString askSaveGameFileName(QWidget*) override {
        ++saveAsked;
        return saveName;
    }
    QString askLoadGameFileName(QWidget*) override {
        ++loadAsked;
        return loadName;
    }
    std::optional<int> showGameSelection(QWidget*) override {
        ++selectAsked;
        return pick;
    }
};

}  // namespace sol::test
