/*
 * Takes parts off the launcher and creates each as a vessel of its own, with the launcher's motion
 * plus the part's push and spin. A separation checks the part against the state in stack, releases
 * it through PieceStatus, lowers the launcher's empty mass and rebuilds the meshes. Part numbers
 * count from 1 and the record arrays from 0, so element n of an array is part n + 1. Dropping a
 * stage also moves the vessel frame and hands the main engine and attitude thrusters to the next
 * stage.
 */
#include "staging/Separation.h"

#include "assembly/Assembly.h"
#include "multistage/PieceNames.h"
#include "multistage/StackGeometry.h"
#include "vessel/VesselFrame.h"

namespace multistage {

namespace {

// Releases the pieces of a group spread about the axis, piece j named
// "<meshName>_j"; offset, push and spin of piece 1 turn with each piece.
template <class Record>
void ReleaseSpreadGroup(MultistageVessel& launcher, const Record& record, int count) {
    // Read once before the loop, so that all pieces start from the same launcher state.
    VESSELSTATUS status;
    launcher.GetStatus(status);
    char name[NameSize];
    for (int j = 1; j <= count; ++j) {
        // Four pieces from 45° leave at 45°, 135°, 225° and 315°: piece 3 gets 45 + 2 / 4 × 360 =
        // 225.
        const double angle = SpreadAngle(record.angle, j, count);
        const VECTOR3 offset = ToVesselFrame(launcher, TurnAboutAxis(record.offset, angle));
        const VESSELSTATUS piece =
            PieceStatus(launcher, status, offset, TurnAboutAxis(record.separationVelocity, angle),
                        TurnAboutAxis(record.separationRotationRate, angle));
        PieceName(name, record.meshName, j);
        VESSEL::Create(name, record.module, piece);
    }
}

template <class Record>
void ReleaseOnAxis(MultistageVessel& launcher, const Record& record, const char* name) {
    VESSELSTATUS status;
    launcher.GetStatus(status);
    const VESSELSTATUS piece = PieceStatus(launcher, status, ToVesselFrame(launcher, record.offset),
                                           record.separationVelocity, record.separationRotationRate);
    VESSEL::Create(name, record.module, piece);
}

void LowerEmptyMass(MultistageVessel& launcher, double mass) { launcher.SetEmptyMass(launcher.GetEmptyMass() - mass); }

}  // namespace

VESSELSTATUS PieceStatus(const MultistageVessel& launcher, const VESSELSTATUS& launcherStatus, const VECTOR3& offset,
                         const VECTOR3& push, const VECTOR3& spin) {
    VESSELSTATUS piece = launcherStatus;
    // Local2Rel turns and translates, as a position needs; GlobalRot below only turns, as a
    // velocity needs. The spin is added unturned because vrot is already about the vessel's own
    // axes.
    launcher.Local2Rel(offset, piece.rpos);
    VECTOR3 pushRotated{};
    launcher.GlobalRot(push, pushRotated);
    piece.rvel += pushRotated;
    piece.vrot += spin;
    return piece;
}

void MultistageVessel::SeparateBoosterGroup() {
    const int g = stack.currentBooster();
    if (g < 1 || g > boosterCount) return;
    BoosterGroupRec& group = boosters[g - 1];
    ReleaseSpreadGroup(*this, group, group.count);
    DelPropellantResource(group.tank);
    DelThruster(group.thruster);
    // The handles are dead once deleted; null keeps them from being used again.
    group.tank = nullptr;
    group.thruster = nullptr;
    LowerEmptyMass(*this, group.count * group.emptyMass);
    stack.BoosterGroupGone();
    const int stage = stack.currentStage();
    // boosters[g] is group g + 1: with two groups, dropping group 1 applies the set of group 2,
    // and dropping group 2 that of the current stage.
    if (g + 1 <= boosterCount) {
        ApplyDragInertiaSet(boosters[g].dragSet);
    } else if (stage >= 1 && stage <= stageCount) {
        ApplyDragInertiaSet(stages[stage - 1].dragSet);
    }
    RebuildMeshes();
}

void MultistageVessel::SeparateStage() {
    const int k = stack.currentStage();
    if (k < 1 || k > stageCount) return;
    StageRec& stage = stages[k - 1];
    // Released before StageGone, while the dropped stage is still the current one and its centre
    // the origin of the vessel frame.
    ReleaseOnAxis(*this, stage, stage.meshName);
    stack.StageGone(stage.hasInterstage != 0);
    DelPropellantResource(stage.tank);
    DelThruster(stage.thruster);
    stage.tank = nullptr;
    stage.thruster = nullptr;
    DelThrusterGroup(THGROUP_MAIN);
    LowerEmptyMass(*this, stage.emptyMass);
    const bool stageRemains = k + 1 <= stageCount;
    if (stageRemains) {
        // An interstage piece stays on the stack for now, so its set applies until
        // SeparateInterstage takes it off.
        ApplyDragInertiaSet(stage.hasInterstage ? interstages[k - 1].dragSet : stages[k].dragSet);
    }
    RebuildMeshes();
    if (!stageRemains) return;

    // With the dropped stage at z = -10 and this one at z = 5, the shift below is +15 along the
    // axis.
    StageRec& next = stages[k];
    // The frame moves to the new stage's centre; the rebuild above already
    // drew the meshes in it.
    ShiftCentreOfMass(VECTOR3{0, 0, next.offset.z - stage.offset.z});
    SetThrusterResource(next.thruster, next.tank);
    SetDefaultPropellantResource(next.tank);
    CreateThrusterGroup(&next.thruster, 1, THGROUP_MAIN);

    // Read after the old tank and empty mass are gone, so the attitude thrust is rated for the
    // remaining stack.
    const double mass = GetMass();
    const VECTOR3& inertia = next.dragSet.pmi;
    const double axisThrust[3] = {AxisThrust(next.pitchThrust, mass, inertia.x),
                                  AxisThrust(next.rollThrust, mass, inertia.z),
                                  AxisThrust(next.yawThrust, mass, inertia.y)};
    // SetThrusterIsp leaves no reference isp, as the build made them.
    for (int slot = 0; slot < AttitudeThrusterCount; ++slot) {
        if (attThrusters[slot] == nullptr) continue;
        // Slots run in fours, in the order of axisThrust: 0 to 3 pitch, 4 to 7 roll, 8 to 11 yaw.
        SetThrusterMax0(attThrusters[slot], axisThrust[slot / 4]);
        SetThrusterIsp(attThrusters[slot], next.isp * AttitudeIspFactor);
        SetThrusterResource(attThrusters[slot], next.tank);
    }
    // Forgets the kept maxima, which the new ratings have made stale.
    attThrustMax.fill(std::nullopt);
}

void MultistageVessel::SeparateInterstage(int piece) {
    // Only the piece at the bottom of the stack can leave, and only once.
    if (piece < 1 || piece > stageCount || piece != stack.interstageIndex() || !stages[piece - 1].hasInterstage) return;
    InterstageRec& record = interstages[piece - 1];
    ReleaseOnAxis(*this, record, record.meshName);
    LowerEmptyMass(*this, record.emptyMass);
    stack.InterstageGone();
    const int stage = stack.currentStage();
    if (stage >= 1 && stage <= stageCount) ApplyDragInertiaSet(stages[stage - 1].dragSet);
    RebuildMeshes();
}

void MultistageVessel::SeparateFairing() {
    // Asked before FairingReleased changes the state the answer depends on.
    const bool piecesOn = stack.FairingPiecesOn();
    stack.FairingReleased();
    if (!piecesOn) return;
    ReleaseSpreadGroup(*this, fairing, fairing.count);
    LowerEmptyMass(*this, fairing.count * fairing.emptyMass);
    RebuildMeshes();
}

void MultistageVessel::SeparatePayload(int payload) {
    // Payloads leave in order; any other number would lose the ones between.
    if (payload < 1 || payload > payloadCount || payload != stack.currentPayload()) return;
    const PayloadRec& record = payloads[payload - 1];
    VESSELSTATUS status;
    GetStatus(status);
    VESSELSTATUS piece = PieceStatus(*this, status, ToVesselFrame(*this, record.offsets[0]), record.separationVelocity,
                                     record.separationRotationRate);
    // The copied status carries the launcher's fuel and engine levels; the payload starts with a
    // full tank and its engines off.
    piece.fuel = 1.0;
    piece.eng_main = 0.0;
    piece.eng_hovr = 0.0;
    const OBJHANDLE released = VESSEL::Create(record.name, record.module, piece);
    LowerEmptyMass(*this, record.mass);
    stack.PayloadGone();
    if (payload + 1 <= payloadCount) ApplyDragInertiaSet(payloads[payload].dragSet);
    RebuildMeshes();
    // The handle, not a look-up by name: where the name was taken the host
    // gave the payload another one, and the name finds the other vessel.
    if (payload == focusPayload && released != nullptr) oapiSetFocusObject(released);
}

}  // namespace multistage
