// The README's main command, run as a user runs it: the padsim program in a
// folder of its own, flying the demo launcher beside the tower to orbit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Angles.h"
#include "test_support/PadsimProgram.h"

namespace {

using nlohmann::json;

using test_support::VesselNamed;

TEST(DemoCommand, ReleasesTheSatelliteInOrbitAndWritesTheReport) {
    test_support::ScratchFolder folder;
    const test_support::ProgramRun run = test_support::RunPadsimProgram(
        folder, "run " + test_support::ExampleArgument("Scenarios/DemoPadTower.scn") +
                    " --key 1:P --until 600 --sound " + test_support::BuildArgument("lib/libOrbiterSound.so") +
                    " --snapshot snapshot.json --report . --save DemoPadTower-end.scn");
    ASSERT_EQ(run.status, 0) << run.command << "\n" << folder.Read("errors.txt");

    const json snapshot = test_support::SnapshotIn(folder);
    EXPECT_TRUE(snapshot["warnings"].empty()) << snapshot["warnings"].dump();
    EXPECT_EQ(snapshot["focus"], "DemoSat");
    const json* satellite = VesselNamed(snapshot, "DemoSat");
    ASSERT_NE(satellite, nullptr);
    EXPECT_EQ((*satellite)["state"]["status"], "flying");
    EXPECT_GT((*satellite)["state"]["elements"]["periapsisAltitude"].get<double>(), 150e3);
    // Launched due east from 28.5 degrees north.
    EXPECT_NEAR((*satellite)["state"]["elements"]["i"].get<double>(), 28.5 * config_text::DegreesToRadians,
                0.5 * config_text::DegreesToRadians);

    EXPECT_TRUE(std::filesystem::exists(folder / "report.html"));
    EXPECT_TRUE(std::filesystem::exists(folder / "DemoPadTower-end.scn"));
    EXPECT_TRUE(std::filesystem::exists(folder / "telemetry.txt"));
    bool soundReplaced = false;
    for (const json& s : snapshot["sound"]) soundReplaced |= s["vessel"] == "PadTower";
    EXPECT_TRUE(soundReplaced);
}

}  // namespace
