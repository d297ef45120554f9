// The example scenario: the demo launcher flies its guidance file beside the
// tower, and the tower answers the launcher's engine.

#include "OrbiterKeys.h"
#include "test_support/CheckedSimulation.h"
#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

TEST(DemoPadTower, ArmsWithdrawInTheFrameTheLaunchersEnginePassesHalf) {
    test_support::CheckedSimulation sim;
    ASSERT_TRUE(sim.LoadExample("DemoPadTower.scn"));
    sim::Vessel* launcher = sim::FindVesselByName(sim.world(), "DemoLauncher");
    sim::Vessel* tower = sim::FindVesselByName(sim.world(), "PadTower");
    ASSERT_TRUE(launcher && tower);
    sim.ScheduleKey({0.5, OAPI_KEY_P, {}, "P"});

    // The group lists thruster ids, so each is looked up among the vessel's thrusters and the
    // levels are averaged. With no match the result is 0, which the loop below takes as not
    // firing.
    auto mainLevel = [&] {
        double sum = 0;
        int count = 0;
        for (std::uint64_t id : launcher->groups[THGROUP_MAIN].thrusters) {
            for (const sim::Thruster& t : launcher->thrusters) {
                if (t.id == id) {
                    sum += t.level;
                    ++count;
                }
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    auto armsEngaged = [&] {
        for (const sim::Animation& a : tower->animations) {
            if (a.state != 1.0) return false;
        }
        return true;
    };

    // At most 1000 frames of 0.02 s, or 20 s, so a launcher that never fires ends in the assertion
    // after the loop. The break comes before the checks because the vent has already stopped in
    // the withdrawal frame.
    for (int frame = 0; frame < 1000; ++frame) {
        sim.RunFrame(0.02);
        if (mainLevel() > 0.5) break;
        ASSERT_TRUE(armsEngaged()) << "withdrawn before the engine passed half, t " << sim.world().simTime;
        ASSERT_EQ(tower->thrusters[0].level, 0.3) << "the vent runs while the launcher stands on the pad";
    }
    ASSERT_GT(mainLevel(), 0.5) << "the launcher never fired its engine";
    // The withdrawal frame: the arms still stand where they were, already retracting.
    EXPECT_TRUE(armsEngaged());
    EXPECT_EQ(tower->thrusters[0].level, 0.0) << "the vent stops with the Viz group";
    sim.RunFrame(0.02);
    // Movement shows one frame later, at each group's own rate: Viz 1 - 1 * 0.02 = 0.98, Mach 1 -
    // 4 * 0.02 = 0.92.
    EXPECT_DOUBLE_EQ(tower->animations[0].state, 0.98);
    EXPECT_DOUBLE_EQ(tower->animations[4].state, 0.92);
}

}  // namespace
}  // namespace talvane_test
