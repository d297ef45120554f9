// The simulation clock counts frames: the time after k frames of dt is
// start + k × dt, rounded once, however long the flight.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FrameClock.h"
#include "OrbiterKeys.h"
#include "Simulation.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::TestHost;

TEST(FrameClock, StaysOnTheFrameGridForAMillionSeconds) {
    FrameClock clock;
    constexpr double dt = 0.02;
    constexpr std::int64_t frames = 50'000'000;  // 10^6 s
    double time = 0;
    for (std::int64_t k = 1; k <= frames; ++k) {
        time = AdvanceClock(clock, dt);
        if (k % 1'000'000 == 0) {
            ASSERT_EQ(time, static_cast<double>(k) * dt) << "frame " << k;
        }
    }
    EXPECT_EQ(time, 1e6);

    // Frames of another length count on from the time reached.
    EXPECT_EQ(AdvanceClock(clock, 0.1), 1e6 + 0.1);
    RestartClock(clock, 5.5);
    EXPECT_EQ(ClockTime(clock), 5.5);
    EXPECT_EQ(AdvanceClock(clock, 0.1), 5.5 + 0.1);
}

// A passive body in orbit, a key at 1 s, a run of 10^5 s that
// ends off the frame grid.
class ClockedFlight : public ::testing::Test {
protected:
    void SetUp() override {
        host_.Write("Config/Vessels/Plain.cfg", "Mass = 1000\nSize = 2\n");
        const std::string scenario = host_.WriteScenario(
            "Clock.scn",
            "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\n"
            "BEGIN_SHIPS\nProbe:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 6012.97 4765.82\n"
            "  AROT 0 0 0\nEND\nEND_SHIPS\n");
        std::string error;
        ASSERT_TRUE(simulation_.LoadScenario(scenario, host_.root(), error)) << error;
    }
    TestHost host_;
    test_support::CheckedSimulation simulation_;
};

TEST_F(ClockedFlight, FramesEndOnTheGridAndTheLastFrameAtUntil) {
    ScheduledKey key;
    key.time = 1.0;
    key.scanCode = OAPI_KEY_P;
    key.label = "P";
    simulation_.ScheduleKey(key);

    constexpr double dt = 0.1, until = 1e5 + 0.005;
    std::int64_t frames = 0;
    while (simulation_.RunFrameToward(until, dt)) {
        ++frames;
        const double time = simulation_.world().simTime;
        if (time != until) {
            ASSERT_EQ(time, static_cast<double>(frames) * dt) << "frame " << frames;
        }
    }
    const World& world = simulation_.world();
    EXPECT_EQ(frames, 1'000'001);
    EXPECT_EQ(world.simTime, until);
    EXPECT_NEAR(world.simStep, 0.005, 1e-9) << "the partial last frame";
    EXPECT_EQ(world.mjd(), 60310.5 + until / 86400.0);

    bool keySeen = false;
    for (const Event& e : world.events) {
        if (e.kind != EventKind::Key) continue;
        keySeen = true;
        EXPECT_EQ(e.time, 1.0);
    }
    EXPECT_TRUE(keySeen);
}

TEST_F(ClockedFlight, UntilOnTheGridEndsWithAWholeFrame) {
    simulation_.RunUntil(600, 0.02);
    EXPECT_EQ(simulation_.world().simTime, 600.0);
    EXPECT_EQ(simulation_.world().simStep, 0.02);
    EXPECT_FALSE(simulation_.RunFrameToward(600, 0.02)) << "nothing left to run";
    // A run continued past its end counts on from there.
    simulation_.RunUntil(600.1, 0.02);
    EXPECT_EQ(simulation_.world().simTime, 600.1);
}

}  // namespace
}  // namespace sim
