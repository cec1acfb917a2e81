#include "files/game_record.h"

#include <algorithm>
#include <cstdio>

namespace sol {

TGameRecord makeGameRecord(const EngineState& state) {
    TGameRecord r;
    for (int c = 1; c <= cellCount; ++c) r.startBalls[c - 1] = state.startBalls[c];
    for (int k = 1; k <= moveSlots; ++k) r.moveList[k - 1] = state.moveList[k];
    r.firstFreeMove = state.listState.firstFreeMove;
    r.lastMove = state.listState.lastMove;
    return r;
}

TGameBytes encodeGameRecord(const TGameRecord& record) {
    TGameBytes bytes = {};
    std::copy(record.startBalls.begin(), record.startBalls.end(), bytes.begin());
    std::copy(record.moveList.begin(), record.moveList.end(), bytes.begin() + cellCount);
    bytes[cellCount + moveSlots] = record.firstFreeMove;
    bytes[cellCount + moveSlots + 1] = record.lastMove;
    return bytes;
}

namespace {

bool inRange(const TGameRecord& r) {
    for (int c = 1; c <= cellCount; ++c) {
        const std::uint8_t b = r.startBalls[c - 1];
        if (b > 1 || (b == 1 && !isHole(c))) return false;
    }
    if (r.lastMove > moveSlots) return false;
    for (int k = 1; k <= r.lastMove; ++k)
        if (r.moveList[k - 1] < 1 || r.moveList[k - 1] > jumpCount) return false;
    return r.firstFreeMove <= r.lastMove + 1;
}

// Applying a jump that is not legal would leave the class counters and
// the board disagreeing, which the search relies on; so a record whose
// moves do not follow from its start position is refused.
bool movesLegal(const TGameRecord& r) {
    TBallMap balls = {};
    for (int c = 1; c <= cellCount; ++c) balls[c] = r.startBalls[c - 1];
    for (int k = 1; k <= r.lastMove; ++k) {
        const TJump& jp = jumpTable[r.moveList[k - 1]];
        if (!jumpFits(balls, jp)) return false;
        applyJump(balls, jp);
    }
    return true;
}

}  // namespace

TRecordError decodeGameRecord(std::span<const std::uint8_t> bytes, TGameRecord& record) {
    if (bytes.size() < gameRecordSize) return TRecordError::tooShort;
    TGameRecord r;
    std::copy_n(bytes.begin(), cellCount, r.startBalls.begin());
    std::copy_n(bytes.begin() + cellCount, moveSlots, r.moveList.begin());
    r.firstFreeMove = bytes[cellCount + moveSlots];
    r.lastMove = bytes[cellCount + moveSlots + 1];
    if (!inRange(r)) return TRecordError::outOfRange;
    if (!movesLegal(r)) return TRecordError::illegalMove;
    record = r;
    return TRecordError::none;
}

TRecordError readGameFile(const char* path, TGameRecord& record) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return TRecordError::cannotOpen;
    TGameBytes bytes = {};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return TRecordError::cannotOpen;
    return decodeGameRecord(std::span(bytes.data(), got), record);
}

bool writeGameFile(const char* path, const TGameRecord& record) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const TGameBytes bytes = encodeGameRecord(record);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

TRecordedGame recordedGame(const TGameRecord& record) {
    TRecordedGame game;
    for (int c = 1; c <= cellCount; ++c) game.startBalls[c] = record.startBalls[c - 1];
    for (int k = 1; k <= moveSlots; ++k) game.moveList[k] = record.moveList[k - 1];
    game.firstFreeMove = record.firstFreeMove;
    game.lastMove = record.lastMove;
    return game;
}

}  // namespace sol
