// The spacecraft's test world fails a test on a host warning the test did
// not expect, as every fixture that builds a world must.

#include <gtest/gtest.h>

#include "test_support/FailuresOf.h"
#include "tests/ModuleWorld.h"

namespace spacecraft::module_world {
namespace {

TEST(ModuleWorld, FailsOnAWarningTheTestDidNotExpect) {
    const auto fly = [] {
        ModuleWorld world;
        world.folder.WriteClass("Rock", "Mass = 1000\n");
        ASSERT_TRUE(world.Load(OrbitingBlock("Rock", "", "Rock")));
        world.simulation.RunFrame(0.1);
        sim::Warn(world.simulation.world(), test_support::StrayWarning);
    };
    test_support::ExpectEachFailsOnTheStrayWarning({{"ModuleWorld", fly}});
}

}  // namespace
}  // namespace spacecraft::module_world
