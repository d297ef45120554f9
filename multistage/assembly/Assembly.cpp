/*
 * Declares the launcher to the host from its part records and the stack's counters: meshes, tanks,
 * thrusters, flames, masses, size and drag. A build first wipes what was declared and settles the
 * counters, because the frame origin and the part loops depend on them. The parts then go in one
 * after another, sharing an axial range and an empty-mass sum, and the totals give the size,
 * inertia, attitude thrust and touchdown plane. After a separation, a lighter path redraws just
 * the meshes and leaves tanks and thrusters alone. Both paths must agree on which parts are on and
 * where they stand.
 */
#include "assembly/Assembly.h"

#include <algorithm>
#include <cmath>

#include "assembly/DragInertia.h"
#include "multistage/ModuleTables.h"
#include "multistage/StackGeometry.h"
#include "vessel/VesselFrame.h"

namespace multistage {

namespace {

// Thrusters push along Up, while their flames are drawn along Down, the opposite way.
constexpr VECTOR3 Up{0, 0, 1};
constexpr VECTOR3 Down{0, 0, -1};

// An unknown name gives null, which makes the host draw its default exhaust texture.
SURFHANDLE ExhaustTexture(const char* name) {
    const SURFHANDLE* texture = ModuleExhaustTextures().Find(name);
    return texture != nullptr ? *texture : nullptr;
}

// A null stream means that no particle stream is added for that flame.
struct EngineLook {
    SURFHANDLE texture = nullptr;
    PARTICLESTREAMSPEC* stream1 = nullptr;
    PARTICLESTREAMSPEC* stream2 = nullptr;
};

// A template because booster groups and stages are unrelated types that share the same three name
// fields.
template <class Record>
EngineLook LookOf(const Record& record) {
    StreamTable& streams = ModuleStreams();
    return EngineLook{ExhaustTexture(record.exhaustTexture), streams.Find(record.stream1),
                      streams.Find(record.stream2)};
}

// One thruster may carry many flames. Each gets its own position, since the main and booster
// thrusters themselves sit at the vessel's origin.
void AddFlame(MultistageVessel& launcher, THRUSTER_HANDLE thruster, const EngineLook& look, const VECTOR3& position,
              double length, double width) {
    launcher.AddExhaust(thruster, length, width, position, Down, look.texture);
    if (look.stream1 != nullptr) launcher.AddExhaustStream(thruster, position, look.stream1);
    if (look.stream2 != nullptr) launcher.AddExhaustStream(thruster, position, look.stream2);
}

// The whole group burns as one: a single tank and a single thruster stand for all n boosters. Four
// boosters with 1000 kg of fuel each share one 4000 kg tank, and their thrust is summed in the
// same way. Range and emptyMass are running totals, so this adds to them and must not reset them.
void BuildBoosterGroup(MultistageVessel& launcher, BoosterGroupRec& group, AxialRange& range, double& emptyMass) {
    const int n = group.count;
    const double origin = FrameOrigin(launcher);
    TakeExtent(range, group.offset.z - origin, group.height);
    range.bulk += BulkOf(group.height, group.diameter) * n;
    emptyMass += n * group.emptyMass;
    // The -1 makes the host start the tank full, so a build does not keep an earlier fuel level.
    group.tank = launcher.CreatePropellantResource(n * group.fuelMass, -1.0, 1.0);
    // Placed at the origin, the summed thrust gives no torque. The reference Isp of 0 tells the
    // host to leave the thrust independent of air pressure.
    group.thruster =
        launcher.CreateThruster(VECTOR3{0, 0, 0}, Up, n * group.thrust, group.tank, group.isp, 0.0, ReferencePressure);
    const EngineLook look = LookOf(group);
    for (int j = 1; j <= n; ++j) {
        const double angle = SpreadAngle(group.angle, j, n);
        const VECTOR3 place = ToVesselFrame(launcher, TurnAboutAxis(group.offset, angle));
        launcher.AddMesh(group.meshes[j - 1], &place);
        // Without listed engines a booster gets one flame at its base, half its diameter wide:
        // with a height of 20 m and its centre at z 0, the flame starts at z -10.
        if (group.engineCount < 1) {
            const double width = group.diameter / 2.0;
            AddFlame(launcher, group.thruster, look, VECTOR3{place.x, place.y, place.z - group.height / 2.0},
                     BoosterFlameLengthFactor * width, width);
        } else {
            // The engine offset is turned by the booster's own angle before it is added to the
            // booster's place, so the nozzle pattern keeps facing the axis the same way on every
            // booster.
            for (int e = 0; e < group.engineCount; ++e) {
                const double width = group.engineDiameter;
                AddFlame(launcher, group.thruster, look, place + TurnAboutAxis(group.engines[e], angle),
                         BoosterFlameLengthFactor * width, width);
            }
        }
    }
}

// Each stage still on gets its own tank and thruster, but the thruster is created without a tank.
// It cannot burn until the tank is connected, which BuildVessel does for the lowest stage alone.
void BuildStage(MultistageVessel& launcher, StageRec& stage, AxialRange& range, double& emptyMass) {
    const EngineLook look = LookOf(stage);
    const double origin = FrameOrigin(launcher);
    range.bulk += BulkOf(stage.height, stage.diameter);
    emptyMass += stage.emptyMass;
    TakeExtent(range, stage.offset.z - origin, stage.height);
    stage.tank = launcher.CreatePropellantResource(stage.fuelMass, -1.0, 1.0);
    stage.thruster =
        launcher.CreateThruster(VECTOR3{0, 0, 0}, Up, stage.thrust, nullptr, stage.isp, 0.0, ReferencePressure);
    // Flame heights are measured from the stage's own centre: they are right
    // once the stage is current and the frame is centred on it.
    if (stage.engineCount < 1) {
        AddFlame(launcher, stage.thruster, look, VECTOR3{stage.offset.x, stage.offset.y, -stage.height / 2.0},
                 StageFlameLength, StageFlameWidth);
    } else {
        for (int e = 0; e < stage.engineCount; ++e) {
            const VECTOR3& engine = stage.engines[e];
            AddFlame(launcher, stage.thruster, look,
                     VECTOR3{stage.offset.x + engine.x, stage.offset.y + engine.y, engine.z}, StageFlameLength,
                     stage.engineDiameter);
        }
    }
    // The mesh takes the stage's true height in the stack, unlike the flames above.
    const VECTOR3 place = ToVesselFrame(launcher, stage.offset);
    launcher.AddMesh(stage.mesh, &place);
}

void BuildPayload(MultistageVessel& launcher, const PayloadRec& payload, AxialRange& range, double& emptyMass) {
    range.bulk += BulkOf(payload.height, payload.diameter);
    emptyMass += payload.mass;
    // A payload hidden under the fairing weighs and counts in the bulk but
    // does not widen the range.
    if (launcher.stack.fairing() == FairingState::OnStack && payload.render == 0) return;
    // Each mesh widens the range by the full payload height around its own z, while mass and bulk
    // were counted once for the payload.
    for (int m = 0; m < payload.meshCount; ++m) {
        const VECTOR3 place = ToVesselFrame(launcher, payload.offsets[m]);
        TakeExtent(range, place.z, payload.height);
        launcher.AddMesh(payload.meshes[m], &place);
    }
}

void BuildFairing(MultistageVessel& launcher, AxialRange& range, double& emptyMass) {
    const FairingRec& fairing = launcher.fairing;
    TakeExtent(range, fairing.offset.z - FrameOrigin(launcher), fairing.height);
    range.bulk += BulkOf(fairing.height, fairing.diameter);
    // Empty mass is per piece but height and diameter describe the whole fairing, so mass is
    // multiplied by the count and bulk is not: two pieces of 150 kg add 300 kg.
    emptyMass += fairing.count * fairing.emptyMass;
    for (int j = 1; j <= fairing.count; ++j) {
        const VECTOR3 place =
            ToVesselFrame(launcher, TurnAboutAxis(fairing.offset, SpreadAngle(fairing.angle, j, fairing.count)));
        launcher.AddMesh(fairing.meshes[j - 1], &place);
    }
}

// The two slots of a pair push in opposite directions from opposite sides of the origin, so their
// forces cancel and only the turning effect remains.
struct AttitudeSlot {
    VECTOR3 position;
    VECTOR3 direction;
};

// Slots 0-3 pitch, 4-7 bank, 8-11 yaw; each pair turns the vessel one way
// and forms one of the host's attitude groups.
constexpr AttitudeSlot AttitudeSlots[AttitudeThrusterCount] = {
    {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, -1, 0}},  // nose toward +y
    {{0, 0, 1}, {0, -1, 0}}, {{0, 0, -1}, {0, 1, 0}},   // nose toward -y
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, -1, 0}},  // +x side toward +y
    {{1, 0, 0}, {0, -1, 0}}, {{-1, 0, 0}, {0, 1, 0}},   // +x side toward -y
    {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {-1, 0, 0}},  // nose toward +x
    {{0, 0, 1}, {-1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}},   // nose toward -x
};
// Indexed by pair, so the order must match the slot table: entry 2 belongs to slots 4 and 5.
constexpr THGROUP_TYPE AttitudePairGroups[AttitudeThrusterCount / 2] = {
    THGROUP_ATT_PITCHUP,   THGROUP_ATT_PITCHDOWN, THGROUP_ATT_BANKLEFT,
    THGROUP_ATT_BANKRIGHT, THGROUP_ATT_YAWRIGHT,  THGROUP_ATT_YAWLEFT,
};

// A negative configured thrust means computed; zero stays zero. Stage 1 takes a fixed share of its
// main thrust, later stages scale with mass and inertia. Call this after the tanks exist and the
// empty mass is set, because GetMass is read here and the thrusters draw on the stage's tank.
void BuildAttitudeThrusters(MultistageVessel& launcher, int stageNumber, double lateralInertia, double axialInertia) {
    const StageRec& stage = launcher.stages[stageNumber - 1];
    double pitch = stage.pitchThrust, bank = stage.rollThrust, yaw = stage.yawThrust;
    if (stageNumber == 1) {
        const double automatic = FirstStageAttitudeFactor * stage.thrust;
        if (pitch < 0) pitch = automatic;
        if (bank < 0) bank = automatic;
        if (yaw < 0) yaw = automatic;
    } else {
        const double mass = launcher.GetMass();
        pitch = AxisThrust(pitch, mass, lateralInertia);
        bank = AxisThrust(bank, mass, axialInertia);
        yaw = AxisThrust(yaw, mass, lateralInertia);
    }
    const double axisThrust[3] = {pitch, bank, yaw};
    // Dividing the slot by 4 picks the axis: slot 5 gives 1, the bank thrust, and slot 8 gives 2,
    // the yaw thrust.
    for (int pair = 0; pair < AttitudeThrusterCount / 2; ++pair) {
        for (int side = 0; side < 2; ++side) {
            const int slot = pair * 2 + side;
            launcher.attThrusters[slot] = launcher.CreateThruster(
                AttitudeSlots[slot].position, AttitudeSlots[slot].direction, axisThrust[slot / 4], stage.tank,
                stage.isp * AttitudeIspFactor, AttitudeReferenceIsp, ReferencePressure);
        }
        launcher.CreateThrusterGroup(&launcher.attThrusters[pair * 2], 2, AttitudePairGroups[pair]);
    }
}

}  // namespace

// A configured 500 N comes back unchanged. With -1, a mass of 1000 kg and 20 m² of inertia per
// unit mass give 20000 times the factor.
double AxisThrust(double configured, double mass, double inertiaPerMass) {
    if (configured >= 0) return configured;
    return mass * AttitudeInertiaFactor * inertiaPerMass;
}

// The old handles die with the clearing, so every group and stage still on gets new ones below.
// Nothing may use a stored thruster or tank handle between the two.
void MultistageVessel::BuildVessel() {
    ClearMeshes();
    ClearExhaustRefs();
    ClearAttExhaustRefs();
    ClearThrusterDefinitions();
    ClearPropellantResources();
    attThrusters.fill(nullptr);
    attThrustMax.fill(std::nullopt);

    if (stack.OnPad()) {
        stack.StartLaunch();
    } else {
        // Counters a scenario brings in are not trusted to index the records.
        stack.KeepWithin(boosterCount, stageCount, payloadCount);
    }
    const int lowestStage = stack.currentStage();

    AxialRange range;  // starts at [0, 0]: the origin always lies inside
    double emptyMass = 0;
    for (int g = stack.currentBooster(); g <= boosterCount; ++g)
        BuildBoosterGroup(*this, boosters[g - 1], range, emptyMass);
    // Runs no turns once the last stage has gone, as lowestStage is then above stageCount;
    // hasStage guards the later steps that need a stage record.
    for (int s = stageCount; s >= lowestStage; --s) BuildStage(*this, stages[s - 1], range, emptyMass);

    const bool hasStage = lowestStage <= stageCount;
    if (hasStage) {
        StageRec& stage = stages[lowestStage - 1];
        // With stages 1 to 3 on, only stage 1 is connected here and answers the main throttle; 2
        // and 3 stay without fuel supply.
        SetThrusterResource(stage.thruster, stage.tank);
        SetDefaultPropellantResource(stage.tank);
        CreateThrusterGroup(&stage.thruster, 1, THGROUP_MAIN);
    }

    const double origin = FrameOrigin(*this);
    // Starts from its own counter, not the lowest stage, because a piece can stay on for a while
    // after the stage below it has left.
    for (int k = stack.interstageIndex(); k <= stageCount; ++k) {
        if (!stages[k - 1].hasInterstage) continue;
        InterstageRec& piece = interstages[k - 1];
        range.bulk += BulkOf(piece.height, piece.diameter);
        TakeExtent(range, piece.offset.z - origin, piece.height);
        emptyMass += piece.emptyMass;
        const VECTOR3 place = ToVesselFrame(*this, piece.offset);
        AddMesh(piece.mesh, &place);
    }
    for (int p = stack.currentPayload(); p <= payloadCount; ++p) BuildPayload(*this, payloads[p - 1], range, emptyMass);
    if (stack.fairing() == FairingState::OnStack) BuildFairing(*this, range, emptyMass);

    SetEmptyMass(emptyMass);
    SetMaxThrust(ENGINE_RETRO, 0.0);
    SetMaxThrust(ENGINE_HOVER, 0.0);
    // For a range of -10 to 30 the length is 40: the size is the factor times 20, and the camera
    // sits at z 40. As the range includes the origin, that is never below the top of the stack.
    const double length = range.high - range.low;
    SetSize(SizeFactor * length / 2.0);
    SetLiftCoeffFunc(nullptr);
    SetTrimScale(0.0);
    SetCameraOffset(VECTOR3{0, 0, length});
    const DragInertiaSet running = MakeDragInertiaSet(range);
    SetPMI(running.pmi);

    if (hasStage) BuildAttitudeThrusters(*this, lowestStage, running.pmi.x, running.pmi.z);

    PrecomputeDragInertiaSets();
    // Without booster groups and stages no staging step applies; the stack's
    // own figures stand in.
    const DragInertiaSet* step = CurrentStepSet(*this);
    ApplyDragInertiaSet(step != nullptr ? *step : running);

    // A lowest point of -10 and a cog of 2 put the plane at -12. The order of the three points
    // tells the host which side is up, here +z; swapping two would turn the vessel over.
    const double touchdownZ = range.low - cog;
    SetTouchdownPoints(VECTOR3{0, TouchdownSpread, touchdownZ}, VECTOR3{TouchdownSpread, 0, touchdownZ},
                       VECTOR3{-TouchdownSpread, 0, touchdownZ});
}

// Call this after the counters have moved: places are worked out again from the current frame
// origin. A change to which parts BuildVessel shows, or where, must be made here too.
void MultistageVessel::RebuildMeshes() {
    ClearMeshes();
    const bool fairingOn = stack.fairing() == FairingState::OnStack;
    for (int g = stack.currentBooster(); g <= boosterCount; ++g) {
        const BoosterGroupRec& group = boosters[g - 1];
        for (int j = 1; j <= group.count; ++j) {
            const VECTOR3 place =
                ToVesselFrame(*this, TurnAboutAxis(group.offset, SpreadAngle(group.angle, j, group.count)));
            AddMesh(group.meshes[j - 1], &place);
        }
    }
    // The lower bound of 1 keeps the index s - 1 from falling below 0.
    for (int s = std::max(stack.currentStage(), 1); s <= stageCount; ++s) {
        const VECTOR3 place = ToVesselFrame(*this, stages[s - 1].offset);
        AddMesh(stages[s - 1].mesh, &place);
    }
    for (int k = std::max(stack.interstageIndex(), 1); k <= stageCount; ++k) {
        if (!stages[k - 1].hasInterstage) continue;
        const VECTOR3 place = ToVesselFrame(*this, interstages[k - 1].offset);
        AddMesh(interstages[k - 1].mesh, &place);
    }
    for (int p = std::max(stack.currentPayload(), 1); p <= payloadCount; ++p) {
        const PayloadRec& payload = payloads[p - 1];
        // A payload hidden so far appears at the first redraw after the fairing has left the
        // stack.
        if (fairingOn && payload.render == 0) continue;
        for (int m = 0; m < payload.meshCount; ++m) {
            const VECTOR3 place = ToVesselFrame(*this, payload.offsets[m]);
            AddMesh(payload.meshes[m], &place);
        }
    }
    if (fairingOn) {
        for (int j = 1; j <= fairing.count; ++j) {
            const VECTOR3 place =
                ToVesselFrame(*this, TurnAboutAxis(fairing.offset, SpreadAngle(fairing.angle, j, fairing.count)));
            AddMesh(fairing.meshes[j - 1], &place);
        }
    }
}

}  // namespace multistage
