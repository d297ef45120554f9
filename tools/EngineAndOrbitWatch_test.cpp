// The watch that leaves the orbits out (for batch runs that read only the
// cut-offs) sees the same cut-offs as the one that watches everything.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineAndOrbitWatch.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"

namespace padsim {
namespace {

std::vector<std::string> Lines(const std::vector<WatchedEvent>& events, bool orbits) {
    std::vector<std::string> lines;
    for (const WatchedEvent& e : events) {
        if ((e.text.rfind("in orbit", 0) == 0) == orbits)
            lines.push_back(std::to_string(e.time) + " " + e.vessel + " " + e.text);
    }
    return lines;
}

TEST(EngineAndOrbitWatch, IgnoringTheOrbitsLeavesTheCutOffsAsTheyAre) {
    test_support::ScratchFolder folder;
    test_support::WorkingDirectory in(folder.path());  // the launcher's telemetry goes here
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.LoadExample("DemoPad.scn"));
    simulation.ScheduleKey({1, 0x19, {}, "P"});
    EngineAndOrbitWatch all(simulation.world(), {});
    EngineAndOrbitWatch cutOffsOnly(simulation.world(), {}, EngineAndOrbitWatch::Orbits::Ignored);
    while (simulation.world().simTime < 600 - 1e-9) {
        simulation.RunFrame(0.02);
        all.AfterFrame(simulation.world());
        cutOffsOnly.AfterFrame(simulation.world());
    }
    ASSERT_FALSE(Lines(all.events(), false).empty());
    ASSERT_FALSE(Lines(all.events(), true).empty()) << "the demo reaches orbit";
    EXPECT_EQ(Lines(cutOffsOnly.events(), false), Lines(all.events(), false));
    EXPECT_TRUE(Lines(cutOffsOnly.events(), true).empty());
}

}  // namespace
}  // namespace padsim
