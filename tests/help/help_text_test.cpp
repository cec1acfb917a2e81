// The scrambled store: unscrambling, the link rule, the shipped text
// against its source, and the build's scrambler refusing bad lines.
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_lines.h"
#include "help/help_text.h"

namespace sol::help {
namespace {

// A pair that carries `c` with every unused bit set to `fill`'s bits,
// built from the bit order alone.
std::string pairFor(unsigned c, unsigned fill) {
    unsigned v = fill & 0x3FFF;
    for (unsigned i = 0; i < 8; ++i) {
        const unsigned bit = 1u << helpBitOrder[i];
        v = (c >> i & 1) ? v | bit : v & ~bit;
    }
    return {char((v & 0x7F) + helpCodeOffset), char((v >> 7) + helpCodeOffset)};
}

TEST(Unscramble, OddLengthDropsTheLastCharacter) {
    const std::string stored = pairFor('o', 0) + pairFor('k', 0) + char(helpCodeOffset + 5);
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(unscrambleLine(stored), "ok");
    EXPECT_EQ(unscrambleLine(""), "");
    EXPECT_EQ(unscrambleLine(std::string(1, char(helpCodeOffset))), "");
}

TEST(Unscramble, UnusedBitsChangeNothing) {
    for (unsigned c = 0; c < 256; ++c)
        for (unsigned fill : {0x0000u, 0x3FFFu, 0x1555u, 0x2AAAu, 0x0F0Fu})
            ASSERT_EQ(unscrambleLine(pairFor(c, fill)), std::string(1, char(c))) << c << " fill " << fill;
}

TEST(Unscramble, ScrambledLinesRoundTripAndVary) {
    std::uint32_t noise = 7;
    const std::string plain = "aaaa \\Fbold\\N ~";
    const std::string stored = scrambleLine(plain, noise);
    EXPECT_EQ(unscrambleLine(stored), plain);
    for (char ch : stored) {
        EXPECT_GE(static_cast<unsigned char>(ch), helpCodeOffset);
        EXPECT_LT(static_cast<unsigned char>(ch), helpCodeOffset + 128);
    }
    // The noise makes equal characters look different when stored.
    EXPECT_NE(stored.substr(0, 2), stored.substr(2, 2));
    EXPECT_EQ(stored.find("aaaa"), std::string::npos);
}

TEST(LinkRule, LeadsWhereItsFirstDrawnBoxSays) {
    const struct {
        const char* plain;
        int page;
    } cases[] = {
        {"\\[3\\[\\N  replay", 3},
        {"\\F\\S\\[3\\[\\N styled before the box", 3},
        {"\\[1\\F2\\[\\N escapes inside", 12},
        {"\\[255\\[", 255},
        {"\\[256\\[", 0},  // no such page
        {"\\[0\\[", 0},    // 0 means nowhere
        {"\\[\\[ empty box", 0},
        {" \\[3\\[ drawn before", 0},
        {"\\[3a\\[ not a number", 0},
        {"\\[3 never closed", 0},
        {"\\[3\\N\\[ forgotten", 0},
        {"plain text 3", 0},
        {"", 0},
        {"\\\\[3\\[ doubled backslash still opens", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(linkTarget(c.plain), c.page) << c.plain;
}

std::vector<std::string> sourceLines() {
    std::ifstream in(HELP_SOURCE);
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);)
        if (text.rfind("//", 0) != 0) lines.push_back(text);
    return lines;
}

TEST(ShippedText, EveryLineSurvivesScramblingAndUnscrambling) {
    const auto source = sourceLines();
    const auto stored = builtInHelpLines();
    ASSERT_FALSE(source.empty());
    ASSERT_EQ(stored.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(stored[i].size(), 2 * source[i].size()) << "line " << i;
        EXPECT_EQ(unscrambleLine(stored[i]), source[i]) << "line " << i;
    }
}

TEST(ShippedText, ContentsLeadToEveryOtherPageAndEachPageBack) {
    const auto stored = builtInHelpLines();
    const int pages = pageCountFor(stored.size());
    std::vector<int> contents;
    for (int n = 1; n < linesPerPage; ++n)
        if (int t = linkTarget(unscrambleLine(stored[n]))) contents.push_back(t);
    std::vector<int> expected;
    for (int p = 2; p <= pages; ++p) expected.push_back(p);
    EXPECT_EQ(contents, expected);
    // Lines of other pages lead only back to the contents.
    for (std::size_t i = linesPerPage; i < stored.size(); ++i) {
        const int t = linkTarget(unscrambleLine(stored[i]));
        EXPECT_TRUE(t == 0 || t == 1) << "line " << i << " leads to " << t;
    }
}

struct ScramblerRun {
    int exitCode;
    QString errors;
    bool wroteOutput;
};

ScramblerRun scramble(const QTemporaryDir& dir, const std::string& text) {
    const QString src = dir.filePath("help.txt"), out = dir.filePath("lines.inc");
    std::ofstream(src.toStdString(), std::ios::binary) << text;
    QProcess p;
    p.start(QStringLiteral(MAKE_HELP_LINES), {src, out});
    p.waitForFinished();
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()), QFile::exists(out)};
}

TEST(BuildScrambler, RefusesBadLinesNamingThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"title\nfine\n" + std::string(256, 'x') + "\n", "help.txt:3: line of 256 characters"},
        {"// a comment\ntitle\nwith\ta tab\n", "help.txt:3: character 0x09 in column 5 cannot be scrambled"},
        {"title\ncaf\xc3\xa9\n", "help.txt:2: character 0xC3 in column 4"},
        {"// page 1\ntitle\n// page 2\nshort\n", "help.txt:3: page 2 would start at help line 1"},
        {"title\n\\[1\\[\\N back\n", "help.txt:2: the link back to the contents stands on line 1 of its page"},
    };
    for (const auto& c : cases) {
        const ScramblerRun r = scramble(dir, c.text);
        EXPECT_NE(r.exitCode, 0) << c.message;
        EXPECT_TRUE(r.errors.contains(QString::fromLatin1(c.message))) << r.errors.toStdString();
        EXPECT_FALSE(r.wroteOutput);
    }
    const ScramblerRun ok = scramble(dir, "// page 1\ntitle\n" + std::string(255, 'x') + "\n\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.errors.toStdString();
    EXPECT_TRUE(ok.wroteOutput);
    // A full last page, its link back to the contents on its last line.
    const ScramblerRun full = scramble(dir, "// page 1\ntitle\n" + std::string(23, '\n') + "\\[1\\[\\N back\n");
    EXPECT_EQ(full.exitCode, 0) << full.errors.toStdString();
}

}  // namespace
}  // namespace sol::help
