// The tower's arm lines in saved and loaded scenarios.

#include <sstream>

#include <nlohmann/json.hpp>

#include "OrbiterKeys.h"
#include "Trace.h"
#include "test_support/CheckedSimulation.h"
#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

class TowerScenario : public TowerWorld {};

// The expected lines of an untouched tower: for each of the eight arms, in ArmKeys order, the
// Engaged status 3 and then the position with two decimals.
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
    // Keeps lines.end() - 16 inside the vector and requires at least one host line ahead of the
    // arm lines.
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines.front().first, "STATUS") << "the host's own lines come first";
    const std::vector<std::pair<std::string, std::string>> armLines(lines.end() - 16, lines.end());
    EXPECT_EQ(armLines, FreshArmLines());
}

TEST_F(TowerScenario, TravelSavedMidwayGoesOnAfterLoading) {
    Load(Scenario(TowerShip() + LandedProbe(), "Tower"));
    // The tower holds the focus in this scenario, so the key reaches it and starts the Viz group
    // retracting within the next frame.
    PressKey(OAPI_KEY_O);
    Frames(1, 0.004);
    EXPECT_EQ(TowerLine("Viz1_STATUS"), "1");
    EXPECT_EQ(TowerLine("Viz1_PROC"), "1.00") << "0.996 is written with two decimals";
    // With the first frame this makes 100 frames of 0.004 s, or 0.4 s of travel at 1 per second: 1
    // - 0.4 = 0.6.
    Frames(99, 0.004);  // 0.6
    const std::string saved = sim_.ScenarioText();
    EXPECT_EQ(TowerLine("Viz1_PROC"), "0.60");

    test_support::CheckedSimulation reloaded;
    const fs::path path = host_ / "Scenarios" / "Saved.scn";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded below.
    std::ofstream(path) << saved;
    std::string error;
    ASSERT_TRUE(reloaded.LoadScenario(path.string(), host_.string(), error)) << error;
    sim::Vessel& tower = *sim::FindVesselByName(reloaded.world(), "Tower");
    EXPECT_DOUBLE_EQ(tower.animations[0].state, 0.6) << "the loaded position is shown at once";
    EXPECT_DOUBLE_EQ(tower.animations[4].state, 1.0);
    reloaded.RunFrame(0.25);
    EXPECT_DOUBLE_EQ(tower.animations[0].state, 0.35) << "the Viz arms go on retracting";
    EXPECT_DOUBLE_EQ(tower.animations[4].state, 1.0) << "the Mach arms stay engaged";
}

// Keys match without regard to case. The value is read from one character past the key, whatever
// that character is: "Viz2_STATUSX 2" skips the X and gives 2, and "Viz3_STATUS12" skips the 1 and
// also gives 2. A key without a value reads as 0.
TEST_F(TowerScenario, ArmLinesAreReadByPrefixAndTheRestGoesToTheHost) {
    std::ostringstream trace;
    sim::SetTraceOutput(&trace);
    Load(Scenario(TowerShip("  VIZ1_STATUS 1\n"
                            "  viz1_proc 0.25\n"
                            "  Viz2_STATUSX 2\n"
                            "  Viz3_STATUS12\n"
                            "  Viz4_PROC\n"
                            "  Mach1_STATUS 0\n"
                            "  Mach1_STATUS 2\n"
                            "  SAVEVAR_1 9\n"
                            "  savevar\n"
                            "  THLEVEL 1:1\n") +
                  LandedProbe()));
    // The trace points at a local stream, so it must be detached before that stream dies. A failed
    // assertion inside Load returns only from Load, so this still runs.
    sim::SetTraceOutput(nullptr);
    EXPECT_EQ(Status(0), 1);
    EXPECT_EQ(TowerLine("Viz1_PROC"), "0.25");
    EXPECT_EQ(Status(1), 2);
    EXPECT_EQ(Status(2), 2);
    EXPECT_EQ(TowerLine("Viz4_PROC"), "0.00");
    EXPECT_EQ(Status(4), 2) << "the later line wins";
    EXPECT_EQ(ThrusterLevel(1), 1.0);

    // What the tower handed to the host's parser: its standard lines only.
    std::vector<std::string> parsed;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a line that is not JSON yields a discarded value, which the
        // is_object test skips.
        const nlohmann::json call = nlohmann::json::parse(line, nullptr, false);
        if (call.is_object() && call.value("call", "") == "ParseScenarioLineEx") {
            parsed.push_back(call["arguments"].dump());
        }
    }
    // Three lines come from TowerShip and the fourth is THLEVEL; the arm lines and both SAVEVAR
    // lines must not be among them.
    ASSERT_EQ(parsed.size(), 4u) << trace.str();
    for (const char* hostLine : {"STATUS Landed Earth", "POS ", "HEADING 270", "THLEVEL 1:1"}) {
        bool found = false;
        for (const std::string& p : parsed) found = found || p.find(hostLine) != std::string::npos;
        EXPECT_TRUE(found) << hostLine << " did not reach the host";
    }
}

TEST_F(TowerScenario, ScenarioWithoutArmLinesKeepsEveryArmEngaged) {
    Load(Scenario(TowerShip() + LandedProbe()));
    for (int arm = 0; arm < 8; ++arm) {
        // Status reads the saved scenario text, while AnimationState reads the live animation, so
        // both the record and what is shown are checked.
        EXPECT_EQ(Status(arm), 3);
        EXPECT_EQ(AnimationState(arm), 1.0);
    }
}

}  // namespace
}  // namespace talvane_test
