// The engine's test world fails a test on a host warning the test did not
// expect, as every fixture that builds a world must.

#include <gtest/gtest.h>

#include "physics/FlightTestWorld.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/FailuresOf.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

TEST(TestFixtures, FlightTestWorldFailsOnAWarningTheTestDidNotExpect) {
    const auto fly = [] {
        physics::flight_world::FlightTestWorld flight;
        flight.AddVessel("Rock");
        flight.Run(0.1);
        Warn(flight.world, test_support::StrayWarning);
    };
    test_support::ExpectEachFailsOnTheStrayWarning({{"FlightTestWorld", fly}});
}

// The modules' exit callbacks run as the world ends: a warning they raise
// fails the test as any other does.
TEST(TestFixtures, CheckedSimulationFailsOnAWarningOfAnExitCallback) {
    const std::vector<std::string> failures = test_support::FailuresOf([] {
        test_host::TestHost host;
        host.InstallModule("CallbackProbe");
        host.Write("Config/Vessels/Probe.cfg", "Module = CallbackProbe\n");
        test_support::CheckedSimulation simulation;
        ASSERT_TRUE(simulation.Load(
            host.WriteScenario(
                "Exit.scn",
                "BEGIN_SHIPS\nRock:Probe\n  STATUS Landed Earth\n  POS 0 0\n  NOTE warn at exit\nEND\nEND_SHIPS\n"),
            host.root()));
        simulation.RunFrame(0.1);
    });
    ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
    EXPECT_NE(failures[0].find("oapiGetVesselInterface: unknown vessel handle"), std::string::npos) << failures[0];
}

}  // namespace
}  // namespace sim
