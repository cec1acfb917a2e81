// GoogleTest entry for the plain C++ tests (engine, stopwatch, codec, print
// queue, the command-line solver).
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
