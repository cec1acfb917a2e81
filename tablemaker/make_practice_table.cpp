// make_practice_table WINNABLE FEWEST OUTPUT: the build-time tool that
// lists the practice positions by level, from the table of winnable
// positions WINNABLE and the table of fewest moves FEWEST made from it, and
// writes the file the programs install and read beside them.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tablemaker/practice_sweep.h"
#include "tablemaker/table_file.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make_practice_table WINNABLE FEWEST OUTPUT\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    sol::WinnableTable winnable;
    if (const sol::WinnableLoadError e = winnable.load(argv[1]); e != sol::WinnableLoadError::none) {
        std::fprintf(stderr, "make_practice_table: %s %s\n", argv[1], sol::winnableLoadErrorText(e).c_str());
        return 1;
    }
    sol::FewestTable fewest;
    if (const sol::FewestLoadError e = fewest.load(argv[2], winnable); e != sol::FewestLoadError::none) {
        std::fprintf(stderr, "make_practice_table: %s %s\n", argv[2], sol::fewestLoadErrorText(e).c_str());
        return 1;
    }
    std::vector<unsigned char> file;
    std::array<std::uint64_t, sol::practice::levelSlots> atLevel = {};
    try {
        // Two halves of each ball count side by side when there are two
        // cores; the machine is shared with the rest of the build.
        const int threads = std::thread::hardware_concurrency() > 1 ? 2 : 1;
        atLevel = sol::practice::buildPracticeFile(winnable, fewest, file, threads, [](const std::string& line) {
            std::printf("make_practice_table: %s\n", line.c_str());
            std::fflush(stdout);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_practice_table: %s\n", e.what());
        return 1;
    }
    if (!sol::writeTableFile(argv[3], file)) {
        std::fprintf(stderr, "make_practice_table: cannot write %s\n", argv[3]);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("make_practice_table: practice positions by level:");
    for (std::size_t level = 0; level < atLevel.size(); ++level)
        if (atLevel[level] != 0) std::printf(" %zu:%llu", level, static_cast<unsigned long long>(atLevel[level]));
    std::printf("; %zu bytes in %.1f s\n", file.size(), seconds);
    return 0;
}
