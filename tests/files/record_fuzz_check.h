// One fuzz input: decode it, and when the codec accepts it, load it into an
// engine and play it to its end. Returns what went wrong, or an empty
// string. Shared by the bounded test and the libFuzzer target.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/engine.h"
#include "files/game_record.h"

namespace sol::test {

// Balls per cell class 1..3 counted from scratch.
inline std::array<std::uint8_t, 4> classesOf(const TBallMap& balls) {
    std::array<std::uint8_t, 4> count = {};
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && cellClass[c] != 0) ++count[cellClass[c]];
    return count;
}

inline std::string boardFault(const TBallMap& balls) {
    for (int c = 1; c <= cellCount; ++c) {
        if (balls[c] > 1) return "cell " + std::to_string(c) + " holds " + std::to_string(balls[c]);
        if (balls[c] == 1 && !isHole(c)) return "ball off the board at cell " + std::to_string(c);
    }
    return {};
}

inline std::string checkRecordInput(std::span<const std::uint8_t> input) {
    // A refused record leaves the output exactly as it was.
    TGameRecord record;
    record.startBalls.fill(0xA5);
    record.moveList.fill(0xA5);
    record.firstFreeMove = record.lastMove = 0xA5;
    const TGameBytes sentinel = encodeGameRecord(record);
    const TRecordError error = decodeGameRecord(input, record);
    if (error != TRecordError::none) {
        if (encodeGameRecord(record) != sentinel) return "a refused record changed the output";
        if (input.size() < gameRecordSize && error != TRecordError::tooShort) return "short input not refused as short";
        return {};
    }
    if (input.size() < gameRecordSize) return "accepted fewer than 82 bytes";

    // Accepted: the fields are in range and the bytes come back unchanged.
    const TGameBytes bytes = encodeGameRecord(record);
    if (!std::equal(bytes.begin(), bytes.end(), input.begin())) return "re-encoding differs from the input";
    for (int c = 1; c <= cellCount; ++c) {
        const std::uint8_t b = record.startBalls[c - 1];
        if (b > 1 || (b == 1 && !isHole(c))) return "start cell " + std::to_string(c) + " out of range";
    }
    if (record.lastMove > moveSlots) return "lastMove out of range";
    for (int k = 1; k <= record.lastMove; ++k)
        if (!isJumpNr(record.moveList[k - 1])) return "jump out of range";
    if (record.firstFreeMove > record.lastMove + 1) return "firstFreeMove out of range";

    // Loaded: at the start position, move 1.
    NoEffects fx;
    Engine engine(fx);
    engine.applyRecord(recordedGame(record));
    const EngineState& s = engine.state();
    if (s.listState.moveNr != 1) return "a load does not start at move 1";
    if (s.balls != s.startBalls) return "a load does not show the start position";
    if (std::string fault = boardFault(s.balls); !fault.empty()) return "loaded: " + fault;
    if (s.listState.classCount != classesOf(s.balls)) return "class counts wrong after the load";
    const int startCount = engine.countBalls();

    // Played to the end: one ball fewer per move, every count consistent.
    engine.stepToEndOfRecord();
    if (s.listState.moveNr != record.lastMove + 1) return "did not reach the end of the record";
    if (std::string fault = boardFault(s.balls); !fault.empty()) return "played: " + fault;
    if (engine.countBalls() != startCount - record.lastMove) return "ball count wrong after playing";
    if (s.listState.classCount != classesOf(s.balls)) return "class counts wrong after playing";
    return {};
}

}  // namespace sol::test
