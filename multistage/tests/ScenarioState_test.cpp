// The launcher's scenario lines: what a block builds, what a save writes, and
// that a flight saved at any staging step reloads as it was.

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherTestHost.h"

namespace multistage {

namespace {

using namespace launcher_test;

// The block of one vessel in a saved scenario, lines trimmed.
std::vector<std::string> BlockOf(const std::string& scenario, const std::string& header) {
    std::istringstream in(scenario);
    std::vector<std::string> block;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        const auto last = line.find_last_not_of(" \t\r");
        // A blank line has no first or last character to cut at and becomes an empty string; "\r"
        // goes too, so line ends of either kind compare equal.
        const std::string trimmed = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        if (!inside) {
            // The header line only switches the copying on and is not part of the block.
            inside = trimmed == header;
            continue;
        }
        // The first END after the header closes the block, so lines of later vessels stay out.
        if (trimmed == "END") break;
        block.push_back(trimmed);
    }
    // Empty when the header was not found.
    return block;
}

// The launcher's own lines of a block, from CONFIG_FILE on.
std::vector<std::string> LauncherLines(const std::vector<std::string>& block) {
    // With a start position of 0, rfind can match only at the beginning of the line, so this is a
    // test for a prefix.
    const auto start =
        std::find_if(block.begin(), block.end(), [](const std::string& l) { return l.rfind("CONFIG_FILE", 0) == 0; });
    // Without a CONFIG_FILE line both iterators are the end and the result is empty.
    return {start, block.end()};
}

// Two booster groups, three stages, a fairing and two payloads, so each counter has somewhere to
// go. The z offsets differ from part to part, which lets the cases tell where the frame sits, and
// the fairing's 10 kg is the only empty mass given.
const char* const StackIni =
    "[BOOSTER_1]\nN=1\nMESHNAME=B\nOFF=(3,0,0)\n[BOOSTER_2]\nN=1\nMESHNAME=C\nOFF=(3,0,5)\n"
    "[STAGE_1]\nMESHNAME=S1\n[STAGE_2]\nMESHNAME=S2\nOFF=(0,0,20)\n[STAGE_3]\nMESHNAME=S3\nOFF=(0,0,40)\n"
    "[FAIRING]\nN=1\nMESHNAME=F\nOFF=(0,0,60)\nEmptyMass=10\n"
    "[PAYLOAD_1]\nMESHNAME=P1\nOFF=(0,0,58)\n[PAYLOAD_2]\nMESHNAME=P2\nOFF=(0,0,62)\n";
// Boosters and fairing load their mesh with the piece's number added, B as B_1; stages and
// payloads load the name as given.
const std::vector<std::string> StackMeshes = {"B_1", "C_1", "S1", "S2", "S3", "F_1", "P1", "P2"};

struct StateCase {
    const char* name;
    // Pasted into the ship's block as they stand, so each line needs its own line end.
    const char* lines;  // the launcher's scenario lines besides its place
    std::function<void(const MultistageVessel&, const sim::Vessel&)> check;
};

// Keeps the slot order, so a comparison with a list checks the order of the meshes as well as
// which are there.
std::vector<std::string> MeshNames(const sim::Vessel& v) {
    std::vector<std::string> names;
    for (const auto& slot : PresentMeshes(v)) names.push_back(slot.name);
    return names;
}

const StateCase StateCases[] = {
    {"OnThePadTheStackIsWhole",
     "  CONFIG_FILE Config\\Multistage\\Test.ini\n  CONFIGURATION 0\n  CURRENT_STAGE 3\n  CURRENT_BOOSTER 2\n",
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(l.stack.currentBooster(), 1);
         EXPECT_EQ(l.stack.currentStage(), 1);
         EXPECT_EQ(l.stack.currentPayload(), 1);
         EXPECT_EQ(l.stack.interstageIndex(), 1);
         EXPECT_EQ(MeshNames(v), (std::vector<std::string>{"B_1", "C_1", "S3", "S2", "S1", "F_1"}));
         EXPECT_TRUE(Near(v.pmi, l.boosters[0].dragSet.pmi));
     }},
    // Gone parts are left out; the frame sits on the current stage, as the
    // rebuild after the last separation left it.
    {"InFlightThePartsGoneStayOut",
     "  CONFIG_FILE Config\\Multistage\\Test.ini\n  CONFIGURATION 1\n  CURRENT_BOOSTER 3\n  CURRENT_STAGE 2\n",
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(MeshNames(v), (std::vector<std::string>{"S3", "S2", "F_1"}));
         const auto meshes = PresentMeshes(v);
         EXPECT_TRUE(Near(meshes[0].offset, {0, 0, 20}));
         EXPECT_TRUE(Near(meshes[1].offset, {0, 0, 0}));
         EXPECT_TRUE(Near(meshes[2].offset, {0, 0, 40}));
         EXPECT_EQ(v.groups[THGROUP_MAIN].thrusters, std::vector<std::uint64_t>{Id(l.stages[1].thruster)});
         EXPECT_EQ(l.stages[0].thruster, nullptr);
         EXPECT_EQ(l.boosters[1].tank, nullptr);
         EXPECT_EQ(v.thrusters.size(), 2u + 12u);
         EXPECT_TRUE(Near(v.pmi, l.stages[1].dragSet.pmi));
         EXPECT_EQ(l.stack.interstageIndex(), 2);
     }},
    {"TheLowestGroupLeftSetsTheDrag",
     "  CONFIG_FILE Config\\Multistage\\Test.ini\n  CONFIGURATION 1\n  CURRENT_BOOSTER 2\n",
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(MeshNames(v), (std::vector<std::string>{"C_1", "S3", "S2", "S1", "F_1"}));
         // The first group is gone and the second still hangs on, so the drag comes from that
         // group and not yet from stage 1.
         EXPECT_TRUE(Near(v.pmi, l.boosters[1].dragSet.pmi));
     }},
    {"AfterAPayloadTheNextPayloadSetsTheDrag",
     "  CONFIG_FILE Config\\Multistage\\Test.ini\n  CONFIGURATION 1\n  CURRENT_BOOSTER 3\n  CURRENT_STAGE 3\n"
     "  CURRENT_PAYLOAD 2\n  FAIRING 1\n",
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(MeshNames(v), (std::vector<std::string>{"S3", "P2"}));
         // Stage 3 is still on, but once a payload has left it is the next payload's drag set that
         // applies, not the stage's.
         EXPECT_TRUE(Near(v.pmi, l.payloads[1].dragSet.pmi));
     }},
    {"KeywordsInLowerCase",
     "  config_file Config\\Multistage\\Test.ini\n  configuration 1\n  current_booster 3\n  current_stage 3\n"
     "  current_payload 2\n  fairing 1\n",
     [](const MultistageVessel& l, const sim::Vessel&) {
         EXPECT_EQ(l.stageCount, 3);
         EXPECT_EQ(l.stack.configuration(), Configuration::InFlight);
         EXPECT_EQ(l.stack.currentBooster(), 3);
         EXPECT_EQ(l.stack.currentStage(), 3);
         EXPECT_EQ(l.stack.currentPayload(), 2);
         EXPECT_EQ(l.stack.fairing(), FairingState::Gone);
     }},
    {"FairingGoneShowsThePayloads", "  CONFIG_FILE Config\\Multistage\\Test.ini\n  FAIRING 1\n",
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(MeshNames(v), (std::vector<std::string>{"B_1", "C_1", "S3", "S2", "S1", "P1", "P2"}));
         EXPECT_EQ(v.emptyMass, 0.0);  // the fairing's 10 kg are not on
         EXPECT_FALSE(l.stack.FairingPiecesOn());
     }},
    {"ConfigFileEndsAtABlank", "  CONFIG_FILE Config\\Multistage\\Test.ini and more\n",
     [](const MultistageVessel& l, const sim::Vessel&) {
         // The file was found under the part before the blank; the whole rest of the line would
         // have named no such file.
         EXPECT_EQ(l.stageCount, 3);
         EXPECT_STREQ(l.configFileAsRead, "Config\\Multistage\\Test.ini");
     }},
    // Counters a scenario brings are clamped to the stack, never used to
    // index past the records.
    {"CountersOutOfRange",
     "  CONFIG_FILE Config\\Multistage\\Test.ini\n  CONFIGURATION 1\n  CURRENT_BOOSTER -4\n  CURRENT_STAGE 99\n"
     "  CURRENT_PAYLOAD 0\n",
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(l.stack.currentBooster(), 1);
         EXPECT_EQ(l.stack.currentStage(), 3);
         EXPECT_EQ(l.stack.currentPayload(), 1);
         EXPECT_EQ(v.groups[THGROUP_MAIN].thrusters, std::vector<std::uint64_t>{Id(l.stages[2].thruster)});
     }},
};

class StateTable : public testing::TestWithParam<StateCase> {};

TEST_P(StateTable, Builds) {
    const StateCase& c = GetParam();
    HostFolder host;
    host.Meshes(StackMeshes);
    host.Write("Config/Multistage/Test.ini", StackIni);
    // Declared after the host, so it is destroyed first and its folder is still there until then.
    LauncherWorld world;
    // The check below reaches into the module's object, which exists only after a load, so a
    // failure must end the test here.
    ASSERT_TRUE(world.Load(host.Scenario(c.lines), host.root()));
    c.check(world.Launcher(), world.Vessel());
}

INSTANTIATE_TEST_SUITE_P(ScenarioLines, StateTable, testing::ValuesIn(StateCases),
                         [](const testing::TestParamInfo<StateCase>& testCase) { return testCase.param.name; });

// Loads the scenario text in a new world on the same host folder and saves it.
std::string Reload(const std::string& text, const HostFolder& scratch, const fs::path& hostFolder,
                   LauncherWorld& world) {
    // The save goes to the scratch folder while the world loads from hostFolder, which may be
    // another one, such as the examples. Each call overwrites the last save.
    scratch.Write("Scenarios/Saved.scn", text);
    // The world belongs to the caller, who can look into the reloaded launcher after this returns.
    // Load itself reports a failure.
    world.Load((scratch.root() / "Scenarios/Saved.scn").string(), hostFolder);
    return world.simulation.ScenarioText();
}

TEST(ScenarioSave, NamesAsReadGoBackAndCompletedPathsAreRead) {
    HostFolder host;
    host.Meshes({"S"});
    // Kept outside Config/Multistage, so the path in the scenario has to be followed as written
    // from the host folder.
    host.Write("Rockets/Demo.ini", "[STAGE_1]\nMESHNAME=S\n");
    LauncherWorld world;
    ASSERT_TRUE(
        world.Load(host.Scenario("  CONFIG_FILE Rockets\\Demo.ini\n  GUIDANCE_FILE Rockets\\Up.txt\n"), host.root()));
    const MultistageVessel& l = world.Launcher();
    EXPECT_EQ(l.stageCount, 1);
    // In memory the name is completed with the host folder, its backslash kept; the save below
    // must give back the short one.
    EXPECT_EQ(std::string(l.configFile), world.world().hostFolder + "/Rockets\\Demo.ini");
    EXPECT_EQ(std::string(l.guidanceFile), world.world().hostFolder + "/Rockets\\Up.txt");

    std::string text = world.simulation.ScenarioText();
    const std::vector<std::string> expected = {"CONFIG_FILE Rockets\\Demo.ini",
                                               "GUIDANCE_FILE Rockets\\Up.txt",
                                               "CONFIGURATION 0",
                                               "CURRENT_BOOSTER 1",
                                               "CURRENT_STAGE 1",
                                               "CURRENT_PAYLOAD 1",
                                               "FAIRING 1"};
    EXPECT_EQ(LauncherLines(BlockOf(text, "L:Multistage")), expected);
    // One cycle could hide a drift: if the completed path were saved, the host folder would be put
    // in front again at each load.
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A new world each time, so nothing but the text carries the state over.
        LauncherWorld again;
        text = Reload(text, host, host.root(), again);
        EXPECT_EQ(LauncherLines(BlockOf(text, "L:Multistage")), expected) << cycle;
        EXPECT_EQ(again.Launcher().stageCount, 1);
    }
}

// No FAIRING section: the save says the fairing is gone, whatever the block
// said. No GUIDANCE_FILE: an empty one is saved and reads back the same.
TEST(ScenarioSave, FairingAndGuidanceDefaults) {
    HostFolder host;
    host.Meshes({"S"});
    LauncherWorld world;
    // The block says the fairing is on, but the configuration has none, so the save must say 1.
    ASSERT_TRUE(LoadLauncher(world, host, "[STAGE_1]\nMESHNAME=S\n", "  FAIRING 0\n"));
    std::string text = world.simulation.ScenarioText();
    const auto lines = LauncherLines(BlockOf(text, "L:Multistage"));
    ASSERT_EQ(lines.size(), 7u);
    // The keyword alone: BlockOf has trimmed whatever blank followed it.
    EXPECT_EQ(lines[1], "GUIDANCE_FILE");
    EXPECT_EQ(lines[6], "FAIRING 1");
    LauncherWorld again;
    EXPECT_EQ(LauncherLines(BlockOf(Reload(text, host, host.root(), again), "L:Multistage")), lines);
    EXPECT_STREQ(again.Launcher().guidanceFileAsRead, "");
}

// The five saved state lines through a load and a save: each number the
// scenario may hold, the out-of-range ones included, and then the save
// loaded and saved again, which must give it back byte for byte.
struct SavedStateCase {
    const char* name;
    const char* lines;               // the block's state lines
    std::vector<std::string> saved;  // CONFIGURATION to FAIRING as the save writes them
};

const SavedStateCase SavedStateCases[] = {
    {"OnThePadTheCountersStartFresh",
     "  CONFIGURATION 0\n  CURRENT_BOOSTER 3\n  CURRENT_STAGE 3\n  CURRENT_PAYLOAD 2\n  FAIRING 0\n",
     {"CONFIGURATION 0", "CURRENT_BOOSTER 1", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 0"}},
    {"InFlightEveryCounterKept",
     "  CONFIGURATION 1\n  CURRENT_BOOSTER 3\n  CURRENT_STAGE 2\n  CURRENT_PAYLOAD 2\n  FAIRING 1\n",
     {"CONFIGURATION 1", "CURRENT_BOOSTER 3", "CURRENT_STAGE 2", "CURRENT_PAYLOAD 2", "FAIRING 1"}},
    // Any number but 0 flies as in flight and is written back as read.
    {"ConfigurationAboveOneKept",
     "  CONFIGURATION 7\n  CURRENT_BOOSTER 2\n",
     {"CONFIGURATION 7", "CURRENT_BOOSTER 2", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 0"}},
    {"NegativeConfigurationKept",
     "  CONFIGURATION -2147483648\n",
     {"CONFIGURATION -2147483648", "CURRENT_BOOSTER 1", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 0"}},
    // Any number but 0 counts the fairing as gone.
    {"FairingAboveOneIsGone",
     "  FAIRING 5\n",
     {"CONFIGURATION 0", "CURRENT_BOOSTER 1", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 1"}},
    {"NegativeFairingIsGone",
     "  FAIRING -1\n",
     {"CONFIGURATION 0", "CURRENT_BOOSTER 1", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 1"}},
    // In flight the counters are kept within the records: past the last
    // group and payload, on the last stage.
    {"CountersPastTheRecords",
     "  CONFIGURATION 1\n  CURRENT_BOOSTER 9\n  CURRENT_STAGE 99999999999\n  CURRENT_PAYLOAD 2147483647\n",
     {"CONFIGURATION 1", "CURRENT_BOOSTER 3", "CURRENT_STAGE 3", "CURRENT_PAYLOAD 3", "FAIRING 0"}},
    {"CountersBelowOne",
     "  CONFIGURATION 1\n  CURRENT_BOOSTER -4\n  CURRENT_STAGE 0\n  CURRENT_PAYLOAD -2147483648\n",
     {"CONFIGURATION 1", "CURRENT_BOOSTER 1", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 0"}},
    // The piece below the lowest stage of a block waiting for its release:
    // the lowest int names no stage (its piece once overflowed the index).
    {"WaitingForThePieceBelowTheLowestInt",
     "  CONFIGURATION 1\n  CURRENT_BOOSTER 3\n  CURRENT_STAGE -2147483648\n  SEQUENCER 0\n",
     {"CONFIGURATION 1", "CURRENT_BOOSTER 3", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 0"}},
    {"ValuesThatDoNotParseKeepTheirDefaults",
     "  CONFIGURATION one\n  CURRENT_BOOSTER\n  CURRENT_STAGE x2\n  FAIRING -\n",
     {"CONFIGURATION 0", "CURRENT_BOOSTER 1", "CURRENT_STAGE 1", "CURRENT_PAYLOAD 1", "FAIRING 0"}},
};

class SavedState : public testing::TestWithParam<SavedStateCase> {};

TEST_P(SavedState, LoadsAndSavesBackByteForByte) {
    const SavedStateCase& c = GetParam();
    HostFolder host;
    host.Meshes(StackMeshes);
    LauncherWorld world;
    ASSERT_TRUE(LoadLauncher(world, host, StackIni, c.lines));
    const std::string text = world.simulation.ScenarioText();
    const std::vector<std::string> lines = LauncherLines(BlockOf(text, "L:Multistage"));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 7), c.saved);

    LauncherWorld again;
    EXPECT_EQ(Reload(text, host, host.root(), again), text);
}

INSTANTIATE_TEST_SUITE_P(Lines, SavedState, testing::ValuesIn(SavedStateCases),
                         [](const testing::TestParamInfo<SavedStateCase>& testCase) { return testCase.param.name; });

// The demo flown through every staging step by requests; at each, the saved
// scenario reloads to the same launcher and saves to the same lines.
class DemoStagingSteps : public testing::Test {
protected:
    static constexpr double Frame = 0.05;

    sim::Vessel& Launcher() { return flight.Vessel("DemoLauncher"); }
    MultistageVessel& Object() { return flight.Launcher("DemoLauncher"); }

    void Request(void (StackState::*request)()) {
        (Object().stack.*request)();
        flight.simulation.RunFrame(Frame);
    }

    // Saves, reloads in a new world, saves again: the same lines, the same
    // stack and the same staging sequence, a piece still waiting for its
    // release included.
    void ExpectReloadsAsItWas(const std::string& step) {
        SCOPED_TRACE(step);
        const std::string saved = flight.simulation.ScenarioText();
        LauncherWorld reloaded;
        const std::string again = Reload(saved, scratch, PADSIM_EXAMPLES_DIR, reloaded);
        EXPECT_EQ(BlockOf(again, "DemoLauncher:Multistage"), BlockOf(saved, "DemoLauncher:Multistage"));

        const sim::Vessel& a = Launcher();
        const sim::Vessel& b = reloaded.Vessel("DemoLauncher");
        // The build declares the stages top first, a rebuild bottom first.
        const auto byPlace = [](std::vector<sim::MeshSlot> meshes) {
            std::sort(meshes.begin(), meshes.end(), [](const sim::MeshSlot& x, const sim::MeshSlot& y) {
                return x.name != y.name ? x.name < y.name : x.offset.z < y.offset.z;
            });
            return meshes;
        };
        const std::vector<sim::MeshSlot> meshesA = byPlace(PresentMeshes(a));
        const std::vector<sim::MeshSlot> meshesB = byPlace(PresentMeshes(b));
        const double emptyA = a.emptyMass;
        EXPECT_TRUE(Near(a.pmi, b.pmi, 1e-9)) << Text(a.pmi) << " " << Text(b.pmi);
        EXPECT_TRUE(Near(a.crossSections, b.crossSections, 1e-9));
        const MultistageVessel& objectB = reloaded.Launcher("DemoLauncher");
        EXPECT_EQ(Object().stack.sequencer(), objectB.stack.sequencer());
        EXPECT_EQ(Object().stack.interstageIndex(), objectB.stack.interstageIndex());
        ASSERT_EQ(meshesA.size(), meshesB.size());
        for (std::size_t i = 0; i < meshesA.size(); ++i) {
            EXPECT_EQ(meshesA[i].name, meshesB[i].name) << i;
            EXPECT_TRUE(Near(meshesA[i].offset, meshesB[i].offset, 1e-9)) << meshesA[i].name;
        }
        EXPECT_DOUBLE_EQ(emptyA, b.emptyMass);
        ASSERT_EQ(a.propellants.size(), b.propellants.size());
        for (std::size_t i = 0; i < a.propellants.size(); ++i) {
            EXPECT_EQ(a.propellants[i].maxMass, b.propellants[i].maxMass) << i;
            EXPECT_NEAR(a.propellants[i].mass, b.propellants[i].mass, 1e-6 * a.propellants[i].maxMass) << i;
        }
        EXPECT_EQ(a.thrusters.size(), b.thrusters.size());
        EXPECT_EQ(a.groups[THGROUP_MAIN].thrusters.size(), b.groups[THGROUP_MAIN].thrusters.size());
    }

    // Takes the saved scenarios, so that the examples folder the flight runs from is not written
    // to.
    HostFolder scratch;
    LauncherWorld flight;
};

TEST_F(DemoStagingSteps, EveryStepReloads) {
    ASSERT_TRUE(flight.Load(PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", PADSIM_EXAMPLES_DIR));
    ExpectReloadsAsItWas("on the pad");

    flight.simulation.ScheduleThrottle({0.0, 1.0});
    flight.simulation.RunFrame(Frame);
    flight.simulation.RunFrame(Frame);
    ASSERT_EQ(Object().stack.configuration(), Configuration::InFlight);
    ExpectReloadsAsItWas("lifted off");

    Request(&StackState::RequestJettison);
    ASSERT_EQ(Object().stack.currentBooster(), 2);
    ExpectReloadsAsItWas("boosters gone");

    Request(&StackState::RequestJettison);
    ASSERT_EQ(Object().stack.currentStage(), 2);
    ASSERT_EQ(Object().stack.sequencer(), SequencerState::InterstagePending);
    ExpectReloadsAsItWas("stage 1 gone");

    Request(&StackState::RequestJettison);
    ASSERT_EQ(Object().stack.interstageIndex(), 2);
    ExpectReloadsAsItWas("interstage gone");

    Request(&StackState::RequestFairing);
    ASSERT_EQ(Object().stack.fairing(), FairingState::Gone);
    ExpectReloadsAsItWas("fairing gone");

    flight.simulation.RunUntil(flight.world().simTime + 3.0, Frame);  // stage 2 lit and last
    ASSERT_EQ(Object().stack.sequencer(), SequencerState::LastStage);
    Request(&StackState::RequestJettison);
    ASSERT_EQ(Object().stack.currentPayload(), 2);
    ASSERT_NE(flight.Find("DemoSat"), nullptr) << testing::PrintToString(flight.world().warnings);
    ExpectReloadsAsItWas("payload gone");
}

}  // namespace

}  // namespace multistage
