// The reliability set's mangled files: every example file, mangled from a
// seed (MangledCopies.h), through the commands that read it (check, check
// --json, diagram, describe, a flight with every output, the save flown
// again, plot of its telemetry; a scenario also dispersed and its runs
// merged), each as its own process. Whatever the bytes, each command ends within 30 s, by exit
// 0 or 1 (never a signal), writes UTF-8 on both streams and JSON that reads
// where JSON is asked for, and a scenario it saves loads again.
//
// CI flies one copy of each file. The whole set (scripts/reliability.sh)
// sets PADSIM_RELIABILITY_COPIES, and PADSIM_RELIABILITY_SEED for another
// draw; a failure names the file, the copy and the seed, and keeps the
// copy's folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "padsim/DisplayText.h"
#include "reliability/MangledCopies.h"
#include "reliability/PadsimProcess.h"
#include "test_support/ScratchFolder.h"

namespace padsim::reliability {
namespace {

namespace fs = std::filesystem;

struct Source {
    const char* file;      // below the examples folder
    const char* scenario;  // flown with it; null: the file is the scenario
    std::vector<std::string> keys;
};

std::ostream& operator<<(std::ostream& out, const Source& s) { return out << s.file; }

const std::vector<std::string> pressP = {"--key", "1:P"};

const Source sources[] = {
    {"Config/Multistage/Demo.ini", "Scenarios/DemoPad.scn", pressP},
    {"Config/Multistage/DemoGuidance.txt", "Scenarios/DemoPad.scn", pressP},
    {"Config/Multistage/Pathfinder.ini", "Scenarios/Pathfinder.scn", pressP},
    {"Config/Multistage/PathfinderGuidance.txt", "Scenarios/Pathfinder.scn", pressP},
    {"Config/Multistage/Tiny.ini", "Scenarios/TinyPad.scn", pressP},
    {"Config/Multistage/TinyGuidance.txt", "Scenarios/TinyPad.scn", pressP},
    {"Config/Spacecraft/Capsule.ini", "Scenarios/Capsule.scn", {"--key", "2:P"}},
    {"Config/Spacecraft/DemoCube.ini", "Scenarios/Satellite.scn", {"--key", "2:K", "--key", "20:J"}},
    {"Config/Spacecraft/DemoSat.ini", "Scenarios/Satellite.scn", {"--key", "2:K", "--key", "20:J"}},
    {"Config/Spacecraft/Spaceplane.ini", "Scenarios/Spaceplane.scn", {"--key", "1:G"}},
    {"Config/Vessels/DemoBooster.cfg", "Scenarios/DemoPadTower.scn", pressP},
    {"Config/Vessels/DemoFairing.cfg", "Scenarios/DemoPadTower.scn", pressP},
    {"Config/Vessels/DemoInterstage.cfg", "Scenarios/DemoPadTower.scn", pressP},
    {"Config/Vessels/DemoSat.cfg", "Scenarios/Satellite.scn", {"--key", "2:K", "--key", "20:J"}},
    {"Config/Vessels/DemoStage.cfg", "Scenarios/DemoPadTower.scn", pressP},
    {"Config/Vessels/GroundBeacon.cfg", "Scenarios/Passive.scn", {}},
    {"Config/Vessels/Multistage.cfg", "Scenarios/DemoPadTower.scn", pressP},
    {"Config/Vessels/PassiveProbe.cfg", "Scenarios/Passive.scn", {}},
    {"Config/Vessels/PathfinderSat.cfg", "Scenarios/Pathfinder.scn", pressP},
    {"Config/Vessels/PathfinderStage.cfg", "Scenarios/Pathfinder.scn", pressP},
    {"Config/Vessels/Spacecraft.cfg", "Scenarios/Capsule.scn", {"--key", "2:P"}},
    {"Config/Vessels/TalvaneArms.cfg", "Scenarios/DemoPadTower.scn", pressP},
    {"Scenarios/Capsule.scn", nullptr, {"--key", "2:P"}},
    {"Scenarios/DemoPad.scn", nullptr, pressP},
    {"Scenarios/DemoPadTower.scn", nullptr, pressP},
    {"Scenarios/Passive.scn", nullptr, {}},
    {"Scenarios/Pathfinder.scn", nullptr, pressP},
    {"Scenarios/Satellite.scn", nullptr, {"--key", "2:K", "--key", "20:J"}},
    {"Scenarios/Spaceplane.scn", nullptr, {"--key", "1:G"}},
    {"Scenarios/TinyPad.scn", nullptr, pressP},
    {"Scenarios/TwoLaunchers.scn", nullptr, pressP},
};

long FromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsUtf8(const std::string& text) { return sim::DisplayText(text) == text; }

// A command of one copy and what must hold of how it ended.
void ExpectSound(const std::vector<std::string>& arguments, const fs::path& folder, const std::string& copy, bool json,
                 PadsimProcessEnd* kept = nullptr) {
    PadsimProcessOptions options;
    options.folder = folder;
    options.timeLimit = 30;
    const PadsimProcessEnd end = RunPadsimProcess(arguments, options);
    std::string command = "padsim";
    for (const std::string& a : arguments) command += " " + a;
    SCOPED_TRACE(copy + ": " + command);
    EXPECT_FALSE(end.timedOut) << "did not end in 30 s";
    EXPECT_TRUE(end.status == 0 || end.status == 1) << "ended by " << end.status << "\n" << end.err;
    EXPECT_TRUE(IsUtf8(end.out)) << "standard output is not UTF-8";
    EXPECT_TRUE(IsUtf8(end.err)) << "standard error is not UTF-8";
    if (json && !end.out.empty()) {
        EXPECT_FALSE(nlohmann::json::parse(end.out, nullptr, false).is_discarded()) << end.out.substr(0, 400);
    }
    if (kept != nullptr) *kept = end;
}

class MangledFiles : public ::testing::TestWithParam<Source> {};

TEST_P(MangledFiles, EveryCommandEndsSoundly) {
    const Source& source = GetParam();
    const long copies = FromEnvironment("PADSIM_RELIABILITY_COPIES", 1);
    const long seed = FromEnvironment("PADSIM_RELIABILITY_SEED", 1);
    const std::string original = ReadFile(fs::path(PADSIM_EXAMPLES_DIR) / source.file);
    ASSERT_FALSE(original.empty()) << source.file;
    // Each file its own draws: the seed mixed with its name (FNV-1a).
    std::uint64_t fileNumber = 14695981039346656037u;
    for (const char c : std::string(source.file))
        fileNumber = (fileNumber ^ static_cast<unsigned char>(c)) * 1099511628211u;
    for (long k = 0; k < copies; ++k) {
        test_support::ScratchFolder host;
        host.KeepIfTheTestFails();
        // Copied, not linked: a link out of the host folder is refused.
        for (const char* copied : {"Meshes", "Textures", "Sound", "Config", "Scenarios"}) {
            fs::copy(fs::path(PADSIM_EXAMPLES_DIR) / copied, host.path() / copied, fs::copy_options::recursive);
        }
        Mangler mangler(static_cast<std::uint64_t>(seed) * 1000003u + fileNumber * 1000000007u +
                        static_cast<std::uint64_t>(k));
        const fs::path file = host.path() / source.file;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << mangler.Mangle(original);
        const std::string copy =
            std::string(source.file) + " copy " + std::to_string(k) + " of seed " + std::to_string(seed);

        const bool configuration = file.extension() != ".cfg";
        if (configuration) {
            ExpectSound({"check", file.string()}, host.path(), copy, false);
            ExpectSound({"check", "--json", file.string()}, host.path(), copy, true);
        }
        if (std::string(source.file).find("Multistage/") != std::string::npos && file.extension() == ".ini") {
            ExpectSound({"diagram", file.string(), "-o", "stack.svg"}, host.path(), copy, false);
        }
        const fs::path scenario = source.scenario != nullptr ? host.path() / source.scenario : file;
        ExpectSound({"describe", scenario.string()}, host.path(), copy, true);
        std::vector<std::string> run = {
            "run",        scenario.string(), "--until",      "60",      "--save", "saved.scn", "--snapshot",
            "final.json", "--record",        "record.jsonl", "--every", "10",     "--report",  "report"};
        run.insert(run.end(), source.keys.begin(), source.keys.end());
        PadsimProcessEnd flown;
        ExpectSound(run, host.path(), copy, false, &flown);
        if (flown.status == 0) {
            EXPECT_FALSE(nlohmann::json::parse(ReadFile(host.path() / "final.json"), nullptr, false).is_discarded())
                << copy << ": the snapshot does not read";
            // Every save loads again.
            PadsimProcessEnd again;
            ExpectSound({"run", (host.path() / "saved.scn").string(), "--until", "1"}, host.path(), copy, false,
                        &again);
            EXPECT_EQ(again.status, 0) << copy << ": the save does not load\n" << again.err;
            const std::string page = ReadFile(host.path() / "report/report.html");
            EXPECT_TRUE(IsUtf8(page)) << copy << ": the report is not UTF-8";
            EXPECT_LT(page.size(), 2u << 20) << copy << ": the report's page";
        }
        if (source.scenario == nullptr) {
            // A batch of it, and its runs file merged: every line it writes
            // is a runs line.
            std::vector<std::string> batch = {"dispersion", file.string(), "--until", "30", "--runs", "2",
                                              "--vary",     "thrust=1%",   "--jobs",  "2",  "-o",     "runs.jsonl"};
            batch.insert(batch.end(), source.keys.begin(), source.keys.end());
            PadsimProcessEnd dispersed;
            ExpectSound(batch, host.path(), copy, false, &dispersed);
            if (dispersed.status == 0) {
                PadsimProcessEnd merged;
                ExpectSound({"dispersion", "merge", "runs.jsonl", "-o", "all.jsonl"}, host.path(), copy, false,
                            &merged);
                EXPECT_EQ(merged.status, 0) << copy << ": its runs do not merge\n" << merged.err;
            }
        }
        if (fs::exists(host.path() / "telemetry.txt")) {
            ExpectSound({"plot", "telemetry.txt", "-o", "telemetry.svg"}, host.path(), copy, false);
        }
        if (::testing::Test::HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(ExampleFiles, MangledFiles, ::testing::ValuesIn(sources),
                         [](const ::testing::TestParamInfo<Source>& param) {
                             std::string name = param.param.file;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace padsim::reliability
