// The parts carried on after the stop: capped in number and in time as
// asked, and the world they leave behind untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "report/CarriedOnFlights.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"

namespace padsim::report {
namespace {

// The demo at 250 s: four boosters, two fairing pieces, stage 1 and the
// interstage all still falling.
class DemoAt250 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(simulation_.LoadScenario(PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", PADSIM_EXAMPLES_DIR, error))
            << error;
        simulation_.ScheduleKey({1, 0x19, {}, "P"});
        simulation_.RunUntil(250, 0.02);
    }
    test_support::ScratchFolder folder_;
    test_support::WorkingDirectory in_{folder_.path()};  // the launcher's telemetry goes here
    test_support::CheckedSimulation simulation_;
};

TEST_F(DemoAt250, CarriesOnAtMostTheNumberAskedAndCountsTheRest) {
    const std::size_t vessels = simulation_.world().vessels.size();
    const CarriedOn carried = CarryOnParts(simulation_, 0.02, {3, 1e4, 60});
    ASSERT_TRUE(carried.failure.empty()) << carried.failure;
    ASSERT_EQ(carried.parts.size(), 3u);
    EXPECT_EQ(carried.notCarried, 5u);
    for (const PartImpact& p : carried.parts) {
        EXPECT_EQ(p.end, PartEnd::CameDown) << p.vessel;
        EXPECT_EQ(p.how, "crashed") << p.vessel;
        EXPECT_GT(p.time, 250) << p.vessel;
    }
    EXPECT_FALSE(carried.wallCapped);
    EXPECT_DOUBLE_EQ(carried.stop, 250);
    // The child flew; this world did not.
    EXPECT_DOUBLE_EQ(simulation_.world().simTime, 250);
    EXPECT_EQ(simulation_.world().vessels.size(), vessels);
}

TEST_F(DemoAt250, StopsOnItsTimeLimitsAndSaysSo) {
    const CarriedOn outOfWallTime = CarryOnParts(simulation_, 0.02, {100, 1e4, 0});
    ASSERT_TRUE(outOfWallTime.failure.empty()) << outOfWallTime.failure;
    EXPECT_TRUE(outOfWallTime.wallCapped);
    ASSERT_EQ(outOfWallTime.parts.size(), 8u);
    for (const PartImpact& p : outOfWallTime.parts) EXPECT_EQ(p.end, PartEnd::StillFlying) << p.vessel;

    // 30 s of flight: the boosters come down at 292 s, the rest fly on.
    const CarriedOn shortFlight = CarryOnParts(simulation_, 0.02, {100, 30, 60});
    EXPECT_FALSE(shortFlight.wallCapped);
    EXPECT_NEAR(shortFlight.reached, 280, 1e-6);
    for (const PartImpact& p : shortFlight.parts) EXPECT_EQ(p.end, PartEnd::StillFlying) << p.vessel;
}

// The child flies the passive parts alone; where and when they come down
// must be what flying the whole world on gives, to the bit.
TEST_F(DemoAt250, PartsComeDownWhereTheWholeWorldFlownOnHasThem) {
    const CarriedOn carried = CarryOnParts(simulation_, 0.02);
    ASSERT_TRUE(carried.failure.empty()) << carried.failure;
    ASSERT_EQ(carried.parts.size(), 8u);
    std::vector<PartImpact> flown;
    sim::World& world = simulation_.world();
    std::size_t eventsSeen = world.events.size();
    while (flown.size() < carried.parts.size() && simulation_.RunFrameToward(carried.stop + 1e4, 0.02)) {
        for (std::size_t i = eventsSeen; i < world.events.size(); ++i) {
            const sim::Event& e = world.events[i];
            if (e.kind != sim::EventKind::Crashed && e.kind != sim::EventKind::Touchdown) continue;
            const sim::Vessel* v = sim::FindVesselByName(world, e.vessel);
            ASSERT_NE(v, nullptr) << e.vessel;
            PartImpact& impact = flown.emplace_back();
            impact.vessel = e.vessel;
            impact.time = e.time;
            double radius = 0;
            v->object->GetEquPos(impact.longitude, impact.latitude, radius);
        }
        eventsSeen = world.events.size();
    }
    for (const PartImpact& part : carried.parts) {
        const auto it =
            std::find_if(flown.begin(), flown.end(), [&](const PartImpact& f) { return f.vessel == part.vessel; });
        ASSERT_NE(it, flown.end()) << part.vessel << " never came down in the whole world";
        EXPECT_EQ(part.end, PartEnd::CameDown) << part.vessel;
        EXPECT_EQ(part.time, it->time) << part.vessel;
        EXPECT_EQ(part.longitude, it->longitude) << part.vessel;
        EXPECT_EQ(part.latitude, it->latitude) << part.vessel;
    }
    EXPECT_EQ(carried.reached, world.simTime) << "the child stops with the last part down";
}

}  // namespace
}  // namespace padsim::report
