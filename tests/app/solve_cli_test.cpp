// solitaire-solve run as a program: its output lines, the game file path,
// and its exit status for bad files and bad options.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/game_record.h"
#include "tests/known_games.h"
#include "tests/temp_dir.h"

namespace sol {
namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> out;  // stdout lines
    std::vector<std::string> err;  // stderr lines
};

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test runs the solver with its output and its game files in a
// folder of its own.
class SolveCli : public ::testing::Test {
protected:
    Outcome solve(const std::string& args) const {
        const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
        const std::string command = std::string(SOLVE_PROGRAM) + " " + args + " >" + out + " 2>" + err;
        const int raw = std::system(command.c_str());
        Outcome run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = linesOf(out);
        run.err = linesOf(err);
        return run;
    }

    std::string tempFile(const char* name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = dir.file(name);
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    test::TempDir dir;
};

// A solution line as the solver prints it: "n: jumps | from-to ...".
std::string solutionLine(int n, const test::Moves& jumps, const test::CellPairs& cells) {
    std::ostringstream line;
    line << n << ':';
    for (int j : jumps) line << ' ' << j;
    line << " |";
    for (const auto& [from, to] : cells) line << ' ' << from << '-' << to;
    return line.str();
}

const std::string firstSolitair = solutionLine(1, test::firstSolitair, test::firstSolitairCells);
const std::string firstCross = solutionLine(1, test::crossSolutions[0], test::crossSolutionCells[0]);
const std::string secondCross = solutionLine(2, test::crossSolutions[1], test::crossSolutionCells[1]);

TEST_F(SolveCli, DefaultIsTheFirstSolutionOfSolitairWithTheFilter) {
    const Outcome run = solve("");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.out.size(), 2u);
    EXPECT_EQ(run.out[0], firstSolitair);
    EXPECT_EQ(run.out[1].rfind("1 solution, 6578 applied moves, ", 0), 0u) << run.out[1];
    EXPECT_TRUE(run.err.empty());
}

TEST_F(SolveCli, GamesByNumberOrNameWithAllMaxAndQuiet) {
    struct Case {
        const char* args;
        std::vector<std::string> out;  // summary checked up to the time
    };
    const Case cases[] = {
        {"--game cross --all", {firstCross, secondCross, "2 solutions, 17 applied moves, "}},
        {"--game 1 --max 1", {firstCross, "1 solution, "}},
        {"--game plus --all --quiet", {"8 solutions, 199 applied moves, "}},
        {"--game 2 --all --quiet --no-filter", {"16 solutions, 516 applied moves, "}},
        {"--game eight --all --quiet", {"4 solutions, 2628 applied moves, "}},
        {"--game eight --all --no-filter --quiet", {"16 solutions, 54886 applied moves, "}},
        {"--no-filter --max 2 --quiet", {"2 solutions, 192524 applied moves, "}},
    };
    for (const Case& c : cases) {
        const Outcome run = solve(c.args);
        EXPECT_EQ(run.status, 0) << c.args;
        ASSERT_EQ(run.out.size(), c.out.size()) << c.args;
        for (std::size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(run.out[i].rfind(c.out[i], 0), 0u) << c.args << ": " << run.out[i];
        EXPECT_NE(run.out.back().find(" ms, "), std::string::npos);
        EXPECT_NE(run.out.back().find(" moves/s"), std::string::npos);
    }
}

TEST_F(SolveCli, NoSolutionIsSaid) {
    // One ball off the centre: no move, so "no solution" at once.
    std::vector<std::uint8_t> bytes(82, 0);
    bytes[24 - 1] = 1;
    bytes[80] = 1;
    const Outcome run = solve("--file " + tempFile("lone.sol", bytes));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_EQ(run.out[0].rfind("no solution, 0 applied moves, ", 0), 0u) << run.out[0];
}

TEST_F(SolveCli, FileSearchesOnFromItsMovesAndKeepsTheGivenOnes) {
    // "eight" with two recorded moves of which the first is given: as after
    // a load, STEP to the end and entering search mode, the search first
    // explores below both, then replaces the free second move; the given
    // first move stays in every solution.
    NoEffects fx;
    Engine engine{fx};
    engine.loadPresetGame(4);
    engine.newGame();
    for (int j : {37, 10}) engine.applyHandJump(engine.jump(TJumpNr(j)).from, engine.jump(TJumpNr(j)).to);
    engine.state().listState.firstFreeMove = 2;
    const TGameBytes record = encodeGameRecord(makeGameRecord(engine.state()));
    const std::string path = tempFile("eight.sol", std::vector<std::uint8_t>(record.begin(), record.end()));

    const Outcome run = solve("--file " + path + " --all --no-filter");
    EXPECT_EQ(run.status, 0);
    ASSERT_GE(run.out.size(), 3u);
    EXPECT_EQ(run.out[0].rfind("1: 37 10 ", 0), 0u) << run.out[0];
    bool secondReplaced = false;
    for (std::size_t i = 0; i + 1 < run.out.size(); ++i) {
        EXPECT_EQ(run.out[i].rfind(std::to_string(i + 1) + ": 37 ", 0), 0u) << run.out[i];
        secondReplaced |= run.out[i].rfind(std::to_string(i + 1) + ": 37 10 ", 0) != 0;
    }
    EXPECT_TRUE(secondReplaced);
    EXPECT_EQ(run.out.back().rfind(std::to_string(run.out.size() - 1) + " solutions", 0), 0u) << run.out.back();

    // With both moves given, every solution keeps both.
    std::vector<std::uint8_t> bothGiven(record.begin(), record.end());
    bothGiven[80] = 3;
    const Outcome kept = solve("--file " + tempFile("eight2.sol", bothGiven) + " --all --no-filter");
    ASSERT_GE(kept.out.size(), 2u);
    for (std::size_t i = 0; i + 1 < kept.out.size(); ++i)
        EXPECT_EQ(kept.out[i].rfind(std::to_string(i + 1) + ": 37 10 ", 0), 0u) << kept.out[i];
}

TEST_F(SolveCli, BadFilesGiveOneLineOnStderrAndStatusOne) {
    std::vector<std::uint8_t> shortFile(81, 0);
    std::vector<std::uint8_t> outOfRange(82, 0);
    outOfRange[81] = 40;  // lastMove
    std::vector<std::uint8_t> illegal(82, 0);
    illegal[81] = 1;
    illegal[49] = 8;  // jump 8 on an empty board
    const std::string files[] = {
        tempFile("short.sol", shortFile),
        tempFile("range.sol", outOfRange),
        tempFile("illegal.sol", illegal),
        dir.file("missing.sol"),
    };
    for (const std::string& f : files) {
        const Outcome run = solve("--file " + f);
        EXPECT_EQ(run.status, 1) << f;
        EXPECT_TRUE(run.out.empty()) << f;
        ASSERT_EQ(run.err.size(), 1u) << f;
        EXPECT_NE(run.err[0].find(f), std::string::npos) << run.err[0];
    }
}

TEST_F(SolveCli, HelpAndWrongOptions) {
    const Outcome help = solve("--help");
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.out.empty());
    EXPECT_EQ(help.out[0].rfind("usage: solitaire-solve", 0), 0u);

    for (const char* args : {"--bogus", "--game 13", "--game nine", "--max 0", "--max x", "--max", "--all --max 2",
                             "--game 1 --file x.sol", "extra"}) {
        const Outcome run = solve(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        ASSERT_FALSE(run.err.empty()) << args;
        EXPECT_EQ(run.err[0].rfind("usage: solitaire-solve", 0), 0u) << args;
    }
}

}  // namespace
}  // namespace sol
