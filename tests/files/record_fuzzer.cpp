// libFuzzer entry: any input the checks find fault with aborts the run.
#include <cstdio>
#include <cstdlib>

#include "tests/files/record_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = sol::test::checkRecordInput(std::span(data, size));
    if (!fault.empty()) {
        std::fprintf(stderr, "record fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
