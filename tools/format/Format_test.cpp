// padsim format against the tables that drive the readers: every key a
// reader asks for is in its reference once, values with a dimension say
// their unit, and the committed docs are what padsim format prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>

#include <nlohmann/json.hpp>

#include "check/ConfigFormat.h"
#include "check/ModuleReading.h"
#include "format/FormatReference.h"
#include "multistage/GuidanceCommands.h"
#include "multistage/LauncherLines.h"
#include "padsim/ScenarioFile.h"
#include "padsim/StandardLines.h"
#include "test_support/PadsimCommand.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"
#include "vessel/SpacecraftScenarioLines.h"

namespace padsim {
namespace {

using nlohmann::json;

using test_support::Padsim;
using Result = test_support::PadsimResult;

using test_support::ReadFile;

// Asks the command itself, so the tests see what a user would. The status is checked with EXPECT
// because ASSERT cannot be used in a function that returns a value; output that is not JSON then
// throws in the parser and fails the test.
json FormatJson(const std::string& name) {
    const Result r = Padsim({"format", name, "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
}

// The parameter is a format's name, which also names its file in docs.
class CommittedDocs : public ::testing::TestWithParam<std::string> {};

// Compares the whole text, so a difference in a single blank fails. The failure message gives the
// command that brings the file up to date.
TEST_P(CommittedDocs, AreWhatPadsimFormatPrints) {
    const std::string name = GetParam();
    const Result r = Padsim({"format", name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(PADSIM_SOURCE_DIR "/docs/" + name + ".md"), r.out)
        << "docs/" << name << ".md is stale: build/bin/padsim format " << name << " > docs/" << name << ".md";
}

// The format names serve as test names unchanged, so a new one may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryFormat, CommittedDocs, ::testing::ValuesIn(format::FormatNames()),
                         [](const auto& testCase) { return testCase.param; });

// The field names are collected into a set and compared as a whole, which catches an extra field
// as well as a missing one. Every value has to be a string: a key without a unit or default has an
// empty text there, not null.
TEST(PadsimFormat, GivesTheAgreedFieldsPerKey) {
    for (const std::string& name : format::FormatNames()) {
        const json reference = FormatJson(name);
        ASSERT_FALSE(reference["keys"].empty()) << name;
        for (const json& key : reference["keys"]) {
            std::set<std::string> fields;
            for (const auto& [field, value] : key.items()) {
                fields.insert(field);
                EXPECT_TRUE(value.is_string()) << name << " " << key.dump();
            }
            EXPECT_EQ(fields, (std::set<std::string>{"section", "key", "kind", "unit", "default", "meaning"})) << name;
            EXPECT_FALSE(key["meaning"].get<std::string>().empty()) << name << " " << key.dump();
        }
    }
}

// The message is compared in full, so adding a format or changing the order of the names shows up
// here.
TEST(PadsimFormat, RefusesAnUnknownFormatNamingTheKnownOnes) {
    const Result r = Padsim({"format", "rocket"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "padsim format: rocket: expected one of launcher, guidance, spacecraft, tower, scenario\n");
}

// How often the reference lists a key the module asked for, by its family
// and its name as the reference writes it.
int TimesListed(const json& reference, const check::ConfigFormat& format, const sim::ProfileLookup& lookup) {
    // Gives -1 when the table does not know the section or key at all, and 0 when the table has it
    // but the reference does not print it. The caller wants exactly 1, and the number in its
    // failure message tells the two apart.
    const auto section = check::MatchSection(format, lookup.section);
    if (!section) return -1;
    const auto key = check::MatchKey(*section->format, lookup.key);
    if (!key) return -1;
    const std::string& prefix = section->format->prefix;
    // Forms the family name as the reference prints it, since the lookup holds an actual number
    // where the reference has "n" or "kl".
    const std::string family =
        section->format->numbered ? prefix + (section->format->pairNumbered ? "kl" : "n") : prefix;
    const std::string name = key->format->numbered ? key->format->name + "n" : key->format->name;
    int times = 0;
    // The condition counts as 1 or 0, so a key printed twice gives 2 and fails like a missing one.
    for (const json& k : reference["keys"]) times += k["section"] == family && k["key"] == name;
    return times;
}

// An example file, the module kind that reads it and the reference its keys must appear in.
struct ReadFileCase {
    std::string name;
    check::ConfigKind kind;
    std::string format;
    std::string file;
    // Numbers and vectors the format gives no unit on purpose.
    std::set<std::string> dimensionless;
};

// A spacecraft's coefficients, directions and scales.
const std::set<std::string> SpacecraftDimensionless({"TRIM", "CW_Z_POS", "CW_Z_NEG", "CW_X", "CW_Y",
                                                     "PITCH_MOMENT_SCALE", "BANK_MOMENT_SCALE", "ROT_DRAG",
                                                     "WING_ASPECT", "WING_EFFECTIVENESS", "DIR", "ROT", "ROT_SPEED",
                                                     "ROT_AXIS", "SCALE0", "SCALE", "ROT_CW", "LIN_CW"});

class EveryKeyAsked : public ::testing::TestWithParam<ReadFileCase> {};

// Lets the real module read an example file and takes down each key it asks for, then looks for
// those keys in the reference. The second half goes the other way and checks the units of all the
// keys the reference lists, asked for or not.
TEST_P(EveryKeyAsked, IsListedOnceAndDimensionedValuesHaveAUnit) {
    const ReadFileCase& c = GetParam();
    check::ModuleReading reading;
    std::string error;
    ASSERT_TRUE(
        check::ReadThroughModule(c.kind, PADSIM_EXAMPLES_DIR + c.file, PADSIM_EXAMPLES_DIR, true, reading, error))
        << error;
    const json reference = FormatJson(c.format);
    const check::ConfigFormat& format =
        c.kind == check::ConfigKind::Launcher ? check::LauncherFormat() : check::SpacecraftFormat();
    // Without a lookup the loop below would pass having checked nothing.
    ASSERT_FALSE(reading.lookups.empty());
    for (const sim::ProfileLookup& lookup : reading.lookups) {
        EXPECT_EQ(TimesListed(reference, format, lookup), 1) << "[" << lookup.section << "] " << lookup.key;
    }
    for (const json& key : reference["keys"]) {
        const std::string kind = key["kind"];
        // These words must match what KindName returns. Integers, pairs and numbers whose fraction
        // is dropped are not judged.
        const bool dimensioned = kind == "number" || kind == "vector" || kind == "list of vectors";
        // The exceptions are names as the reference prints them, so a numbered key has to stand
        // there with its "n".
        if (!dimensioned || c.dimensionless.count(key["key"])) continue;
        EXPECT_FALSE(key["unit"].get<std::string>().empty()) << key["section"] << " " << key["key"];
    }
}

INSTANTIATE_TEST_SUITE_P(ExampleFiles, EveryKeyAsked,
                         ::testing::Values(ReadFileCase{"DemoLauncher",
                                                        check::ConfigKind::Launcher,
                                                        "launcher",
                                                        "/Config/Multistage/Demo.ini",
                                                        {"SRCSPREAD", "LMIN", "LMAX", "AMIN", "AMAX"}},
                                           ReadFileCase{"Spaceplane", check::ConfigKind::Spacecraft, "spacecraft",
                                                        "/Config/Spacecraft/Spaceplane.ini", SpacecraftDimensionless},
                                           ReadFileCase{"Capsule", check::ConfigKind::Spacecraft, "spacecraft",
                                                        "/Config/Spacecraft/Capsule.ini", SpacecraftDimensionless}),
                         [](const auto& testCase) { return testCase.param.name; });

// Follows the table of guidance commands through the reference: each command is a key of the
// section "Commands", and its arguments are the keys of a section named after the command.
TEST(GuidanceReference, ListsEveryCommandTheReaderKnowsWithItsArguments) {
    const json reference = FormatJson("guidance");
    using multistage::GuidanceCommands;
    for (const multistage::GuidanceCommandSpec& command : GuidanceCommands) {
        int listed = 0;
        for (const json& k : reference["keys"]) listed += k["section"] == "Commands" && k["key"] == command.word;
        EXPECT_EQ(listed, 1) << command.word;
        // The reader takes the word as the reference spells it.
        multistage::GuidanceEntry entry;
        // Every command gets the same five numbers, however many arguments it declares; only the
        // kind that comes out is compared.
        ASSERT_TRUE(multistage::ParseGuidanceLine((std::string("0=") + command.word + "(1,2,3,4,5)").c_str(), entry));
        EXPECT_EQ(entry.kind, command.kind) << command.word;
        // Name and unit have to match in the same key, so an argument listed with a wrong unit
        // counts as 0.
        for (int i = 0; i < command.argumentCount; ++i) {
            int arguments = 0;
            for (const json& k : reference["keys"]) {
                arguments += k["section"] == command.word && k["key"] == command.arguments[i].name &&
                             k["unit"] == command.arguments[i].unit;
            }
            EXPECT_EQ(arguments, 1) << command.word << " " << command.arguments[i].name;
        }
    }
}

// Feeds each key listed for every vessel to the host's reader, then compares the number of keys
// with the reader's table, so that a line left out of the reference is noticed too.
TEST(ScenarioReference, ListsOnlyLinesTheHostReads) {
    const json reference = FormatJson("scenario");
    int hostLines = 0;
    for (const json& k : reference["keys"]) {
        if (k["section"] != "Lines of every vessel") continue;
        ++hostLines;
        sim::StandardState state;
        std::string expected;
        // The three numbers do not suit every line, and need not: a line recognised but refused
        // passes, and only one the host does not know fails.
        EXPECT_NE(sim::ReadStandardLine(k["key"].get<std::string>() + " 1 2 3", state, expected),
                  sim::LineVerdict::NotStandard)
            << k["key"];
    }
    EXPECT_EQ(hostLines, static_cast<int>(std::size(sim::StandardLineSpecs)));
}

// The first word of every line a module saved in a vessel's block, beyond
// the host's own.
std::set<std::string> SavedModuleKeys(const sim::Scenario& saved, const std::string& vessel) {
    std::set<std::string> keys;
    for (const sim::ScenarioVessel& v : saved.vessels) {
        // Other vessels' lines are left out, since each belongs to its own module's table. A
        // vessel that is not in the file gives an empty set.
        if (v.name != vessel) continue;
        for (const std::string& line : v.lines) {
            // For a line of one word find returns npos, and substr then takes the whole line.
            const std::string key = line.substr(0, line.find(' '));
            bool host = false;
            for (const sim::StandardLineSpec& spec : sim::StandardLineSpecs) host = host || key == spec.key;
            if (!host) keys.insert(key);
        }
    }
    return keys;
}

std::set<std::string> TableKeys(std::span<const ScenarioLineSpec> lines) {
    std::set<std::string> keys;
    for (const ScenarioLineSpec& line : lines) keys.insert(line.key);
    return keys;
}

// std::includes needs both ranges sorted alike, which two sets of the same type are. An empty part
// lies within any whole, so a caller that needs lines to be there has to check that separately.
bool Within(const std::set<std::string>& part, const std::set<std::string>& whole) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// A line a module learns to save must reach the reference: what the modules
// write, on the pad and in flight, is compared with the tables.
TEST(ScenarioReference, ListsEveryLineTheModulesSave) {
    // The order matters: saved[0] is the pad, saved[1] the flight and saved[2] the satellite in
    // the checks below.
    test_support::ScratchFolder folder;
    const std::vector<std::vector<std::string>> runs = {{"DemoPadTower", "--until", "0.1"},
                                                        {"DemoPadTower", "--until", "60", "--key", "1:P"},
                                                        {"Satellite", "--until", "0.1"}};
    std::vector<sim::Scenario> saved;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string file = folder / ("saved" + std::to_string(i) + ".scn");
        std::vector<std::string> arguments = {"run", PADSIM_EXAMPLES_DIR "/Scenarios/" + runs[i][0] + ".scn", "--save",
                                              file};
        // The first word of each run is the scenario's name, already used in the path, so only the
        // words after it are passed on.
        arguments.insert(arguments.end(), runs[i].begin() + 1, runs[i].end());
        const Result r = Padsim(arguments);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string error;
        // The scenario is read straight into the new element, which keeps the saves at the same
        // index as their runs.
        ASSERT_TRUE(sim::ReadScenarioFile(file, saved.emplace_back(), error)) << error;
    }
    const std::set<std::string> launcher = TableKeys(multistage::LauncherLineSpecs());
    EXPECT_PRED2(Within, SavedModuleKeys(saved[0], "DemoLauncher"), launcher);
    const std::set<std::string> inFlight = SavedModuleKeys(saved[1], "DemoLauncher");
    EXPECT_PRED2(Within, inFlight, launcher);
    // A save without ascent lines would also lie within the table, so two of them are asked for by
    // name to show that the launcher really flew.
    EXPECT_TRUE(inFlight.count("FLIGHT_TIME") && inFlight.count("AUTOPILOT"))
        << "the flight save writes its ascent lines";
    EXPECT_PRED2(Within, SavedModuleKeys(saved[2], "DemoSat"), TableKeys(spacecraft::SpacecraftScenarioLines));
    const json towerReference = FormatJson("tower");
    std::set<std::string> tower;
    for (const json& k : towerReference["keys"]) tower.insert(k["key"].get<std::string>());
    // Equality here, not Within: the tower must save every line its reference lists and no other.
    EXPECT_EQ(SavedModuleKeys(saved[0], "PadTower"), tower);
}

// Sixteen keys at two per arm make eight arms. The first pair and the last key pin down the order,
// STATUS before PROC, from Viz1 to Mach4.
TEST(TowerReference, ListsTwoLinesPerArmAsTheTowerSavesThem) {
    const json reference = FormatJson("tower");
    // Stops here on a wrong count, because the checks below index up to 15.
    ASSERT_EQ(reference["keys"].size(), 16u);
    EXPECT_EQ(reference["keys"][0]["key"], "Viz1_STATUS");
    EXPECT_EQ(reference["keys"][1]["key"], "Viz1_PROC");
    EXPECT_EQ(reference["keys"][15]["key"], "Mach4_PROC");
}

}  // namespace
}  // namespace padsim
