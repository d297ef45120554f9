// The launcher's test hosts fail a test on a host warning the test did not
// expect, as every fixture that builds a world must.

#include <gtest/gtest.h>

#include <functional>

#include "FlightTestHost.h"
#include "LauncherTestHost.h"
#include "test_support/FailuresOf.h"

namespace multistage {
namespace {

// A passive vessel alone: a world that loads without a warning.
const char* const PassiveShip = "BEGIN_SHIPS\nRock:Rock\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n";

TEST(TestHosts, FailOnAWarningTheTestDidNotExpect) {
    test_support::ExpectEachFailsOnTheStrayWarning({
        {"LauncherWorld",
         [] {
             launcher_test::HostFolder host;
             host.WriteClass("Rock", "Mass = 1000\n");
             launcher_test::LauncherWorld world;
             ASSERT_TRUE(world.Load(host.WriteScenario("Rock.scn", PassiveShip), host.root()));
             sim::Warn(world.world(), test_support::StrayWarning);
         }},
        {"LauncherFlight",
         [] {
             flight_test::TestHost host;
             host.WriteClass("Rock", "Mass = 1000\n");
             flight_test::LauncherFlight flight(host, host.WriteScenario("Rock.scn", PassiveShip));
             ASSERT_TRUE(flight.loaded());
             flight.RunFrame(0.1);
             sim::Warn(flight.world(), test_support::StrayWarning);
         }},
    });
}

}  // namespace
}  // namespace multistage
