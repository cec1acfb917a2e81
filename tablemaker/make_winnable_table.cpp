// make_winnable_table OUTPUT: the build-time tool that finds every winnable
// position and writes the table file the programs install and read.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tablemaker/table_file.h"
#include "tablemaker/winnable_sweep.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_winnable_table OUTPUT\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    const auto start = std::chrono::steady_clock::now();
    std::vector<unsigned char> file;
    sol::winnable::SweepCounts counts;
    try {
        // Two sweeps side by side when there are two cores; the machine is
        // shared with the rest of the build, so never more.
        const int threads = std::thread::hardware_concurrency() > 1 ? 2 : 1;
        counts = sol::winnable::buildTableFile(file, threads, [](const std::string& line) {
            std::printf("make_winnable_table: %s\n", line.c_str());
            std::fflush(stdout);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_winnable_table: %s\n", e.what());
        return 1;
    }
    if (!sol::writeTableFile(path, file)) {
        std::fprintf(stderr, "make_winnable_table: cannot write %s\n", path.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "make_winnable_table: %llu winnable positions (at most %llu with one ball count), %llu from which GO "
        "finishes, %llu keep the class rule; %zu bytes in %.1f s\n",
        static_cast<unsigned long long>(counts.positions), static_cast<unsigned long long>(counts.largestLevel),
        static_cast<unsigned long long>(counts.goPositions), static_cast<unsigned long long>(counts.ruleKept),
        file.size(), seconds);
    return 0;
}
