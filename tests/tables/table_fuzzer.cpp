// libFuzzer entry for the loaders of the three tables: any input the checks
// find fault with aborts the run. The first byte chooses the table (by its
// remainder over 3: the winnable positions, the fewest moves, the best
// finishes). A random file almost never
// gets past a loader's first checks, so the rest of the input is laid over
// that table's small well-formed seed by XOR (no more input is the seed
// itself), and what it holds beyond the seed's end is added to it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/tables/table_fuzz_check.h"

namespace {

// The one file every input is written to, removed with its folder at exit.
struct InputFile {
    std::string dir = "/tmp/table-fuzz-XXXXXX", path, winnablePath;
    InputFile() {
        if (!mkdtemp(dir.data())) std::abort();
        path = dir + "/input.tbl";
        winnablePath = dir + "/winnable.tbl";
    }
    ~InputFile() {
        ::unlink(path.c_str());
        ::unlink(winnablePath.c_str());
        ::rmdir(dir.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    static const sol::test::TableFile winnableSeed = [] {
        std::vector<std::uint64_t> stored;
        return sol::test::smallTableFile(stored);
    }();
    static const sol::test::TableFile fewestSeed = sol::test::smallFewestFile();
    static const sol::test::TableFile bestFinishSeed = sol::test::smallBestFinishFile();
    const int kind = size > 0 ? data[0] % 3 : 0;
    sol::test::TableFile file = kind == 1 ? fewestSeed : kind == 2 ? bestFinishSeed : winnableSeed;
    for (std::size_t i = 1; i < size; ++i) {
        if (i - 1 < file.size())
            file[i - 1] ^= data[i];
        else
            file.push_back(data[i]);
    }
    const std::string fault = kind == 1   ? sol::test::checkFewestInput(file, input.winnablePath, input.path)
                              : kind == 2 ? sol::test::checkBestFinishInput(file, input.winnablePath, input.path)
                                          : sol::test::checkTableInput(file, input.path);
    if (!fault.empty()) {
        std::fprintf(stderr, "table fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
