// The run's record of the vessels in orbit, frame by frame, against what
// each vessel's own elements say at the end of that frame.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "OrbiterAPI.h"
#include "OrbitsReached.h"
#include "padsim/Earth.h"
#include "padsim/Orbit.h"
#include "report/FlightRecorder.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"

namespace padsim {
namespace {

// In orbit by the vessel's elements (a, e), not by the apsides the record
// uses.
bool InOrbitByElements(const sim::Vessel& v) {
    if (v.deleted || v.state.status != sim::FlightStatus::Flying) return false;
    const ELEMENTS e = sim::physics::ElementsOf(v.state.position, v.state.velocity);
    return e.e < 1 && e.a * (1 - e.e) - sim::physics::kEarthRadius >= report::orbitPeriapsisAltitude;
}

// After every frame: each vessel is recorded as in orbit exactly when its
// elements have put it there in this frame or one before, and it is listed
// as new only in the frame it first got there. Returns the frames at which
// vessels got there, in order.
std::vector<double> CheckEveryFrame(sim::Simulation& simulation, double until) {
    OrbitsReached orbits;
    std::vector<bool> reached;
    std::vector<double> reachedAt;
    while (simulation.world().simTime < until - 1e-9) {
        simulation.RunFrame(0.02);
        const sim::World& world = simulation.world();
        const std::vector<const sim::Vessel*>& newly = orbits.AfterFrame(world);
        reached.resize(world.vessels.size(), false);
        std::size_t listed = 0;
        for (std::size_t i = 0; i < world.vessels.size(); ++i) {
            const sim::Vessel& v = *world.vessels[i];
            const bool first = !reached[i] && InOrbitByElements(v);
            if (first) {
                reached[i] = true;
                reachedAt.push_back(world.simTime);
                EXPECT_TRUE(listed < newly.size() && newly[listed] == &v)
                    << v.name << " reached orbit at " << world.simTime << " s but is not listed as new";
                ++listed;
            }
            EXPECT_EQ(orbits.Reached(i), reached[i]) << v.name << " at " << world.simTime << " s";
            if (orbits.Reached(i) != reached[i]) return reachedAt;
        }
        EXPECT_EQ(newly.size(), listed) << "at " << world.simTime << " s";
    }
    return reachedAt;
}

TEST(OrbitsReached, TheDemoLauncherReachesOrbitAndItsReleasedPartsDoNot) {
    test_support::ScratchFolder folder;
    test_support::WorkingDirectory in(folder.path());  // the launcher's telemetry goes here
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.LoadExample("DemoPad.scn"));
    simulation.ScheduleKey({1, 0x19, {}, "P"});
    const std::vector<double> reachedAt = CheckEveryFrame(simulation, 600);
    // The launcher, and the payload it carries, which flies on its own once
    // released in orbit; none of the stages and boosters falling back.
    ASSERT_FALSE(reachedAt.empty());
    EXPECT_GT(simulation.world().vessels.size(), reachedAt.size() + 4);
}

// Passive bodies placed in orbit, short of it, on an escape and one pushed
// into orbit, then out of it again, between frames.
TEST(OrbitsReached, PlacedBodiesAreRecordedAsTheirElementsSayAndStayRecorded) {
    struct Body {
        const char* name;
        double altitude;     // m above the mean surface, at the start
        double speedFactor;  // of the circular speed there
    };
    const Body bodies[] = {
        {"Circular400", 400e3, 1.0}, {"Circular90", 90e3, 1.0},  // periapsis below orbit's
        {"Elliptical", 200e3, 0.97},                             // its periapsis, opposite, below the surface
        {"JustAbove", 100.5e3, 1.0}, {"Escaping", 300e3, 1.5},  {"PushedLater", 300e3, 0.9},
    };
    std::string text = "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\nBEGIN_SHIPS\n";
    for (const Body& b : bodies) {
        const double r = sim::physics::kEarthRadius + b.altitude;
        const double v = b.speedFactor * std::sqrt(sim::physics::kEarthGM / r);
        text += std::string(b.name) + ":PassiveProbe\n  STATUS Orbiting Earth\n  RPOS " + std::to_string(r) +
                " 0 0\n  RVEL 0 0 " + std::to_string(v) + "\n  AROT 0 0 0\nEND\n";
    }
    text += "END_SHIPS\n";
    test_support::ScratchFolder folder;
    std::ofstream(folder / "Bodies.scn") << text;
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.Load(folder / "Bodies.scn", PADSIM_EXAMPLES_DIR));
    EXPECT_EQ(CheckEveryFrame(simulation, 2).size(), 2u) << "Circular400 and JustAbove";

    sim::Vessel& pushed = *simulation.world().vessels.back();
    pushed.state.velocity = pushed.state.velocity * (1.0 / 0.9);
    OrbitsReached orbits;
    simulation.RunFrame(0.02);
    orbits.AfterFrame(simulation.world());
    EXPECT_TRUE(orbits.Reached(5)) << "pushed into orbit";
    pushed.state.velocity = pushed.state.velocity * 0.5;
    simulation.RunFrame(0.02);
    EXPECT_TRUE(orbits.AfterFrame(simulation.world()).empty());
    EXPECT_TRUE(orbits.Reached(5)) << "once in orbit, counted as having got there";
    EXPECT_FALSE(orbits.Reached(1));
    EXPECT_FALSE(orbits.Reached(4)) << "escaping";
    EXPECT_FALSE(orbits.Reached(6)) << "no such vessel";

    // A vessel deleted leaves the world's list and the ones behind it move
    // up: each keeps its own record, and none is new again.
    ASSERT_TRUE(oapiDeleteVessel(simulation.world().vessels[1]->object->GetHandle()));
    simulation.RunFrame(0.02);
    const sim::World& world = simulation.world();
    ASSERT_EQ(world.vessels.size(), 5u);
    EXPECT_TRUE(orbits.AfterFrame(world).empty());
    for (std::size_t i = 0; i < world.vessels.size(); ++i) {
        const std::string& name = world.vessels[i]->name;
        EXPECT_EQ(orbits.Reached(i), name == "Circular400" || name == "JustAbove" || name == "PushedLater") << name;
    }
}

}  // namespace
}  // namespace padsim
