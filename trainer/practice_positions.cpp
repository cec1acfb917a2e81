#include "trainer/practice_positions.h"

#include <algorithm>

#include "engine/board_symmetry.h"
#include "trainer/fewest_questions.h"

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

TJumpList jumpsFromStart(TBallBits position, const FewestTable& fewest) {
    // Each jump of the complement's finish, played backwards, is the same
    // jump forwards on the complement of the position it led to.
    TJumpList line = fewestFinishPath(ballMapOf(holeBits ^ position), 0, fewest);
    std::reverse(line.jumps.begin(), line.jumps.begin() + line.count);
    return line;
}

PracticePosition drawPracticePosition(const PracticeTable& table, const FewestTable& fewest, int level,
                                      PracticeRandom& random) {
    PracticePosition drawn;
    const std::uint64_t count = isPracticeLevel(level) ? table.positionsAt(level) : 0;
    if (count == 0 || !fewest.loaded()) return drawn;
    const TBallBits stored = table.positionAt(level, random.below(count));
    const int image = int(random.below(8));
    drawn.balls = ballBitsOfGrid(symmetry::image(symmetry::toGrid(stored), image));
    drawn.level = level;
    drawn.fromStart = jumpsFromStart(drawn.balls, fewest);
    return drawn;
}

}  // namespace sol
