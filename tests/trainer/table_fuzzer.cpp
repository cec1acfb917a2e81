// libFuzzer entry for the loader of the table of winnable positions: any
// input the checks find fault with aborts the run. A random file almost
// never gets past the loader's first checks, so the input is laid over the
// small well-formed table by XOR (an empty input is that table itself), and
// what it holds beyond the table's end is added to it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/trainer/table_fuzz_check.h"

namespace {

// The one file every input is written to, removed with its folder at exit.
struct InputFile {
    std::string dir = "/tmp/table-fuzz-XXXXXX", path;
    InputFile() {
        if (!mkdtemp(dir.data())) std::abort();
        path = dir + "/input.tbl";
    }
    ~InputFile() {
        ::unlink(path.c_str());
        ::rmdir(dir.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    const std::string& path = input.path;
    static const sol::test::TableFile seed = [] {
        std::vector<std::uint64_t> stored;
        return sol::test::smallTableFile(stored);
    }();
    sol::test::TableFile file = seed;
    for (std::size_t i = 0; i < size; ++i) {
        if (i < file.size())
            file[i] ^= data[i];
        else
            file.push_back(data[i]);
    }
    const std::string fault = sol::test::checkTableInput(file, path);
    if (!fault.empty()) {
        std::fprintf(stderr, "table fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
