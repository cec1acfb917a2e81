#include "trainer/practice_positions.h"

#include <algorithm>

#include "engine/board_symmetry.h"

namespace sol {

namespace {

// A grid word (board_symmetry.h) back as cells.
constexpr TBallBits ballBitsOfGrid(std::uint64_t g) {
    TBallBits occ = 0;
    for (int r = 0; r < boardSide; ++r) occ |= ((g >> (8 * r)) & 0x7F) << (boardSide * r + 1);
    return occ;
}
static_assert(ballBitsOfGrid(symmetry::toGrid(holeBits)) == holeBits);

}  // namespace

TJumpList jumpsFromStart(TBallBits position, const WinnableTable& winnable) {
    // Any finish of the complement will do: each of its jumps, played
    // backwards, is the same jump forwards on the complement of the
    // position it led to. The first jump that keeps it winnable, each time.
    TJumpList line;
    TBallBits occ = holeBits ^ position;
    if (!winnable.winnable(occ)) return line;
    while (!oneBallInCentre(occ)) {
        int j = 1;
        for (; j <= jumpCount; ++j) {
            const TJump& jp = jumpTable[j];
            const TBallBits cells = cellBit(jp.from) | cellBit(jp.over) | cellBit(jp.to);
            if ((occ & cells) == (cellBit(jp.from) | cellBit(jp.over)) && winnable.winnable(occ ^ cells)) {
                occ ^= cells;
                break;
            }
        }
        if (j > jumpCount) return {};  // cannot happen with a consistent table
        line.jumps[std::size_t(line.count++)] = TJumpNr(j);
    }
    std::reverse(line.jumps.begin(), line.jumps.begin() + line.count);
    return line;
}

PracticePosition drawPracticePosition(const PracticeTable& table, const WinnableTable& winnable, int level,
                                      PracticeRandom& random) {
    PracticePosition drawn;
    const std::uint64_t count = isPracticeLevel(level) ? table.positionsAt(level) : 0;
    if (count == 0 || !winnable.loaded()) return drawn;
    const TBallBits stored = table.positionAt(level, random.below(count));
    const int image = int(random.below(8));
    drawn.balls = ballBitsOfGrid(symmetry::image(symmetry::toGrid(stored), image));
    drawn.level = level;
    drawn.fromStart = jumpsFromStart(drawn.balls, winnable);
    return drawn;
}

}  // namespace sol
