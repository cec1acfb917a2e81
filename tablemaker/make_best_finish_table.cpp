// make_best_finish_table WINNABLE OUTPUT: the build-time tool that finds
// the best finish of every position reached from the start of "solitair"
// (the complements of the positions in the table of winnable positions
// WINNABLE) and writes the file the programs install and read beside it.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tablemaker/best_finish_sweep.h"
#include "tablemaker/table_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_best_finish_table WINNABLE OUTPUT\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    sol::WinnableTable winnable;
    if (const sol::WinnableLoadError e = winnable.load(argv[1]); e != sol::WinnableLoadError::none) {
        std::fprintf(stderr, "make_best_finish_table: %s %s\n", argv[1], sol::winnableLoadErrorText(e).c_str());
        return 1;
    }
    std::vector<unsigned char> file;
    std::array<std::uint64_t, sol::holeCount + 1> atBalls = {};
    try {
        // Both halves of each ball count side by side when there are two
        // cores; the machine is shared with the rest of the build.
        const int threads = std::thread::hardware_concurrency() > 1 ? 2 : 1;
        atBalls = sol::bestfinish::buildBestFinishFile(winnable, file, threads, [](const std::string& line) {
            std::printf("make_best_finish_table: %s\n", line.c_str());
            std::fflush(stdout);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_best_finish_table: %s\n", e.what());
        return 1;
    }
    if (!sol::writeTableFile(argv[2], file)) {
        std::fprintf(stderr, "make_best_finish_table: cannot write %s\n", argv[2]);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("make_best_finish_table: positions by fewest balls:");
    for (std::size_t b = 0; b < atBalls.size(); ++b)
        if (atBalls[b] != 0) std::printf(" %zu:%llu", b, static_cast<unsigned long long>(atBalls[b]));
    std::printf("; %zu bytes in %.1f s\n", file.size(), seconds);
    return 0;
}
