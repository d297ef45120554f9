// The report's loads: the highest dynamic pressure of the flight as its
// frames had it, though the recorder asks for the air only where a frame
// could pass the highest so far (DynamicPressurePeak).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "padsim/Earth.h"
#include "report/FlightRecorder.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"

namespace padsim::report {
namespace {

struct LoadsCase {
    std::string name;
    std::string config;        // of Config/Multistage/Flown.ini; empty: the demo launcher's
    std::string guidance;      // of Config/Multistage/Flown.txt; empty: the demo's
    double until = 0;          // s
    bool peakFalling = false;  // the highest dynamic pressure comes on the way down
};

class RecordedLoads : public ::testing::TestWithParam<LoadsCase> {};

// Every frame's dynamic pressure as the host answers it, against the
// recorder's highest, its time and its height, to the bit.
TEST_P(RecordedLoads, HighestDynamicPressureIsThatOfTheFramesFlown) {
    const LoadsCase& c = GetParam();
    test_support::ScratchFolder folder;
    for (const char* entry : {"Meshes", "Textures", "Config/Vessels", "Config/Multistage"}) folder.CopyExample(entry);
    if (!c.config.empty()) folder.Write("Config/Multistage/Flown.ini", c.config);
    if (!c.guidance.empty()) folder.Write("Config/Multistage/Flown.txt", c.guidance);
    const std::string config = c.config.empty() ? "Demo.ini" : "Flown.ini";
    const std::string guidance = c.guidance.empty() ? "DemoGuidance.txt" : "Flown.txt";
    folder.Write("Scenarios/Flown.scn",
                 "BEGIN_SHIPS\nL:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n"
                 "  HEADING 90\n  CONFIG_FILE Config\\Multistage\\" +
                     config + "\n  GUIDANCE_FILE Config\\Multistage\\" + guidance + "\nEND\nEND_SHIPS\n");
    test_support::WorkingDirectory in(folder.path());  // the launcher's telemetry goes here
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.Load(folder / "Scenarios/Flown.scn", folder.path()));
    simulation.ScheduleKey({1, 0x19, {}, "P"});
    sim::World& world = simulation.world();
    FlightRecorder recorder(world, 1.0, c.until);
    const sim::Vessel& launcher = *world.vessels.front();
    FlightLoads expected;
    double apoapsisTime = 0, highest = 0;
    while (world.simTime < c.until - 1e-9 && !launcher.deleted) {
        simulation.RunFrame(0.02);
        recorder.AfterFrame(world);
        const double q = launcher.object->GetDynPressure();
        if (q > expected.maxDynamicPressure) {
            expected.maxDynamicPressure = q;
            expected.maxDynamicPressureTime = world.simTime;
            expected.maxDynamicPressureAltitude = launcher.object->GetAltitude();
        }
        if (launcher.object->GetAltitude() > highest) {
            highest = launcher.object->GetAltitude();
            apoapsisTime = world.simTime;
        }
    }
    ASSERT_GT(expected.maxDynamicPressure, 0);
    EXPECT_EQ(recorder.loads().maxDynamicPressure, expected.maxDynamicPressure);
    EXPECT_EQ(recorder.loads().maxDynamicPressureTime, expected.maxDynamicPressureTime);
    EXPECT_EQ(recorder.loads().maxDynamicPressureAltitude, expected.maxDynamicPressureAltitude);
    EXPECT_EQ(expected.maxDynamicPressureTime > apoapsisTime, c.peakFalling)
        << "the flight no longer shows what the case is for: highest at " << expected.maxDynamicPressureTime
        << " s, apoapsis at " << apoapsisTime << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Flights, RecordedLoads,
    ::testing::Values(LoadsCase{"DemoAscentThroughStaging", "", "", 200, false},
                      // Straight up on one stage, and back down faster than it rose.
                      LoadsCase{"HopThatFallsBack",
                                "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nMODULE=DemoStage\nHEIGHT=20\nDIAMETER=3\n"
                                "Thrust=500000\nFuelMass=20000\nEmptyMass=5000\nBurnTime=60\n",
                                "0=engine(0,100,1)\n", 600, true}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace padsim::report
