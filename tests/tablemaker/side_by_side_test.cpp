// The sweeps' two parts side by side: a fault on either thread comes out
// on the calling thread once both have stopped, on one thread or two.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "tablemaker/side_by_side.h"

namespace sol {
namespace {

struct Outcome {
    bool ownDone = false;
    bool otherDone = false;
    std::string fault;  // what came out, empty for nothing
};

Outcome run(bool twoThreads, bool ownThrows, bool otherThrows) {
    Outcome o;
    std::atomic<bool> otherDone = false;
    try {
        sideBySide(
            twoThreads,
            [&] {
                if (ownThrows) throw std::runtime_error("own");
                o.ownDone = true;
            },
            [&] {
                if (otherThrows) throw std::length_error("other");
                otherDone = true;
            });
    } catch (const std::exception& e) {
        o.fault = e.what();
    }
    o.otherDone = otherDone;
    return o;
}

TEST(SideBySide, AFaultOnEitherThreadComesOutOnTheCallingOne) {
    struct Case {
        bool ownThrows, otherThrows;
        const char* fault;
    };
    const Case cases[] = {
        {false, false, ""},
        {false, true, "other"},
        {true, false, "own"},
        {true, true, "own"},
    };
    for (bool twoThreads : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(twoThreads ? "two threads" : "one thread") + ", own " +
                         (c.ownThrows ? "throws" : "runs") + ", other " + (c.otherThrows ? "throws" : "runs"));
            const Outcome o = run(twoThreads, c.ownThrows, c.otherThrows);
            EXPECT_EQ(o.fault, c.fault);
            EXPECT_EQ(o.ownDone, !c.ownThrows);
            // On two threads the other part runs to its end whatever the
            // calling thread meets; on one it comes second.
            EXPECT_EQ(o.otherDone, !c.otherThrows && (twoThreads || !c.ownThrows));
        }
    }
}

TEST(SideBySide, TheSecondPartRunsOnAnotherThreadWhenAsked) {
    for (bool twoThreads : {true, false}) {
        std::thread::id own, other;
        sideBySide(
            twoThreads, [&] { own = std::this_thread::get_id(); }, [&] { other = std::this_thread::get_id(); });
        EXPECT_EQ(own, std::this_thread::get_id());
        EXPECT_EQ(other != own, twoThreads);
    }
}

}  // namespace
}  // namespace sol
