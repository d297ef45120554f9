// The engine's test world fails a test on a host warning the test did not
// expect, as every fixture that builds a world must.

#include <gtest/gtest.h>

#include "physics/FlightTestWorld.h"
#include "test_support/FailuresOf.h"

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

}  // namespace
}  // namespace sim
