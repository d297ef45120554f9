// The bound DynamicPressurePeak takes on the air's density, and the
// dynamic pressure it answers against the host's every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "padsim/Earth.h"
#include "report/DynamicPressurePeak.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/ScratchFolder.h"

namespace padsim::report {
namespace {

// What the bound takes as given: nowhere above a height is the air denser
// than its density there by more than the slacks allow, sampled from below
// the ground to past the atmosphere's top, finely where its layers meet.
TEST(DynamicPressurePeak, TheAirIsNowhereDenserAboveAHeightThanTheSlacksAllow) {
    test_support::ScratchFolder folder;
    folder.CopyExample("Config/Vessels");
    folder.CopyExample("Meshes");
    folder.Write("Scenarios/Probe.scn",
                 "BEGIN_SHIPS\nProbe:PassiveProbe\n  STATUS Landed Earth\n  POS 0 0\n  HEADING 0\nEND\nEND_SHIPS\n");
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.Load(folder / "Scenarios/Probe.scn", folder.path()));
    sim::Vessel& probe = *simulation.world().vessels.front();
    constexpr double step = 0.5;  // m, below 150 km; 25 m above
    std::vector<double> heights, densities;
    for (double h = -500; h <= 1.1e6; h += h < 150e3 ? step : 25 * step) {
        probe.state.position = {sim::physics::kEarthRadius + h, 0, 0};
        heights.push_back(h);
        densities.push_back(probe.object->GetAtmDensity());
    }
    std::vector<double> densestAbove(densities.size());  // from each sample up
    double densest = 0;
    for (std::size_t i = densities.size(); i-- > 0;) densestAbove[i] = densest = std::max(densest, densities[i]);
    std::size_t from = 0;  // the first sample at most 1 m below sample i
    for (std::size_t i = 0; i < heights.size(); ++i) {
        while (heights[from] < heights[i] - densityAltitudeSlack) ++from;
        ASSERT_LE(densestAbove[from], densityBoundSlack * densities[i]) << "at " << heights[i] << " m";
    }
    EXPECT_EQ(densities.back(), 0) << "no air past the top";
}

// A vessel newly followed is asked at once, whatever the highest so far:
// the density known is another vessel's, though lower down.
TEST(DynamicPressurePeak, AsksAgainForAVesselNewlyFollowed) {
    test_support::ScratchFolder folder;
    folder.CopyExample("Config/Vessels");
    folder.CopyExample("Meshes");
    const auto probe = [](const char* name, double altitude) {
        return std::string(name) + ":PassiveProbe\n  STATUS Orbiting Earth\n  RPOS " +
               std::to_string(sim::physics::kEarthRadius + altitude) + " 0 0\n  RVEL 0 0 600\n  AROT 0 0 0\nEND\n";
    };
    folder.Write("Scenarios/Two.scn", "BEGIN_SHIPS\n" + probe("Low", 1e3) + probe("High", 30e3) + "END_SHIPS\n");
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.Load(folder / "Scenarios/Two.scn", folder.path()));
    sim::Vessel& low = *simulation.world().vessels[0];
    sim::Vessel& high = *simulation.world().vessels[1];
    DynamicPressurePeak peak;
    ASSERT_TRUE(peak.Above(low, 0).has_value()) << "nothing known yet";
    EXPECT_FALSE(peak.Above(low, 1e9).has_value()) << "the same vessel and height, far below the highest";
    const std::optional<double> q = peak.Above(high, 1e9);
    ASSERT_TRUE(q.has_value()) << "another vessel, above the height known";
    EXPECT_EQ(*q, high.object->GetDynPressure());
}

}  // namespace
}  // namespace padsim::report
