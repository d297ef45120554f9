// Scenario files: malformed input is refused with file:line, a saved
// scenario loads back to the same text and continues the same flight, and
// saving never leaves half a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScenarioFile.h"
#include "Simulation.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::TestHost;

// One row of the table below. The name becomes the suffix of the test's name, so it must be unique
// and hold only letters and digits. The error starts with the line number, counted from 1, at
// which the parser reports the fault.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* error;  // after "bad.scn:"
};

class MalformedScenario : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScenario, IsRefusedWithFileAndLine) {
    const MalformedCase& c = GetParam();
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenarioText(c.text, "bad.scn", scenario, error));
    // The whole message is compared, wording included, so a changed text in the parser needs the
    // same change in the table. For StrayLine the expected string is "bad.scn:2: expected
    // BEGIN_DESC, ...", as HELLO stands after one blank line.
    EXPECT_EQ(error, std::string("bad.scn:") + c.error);
}

#define SHIP_BLOCK(lines) "BEGIN_SHIPS\nA:Plain\n" lines "END\nEND_SHIPS\n"

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScenario,
    ::testing::Values(
        MalformedCase{"StrayLine", "\nHELLO\n",
                      "2: expected BEGIN_DESC, BEGIN_ENVIRONMENT, BEGIN_FOCUS or BEGIN_SHIPS"},
        MalformedCase{"UnclosedDescription", "BEGIN_DESC\ntext\n", "3: expected END_DESC"},
        MalformedCase{"DateWithoutNumber", "BEGIN_ENVIRONMENT\n  DATE MJD soon\nEND_ENVIRONMENT\n",
                      "2: expected one line DATE MJD <modified Julian date>"},
        MalformedCase{"DateBeyondAnyCalendar", "BEGIN_ENVIRONMENT\n  DATE MJD 1e308\nEND_ENVIRONMENT\n",
                      "2: expected DATE MJD between -10000000 and 10000000 (about 27,000 years either side of 1858)"},
        MalformedCase{"UnknownEnvironmentLine", "BEGIN_ENVIRONMENT\n  WEATHER fine\nEND_ENVIRONMENT\n",
                      "2: expected DATE MJD <modified Julian date>, SYSTEM <name> or END_ENVIRONMENT"},
        MalformedCase{"SectionTwice", "BEGIN_SHIPS\nEND_SHIPS\nBEGIN_SHIPS\nEND_SHIPS\n",
                      "3: expected BEGIN_SHIPS only once in the file"},
        MalformedCase{"FocusOnAnUnknownVessel",
                      "BEGIN_FOCUS\n  Ship Nobody\nEND_FOCUS\n" SHIP_BLOCK("  STATUS Landed Earth\n  POS 0 0\n"),
                      "2: expected the name of a vessel of BEGIN_SHIPS after 'Ship' (no vessel 'Nobody')"},
        MalformedCase{"ShipWithoutClass", "BEGIN_SHIPS\nLonely\nEND\nEND_SHIPS\n",
                      "2: expected <vessel name>:<class name> or END_SHIPS"},
        MalformedCase{"BlockWithoutEnd", "BEGIN_SHIPS\nA:Plain\n  STATUS Landed Earth\n",
                      "4: expected END to close the block of vessel 'A'"},
        MalformedCase{"BlockClosedByEndShips", "BEGIN_SHIPS\nA:Plain\n  STATUS Landed Earth\nEND_SHIPS\n",
                      "4: expected END to close the block of vessel 'A'"},
        MalformedCase{"NameUsedTwice",
                      "BEGIN_SHIPS\nA:Plain\n  STATUS Landed Earth\n  POS 0 0\nEND\nA:Plain\n  STATUS Landed "
                      "Earth\n  POS 0 0\nEND\nEND_SHIPS\n",
                      "6: expected a vessel name not used before in the file ('A' is)"},
        MalformedCase{"UnknownStatus", SHIP_BLOCK("  STATUS Hovering Earth\n"),
                      "3: expected STATUS Landed Earth, STATUS Orbiting Earth or STATUS Crashed Earth"},
        MalformedCase{"AnotherBody", SHIP_BLOCK("  STATUS Landed Moon\n"),
                      "3: expected STATUS Landed Earth, STATUS Orbiting Earth or STATUS Crashed Earth"},
        MalformedCase{"LatitudeBeyondThePole", SHIP_BLOCK("  STATUS Landed Earth\n  POS 10 95\n"),
                      "4: expected POS <longitude deg> <latitude deg, -90 to 90>"},
        MalformedCase{"ShortVector", SHIP_BLOCK("  STATUS Orbiting Earth\n  RPOS 7e6 0\n"),
                      "4: expected RPOS <x> <y> <z> in m"},
        MalformedCase{"NotANumber", SHIP_BLOCK("  STATUS Orbiting Earth\n  RVEL 0 nan 0\n"),
                      "4: expected RVEL <x> <y> <z> in m/s"},
        MalformedCase{"LevelAboveOne", SHIP_BLOCK("  STATUS Landed Earth\n  POS 0 0\n  PRPLEVEL 0:1.5\n"),
                      "5: expected PRPLEVEL <index>:<level 0 to 1> ..."},
        MalformedCase{"NavmodeOutOfRange", SHIP_BLOCK("  STATUS Landed Earth\n  POS 0 0\n  NAVMODE 9\n"),
                      "5: expected NAVMODE <mode 1 to 7> ..."},
        MalformedCase{"NoStatus", SHIP_BLOCK("  CONFIG_FILE x.ini\n"),
                      "2: expected a STATUS line in the block of vessel 'A'"},
        MalformedCase{"LandedWithoutPlace", SHIP_BLOCK("  STATUS Landed Earth\n"),
                      "2: expected a POS line for a landed vessel in the block of vessel 'A'"},
        MalformedCase{"OrbitingWithoutVelocity", SHIP_BLOCK("  STATUS Orbiting Earth\n  RPOS 7e6 0 0\n"),
                      "2: expected RPOS and RVEL lines for an orbiting vessel in the block of vessel 'A'"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ScenarioText, KeepsWhatItDoesNotInterpret) {
    // The text must already have the exact form the writer produces, blank lines and two-space
    // indents included, because it is compared whole at the end. SYSTEM stands before DATE to show
    // that the order of the environment lines survives, and MODULE_LINE is a line the parser has
    // no meaning for. The quarter day in the date has an exact binary form, so it prints back
    // without rounding.
    const std::string text =
        "BEGIN_DESC\n  indented description\nEND_DESC\n\nBEGIN_ENVIRONMENT\n  SYSTEM Sol\n  DATE MJD 60310.25\n"
        "END_ENVIRONMENT\n\nBEGIN_FOCUS\n  Ship A\nEND_FOCUS\n\nBEGIN_SHIPS\nA:Plain\n  STATUS Landed Earth\n"
        "  POS 0 0\n  MODULE_LINE some value\nEND\nEND_SHIPS\n";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenarioText(text, "good.scn", scenario, error)) << error;
    EXPECT_DOUBLE_EQ(scenario.mjd, 60310.25);
    EXPECT_EQ(scenario.focus, "A");
    EXPECT_EQ(ScenarioToText(scenario), text);
}

// Found by the scenario parse fuzzer: a description line ending in several
// carriage returns lost one on each read.
TEST(ScenarioText, DescriptionLinesReadBackAsWritten) {
    Scenario first;
    std::string error;
    ASSERT_TRUE(
        ParseScenarioText("BEGIN_DESC\r\nwindows\r\nmany\r\r\r\nin\rside\nEND_DESC\n", "desc.scn", first, error))
        << error;
    // Carriage returns at the end of a line go, however many there are; one inside a line stays.
    // The parentheses around the vector keep the macro from splitting its arguments at the commas
    // in the braces.
    EXPECT_EQ(first.description, (std::vector<std::string>{"windows", "many", "in\rside"}));
    Scenario second;
    // The second read takes the written form of the first. Had the first left a carriage return at
    // the end of "many", this read would strip it and the two descriptions would differ.
    ASSERT_TRUE(ParseScenarioText(ScenarioToText(first), "written.scn", second, error)) << error;
    EXPECT_EQ(second.description, first.description);
}

TEST(ScenarioRoundTrip, LoadSaveLoadSaveGivesTheSameText) {
    const std::string example = PADSIM_EXAMPLES_DIR "/Scenarios/Passive.scn";
    std::string error, first, second;
    {
        // The scope ends this simulation, and with it its vessels and their modules' exit
        // callbacks, before the second one loads.
        test_support::CheckedSimulation simulation;
        ASSERT_TRUE(simulation.LoadScenario(example, PADSIM_EXAMPLES_DIR, error)) << error;
        first = simulation.ScenarioText();
    }
    TestHost host;
    const std::string saved = host.WriteScenario("Saved.scn", first);
    {
        test_support::CheckedSimulation simulation;
        // Only the scenario comes from the test's own folder; the host folder is still the
        // examples folder.
        ASSERT_TRUE(simulation.LoadScenario(saved, PADSIM_EXAMPLES_DIR, error)) << error;
        second = simulation.ScenarioText();
    }
    // The two saved texts are compared with each other, not with the example file, whose layout
    // may differ from the writer's.
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("BEGIN_DESC"), std::string::npos);
}

TEST(ScenarioRoundTrip, ASavedFlightContinuesAsTheOriginal) {
    const std::string example = PADSIM_EXAMPLES_DIR "/Scenarios/Passive.scn";
    TestHost host;
    std::string error;
    test_support::CheckedSimulation original;
    ASSERT_TRUE(original.LoadScenario(example, PADSIM_EXAMPLES_DIR, error)) << error;
    original.RunUntil(30, 0.1);
    // The text has to be taken here, at 30 s, before the original flies on to 60 s.
    const std::string saved = host.WriteScenario("Midway.scn", original.ScenarioText());
    original.RunUntil(60, 0.1);

    test_support::CheckedSimulation resumed;
    ASSERT_TRUE(resumed.LoadScenario(saved, PADSIM_EXAMPLES_DIR, error)) << error;
    // The date is in days and the saved moment lies 30 s after the start, hence the division by
    // 86400. Loading makes this date the new start and sets the simulation time to 0.
    EXPECT_DOUBLE_EQ(resumed.world().mjd(), original.world().mjdStart + 30.0 / 86400.0);
    // The end time counts from the load, so 30 here matches the original's stretch from 30 s to 60
    // s, in frames of the same length.
    resumed.RunUntil(30, 0.1);
    // Must stop the test on a mismatch, since the loop uses one index for both lists. Vessels are
    // saved in list order and created in file order, so the same index means the same vessel.
    ASSERT_EQ(resumed.world().vessels.size(), original.world().vessels.size());
    for (std::size_t i = 0; i < resumed.world().vessels.size(); ++i) {
        const FlightState& a = original.world().vessels[i]->state;
        const FlightState& b = resumed.world().vessels[i]->state;
        EXPECT_EQ(a.status, b.status);
        // Attitude is saved in degrees to twelve digits; the place exactly.
        EXPECT_NEAR(length(a.position - b.position), 0.0, 1e-3) << i;
        EXPECT_NEAR(length(a.velocity - b.velocity), 0.0, 1e-6) << i;
    }
}

TEST(AtomicSave, ReplacesTheFileAndLeavesNoTemporary) {
    TestHost host;
    // The file gets a folder of its own, so that the count of entries below sees nothing else.
    const std::string target = host.Write("Out/Saved.scn", "old");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "new text", error)) << error;
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "new text");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target).parent_path())) {
        (void)entry;
        ++files;
    }
    // A temporary file left beside the target would make this 2.
    EXPECT_EQ(files, 1);
    // With the parent folder missing, the save has to fail and name the target, not create the
    // folder. Only the end of the path is looked for, as the root depends on the test host.
    EXPECT_FALSE(WriteFileAtomically(host.root() + "/Missing/Saved.scn", "x", error));
    EXPECT_NE(error.find("Missing/Saved.scn: cannot be written"), std::string::npos) << error;
}

}  // namespace
}  // namespace sim
