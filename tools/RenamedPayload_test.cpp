// Two demo launchers in one scenario: the second satellite released is
// renamed DemoSat_2 by the host, and is still built from the satellite's
// configuration (its class's file), not from the spacecraft's defaults.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "test_support/PadsimProgram.h"

namespace {

using nlohmann::json;

using test_support::VesselNamed;

TEST(RenamedPayload, KeepsTheConfigurationOfTheNameItWasReleasedUnder) {
    test_support::ScratchFolder folder;  // the working directory, for the launchers' telemetry
    const test_support::ProgramRun run = test_support::RunPadsimProgram(
        folder, "run " + test_support::ExampleArgument("Scenarios/TwoLaunchers.scn") +
                    " --key 1:P --focus 1.5:SecondLauncher --key 2:P --until 600 --snapshot snapshot.json");
    ASSERT_EQ(run.status, 0) << run.command << "\n" << folder.Read("errors.txt");
    const json snapshot = test_support::SnapshotIn(folder);

    const json* first = VesselNamed(snapshot, "DemoSat");
    const json* second = VesselNamed(snapshot, "DemoSat_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ((*second)["module"], "spacecraft");
    for (const char* field : {"emptyMass", "size", "pmi", "cw", "crossSections", "meshes", "docks", "animations"}) {
        EXPECT_EQ((*second)[field], (*first)[field]) << field;
    }
    ASSERT_FALSE((*second)["meshes"].empty());
    EXPECT_EQ((*second)["state"]["status"], "flying");

    // The only warnings: the renames of the second launcher's parts.
    for (const json& w : snapshot["warnings"]) {
        const std::string text = w.get<std::string>();
        EXPECT_TRUE(text.rfind("SecondLauncher: VESSEL::Create: name '", 0) == 0 &&
                    text.find("' is taken; the new vessel is named '") != std::string::npos)
            << text;
    }
}

}  // namespace
