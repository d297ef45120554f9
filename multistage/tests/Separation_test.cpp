// The five separations, run by the staging sequence on a flying launcher:
// the vessels they release, and what the launcher keeps.

#include <cmath>
#include <string>
#include <vector>

#include "LauncherTestHost.h"

namespace multistage {

namespace {

using namespace launcher_test;

// Four boosters, three stages with an interstage between the first two, a
// two-piece fairing and two payloads. Stage 2 sits 15 m above stage 1 and
// stage 3 10 m above stage 2.
const char* const StackIni =
    "[MISC]\nFOCUS=1\n"
    "[BOOSTER_1]\nN=4\nMESHNAME=M\nMODULE=Spent\nOFF=(3,0,1)\nANGLE=45\nSPEED=(3,0,1)\nROT_SPEED=(0,-0.1,0)\n"
    "HEIGHT=10\nDIAMETER=1\nEmptyMass=100\nFuelMass=1000\nTHRUST=50000\nBurnTime=50\n"
    "[STAGE_1]\nMESHNAME=S1\nMODULE=Spent\nHEIGHT=20\nDIAMETER=3\nEmptyMass=1000\nFuelMass=5000\n"
    "Thrust=200000\nBurnTime=75\n"
    "[SEPARATION_12]\nMeshName=I\nMODULE=Spent\nOFF=(0,0,11)\nHEIGHT=2\nDIAMETER=3\nEmptyMass=50\n"
    "SPEED=(0,0,-2)\n"
    "[STAGE_2]\nMESHNAME=S2\nMODULE=Spent\nOFF=(0,0,15)\nHEIGHT=10\nDIAMETER=3\nEmptyMass=400\nFuelMass=2000\n"
    "Thrust=50000\nBurnTime=136\nIGNITE_DELAY=0\nRollThrust=0\nYawThrust=2000\n"
    "[STAGE_3]\nMESHNAME=S3\nMODULE=Spent\nOFF=(0,0,25)\nHEIGHT=10\nDIAMETER=2\nEmptyMass=200\nFuelMass=500\n"
    "Thrust=10000\nBurnTime=150\nIGNITE_DELAY=0\nPitchThrust=0\n"
    "[FAIRING]\nN=2\nMESHNAME=F\nMODULE=Spent\nOFF=(1,0,34)\nANGLE=90\nHEIGHT=8\nDIAMETER=3\nEmptyMass=40\n"
    "[PAYLOAD_1]\nMESHNAME=P\nName=Sat1\nMODULE=Sat\nOFF=(0,0,33)\nHEIGHT=2\nDIAMETER=1\nMASS=300\nSPEED=(0,0,0.5)\n"
    "ROT_SPEED=(0,0,0.2)\n"
    "[PAYLOAD_2]\nMESHNAME=P\nName=Sat2\nMODULE=Sat\nOFF=(0,0,31)\nHEIGHT=2\nDIAMETER=1\nMASS=200\n";

const std::vector<std::string> StackMeshes = {"M_1", "M_2", "M_3", "M_4", "S1", "S2", "S3", "I", "F_1", "F_2", "P"};

// A launcher in orbit, nose along the inertial z axis at rest attitude.
const std::string Flying =
    "  STATUS Orbiting Earth\n  RPOS 6778137 0 0\n  RVEL 0 7668 0\n  AROT 0 0 0\n  CONFIGURATION 1\n";

// Frames short enough that nothing moves between a release and the check.
constexpr double Instant = 1e-6;

class Separation : public testing::Test {
protected:
    void Load(const std::string& counters) {
        host.Meshes(StackMeshes);
        host.Write("Config/Vessels/Spent.cfg", "Mass = 1\n");
        host.Write("Config/Vessels/Sat.cfg", "Mass = 1\n");
        host.Write("Config/Multistage/Test.ini", StackIni);
        // A scenario without the pad: the launcher flies.
        const std::string text =
            "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51544.5\nEND_ENVIRONMENT\n"
            "BEGIN_FOCUS\n  Ship L\nEND_FOCUS\nBEGIN_SHIPS\nL:Multistage\n"
            "  CONFIG_FILE Config\\Multistage\\Test.ini\n" +
            Flying + counters + "END\nEND_SHIPS\n";
        host.Write("Scenarios/Flying.scn", text);
        ASSERT_TRUE(world.Load((host.root() / "Scenarios/Flying.scn").string(), host.root()));
    }

    // Runs one frame with the request set, remembering the launcher's state
    // at the start of it: released parts are placed from that state.
    void Step(void (StackState::*request)()) {
        before = world.Vessel().state;
        (world.Launcher().stack.*request)();
        world.simulation.RunFrame(Instant);
    }

    // A released vessel's place, push and spin in the launcher's frame; the
    // frame that released it carried it along at the launcher's speed.
    VECTOR3 Offset(const sim::Vessel& piece) const {
        return ToLocal(piece.state.position - before.position - before.velocity * Instant);
    }
    VECTOR3 Push(const sim::Vessel& piece) const { return ToLocal(piece.state.velocity - before.velocity); }
    VECTOR3 ToLocal(const VECTOR3& v) const {
        const MATRIX3& r = before.rotation;  // vessel to inertial: local = rᵀ v
        return {r.m11 * v.x + r.m21 * v.y + r.m31 * v.z, r.m12 * v.x + r.m22 * v.y + r.m32 * v.z,
                r.m13 * v.x + r.m23 * v.y + r.m33 * v.z};
    }

    void ExpectReleased(const std::string& name, const std::string& className, const VECTOR3& offset,
                        const VECTOR3& push, const VECTOR3& spin) {
        const sim::Vessel* piece = world.Find(name);
        ASSERT_NE(piece, nullptr) << name;
        EXPECT_EQ(piece->className, className);
        EXPECT_EQ(piece->createdBy, "L");
        EXPECT_TRUE(Near(Offset(*piece), offset, 1e-3)) << name << " at " << Text(Offset(*piece));
        EXPECT_TRUE(Near(Push(*piece), push, 1e-3)) << name << " pushed " << Text(Push(*piece));
        EXPECT_TRUE(Near(piece->state.angularVelocity, spin, 1e-9)) << name;
    }

    void ExpectSetApplied(const DragInertiaSet& set) {
        const sim::Vessel& v = world.Vessel();
        EXPECT_TRUE(Near(v.pmi, set.pmi)) << Text(v.pmi);
        EXPECT_TRUE(Near(v.crossSections, set.crossSections));
        EXPECT_TRUE(Near(v.rotDrag, set.rotDrag));
    }

    std::vector<std::string> MeshNames() {
        std::vector<std::string> names;
        for (const auto& slot : PresentMeshes(world.Vessel())) names.push_back(slot.name);
        return names;
    }

    HostFolder host;
    LauncherWorld world;
    sim::FlightState before;
};

TEST_F(Separation, BoosterGroupLeavesAsOneVesselPerBooster) {
    Load("");
    MultistageVessel& l = world.Launcher();
    const std::uint64_t tank = Id(l.boosters[0].tank);
    const std::uint64_t thruster = Id(l.boosters[0].thruster);
    const double emptyMass = world.Vessel().emptyMass;
    Step(&StackState::RequestJettison);

    const double r = 3.0 * std::sqrt(0.5);
    const double p = 3.0 * std::sqrt(0.5);  // push (3,0,1) turned with each booster
    const double s = 0.1 * std::sqrt(0.5);  // spin (0,-0.1,0) turned likewise
    ExpectReleased("M_1", "Spent", {r, r, 1}, {p, p, 1}, {s, -s, 0});
    ExpectReleased("M_2", "Spent", {-r, r, 1}, {-p, p, 1}, {s, s, 0});
    ExpectReleased("M_3", "Spent", {-r, -r, 1}, {-p, -p, 1}, {-s, s, 0});
    ExpectReleased("M_4", "Spent", {r, -r, 1}, {p, -p, 1}, {-s, -s, 0});

    const sim::Vessel& v = world.Vessel();
    EXPECT_DOUBLE_EQ(v.emptyMass, emptyMass - 400);
    for (const auto& t : v.thrusters) EXPECT_NE(t.id, thruster);
    for (const auto& t : v.propellants) EXPECT_NE(t.id, tank);
    EXPECT_EQ(l.stack.currentBooster(), 2);
    ExpectSetApplied(l.stages[0].dragSet);  // no group left: the current stage's set
    EXPECT_EQ(MeshNames(), (std::vector<std::string>{"S1", "S2", "S3", "I", "F_1", "F_2"}));
}

TEST_F(Separation, StageThenItsInterstage) {
    Load("  CURRENT_BOOSTER 2\n");
    MultistageVessel& l = world.Launcher();
    const double emptyMass = world.Vessel().emptyMass;
    Step(&StackState::RequestJettison);

    ExpectReleased("S1", "Spent", {0, 0, 0}, {0, 0, -1}, {0.1, 0, 0});
    // An interstage piece follows: it is pending, still counted as on.
    EXPECT_EQ(l.stack.currentStage(), 2);
    EXPECT_EQ(l.stack.sequencer(), SequencerState::InterstagePending);
    EXPECT_EQ(l.stack.interstageIndex(), 1);
    ExpectSetApplied(l.interstages[0].dragSet);
    EXPECT_DOUBLE_EQ(world.Vessel().emptyMass, emptyMass - 1000);
    // The frame now sits on stage 2: the launcher's reference point moved
    // 15 m up the stack and the meshes were lowered by as much.
    const VECTOR3 moved = ToLocal(world.Vessel().state.position - before.position - before.velocity * Instant);
    EXPECT_TRUE(Near(moved, {0, 0, 15}, 1e-3)) << Text(moved);
    const auto meshes = PresentMeshes(world.Vessel());
    ASSERT_EQ(meshes.size(), 5u);
    EXPECT_TRUE(Near(meshes[0].offset, {0, 0, 0}));   // S2
    EXPECT_TRUE(Near(meshes[1].offset, {0, 0, 10}));  // S3
    EXPECT_TRUE(Near(meshes[2].offset, {0, 0, -4}));  // the interstage
    EXPECT_TRUE(Near(meshes[3].offset, {0, 1, 19}));  // fairing piece 1 at 90°

    // Stage 2 feeds the main engine and the attitude thrusters now.
    const sim::Vessel& v = world.Vessel();
    const StageRec& stage2 = l.stages[1];
    EXPECT_EQ(v.groups[THGROUP_MAIN].thrusters, std::vector<std::uint64_t>{Id(stage2.thruster)});
    EXPECT_EQ(FindThruster(v, stage2.thruster)->propellant, Id(stage2.tank));
    EXPECT_EQ(v.defaultPropellant, Id(stage2.tank));
    const double mass = TotalMass(v);
    const double expected[3] = {mass * 0.087 * stage2.dragSet.pmi.x, 0.0, 2000.0};  // automatic, 0, given
    for (int slot = 0; slot < 12; ++slot) {
        const sim::Thruster* t = FindThruster(v, l.attThrusters[slot]);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->maxThrust0, expected[slot / 4], 1e-6) << slot;
        EXPECT_DOUBLE_EQ(t->isp0, stage2.isp * 1e6);
        EXPECT_EQ(t->propellant, Id(stage2.tank));
    }

    // The next request releases the piece at once.
    Step(&StackState::RequestJettison);
    ExpectReleased("I", "Spent", {0, 0, -4}, {0, 0, -2}, {0.1, 0, 0});
    EXPECT_EQ(l.stack.sequencer(), SequencerState::IgnitionPending);
    EXPECT_EQ(l.stack.interstageIndex(), 2);
    ExpectSetApplied(stage2.dragSet);
    EXPECT_DOUBLE_EQ(world.Vessel().emptyMass, emptyMass - 1050);
    EXPECT_EQ(MeshNames(), (std::vector<std::string>{"S2", "S3", "F_1", "F_2"}));
}

TEST_F(Separation, StageWithoutInterstageGoesStraightToIgnition) {
    Load("  CURRENT_BOOSTER 2\n  CURRENT_STAGE 2\n");
    MultistageVessel& l = world.Launcher();
    ASSERT_EQ(l.stack.interstageIndex(), 2);
    Step(&StackState::RequestJettison);
    ExpectReleased("S2", "Spent", {0, 0, 0}, {0, 0, -1}, {0.1, 0, 0});
    EXPECT_EQ(l.stack.sequencer(), SequencerState::IgnitionPending);
    EXPECT_EQ(l.stack.interstageIndex(), 3);
    EXPECT_EQ(l.stack.currentStage(), 3);
    const VECTOR3 moved = ToLocal(world.Vessel().state.position - before.position - before.velocity * Instant);
    EXPECT_TRUE(Near(moved, {0, 0, 10}, 1e-3)) << Text(moved);
    // PitchThrust 0: no pitch authority on stage 3.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(FindThruster(world.Vessel(), l.attThrusters[slot])->maxThrust0, 0.0);
}

TEST_F(Separation, FairingPiecesLeaveWithoutChangingDrag) {
    Load("  CURRENT_BOOSTER 2\n  CURRENT_STAGE 3\n");
    MultistageVessel& l = world.Launcher();
    const sim::Vessel& v = world.Vessel();
    const VECTOR3 pmi = v.pmi, crossSections = v.crossSections;
    const double emptyMass = v.emptyMass;
    EXPECT_EQ(MeshNames(), (std::vector<std::string>{"S3", "F_1", "F_2"}));
    Step(&StackState::RequestFairing);

    // Frame on stage 3 (z 25); pieces at 90° and 270°, pushed outwards.
    ExpectReleased("F_1", "Spent", {0, 1, 9}, {0, 3, 0.2}, {0.1, 0, 0});
    ExpectReleased("F_2", "Spent", {0, -1, 9}, {0, -3, 0.2}, {-0.1, 0, 0});
    EXPECT_EQ(l.stack.fairing(), FairingState::Gone);
    EXPECT_DOUBLE_EQ(v.emptyMass, emptyMass - 80);
    EXPECT_TRUE(Near(v.pmi, pmi, 0));
    EXPECT_TRUE(Near(v.crossSections, crossSections, 0));
    EXPECT_EQ(MeshNames(), (std::vector<std::string>{"S3", "P", "P"}));

    // A second request finds nothing left to release.
    Step(&StackState::RequestFairing);
    EXPECT_DOUBLE_EQ(v.emptyMass, emptyMass - 80);
    EXPECT_EQ(world.Find("F_1_2"), nullptr);
}

TEST_F(Separation, PayloadsLeaveInTurnAndTheFocusFollowsTheOneNamed) {
    Load("  CURRENT_BOOSTER 2\n  CURRENT_STAGE 3\n  FAIRING 1\n");
    MultistageVessel& l = world.Launcher();
    const sim::Vessel& v = world.Vessel();
    const double emptyMass = v.emptyMass;
    world.simulation.RunFrame(Instant);  // the last stage settles into its final state
    ASSERT_EQ(l.stack.sequencer(), SequencerState::LastStage);

    Step(&StackState::RequestJettison);
    ExpectReleased("Sat1", "Sat", {0, 0, 8}, {0, 0, 0.5}, {0, 0, 0.2});
    EXPECT_EQ(l.stack.currentPayload(), 2);
    EXPECT_DOUBLE_EQ(v.emptyMass, emptyMass - 300);
    ExpectSetApplied(l.payloads[1].dragSet);
    EXPECT_EQ(world.world().focus, world.Vessel("Sat1").id);

    Step(&StackState::RequestJettison);
    ExpectReleased("Sat2", "Sat", {0, 0, 6}, {0, 0, 1}, {0, 0, 0});
    EXPECT_EQ(l.stack.currentPayload(), 3);
    EXPECT_EQ(world.world().focus, world.Vessel("Sat1").id);
    EXPECT_EQ(MeshNames(), (std::vector<std::string>{"S3"}));
}

}  // namespace

}  // namespace multistage
