// libFuzzer entry for the loader of the table of winnable positions: any
// input the checks find fault with aborts the run. A random file almost
// never gets past the loader's first checks, so the input is laid over the
// small well-formed table by XOR (an empty input is that table itself), and
// what it holds beyond the table's end is added to it.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/trainer/table_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        std::string dir = "/tmp/table-fuzz-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        return dir + "/input.tbl";
    }();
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
