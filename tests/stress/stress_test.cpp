// The whole window under a seeded stream of user events. A failure names
// the seed and the event that broke an invariant; the same seed replays it
// exactly.
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "stress_driver.h"
#include "tests/mainwindow/form_fixture.h"

namespace sol::test {
namespace {

struct StressRun {
    std::uint64_t seed;
    long events;
};

// So test listings show the run, not its bytes.
void PrintTo(const StressRun& run, std::ostream* os) { *os << "seed " << run.seed << ", " << run.events << " events"; }

class StressTest : public ::testing::TestWithParam<StressRun> {
protected:
    StressTest() : form(fakeStopwatch()) {
        QApplication::setQuitOnLastWindowClosed(false);
        form.show();
    }
    TForm1 form;
};

TEST_P(StressTest, EveryEventKeepsTheEngineAndTheBoardSound) {
    const StressRun run = GetParam();
    StressDriver driver(form, run.seed);
    const StressFailure failure = driver.run(run.events);
    EXPECT_EQ(failure.eventNr, 0) << failure.report();
    // The stream reached the searches' pumps and played moves by hand.
    EXPECT_GT(driver.pumpsEntered(), 0) << "seed " << run.seed;
    EXPECT_GT(driver.dropsMade(), 0) << "seed " << run.seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, StressTest,
                         ::testing::Values(StressRun{6, 1500}, StressRun{11, 1500}, StressRun{23, 1500},
                                           StressRun{19, 1500}),
                         [](const ::testing::TestParamInfo<StressRun>& info) {
                             return "seed" + std::to_string(info.param.seed);
                         });

// A long run on demand: SOLITAIRE_STRESS_EVENTS events (and
// SOLITAIRE_STRESS_SEED, else one from the clock, printed).
TEST(StressLong, FromTheEnvironment) {
    const char* events = std::getenv("SOLITAIRE_STRESS_EVENTS");
    if (!events) GTEST_SKIP() << "set SOLITAIRE_STRESS_EVENTS to run";
    const char* seedText = std::getenv("SOLITAIRE_STRESS_SEED");
    const std::uint64_t seed =
        seedText ? std::strtoull(seedText, nullptr, 10)
                 : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    QApplication::setQuitOnLastWindowClosed(false);
    TForm1 form(fakeStopwatch());
    form.show();
    StressDriver driver(form, seed);
    const auto start = std::chrono::steady_clock::now();
    const StressFailure failure = driver.run(std::strtol(events, nullptr, 10));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "stress seed " << seed << ": " << events << " events in " << seconds << " s, "
              << driver.searchesRun() << " searches, " << driver.pumpsEntered() << " pumps, " << driver.dropsMade()
              << " moves dropped\n";
    EXPECT_EQ(failure.eventNr, 0) << failure.report();
}

}  // namespace
}  // namespace sol::test
