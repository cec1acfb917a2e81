// The print queue: what an add copies, its limits and their messages, and
// that clearing leaves every slot as at start.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "files/print_queue.h"

namespace sol {
namespace {

// A game whose record holds `moves` with the cursor after the last one,
// finished when `finished`, and `count` solutions found so far.
EngineState game(const std::vector<int>& moves, int firstFreeMove, int count, bool finished = true) {
    EngineState s;
    for (std::size_t k = 0; k < moves.size(); ++k) s.moveList[k + 1] = TJumpNr(moves[k]);
    s.listState.lastMove = std::uint8_t(moves.size());
    s.listState.moveNr = std::uint8_t(moves.size() + 1);
    s.listState.firstFreeMove = std::uint8_t(firstFreeMove);
    s.finishMove = std::uint8_t(finished ? moves.size() + 1 : moves.size() + 2);
    s.solutionCount = count;
    return s;
}

TEST(PrintQueue, AddCopiesTheRecordItsGivenMovesAndTheSolutionNumber) {
    PrintQueue q;
    ASSERT_EQ(q.addToPrintQueue(game({19, 56, 15, 27, 8}, 3, 7)), QueueAddResult::added);
    ASSERT_EQ(q.count(), 1);
    const TPrintEntry& e = q.entry(1);
    EXPECT_EQ(e.firstFreeMove, 3);
    EXPECT_EQ(e.lastMove, 5);
    EXPECT_EQ(e.solutionNumber, 7);
    const std::vector<int> copied(e.moves.begin(), e.moves.end());
    std::vector<int> expected(moveSlots + 1, 0);
    expected[1] = 19, expected[2] = 56, expected[3] = 15, expected[4] = 27, expected[5] = 8;
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(q.entry(2), TPrintEntry{});

    // The same game again is a second entry with the same number.
    ASSERT_EQ(q.addToPrintQueue(game({19, 56, 15, 27, 8}, 3, 7)), QueueAddResult::added);
    EXPECT_EQ(q.count(), 2);
    EXPECT_EQ(q.entry(2), q.entry(1));
}

TEST(PrintQueue, TwentyFitTheTwentyFirstIsRefusedAndFullIsReportedBeforeIncomplete) {
    PrintQueue q;
    for (int n = 1; n <= printQueueSlots; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(q.addToPrintQueue(game({n}, 1, n)), QueueAddResult::added);
    }
    const PrintQueueState before = q.state();
    EXPECT_EQ(q.addToPrintQueue(game({21}, 1, 21)), QueueAddResult::queueFull);
    EXPECT_EQ(q.addToPrintQueue(game({21}, 1, 21, false)), QueueAddResult::queueFull);
    EXPECT_EQ(q.count(), 20);
    EXPECT_EQ(q.state().printQueue, before.printQueue);
    EXPECT_EQ(q.entry(20).solutionNumber, 20);
    EXPECT_EQ(q.entry(20).moves[1], 20);
}

TEST(PrintQueue, AnUnfinishedGameIsRefusedAndTheNextFinishedOneTakesTheNextSlot) {
    PrintQueue q;
    ASSERT_EQ(q.addToPrintQueue(game({1, 2}, 1, 4)), QueueAddResult::added);
    EXPECT_EQ(q.addToPrintQueue(game({5, 6}, 1, 5, false)), QueueAddResult::incompleteSolution);
    EXPECT_EQ(q.count(), 1);
    EXPECT_EQ(q.entry(2), TPrintEntry{});

    // Replay standing before the end of a finished record is unfinished too.
    EngineState replaying = game({5, 6}, 1, 5);
    replaying.listState.moveNr = 1;
    EXPECT_EQ(q.addToPrintQueue(replaying), QueueAddResult::incompleteSolution);

    ASSERT_EQ(q.addToPrintQueue(game({7, 8, 9}, 2, 6)), QueueAddResult::added);
    EXPECT_EQ(q.count(), 2);
    EXPECT_EQ(q.entry(2).solutionNumber, 6);
}

TEST(PrintQueue, ClearingEmptiesEverySlotSoALaterShortGameCarriesNoOldMoves) {
    PrintQueue q;
    std::vector<int> full;
    for (int k = 1; k <= moveSlots; ++k) full.push_back(k);
    ASSERT_EQ(q.addToPrintQueue(game(full, 32, 1)), QueueAddResult::added);
    ASSERT_EQ(q.addToPrintQueue(game({3}, 1, 2)), QueueAddResult::added);
    q.clearPrintQueue();
    EXPECT_EQ(q.count(), 0);
    for (int i = 1; i <= printQueueSlots; ++i) EXPECT_EQ(q.entry(i), TPrintEntry{}) << "slot " << i;

    ASSERT_EQ(q.addToPrintQueue(game({4}, 1, 3)), QueueAddResult::added);
    EXPECT_EQ(q.entry(1).moves[2], 0);
    EXPECT_EQ(q.entry(1).lastMove, 1);
}

TEST(PrintQueue, Messages) {
    EXPECT_EQ(printQueueMessage(QueueAddResult::added, 3), "solution 3 added to print list");
    EXPECT_EQ(printQueueMessage(QueueAddResult::added, 0), "solution 0 added to print list");
    EXPECT_EQ(printQueueMessage(QueueAddResult::queueFull, 3), "print queue full");
    EXPECT_EQ(printQueueMessage(QueueAddResult::incompleteSolution, 3), "incomplete solution");
}

}  // namespace
}  // namespace sol
