// Records the screen effects the engine asks for, as text, in call order.
#pragma once

#include <string>
#include <vector>

#include "engine/effects.h"

namespace sol::test {

class RecordingEffects final : public EngineEffects {
public:
    std::vector<std::string> calls;

    void redrawBoard() override { calls.push_back("redrawBoard"); }
    void clearListRow(int row) override { calls.push_back("clearListRow " + std::to_string(row)); }
    void paintListRow(int row) override { calls.push_back("paintListRow " + std::to_string(row)); }
    void paintListRows() override { calls.push_back("paintListRows"); }
    void showArrow(int row) override { calls.push_back("showArrow " + std::to_string(row)); }
    void showMessage(std::string_view text) override { calls.push_back("showMessage " + std::string(text)); }
};

}  // namespace sol::test
