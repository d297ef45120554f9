// The tower's arm lines in saved and loaded scenarios.

#include "OrbiterKeys.h"
#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

class TowerScenario : public TowerWorld {};

std::vector<std::pair<std::string, std::string>> FreshArmLines() {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const char* arm : ArmKeys) {
        lines.emplace_back(std::string(arm) + "_STATUS", "3");
        lines.emplace_back(std::string(arm) + "_PROC", "1.00");
    }
    return lines;
}

TEST_F(TowerScenario, FreshTowerSavesTheHostLinesThenTheSixteenArmLines) {
    Load(Scenario(TowerShip() + LandedProbe()));
    const auto lines = TowerLines();
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines.front().first, "STATUS") << "the host's own lines come first";
    const std::vector<std::pair<std::string, std::string>> armLines(lines.end() - 16, lines.end());
    EXPECT_EQ(armLines, FreshArmLines());
}

TEST_F(TowerScenario, TravelSavedMidwayGoesOnAfterLoading) {
    Load(Scenario(TowerShip() + LandedProbe(), "Tower"));
    PressKey(OAPI_KEY_O);
    Frames(1, 0.004);
    EXPECT_EQ(TowerLine("Viz1_STATUS"), "1");
    EXPECT_EQ(TowerLine("Viz1_PROC"), "1.00") << "0.996 is written with two decimals";
    Frames(99, 0.004);  // 0.6
    const std::string saved = sim_.ScenarioText();
    EXPECT_EQ(TowerLine("Viz1_PROC"), "0.60");

    sim::Simulation reloaded;
    const fs::path path = host_ / "Scenarios" / "Saved.scn";
    std::ofstream(path) << saved;
    std::string error;
    ASSERT_TRUE(reloaded.LoadScenario(path.string(), host_.string(), error)) << error;
    sim::Vessel& tower = *sim::FindVesselByName(reloaded.world(), "Tower");
    EXPECT_DOUBLE_EQ(tower.animations[0].state, 0.6) << "the loaded position is shown at once";
    EXPECT_DOUBLE_EQ(tower.animations[4].state, 1.0);
    reloaded.RunFrame(0.25);
    EXPECT_DOUBLE_EQ(tower.animations[0].state, 0.35) << "the Viz arms go on retracting";
    EXPECT_DOUBLE_EQ(tower.animations[4].state, 1.0) << "the Mach arms stay engaged";
    for (const std::string& warning : reloaded.world().warnings) ADD_FAILURE() << warning;
}

TEST_F(TowerScenario, ArmLinesAreReadByPrefixAndTheRestGoesToTheHost) {
    Load(Scenario(TowerShip("  VIZ1_STATUS 1\n"
                            "  viz1_proc 0.25\n"
                            "  Viz2_STATUSX 2\n"
                            "  Viz3_STATUS12\n"
                            "  Viz4_PROC\n"
                            "  Mach1_STATUS 0\n"
                            "  Mach1_STATUS 2\n"
                            "  SAVEVAR_1 9\n"
                            "  savevar\n"
                            "  THLEVEL 1:1\n")
                  + LandedProbe()));
    EXPECT_EQ(Status(0), 1);
    EXPECT_EQ(TowerLine("Viz1_PROC"), "0.25");
    EXPECT_EQ(Status(1), 2);
    EXPECT_EQ(Status(2), 2);
    EXPECT_EQ(TowerLine("Viz4_PROC"), "0.00");
    EXPECT_EQ(Status(4), 2) << "the later line wins";
    EXPECT_EQ(ThrusterLevel(1), 1.0) << "the host still reads its own lines";
    const std::string saved = sim_.ScenarioText();
    EXPECT_EQ(saved.find("SAVEVAR"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("savevar"), std::string::npos) << saved;
}

TEST_F(TowerScenario, ScenarioWithoutArmLinesKeepsEveryArmEngaged) {
    Load(Scenario(TowerShip() + LandedProbe()));
    for (int arm = 0; arm < 8; ++arm) {
        EXPECT_EQ(Status(arm), 3);
        EXPECT_EQ(AnimationState(arm), 1.0);
    }
}

}  // namespace
}  // namespace talvane_test
