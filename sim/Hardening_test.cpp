// Hardening: faults that bad or extreme input found, each pinned by the
// smallest world that shows it. Flight-model cases are built directly; the
// others load the real modules with the examples' classes and the demo
// launcher, and fail on any host warning they do not expect.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "OrbiterAPI.h"
#include "OrbiterKeys.h"
#include "ScenarioFile.h"
#include "Simulation.h"
#include "physics/FlightTestWorld.h"
#include "physics/Linear.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/HostFolder.h"
#include "test_support/WorkingDirectory.h"

namespace {

namespace fs = std::filesystem;

bool Finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(const MATRIX3& m) {
    for (double x : {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33}) {
        if (!std::isfinite(x)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The flight model.

using sim::physics::flight_world::FlightTestWorld;

// A class file may give a mass of 0, and a module may declare one; such a
// body still has to fly, turning as it was set turning.
TEST(FlightModelHardening, ABodyWithoutMassThatTurnsStaysFinite) {
    FlightTestWorld w;
    sim::Vessel& v = w.AddVessel("Nothing", 0.0);
    w.Fly(v, 0, 0, 2000e3);
    v.state.angularVelocity = VECTOR3{0.1, 0.2, 0.3};
    w.Run(1.0, 0.1);
    EXPECT_TRUE(Finite(v.state.angularVelocity));
    EXPECT_TRUE(Finite(v.state.rotation));
    EXPECT_TRUE(Finite(v.state.position));
}

// A long stack spun up about its axis, as a launcher whose attitude
// thrusters were left firing is: without air or torque its angular momentum
// keeps its size, whatever the frame length.
TEST(FlightModelHardening, AFastSpinOfALongBodyKeepsItsAngularMomentum) {
    for (double dt : {0.02, 0.1, 0.5}) {
        FlightTestWorld w;
        sim::Vessel& v = w.AddVessel("Stack", 40000.0);
        v.pmi = VECTOR3{60.0, 60.0, 1.5};
        w.Fly(v, 0, 0, 2000e3);
        v.state.angularVelocity = VECTOR3{0.3, 0.0, 40.0};
        auto momentum = [&] {
            const VECTOR3& r = v.state.angularVelocity;
            return std::hypot(v.pmi.x * r.x, v.pmi.y * r.y, v.pmi.z * r.z);
        };
        const double before = momentum();
        w.Run(5.0, dt);
        ASSERT_TRUE(Finite(v.state.angularVelocity)) << "frames of " << dt << " s";
        EXPECT_TRUE(Finite(v.state.rotation)) << "frames of " << dt << " s";
        EXPECT_NEAR(momentum(), before, 0.01 * before) << "frames of " << dt << " s";
    }
}

// A stack whose parts reach far below it (a booster placed 300 km down) has
// touchdown points so far out that the contact substep becomes tiny: the
// number of substeps must be cut to the most the model takes before it is
// made an int, not after (undefined behaviour, caught under the sanitizers).
TEST(FlightModelHardening, TouchdownPointsFarOutStillGiveAFrame) {
    FlightTestWorld w;
    sim::Vessel& v = w.AddVessel("Reach", 1000.0);
    v.touchdownPoints = {VECTOR3{0, -3e5, 1}, VECTOR3{-1, -3e5, -1}, VECTOR3{1, -3e5, -1}};
    w.ExpectWarning("Reach: from 0.00 s its frames run at the flight model's most substeps (4000)");
    w.Fly(v, 0, 0, 100.0);
    w.RunFrame(0.05);
    EXPECT_TRUE(Finite(v.state.position));
    EXPECT_TRUE(Finite(v.state.velocity));
}

// A scenario may place an orbiting vessel anywhere, a module may release a
// part anywhere: one that starts inside the planet (here 7 m from its
// centre) was flung out at thousands of kilometres a second by the gravity
// near the centre, and soon had no finite position. It cannot fly: it is
// crashed where it is.
TEST(FlightModelHardening, AVesselInsideThePlanetCrashesWhereItIs) {
    FlightTestWorld w;
    sim::Vessel& v = w.AddVessel("Buried", 1200.0);
    v.state.status = sim::FlightStatus::Flying;
    v.state.position = VECTOR3{6.71, 0, 0};
    v.state.velocity = VECTOR3{0, 0, 7672};
    w.Run(2.0, 0.1);
    ASSERT_TRUE(Finite(v.state.position));
    EXPECT_EQ(v.state.status, sim::FlightStatus::Crashed);
    EXPECT_LT(sim::physics::Norm(v.state.position), sim::physics::kEarthRadius);
}

// ---------------------------------------------------------------------------
// The modules, through the host.

// A host folder with the examples' classes, configurations and meshes, and
// the working directory (where the launcher appends its telemetry) while
// the test runs.
class ExampleHost {
public:
    ExampleHost() {
        for (const char* folder : {"Config", "Meshes", "Textures"}) folder_.CopyFromExamples(folder);
    }

    void Write(const std::string& relative, const std::string& text) const { folder_.Write(relative, text); }
    std::string Read(const std::string& relative) const { return folder_.Read(relative); }

    // Loads a scenario of these vessel blocks.
    bool Load(test_support::CheckedSimulation& simulation, const std::string& blocks, const std::string& focus) {
        return simulation.Load(
            folder_.WriteScenario(
                "Test.scn", "BEGIN_FOCUS\n  Ship " + focus + "\nEND_FOCUS\nBEGIN_SHIPS\n" + blocks + "END_SHIPS\n"),
            folder_.root());
    }

private:
    test_support::HostFolder folder_;
    test_support::WorkingDirectory here_{folder_.path()};
};

// The demo launcher resumed in orbit at the given counters.
std::string DemoLauncherInOrbit(const std::string& name, double z, const std::string& counters) {
    return name + ":Multistage\n  STATUS Orbiting Earth\n  RPOS 6771000 0 " + std::to_string(z) +
           "\n  RVEL 0 0 7672\n  AROT 0 0 0\n  CONFIG_FILE Config\\Multistage\\Demo.ini\n  CONFIGURATION 1\n" +
           counters + "END\n";
}

sim::ScheduledKey Key(double time, int scanCode) { return sim::ScheduledKey{time, scanCode, {}, "key"}; }

std::vector<std::string> SavedLinesOf(const std::string& scenario, const std::string& vessel) {
    std::vector<std::string> lines;
    bool inBlock = false;
    std::size_t start = 0;
    while (start < scenario.size()) {
        std::size_t end = scenario.find('\n', start);
        if (end == std::string::npos) end = scenario.size();
        const std::string line = scenario.substr(start, end - start);
        if (line.rfind(vessel + ":", 0) == 0) {
            inBlock = true;
        } else if (inBlock && line == "END") {
            break;
        } else if (inBlock) {
            lines.push_back(line.substr(line.find_first_not_of(' ')));
        }
        start = end + 1;
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Two launchers of one configuration drop boosters of the same names: the
// second set is renamed, each rename is a warning, and every booster is
// found by the name it got.
TEST(VesselNames, TwoLaunchersOfOneConfigurationNeverShareABoosterName) {
    ExampleHost host;
    test_support::CheckedSimulation simulation;
    const std::string counters = "  CURRENT_BOOSTER 1\n  CURRENT_STAGE 1\n  CURRENT_PAYLOAD 1\n";
    ASSERT_TRUE(
        host.Load(simulation, DemoLauncherInOrbit("A", 0, counters) + DemoLauncherInOrbit("B", 500, counters), "A"));
    simulation.ScheduleKey(Key(0.1, OAPI_KEY_J));
    simulation.ScheduleFocus({0.3, "B"});
    simulation.ScheduleKey(Key(0.4, OAPI_KEY_J));
    simulation.ExpectWarning("B: VESSEL::Create: name 'Demo\\DemoBooster_");
    simulation.RunUntil(1.0, 0.1);

    sim::World& world = simulation.world();
    std::vector<std::string> names;
    for (const auto& v : world.vessels) names.push_back(v->name);
    std::vector<std::string> unique = names;
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "a name is held twice";
    for (int j = 1; j <= 4; ++j) {
        const std::string first = "Demo\\DemoBooster_" + std::to_string(j);
        const std::string renamed = first + "_2";
        const OBJHANDLE a = oapiGetVesselByName(first.c_str());
        const OBJHANDLE b = oapiGetVesselByName(renamed.c_str());
        ASSERT_NE(a, nullptr) << first;
        ASSERT_NE(b, nullptr) << renamed;
        EXPECT_EQ(sim::FindVesselByName(world, first)->createdBy, "A");
        EXPECT_EQ(sim::FindVesselByName(world, renamed)->createdBy, "B");
    }
    EXPECT_EQ(world.warnings.size(), 4u);
}

// The launcher hands the focus to its focus payload. Where the payload's
// name was taken, the focus goes to the payload under the name it got, not
// to the vessel that held the name before.
TEST(VesselNames, TheFocusGoesToTheReleasedPayloadUnderTheNameItGot) {
    ExampleHost host;
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(host.Load(simulation,
                          DemoLauncherInOrbit("L", 0,
                                              "  CURRENT_BOOSTER 2\n  CURRENT_STAGE 2\n  CURRENT_PAYLOAD 1\n"
                                              "  FAIRING 1\n") +
                              "DemoSat:DemoSat\n  STATUS Orbiting Earth\n  RPOS 6771000 0 3000\n  RVEL 0 0 7672\n"
                              "  AROT 0 0 0\nEND\n",
                          "L"));
    // The renamed payload has no file of its new name and reads its class's,
    // DemoSat.ini, so it is built whole: the rename is the one warning.
    simulation.ExpectWarning("L: VESSEL::Create: name 'DemoSat' is taken");
    simulation.ScheduleKey(Key(0.1, OAPI_KEY_J));
    simulation.RunUntil(0.5, 0.1);

    sim::World& world = simulation.world();
    const sim::Vessel* released = sim::FindVesselByName(world, "DemoSat_2");
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->createdBy, "L");
    EXPECT_EQ(world.focus, released->id);
}

// Scenario lines that the modules read themselves: a number that is NaN or
// infinite reads as 0, and an integer beyond the range of int is cut to its
// nearest end, never wrapped.
struct ModuleLineCase {
    const char* name;
    std::string blocks;  // the scenario's vessels; the first has the focus
    std::string vessel;  // whose saved lines are checked
    std::string savedLine;
};

void PrintTo(const ModuleLineCase& c, std::ostream* out) { *out << c.name; }

class ModuleLines : public ::testing::TestWithParam<ModuleLineCase> {};

TEST_P(ModuleLines, ReadAsDocumented) {
    const ModuleLineCase& c = GetParam();
    ExampleHost host;
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(host.Load(simulation, c.blocks, c.vessel));
    simulation.RunFrame(0.02);
    const std::vector<std::string> saved = SavedLinesOf(simulation.ScenarioText(), c.vessel);
    EXPECT_TRUE(HasLine(saved, c.savedLine)) << ::testing::PrintToString(saved);
    for (const auto& v : simulation.world().vessels) {
        EXPECT_TRUE(Finite(v->state.position) && Finite(v->state.angularVelocity)) << v->name;
    }
}

const std::string tower = "T:TalvaneArms\n  STATUS Landed Earth\n  POS -80.6037 28.5\n  HEADING 270\n";
const std::string satellite =
    "DemoSat:Spacecraft\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672\n"
    "  AROT 0 0 0\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleLines,
    ::testing::Values(
        ModuleLineCase{"TowerPositionNaN", tower + "  Viz1_PROC nan\nEND\n", "T", "Viz1_PROC 0.00"},
        ModuleLineCase{"TowerPositionInfinite", tower + "  Mach2_PROC -inf\nEND\n", "T", "Mach2_PROC 0.00"},
        ModuleLineCase{"TowerStatusBeyondInt", tower + "  Viz2_STATUS 4294967297\nEND\n", "T",
                       "Viz2_STATUS 2147483647"},
        // The demo satellite's sequence 0 runs for 4 s; a position read as
        // 0 is where a run up starts.
        ModuleLineCase{"SequencePositionNaN", satellite + "  SEQ 0 1 nan\nEND\n", "DemoSat", "SEQ 0 1 0.000000"},
        ModuleLineCase{"SequencePositionInfinite", satellite + "  SEQ 0 1 inf\nEND\n", "DemoSat", "SEQ 0 1 0.000000"},
        ModuleLineCase{"SpacecraftConfigurationBeyondInt", satellite + "  CONFIGURATION 4294967296\nEND\n", "DemoSat",
                       "CONFIGURATION 2147483647"},
        ModuleLineCase{"LauncherStageBeyondInt",
                       DemoLauncherInOrbit("L", 0, "  CURRENT_BOOSTER 2\n  CURRENT_STAGE 4294967297\n"), "L",
                       "CURRENT_STAGE 2"},
        ModuleLineCase{"LauncherPayloadBelowInt",
                       DemoLauncherInOrbit("L", 0, "  CURRENT_BOOSTER 2\n  CURRENT_PAYLOAD -4294967294\n"), "L",
                       "CURRENT_PAYLOAD 1"}),
    [](const ::testing::TestParamInfo<ModuleLineCase>& testCase) { return testCase.param.name; });

// The demo ascent with frames of a second, as a host at high time
// acceleration runs it: the steering may be poor, but no vessel may end up
// with a state that is not a number.
TEST(LongFrames, TheDemoAscentInOneSecondFramesStaysFinite) {
    ExampleHost host;
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(simulation.LoadExample("DemoPad.scn"));
    simulation.ScheduleKey(Key(1.0, OAPI_KEY_P));
    for (int frame = 0; frame < 300; ++frame) {
        simulation.RunFrame(1.0);
        for (const auto& v : simulation.world().vessels) {
            ASSERT_TRUE(Finite(v->state.angularVelocity) && Finite(v->state.position))
                << v->name << " at " << simulation.world().simTime << " s";
        }
    }
}

// A save replaces the scenario in one step: whoever has the old file open
// still reads all of it, and the new file is a file of its own, never the
// old one rewritten in place (which a crash would leave half written).
TEST(AtomicSave, TheOldScenarioStaysWholeUntilTheNewOneReplacesIt) {
    ExampleHost host;
    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(host.Load(simulation, DemoLauncherInOrbit("L", 0, "  CURRENT_BOOSTER 2\n"), "L"));
    const std::string path = (fs::current_path() / "Saved.scn").string();
    const std::string old(100000, ';');
    std::ofstream(path) << old;
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::ifstream reader(path);

    std::string error;
    ASSERT_TRUE(simulation.SaveScenario(path, error)) << error;
    const std::string stillOld((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(stillOld == old);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    sim::Scenario saved;
    EXPECT_TRUE(sim::ReadScenarioFile(path, saved, error)) << error;
    int saves = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        saves += entry.path().filename().string().rfind("Saved.scn", 0) == 0;
    }
    EXPECT_EQ(saves, 1) << "a temporary file is left";
}

// A class file names a module by its plain name: one with a path in it is
// refused, so that a released part can load code only from the module
// folders. The part is not created, the host says why, the launcher flies on.
class RefusedModuleName : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusedModuleName, KeepsAReleasedPartFromLoadingIt) {
    ExampleHost host;
    std::string config = host.Read("Config/Multistage/Demo.ini");
    const std::string boosterClass = "MODULE=DemoBooster";
    config.replace(config.find(boosterClass), boosterClass.size(), "MODULE=Rogue");
    host.Write("Config/Multistage/Demo.ini", config);
    host.Write("Config/Vessels/Rogue.cfg", "Module = " + GetParam() + "\n");

    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(host.Load(simulation, DemoLauncherInOrbit("L", 0, "  CURRENT_BOOSTER 1\n"), "L"));
    simulation.ExpectWarning("module name '" + GetParam() + "' is refused");
    simulation.ScheduleKey(Key(0.1, OAPI_KEY_J));
    simulation.RunUntil(0.5, 0.1);

    const sim::World& world = simulation.world();
    EXPECT_EQ(world.vessels.size(), 1u);
    EXPECT_EQ(world.warnings.size(), 4u) << "one for each of the four boosters";
    EXPECT_NE(SavedLinesOf(simulation.ScenarioText(), "L").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedModuleName,
                         ::testing::Values("../Modules/multistage", "sub/multistage", "sub\\multistage",
                                           "/tmp/multistage", ".."));

// A line of blank characters other than spaces and tabs (a vertical tab, a
// form feed) is either skipped or refused with its line number, in every
// section. In the environment section it was split into no word at all and
// its first word read anyway, past the end of the list: a crash (found by
// the scenario fuzzer).
struct BlankLineCase {
    const char* name;
    std::string where;
    std::string blank;
    int line;  // of the blank line
};

void PrintTo(const BlankLineCase& c, std::ostream* out) { *out << c.name; }

class OddBlankLines : public ::testing::TestWithParam<BlankLineCase> {};

TEST_P(OddBlankLines, AreSkippedOrRefusedWithTheirLine) {
    const BlankLineCase& c = GetParam();
    auto at = [&](const char* section) { return c.where == section ? c.blank + "\n" : std::string(); };
    const std::string text = "BEGIN_ENVIRONMENT\n" + at("environment") + "  DATE MJD 60310.5\nEND_ENVIRONMENT\n" +
                             at("between") + "BEGIN_FOCUS\n" + at("focus") + "  Ship A\nEND_FOCUS\nBEGIN_SHIPS\n" +
                             at("ships") + "A:Probe\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n";
    sim::Scenario scenario;
    std::string error;
    if (sim::ParseScenarioText(text, "Blank.scn", scenario, error)) {
        EXPECT_EQ(scenario.focus, "A");
        ASSERT_EQ(scenario.vessels.size(), 1u);
        EXPECT_EQ(scenario.vessels[0].className, "Probe");
    } else {
        EXPECT_EQ(error.rfind("Blank.scn:" + std::to_string(c.line) + ": expected ", 0), 0u) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OddBlankLines,
                         ::testing::Values(BlankLineCase{"VerticalTabInTheEnvironment", "environment", "\v", 2},
                                           BlankLineCase{"FormFeedInTheEnvironment", "environment", " \f ", 2},
                                           BlankLineCase{"VerticalTabBetweenSections", "between", "\v", 4},
                                           BlankLineCase{"FormFeedInTheFocus", "focus", "\f", 5},
                                           BlankLineCase{"VerticalTabAmongTheShips", "ships", "\t\v", 8}),
                         [](const ::testing::TestParamInfo<BlankLineCase>& testCase) { return testCase.param.name; });

// A module may release a part under any name its file gives. The save must
// still read back with every vessel in it: a payload named "; A sat" was
// saved as the line "; A sat:Spacecraft", which the reader takes for a
// comment (found by the spacecraft configuration fuzzer).
class ReleasedName : public ::testing::TestWithParam<std::string> {};

TEST_P(ReleasedName, SavesAScenarioThatReadsBackWithEveryVessel) {
    ExampleHost host;
    std::string config = host.Read("Config/Multistage/Demo.ini");
    const std::string payloadName = "Name=DemoSat";
    config.replace(config.find(payloadName), payloadName.size(), "Name=" + GetParam());
    host.Write("Config/Multistage/Demo.ini", config);

    test_support::CheckedSimulation simulation;
    ASSERT_TRUE(host.Load(simulation,
                          DemoLauncherInOrbit("L", 0,
                                              "  CURRENT_BOOSTER 2\n  CURRENT_STAGE 2\n  CURRENT_PAYLOAD 1\n"
                                              "  FAIRING 1\n"),
                          "L"));
    simulation.ScheduleKey(Key(0.1, OAPI_KEY_J));
    simulation.RunUntil(0.5, 0.1);
    ASSERT_EQ(simulation.world().vessels.size(), 2u);
    // A name the scenario would read as a comment loses its leading ';'; the
    // payload, whatever its name, reads the spacecraft file of its class,
    // DemoSat, when there is none of its name.
    if (GetParam()[0] == ';') simulation.ExpectWarning("begins with ';', which a scenario reads as a comment");

    sim::Scenario saved;
    std::string error;
    ASSERT_TRUE(sim::ParseScenarioText(simulation.ScenarioText(), "saved", saved, error)) << error;
    EXPECT_EQ(saved.vessels.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleasedName, ::testing::Values(";DemoSat", "; A sat", "END_SHIPS", "END"));

}  // namespace
