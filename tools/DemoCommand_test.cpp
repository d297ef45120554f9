// The README's main command, run as a user runs it: the padsim program in a
// folder of its own, flying the demo launcher beside the tower to orbit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Angles.h"
#include "test_support/ScratchFolder.h"

namespace {

using nlohmann::json;

// The result points into the snapshot, so the snapshot must outlive it; null when no vessel has
// the name.
const json* VesselNamed(const json& snapshot, const std::string& name) {
    for (const json& v : snapshot["vessels"]) {
        if (v["name"] == name) return &v;
    }
    return nullptr;
}

TEST(DemoCommand, ReleasesTheSatelliteInOrbitAndWritesTheReport) {
    test_support::ScratchFolder folder;
    const std::string build = PADSIM_BINARY_DIR;
    // The cd makes the relative output names land in the scratch folder, and && stops padsim from
    // running elsewhere if the cd fails.
    const std::string command = "cd '" + std::string(folder / "") + "' && '" + build + "/bin/padsim' run '" +
                                PADSIM_EXAMPLES_DIR + "/Scenarios/DemoPadTower.scn' --key 1:P --until 600 --sound '" +
                                build +
                                "/lib/libOrbiterSound.so' --snapshot snapshot.json --report . --save "
                                "DemoPadTower-end.scn > summary.txt 2>&1";
    // Must stop the test here, since the snapshot read next exists only after a successful run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(folder / "snapshot.json");
    const json snapshot = json::parse(in);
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
    // No option on the command line names this file; the launcher writes it into its working
    // directory.
    EXPECT_TRUE(std::filesystem::exists(folder / "telemetry.txt"));
    bool soundReplaced = false;
    // One sound entry from PadTower is enough, wherever it stands in the list.
    for (const json& s : snapshot["sound"]) soundReplaced |= s["vessel"] == "PadTower";
    EXPECT_TRUE(soundReplaced);
}

}  // namespace
