#include "search/go_check.h"

#include "search/search.h"

namespace sol {

namespace {

// The search on a copy of the game up to the current position, every move
// given, then entered as search mode enters it.
bool goFinds(const EngineState& s, bool filter, const WinnableTable* winnable, TJumpNr then) {
    NoEffects quiet;
    Engine copy(quiet);
    TRecordedGame game;
    game.startBalls = s.startBalls;
    const int played = s.listState.moveNr - 1;
    for (int k = 1; k <= played; ++k) game.moveList[std::size_t(k)] = s.moveList[std::size_t(k)];
    game.lastMove = std::uint8_t(played);
    game.firstFreeMove = std::uint8_t(played + 1);
    copy.applyRecord(game);
    copy.stepToEndOfRecord();
    if (then != 0) {
        const TJump& jp = Engine::jump(then);
        if (copy.playHandMove(jp.from, jp.to) == THandMove::rejected) return false;
    }
    copy.prepareSearch();
    SolutionSearch search;
    search.useWinnableTable(winnable);
    SearchControl control{.pFilter = filter};
    return search.run(copy, control) == searchSolved;
}

}  // namespace

GoOutcome goOutcome(const Engine& engine, bool filter, const WinnableTable* winnable, TJumpNr then) {
    if (goFinds(engine.state(), filter, winnable, then)) return GoOutcome::finishes;
    // The filter only drops solutions: without it GO may find one.
    if (filter && goFinds(engine.state(), false, winnable, then)) return GoOutcome::needsFilterOff;
    return GoOutcome::ruleStops;
}

}  // namespace sol
