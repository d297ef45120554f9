// padsim dispersion on a scenario written in Windows-1252: the runs' lines
// (the vessel's name in the draws, the events and the outcome) are JSON in
// UTF-8, where the nominal flight threw from the JSON library before.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "padsim/DisplayText.h"
#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"
#include "test_support/WorkingDirectory.h"

namespace padsim::dispersion {
namespace {

TEST(DispersionUtf8, AVesselNamedInWindows1252GivesLinesInUtf8) {
    test_support::HostFolder host;
    for (const char* linked : {"Meshes", "Textures", "Config"}) host.LinkFromExamples(linked);
    std::ifstream in(PADSIM_EXAMPLES_DIR "/Scenarios/TinyPad.scn", std::ios::binary);
    std::string scenario((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scenario = std::regex_replace(scenario, std::regex("TinyLauncher"),
                                  "Fus\xE9"
                                  "e");
    const std::string file = host.WriteScenario("Fusee.scn", scenario);
    test_support::WorkingDirectory here(host.path());
    const auto r = test_support::Padsim({"dispersion", file, "--key", "1:P", "--until", "10", "--runs", "2", "--vary",
                                         "thrust=1%", "-o", host / "runs.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream lines(host / "runs.jsonl", std::ios::binary);
    int count = 0;
    for (std::string text; std::getline(lines, text); ++count) {
        EXPECT_EQ(sim::DisplayText(text), text) << "UTF-8";
        const nlohmann::json line = nlohmann::json::parse(text);
        EXPECT_TRUE(
            line["draws"].contains("Fus\xC3\xA9"
                                   "e.thrust"))
            << text;
    }
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace padsim::dispersion
