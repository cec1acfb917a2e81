// solitaire-solve: the solution search from the command line, for scripts,
// for checking solutions and for measuring the search. Plain C++: engine
// and game-file codec only.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/search.h"
#include "files/game_record.h"

namespace {

using namespace sol;

constexpr const char* usageText =
    "usage: solitaire-solve [--game N|NAME] [--file GAME.sol] [--no-filter] [--max N | --all] [--quiet]\n"
    "  --game N|NAME   preset game 1..12 or its name (default 12, solitair)\n"
    "  --file GAME.sol search on from a saved game, keeping its given moves\n"
    "  --no-filter     also report solutions that only reorder independent jumps\n"
    "  --max N         report the first N solutions (default 1)\n"
    "  --all           report every solution\n"
    "  --quiet         print only the summary line\n";

constexpr int exitOk = 0, exitBadFile = 1, exitUsage = 2;

struct Options {
    int gameNr = defaultGameNr;
    const char* file = nullptr;
    bool filter = true;
    long long maxSolutions = 1;  // 0 = all
    bool quiet = false;
    bool help = false;
};

bool parseCount(std::string_view text, long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseGame(std::string_view text, int& gameNr) {
    long long n = 0;
    if (parseCount(text, n)) {
        if (n < 1 || n > presetGameCount) return false;
        gameNr = int(n);
        return true;
    }
    for (int g = 1; g <= presetGameCount; ++g) {
        if (gameNames[g] == text) {
            gameNr = g;
            return true;
        }
    }
    return false;
}

bool parseOptions(int argc, char** argv, Options& o) {
    bool sawMax = false, sawAll = false, sawGame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--game" && hasValue) {
            if (!parseGame(argv[++i], o.gameNr)) return false;
            sawGame = true;
        } else if (arg == "--file" && hasValue) {
            o.file = argv[++i];
        } else if (arg == "--no-filter") {
            o.filter = false;
        } else if (arg == "--max" && hasValue) {
            if (!parseCount(argv[++i], o.maxSolutions) || o.maxSolutions < 1) return false;
            sawMax = true;
        } else if (arg == "--all") {
            o.maxSolutions = 0;
            sawAll = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else {
            return false;
        }
    }
    // One start position and one stopping rule.
    return !(sawMax && sawAll) && !(sawGame && o.file);
}

const char* recordErrorText(TRecordError e) {
    switch (e) {
    case TRecordError::cannotOpen:
        return "cannot read file";
    case TRecordError::tooShort:
        return "file shorter than 82 bytes";
    case TRecordError::outOfRange:
        return "file holds values out of range";
    case TRecordError::illegalMove:
        return "file holds a move that is not a legal jump";
    case TRecordError::none:
        break;
    }
    return "";
}

void printSolution(const Engine& engine, long long number) {
    const EngineState& s = engine.state();
    const int last = s.listState.lastMove;
    std::printf("%lld:", number);
    for (int k = 1; k <= last; ++k) std::printf(" %d", s.moveList[k]);
    std::printf(" |");
    for (int k = 1; k <= last; ++k) {
        const TJump& jp = engine.jump(s.moveList[k]);
        std::printf(" %d-%d", jp.from, jp.to);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fputs(usageText, stderr);
        return exitUsage;
    }
    if (o.help) {
        std::fputs(usageText, stdout);
        return exitOk;
    }

    NoEffects noEffects;
    Engine engine(noEffects);
    if (o.file) {
        // As the window does: load, step to the end of the list, search.
        TGameRecord record;
        const TRecordError e = readGameFile(o.file, record);
        if (e != TRecordError::none) {
            std::fprintf(stderr, "solitaire-solve: %s: %s\n", o.file, recordErrorText(e));
            return exitBadFile;
        }
        engine.applyRecord(recordedGame(record));
        engine.stepToEndOfRecord();
        engine.leaveReplay();
    } else {
        engine.loadPresetGame(o.gameNr);
        engine.newGame();
    }
    engine.state().pFilter = o.filter;
    prepareSearch(engine);

    SolutionSearch search;
    SearchStats stats;
    long long solutions = 0;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const TSearchResult r = search.run(engine, {}, &stats);
        if (r != searchSolved) break;
        ++solutions;
        if (!o.quiet) printSolution(engine, solutions);
        if (o.maxSolutions != 0 && solutions >= o.maxSolutions) break;
    }
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;

    const double perSecond = ms.count() > 0 ? double(stats.appliedMoves) / (ms.count() / 1000.0) : 0.0;
    if (solutions == 0)
        std::printf("no solution");
    else
        std::printf("%lld solution%s", solutions, solutions == 1 ? "" : "s");
    std::printf(", %llu applied moves, %.3f ms, %.0f moves/s\n", static_cast<unsigned long long>(stats.appliedMoves),
                ms.count(), perSecond);
    return exitOk;
}
