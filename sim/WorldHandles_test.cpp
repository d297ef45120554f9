// Two worlds alive at once: handles numbered alike in both, and a handle of
// one used in the other, as a module that kept one from an earlier flight or
// a scratch world beside a running one would.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Simulation.h"
#include "VesselAPI.h"
#include "api/Handles.h"
#include "test_support/CheckedSimulation.h"

namespace sim {
namespace {

struct SatelliteWorld {
    SatelliteWorld() { loaded = simulation.LoadExample("Satellite.scn"); }
    Vessel& satellite() { return *FindVesselByName(simulation.world(), "DemoSat"); }
    OBJHANDLE handle() { return HandleOf(simulation.world(), satellite()); }
    THRUSTER_HANDLE mainThruster() {
        return ToHandle<THRUSTER_HANDLE>(simulation.world(), satellite().groups[THGROUP_MAIN].thrusters.at(0));
    }
    // Takes the world's warnings off it, so that a test sees only its own.
    std::vector<std::string> TakeWarnings() {
        std::vector<std::string> taken;
        taken.swap(simulation.world().warnings);
        simulation.world().warningRepeats.clear();
        return taken;
    }

    test_support::CheckedSimulation simulation;
    bool loaded = false;
};

bool Contains(const std::vector<std::string>& warnings, const std::string& text) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(text) != std::string::npos; });
}

TEST(WorldHandles, AHandleOfAnotherWorldIsRefusedEvenWhereItsNumberIsInUse) {
    auto first = std::make_unique<SatelliteWorld>();
    SatelliteWorld second;  // active from here on
    ASSERT_TRUE(first->loaded && second.loaded);
    ASSERT_EQ(first->satellite().id, second.satellite().id) << "the same numbers in both worlds";
    ASSERT_NE(first->handle(), second.handle());
    EXPECT_TRUE(first->TakeWarnings().empty());
    EXPECT_TRUE(second.TakeWarnings().empty());
    ASSERT_EQ(ActiveWorld(), &second.simulation.world());

    // A vessel handle of the first world names no vessel of the second.
    VESSEL stale(first->handle());
    EXPECT_EQ(stale.GetMass(), 0.0);
    EXPECT_FALSE(oapiIsVessel(first->handle()));
    std::vector<std::string> warnings = second.TakeWarnings();
    EXPECT_TRUE(Contains(
        warnings, "GetMass: unknown vessel handle " + std::to_string(first->satellite().id) + " of another world"))
        << (warnings.empty() ? "no warning" : warnings.front());

    // A thruster handle of the first world, handed to the second world's
    // satellite, moves none of its thrusters.
    VESSEL& own = *second.satellite().object;
    own.SetThrusterLevel(first->mainThruster(), 1.0);
    EXPECT_EQ(own.GetThrusterLevel(second.mainThruster()), 0.0);
    EXPECT_EQ(own.GetThrusterMax(first->mainThruster()), 0.0);
    warnings = second.TakeWarnings();
    EXPECT_TRUE(Contains(warnings, "SetThrusterLevel: unknown thruster handle")) << warnings.size();
    EXPECT_TRUE(Contains(warnings, "of another world"));
    EXPECT_TRUE(first->TakeWarnings().empty()) << "the first world saw nothing of it";

    // Its own handles still work, and the first world's work there.
    own.SetThrusterLevel(second.mainThruster(), 0.5);
    EXPECT_EQ(own.GetThrusterLevel(second.mainThruster()), 0.5);
    {
        ActiveWorldScope active(first->simulation.world());
        EXPECT_GT(VESSEL(first->handle()).GetMass(), 0.0);
    }
    EXPECT_EQ(ActiveWorld(), &second.simulation.world()) << "the scope gives the world before back";

    // The first world ending leaves the second active.
    first.reset();
    EXPECT_EQ(ActiveWorld(), &second.simulation.world());
    EXPECT_TRUE(second.TakeWarnings().empty());
}

TEST(WorldHandles, AWorldEndingWhileActiveLeavesNoneActive) {
    auto world = std::make_unique<SatelliteWorld>();
    const OBJHANDLE handle = world->handle();
    world.reset();
    EXPECT_EQ(ActiveWorld(), nullptr);
    EXPECT_FALSE(oapiIsVessel(handle));
    EXPECT_EQ(VESSEL(handle).GetMass(), 0.0) << "no world: nothing answers, nothing crashes";
}

}  // namespace
}  // namespace sim
