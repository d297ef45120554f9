// The vessel registry: vessels created inside a callback, unique names, and
// handles that are stale or belong to another vessel.

#include <gtest/gtest.h>

#include <functional>

#include "OrbiterKeys.h"
#include "Simulation.h"
#include "VesselAPI.h"
#include "api/Handles.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::ClearProbeLog;
using test_host::ProbeLogOf;
using test_host::TestHost;

// List order matters here: Alpha becomes vessel 0 and Other vessel 1, and the tests below reach
// them by those indices. Alpha's class is served by the probe module, while Other's class names no
// module.
const char* twoShips = R"(BEGIN_SHIPS
Alpha:Probe
  STATUS Landed Earth
  POS 0 0
END
Other:Plain
  STATUS Landed Earth
  POS 1 0
END
END_SHIPS
)";

// Every test starts from a freshly loaded world with Alpha and Other in it. The stale handle cases
// further down inherit this set-up, so what one case deletes cannot affect the next.
struct Registry : ::testing::Test {
    void SetUp() override {
        // The module and the class files have to be in place before LoadScenario, because the
        // vessels of the scenario are created from them during the load.
        library = host.InstallModule("CallbackProbe");
        host.Write("Config/Vessels/Probe.cfg", "Module = CallbackProbe\n");
        // The probe releases vessels of this class: served by the probe too,
        // so the log shows when the new vessel takes part in frames.
        host.Write("Config/Vessels/PassiveProbe.cfg", "Module = CallbackProbe\n");
        // The mass of 10 gives a live Plain vessel a mass other than 0, so a GetMass of 0 can only
        // be the default answer.
        host.Write("Config/Vessels/Plain.cfg", "Mass = 10\n");
        std::string error;
        ASSERT_TRUE(simulation.LoadScenario(host.WriteScenario("Two.scn", twoShips), host.root(), error)) << error;
        // Loading already ran callbacks of Alpha. Dropping their lines leaves each test with just
        // what its own frames logged.
        ClearProbeLog(library);
    }
    World& world() { return simulation.world(); }
    // The index is a position in the world's list, so it holds only while no earlier vessel has
    // been dropped. An index past the end throws from at().
    VESSEL& Object(int index) { return *world().vessels.at(index)->object; }

    // Members are destroyed in reverse order, so the simulation declared below goes first, while
    // the host it was loaded from still exists.
    TestHost host;
    std::string library;
    test_support::CheckedSimulation simulation;
};

TEST_F(Registry, AVesselCreatedInACallbackIsFoundAtOnceAndStepsFromTheNextFrame) {
    // The key goes down in the first frame and up in the second, and the probe acts on the
    // release. That is why two frames pass before the log is read.
    simulation.ScheduleKey({0, OAPI_KEY_C, {}, "C"});
    simulation.RunFrame(0.1);  // press
    simulation.RunFrame(0.1);  // release: the probe creates Child
    const std::string log = ProbeLogOf(library);
    // The lines are searched as one block, so the order is checked as well as the fact that
    // nothing else was logged between them. "found" on the last line covers the lookup from within
    // the callback.
    EXPECT_NE(log.find("init Child version 0\ncaps Child\nvisual Child 1\ncreated Child found\n"), std::string::npos)
        << log;
    // Child came into being during the second frame and must not take a step in that same frame.
    EXPECT_EQ(log.find("timestep Child"), std::string::npos) << log;
    ClearProbeLog(library);
    simulation.RunFrame(0.1);
    // Two frames of 0.1 have passed, so the third one, Child's first, is stamped 0.2.
    EXPECT_NE(ProbeLogOf(library).find("timestep Child 0.200000"), std::string::npos);

    // The creation must be the latest event, even after a further frame. It names the class as its
    // detail and Alpha, whose callback made the call, as the creator.
    const Event& created = world().events.back();
    EXPECT_EQ(created.kind, EventKind::Created);
    EXPECT_EQ(created.vessel, "Child");
    EXPECT_EQ(created.detail, "PassiveProbe");
    EXPECT_EQ(created.creator, "Alpha");
}

// A vessel deleted during the frame is destroyed at its end; one its exit
// deletes in turn, earlier in the list, has its exit too before it goes.
TEST(RegistryDeletion, AVesselDeletedByAnotherOnItsWayOutHasItsExitToo) {
    // Beta has the focus, so the D key reaches Beta and not Alpha. Alpha stands before Beta in the
    // list: a single forward pass that destroys vessels would already be past Alpha when Beta's
    // exit deletes it.
    TestHost host;
    const std::string library = host.InstallModule("CallbackProbe");
    host.Write("Config/Vessels/Probe.cfg", "Module = CallbackProbe\n");
    test_support::CheckedSimulation simulation;
    std::string error;
    ASSERT_TRUE(simulation.LoadScenario(host.WriteScenario("Pair.scn", R"(BEGIN_FOCUS
  Ship Beta
END_FOCUS
BEGIN_SHIPS
Alpha:Probe
  STATUS Landed Earth
  POS 0 0
END
Beta:Probe
  STATUS Landed Earth
  POS 1 0
  NOTE delete Alpha at exit
END
END_SHIPS
)"),
                                        host.root(), error))
        << error;
    ClearProbeLog(library);
    simulation.ScheduleKey({0, OAPI_KEY_D, {}, "D"});
    simulation.RunFrame(0.1);  // press
    simulation.RunFrame(0.1);  // release: Beta deletes itself
    const std::string log = ProbeLogOf(library);
    // The first exit is Beta's, which then deletes Alpha, and the last is Alpha's own. All of it
    // happens in the frame of the release.
    EXPECT_NE(log.find("exit\nexit deletes Alpha\nexit\n"), std::string::npos) << log;
    EXPECT_TRUE(simulation.world().vessels.empty());
    // One more frame has to run with no vessel left and nothing in focus.
    simulation.RunFrame(0.1);
}

TEST_F(Registry, ATakenNameGetsANumberAndAWarning) {
    simulation.ExpectWarning("VESSEL::Create: name 'Child' is taken");
    // Each press and release takes two frames of 0.1, so presses at 0, 0.2 and 0.4 are done after
    // six frames and yield Child, Child_2 and Child_3.
    for (double t : {0.0, 0.2, 0.4}) simulation.ScheduleKey({t, OAPI_KEY_C, {}, "C"});
    for (int i = 0; i < 6; ++i) simulation.RunFrame(0.1);
    const std::string log = ProbeLogOf(library);
    EXPECT_NE(log.find("created Child found"), std::string::npos);
    EXPECT_NE(log.find("created Child_2 found"), std::string::npos);
    EXPECT_NE(log.find("created Child_3 found"), std::string::npos);
    // Only the second and third creation warn. Their texts differ in the name given, so Warn lists
    // both and does not fold them into one entry with a repeat count.
    ASSERT_EQ(world().warnings.size(), 2u);
    EXPECT_EQ(world().warnings[0], "Alpha: VESSEL::Create: name 'Child' is taken; the new vessel is named 'Child_2'");
    EXPECT_NE(FindVesselByName(world(), "Child_3"), nullptr);
}

TEST_F(Registry, CreateRefusesNamesTheScenarioCouldNotHold) {
    simulation.ExpectWarning("VESSEL::Create(");
    VESSELSTATUS status{};
    // A scenario heads each vessel with name:class on a line of its own, so a colon or a line
    // break inside a name would be read back as something else.
    for (const char* name : {"", "a:b", "line\nbreak", " padded"}) {
        EXPECT_EQ(VESSEL::Create(name, "Plain", status), nullptr) << name;
    }
    EXPECT_EQ(VESSEL::Create("Fine", "Plain:Class", status), nullptr);
    // Four refused names and one refused class make five warnings. Warn lists equal texts once, so
    // the count also shows that the five messages differ.
    EXPECT_EQ(world().warnings.size(), 5u);
    // The same name and status succeed once the class is valid, so it was the class text that
    // caused the refusal just before.
    EXPECT_NE(VESSEL::Create("Fine", "Plain", status), nullptr);
}

// One misuse of a handle or identifier. The name becomes part of the test's name, so it must be
// unique and made of letters and digits only.
struct StaleCase {
    const char* name;
    // Acts on the world through Alpha (vessel 0), Other (vessel 1) and
    // returns whether the call answered its default.
    std::function<bool(VESSEL& alpha, VESSEL& other)> act;
    // Part of the text of the one warning the call must give; it need not be the whole message.
    const char* warning;
};

class StaleHandles : public Registry, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleHandles, WarnAndAnswerTheDefault) {
    const StaleCase& c = GetParam();
    // Both have to be emptied together. A text still present in warningRepeats would only be
    // counted again by Warn and would not appear in the list.
    world().warnings.clear();
    world().warningRepeats.clear();
    simulation.ExpectWarning(c.warning);
    EXPECT_TRUE(c.act(Object(0), Object(1)));
    // When this fails with a list that is not empty, there are at least two entries, so index 1
    // exists and shows the surplus warning.
    ASSERT_EQ(world().warnings.size(), 1u) << (world().warnings.empty() ? "" : world().warnings[1]);
    EXPECT_NE(world().warnings[0].find(c.warning), std::string::npos) << world().warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaleHandles,
    ::testing::Values(StaleCase{"DeletedThruster",
                                [](VESSEL& a, VESSEL&) {
                                    THRUSTER_HANDLE th = a.CreateThruster({0, 0, 0}, {0, 0, 1}, 10);
                                    // DelThruster sets the handle it is given to null, so a copy
                                    // is needed to try the old value afterwards. The one thruster
                                    // left at the end is Alpha's own.
                                    THRUSTER_HANDLE copy = th;
                                    a.DelThruster(th);
                                    a.SetThrusterLevel(copy, 1);
                                    return th == nullptr && ActiveWorld()->vessels[0]->thrusters.size() == 1;
                                },
                                "Alpha: SetThrusterLevel: unknown thruster handle"},
                      StaleCase{"AnotherVesselsThruster",
                                [](VESSEL& a, VESSEL& o) {
                                    // This thruster is alive, but it belongs to Other. Alpha must
                                    // answer 0 and not the 10 it was created with.
                                    THRUSTER_HANDLE foreign = o.CreateThruster({0, 0, 0}, {0, 0, 1}, 10);
                                    return a.GetThrusterMax0(foreign) == 0;
                                },
                                "Alpha: GetThrusterMax0: unknown thruster handle"},
                      StaleCase{"DeletedPropellant",
                                [](VESSEL& a, VESSEL&) {
                                    PROPELLANT_HANDLE tank = a.CreatePropellantResource(10);
                                    PROPELLANT_HANDLE copy = tank;
                                    a.DelPropellantResource(tank);
                                    return tank == nullptr && a.GetPropellantMass(copy) == 0;
                                },
                                "Alpha: GetPropellantMass: unknown propellant handle"},
                      StaleCase{"NullPropellant",
                                [](VESSEL& a, VESSEL&) { return a.GetPropellantMaxMass(nullptr) == 0; },
                                "unknown propellant handle 0"},
                      StaleCase{"DeletedDock",
                                [](VESSEL& a, VESSEL&) {
                                    DOCKHANDLE dock = a.CreateDock({0, 0, 1}, {0, 0, 1}, {0, 1, 0});
                                    a.DelDock(dock);
                                    a.SetDockParams(dock, {1, 1, 1}, {0, 0, 1}, {0, 1, 0});
                                    return a.DockCount() == 0;
                                },
                                "Alpha: SetDockParams: unknown dock handle"},
                      StaleCase{"UnknownAnimation", [](VESSEL& a, VESSEL&) { return !a.SetAnimation(7, 0.5); },
                                "Alpha: SetAnimation: unknown animation 7"},
                      StaleCase{"WrongThrusterGroupHandle",
                                [](VESSEL& a, VESSEL&) {
                                    // A refused call must leave the caller's handle as it was and
                                    // the main group with its thruster.
                                    THGROUP_HANDLE bogus = ToHandle<THGROUP_HANDLE>(123456);
                                    return !a.DelThrusterGroup(bogus, THGROUP_MAIN) && bogus != nullptr &&
                                           a.GetGroupThrusterCount(THGROUP_MAIN) == 1;
                                },
                                "Alpha: DelThrusterGroup: unknown thruster group handle"},
                      StaleCase{"OtherVesselsVisual",
                                [](VESSEL& a, VESSEL&) {
                                    MESHGROUP_TRANSFORM shift{};
                                    shift.transform = MESHGROUP_TRANSFORM::TRANSLATE;
                                    // The visual exists in the same world but hangs on Other, and
                                    // MeshgroupTransform searches only the visuals of the vessel
                                    // it is called on.
                                    const VISHANDLE foreign = ActiveWorld()->vessels[1]->visuals[0].handle;
                                    return !a.MeshgroupTransform(foreign, shift);
                                },
                                "Alpha: MeshgroupTransform: unknown visual handle"},
                      StaleCase{"DeletedVessel",
                                [](VESSEL&, VESSEL& o) {
                                    const OBJHANDLE gone = o.GetHandle();
                                    oapiDeleteVessel(gone);
                                    // Exactly one warning is allowed, so only the focus call may
                                    // complain; oapiIsVessel and oapiGetVesselByName have to
                                    // answer without one.
                                    return oapiSetFocusObject(gone) == nullptr && !oapiIsVessel(gone) &&
                                           oapiGetVesselByName("Other") == nullptr;
                                },
                                "oapiSetFocusObject: unknown vessel handle"},
                      StaleCase{"MethodOfADeletedVessel",
                                [](VESSEL&, VESSEL& o) {
                                    // This second interface object is made while the vessel is
                                    // alive and holds on to its handle past the deletion.
                                    VESSEL stale(o.GetHandle());
                                    oapiDeleteVessel(o.GetHandle());
                                    return stale.GetMass() == 0;
                                },
                                "GetMass: unknown vessel handle"},
                      StaleCase{"ClosedScenarioStream",
                                [](VESSEL&, VESSEL&) {
                                    char* line = nullptr;
                                    return !oapiReadScenario_nextline(ToHandle<FILEHANDLE>(987654), line) &&
                                           line == nullptr;
                                },
                                "oapiReadScenario_nextline: unknown scenario stream handle"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sim
