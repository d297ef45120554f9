// Module loading by class, in both callback styles, and the errors a user
// sees when a class or its module cannot be used.

#include <gtest/gtest.h>

#include "Simulation.h"
#include "Snapshot.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::ClearProbeLog;
using test_host::ProbeLogOf;
using test_host::TestHost;

// Two vessels of one class stand around a vessel of the other, so the callback probe's log can
// show that its vessels are handled in file order. Gamma has no NOTE line, which must give an
// empty note and not the one loaded for Alpha before it.
const char* twoStylesScenario = R"(BEGIN_ENVIRONMENT
  DATE MJD 60000
END_ENVIRONMENT
BEGIN_SHIPS
Alpha:CallbackClass
  STATUS Orbiting Earth
  RPOS 6771000 0 0
  RVEL 0 0 7672.6
  AROT 0 0 0
  NOTE kept
END
Beta:Vessel2Class
  STATUS Landed Earth
  POS 10 20
  HEADING 30
  NOTE2 kept too
END
Gamma:CallbackClass
  STATUS Landed Earth
  POS 11 20
END
END_SHIPS
)";

struct TwoStyles : ::testing::Test {
    // The strings InstallModule returns are what the tests hand to ProbeLogOf, so each library's
    // calls are read apart. One class file says 'Module', the other 'module' below a ';' line;
    // both must be understood.
    void SetUp() override {
        callbackLibrary = host.InstallModule("CallbackProbe");
        vessel2Library = host.InstallModule("Vessel2Probe");
        host.Write("Config/Vessels/CallbackClass.cfg", "Module = CallbackProbe\n");
        host.Write("Config/Vessels/Vessel2Class.cfg", "; a VESSEL2 module\nmodule = Vessel2Probe\n");
        scenario = host.WriteScenario("TwoStyles.scn", twoStylesScenario);
    }
    TestHost host;
    std::string callbackLibrary, vessel2Library, scenario;
};

// Each library has its own log, so the texts prove the order within a style, not where Beta's
// calls fall between those of Alpha and Gamma. Alpha's visual comes before Gamma's init: a vessel
// is finished before the next of its class starts.
TEST_F(TwoStyles, EachStyleGetsItsCallbacksInTheDocumentedOrder) {
    test_support::CheckedSimulation simulation;
    std::string error;
    ASSERT_TRUE(simulation.LoadScenario(scenario, host.root(), error)) << error;
    simulation.CheckWarningsNow();
    EXPECT_EQ(ProbeLogOf(callbackLibrary),
              "init Alpha version 0\ncaps Alpha\nload Alpha note kept\nvisual Alpha 1\n"
              "init Gamma version 0\ncaps Gamma\nload Gamma note \nvisual Gamma 1\n");
    EXPECT_EQ(ProbeLogOf(vessel2Library),
              "init2 Beta version 2\ncaps2 Beta\nload2 Beta note kept too\nvisual2 Beta 1\npostcreation2 Beta\n");

    // The comparisons after the frame take the whole log, so the lines of the load have to go
    // first.
    ClearProbeLog(callbackLibrary);
    ClearProbeLog(vessel2Library);
    simulation.RunFrame(0.5);
    // Pre-step in creation order with the frame's start time, post-step
    // with its end time, then the animation of the registered vessel.
    EXPECT_EQ(ProbeLogOf(callbackLibrary), "timestep Alpha 0.000000\ntimestep Gamma 0.000000\n");
    EXPECT_EQ(ProbeLogOf(vessel2Library), "prestep2 Beta 0.000000\npoststep2 Beta 0.500000\nanimate2 Beta\n");
    EXPECT_EQ(simulation.world().vessels[0]->moduleName, "CallbackProbe");
    EXPECT_EQ(simulation.world().vessels[1]->moduleName, "Vessel2Probe");
}

// The saved text is compared with a save of itself, not with the scenario it came from, because a
// save also writes lines that scenario lacks, such as PRPLEVEL. Anything lost, added or rounded
// anew on the second pass fails the test.
TEST_F(TwoStyles, ModuleLinesAndStandardStateSurviveSaveAndLoad) {
    std::string error, first, second;
    {
        test_support::CheckedSimulation simulation;
        ASSERT_TRUE(simulation.LoadScenario(scenario, host.root(), error)) << error;
        first = simulation.ScenarioText();
    }
    EXPECT_NE(first.find("NOTE kept\n"), std::string::npos) << first;
    EXPECT_NE(first.find("NOTE2 kept too\n"), std::string::npos) << first;
    EXPECT_NE(first.find("PRPLEVEL 0:1\n"), std::string::npos) << first;
    const std::string saved = host.WriteScenario("Saved.scn", first);
    {
        test_support::CheckedSimulation simulation;
        ASSERT_TRUE(simulation.LoadScenario(saved, host.root(), error)) << error;
        second = simulation.ScenarioText();
    }
    EXPECT_EQ(first, second);
}

// An emptyMass of 100 is expected wherever the probe module runs; 42 comes from a class file
// without a module, and 0 from a class with neither.
struct BindingCase {
    const char* name;
    const char* classFile;  // Config/Vessels/Thing.cfg, null: none
    const char* className;
    const char* module;  // expected module, null: passive
    double emptyMass;
    const char* warning;  // expected warning fragment, null: none
};

class ClassBinding : public ::testing::TestWithParam<BindingCase> {};

TEST_P(ClassBinding, BindsTheClassAsItsFileSays) {
    const BindingCase& c = GetParam();
    TestHost host;
    host.InstallModule("CallbackProbe");
    if (c.classFile) host.Write(std::string("Config/Vessels/") + c.className + ".cfg", c.classFile);
    const std::string scenario =
        host.WriteScenario("One.scn", std::string("BEGIN_SHIPS\nIt:") + c.className +
                                          "\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n");
    test_support::CheckedSimulation simulation;
    if (c.warning) simulation.ExpectWarning(c.warning);
    std::string error;
    ASSERT_TRUE(simulation.LoadScenario(scenario, host.root(), error)) << error;
    const Vessel& v = *simulation.world().vessels.at(0);
    EXPECT_EQ(v.moduleName, c.module ? c.module : "");
    EXPECT_EQ(v.emptyMass, c.emptyMass);
    EXPECT_LE(simulation.world().warnings.size(), 1u);
}

// 'callbackprobe' finds the library installed as CallbackProbe because FindLibrary falls back to a
// match without regard to case, yet moduleName keeps the spelling of the class file. In the last
// case the class file says 7 and the module's 100 wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassBinding,
    ::testing::Values(
        BindingCase{"ModuleLine", "Module = CallbackProbe\n", "Thing", "CallbackProbe", 100, nullptr},
        BindingCase{"ModuleNameInAnyCase", "MODULE = callbackprobe\n", "Thing", "callbackprobe", 100, nullptr},
        BindingCase{"NoClassFileModuleOfTheClassName", nullptr, "CallbackProbe", "CallbackProbe", 100, nullptr},
        BindingCase{"ClassFileWithoutModuleIsPassive", "Mass = 42\nSize = 3\n", "Thing", nullptr, 42, nullptr},
        BindingCase{"NeitherFileNorModuleIsPassiveWithAWarning", nullptr, "Unknown", nullptr, 0, "passive body"},
        BindingCase{"ModuleOverridesTheClassMass", "Module = CallbackProbe\nMass = 7\n", "Thing", "CallbackProbe", 100,
                    nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct RefusedCase {
    const char* name;
    const char* classFile;
    const char* className;
    std::vector<std::string> fragments;  // all in the error
};

class RefusedClass : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedClass, IsAClearErrorAndCreatesNothing) {
    const RefusedCase& c = GetParam();
    TestHost host;
    host.InstallModule("NoInitModule");
    if (c.classFile) host.Write(std::string("Config/Vessels/") + c.className + ".cfg", c.classFile);
    const std::string scenario = host.WriteScenario(
        "One.scn", std::string("BEGIN_SHIPS\nFine:Plain\n  STATUS Landed Earth\n  POS 0 0\nEND\nIt:") + c.className +
                       "\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n");
    host.Write("Config/Vessels/Plain.cfg", "Mass = 1\n");
    test_support::CheckedSimulation simulation;
    std::string error;
    EXPECT_FALSE(simulation.LoadScenario(scenario, host.root(), error));
    for (const auto& fragment : c.fragments) EXPECT_NE(error.find(fragment), std::string::npos) << error;
    EXPECT_TRUE(simulation.world().vessels.empty());
}

// LoadModule tests a name before it looks in a folder, so '../Modules/NoInitModule' fails for its
// '/' and '..', and the name with a backslash fails likewise. LibraryWithoutOvcInit gets further:
// the library opens, and the missing ovcInit symbol then refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedClass,
    ::testing::Values(
        RefusedCase{"MissingLibraryNamesEveryFolderSearched",
                    "Module = Missing\n",
                    "Thing",
                    {"One.scn:6: vessel 'It'", "libMissing.so not found; searched:", "/Modules", PADSIM_MODULE_DIR}},
        RefusedCase{"LibraryWithoutOvcInit", "Module = NoInitModule\n", "Thing", {"libNoInitModule.so", "no ovcInit"}},
        RefusedCase{"ModuleNameWithAPath",
                    "Module = ../Modules/NoInitModule\n",
                    "Thing",
                    {"module name '../Modules/NoInitModule' is refused"}},
        RefusedCase{"ModuleNameWithASeparator", "Module = sub\\NoInitModule\n", "Thing", {"is refused"}},
        RefusedCase{"ClassNameWithDots", nullptr, "..Thing", {"class name '..Thing' is refused"}},
        RefusedCase{"MalformedClassMass", "Mass = heavy\n", "Thing", {"Thing.cfg:1: expected a number"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sim
