/*
 * Passes the configuration to the host through the vessel's own calls. SetConfiguration needs
 * config and liftSlot to be set beforehand, and RebuildMeshes needs the mesh handles. Both
 * RebuildMeshes and EmptyMassWithPayloads treat currentPayload as the first payload still on
 * board, so after it changes both have to be run again for the shown meshes and the mass to agree.
 */
#include "assembly/Assembly.h"

#include "lift/LiftSlots.h"

namespace spacecraft {
namespace {

void DeclareDocks(SpacecraftVessel& v) {
    const SpacecraftConfig& c = v.config;
    for (int i = 0; i < c.dockCount; ++i) {
        const DockSpec& dock = c.docks[i];
        DOCKHANDLE handle = nullptr;
        // Docks the host already has are redefined in place, missing ones created.
        if (static_cast<UINT>(i) < v.DockCount()) handle = v.GetDockHandle(static_cast<UINT>(i));
        if (handle != nullptr) {
            v.SetDockParams(handle, dock.position, dock.approachDirection, dock.referenceDirection);
        } else {
            handle = v.CreateDock(dock.position, dock.approachDirection, dock.referenceDirection);
        }
        // The handle is stored under the configuration's index, whether the dock was redefined or
        // created.
        v.dockHandles[i] = handle;
    }
}

void DeclareExhausts(SpacecraftVessel& v, EXHAUSTTYPE type, const ExhaustSet& set) {
    for (int i = 0; i < set.count; ++i) {
        v.AddExhaustRef(type, set.offset[i], set.length[i], set.width[i], &set.direction[i]);
    }
}

void DeclareAttitudeExhausts(SpacecraftVessel& v) {
    const AttitudeExhaustSet& set = v.config.attitudeExhausts;
    for (int i = 0; i < set.count; ++i) {
        // This call takes width before length, the reverse of AddExhaustRef above, so the two
        // argument lists can't be copied from one another.
        const UINT index = v.AddAttExhaustRef(set.offset[i], set.direction[i], set.width[i], set.length[i]);
        // An axis of -1 means no mode. The two tests are independent, so one flame can serve a
        // rotation and a linear mode together.
        if (set.rotationAxis[i] >= 0)
            v.AddAttExhaustMode(index, ATTMODE_ROT, set.rotationAxis[i], set.rotationSense[i]);
        if (set.linearAxis[i] >= 0) v.AddAttExhaustMode(index, ATTMODE_LIN, set.linearAxis[i], set.linearSense[i]);
    }
}

// Sums from the given index to the end. With payloads of 100, 200 and 300 kg, from = 1 gives 500;
// a negative index counts them all and one past the end gives 0.
double PayloadMass(const SpacecraftConfig& c, int from) {
    double mass = 0;
    for (int i = from < 0 ? 0 : from; i < c.payloadCount; ++i) mass += c.payloads[i].massKg;
    return mass;
}

}  // namespace

double EmptyMassWithPayloads(const SpacecraftVessel& vessel) {
    return vessel.config.emptyMassKg + PayloadMass(vessel.config, vessel.currentPayload);
}

void SetConfiguration(SpacecraftVessel& v) {
    const SpacecraftConfig& c = v.config;
    v.ClearMeshes();
    // The exhaust calls below add to the host's lists, so both are emptied first to keep repeated
    // calls from piling up duplicates.
    v.ClearExhaustRefs();
    v.ClearAttExhaustRefs();
    v.SetSize(c.sizeM);
    // All payloads are counted here, whatever currentPayload says; EmptyMassWithPayloads gives the
    // figure for those still on board.
    v.SetEmptyMass(c.emptyMassKg + PayloadMass(c, 0));
    v.SetMaxFuelMass(c.fuelMassKg);
    v.SetISP(c.isp);
    v.SetMaxThrust(ENGINE_MAIN, c.mainThrustN);
    v.SetMaxThrust(ENGINE_RETRO, c.retroThrustN);
    v.SetMaxThrust(ENGINE_HOVER, c.hoverThrustN);
    v.SetMaxThrust(ENGINE_ATTITUDE, c.attitudeThrustN);
    // The host calls a plain function with the angle of attack and no vessel, so the slot's own
    // function is what links the call to this vessel's curve.
    v.SetLiftCoeffFunc(LiftEntryFunction(v.liftSlot));
    v.SetTrimScale(c.trimScale);
    v.SetCW(c.cwZPositive, c.cwZNegative, c.cwX, c.cwY);
    v.SetWingAspect(c.wingAspect);
    v.SetWingEffectiveness(c.wingEffectiveness);
    v.SetCrossSections(c.crossSections);
    v.SetRotDrag(c.rotDrag);
    v.SetPMI(c.pmi);
    v.SetPitchMomentScale(c.pitchMomentScale);
    v.SetBankMomentScale(c.bankMomentScale);
    DeclareDocks(v);
    DeclareExhausts(v, EXHAUST_MAIN, c.mainExhausts);
    DeclareExhausts(v, EXHAUST_HOVER, c.hoverExhausts);
    DeclareExhausts(v, EXHAUST_RETRO, c.retroExhausts);
    DeclareAttitudeExhausts(v);
    v.SetCameraOffset(c.cameraOffset);
}

void SelectTouchdownPoints(SpacecraftVessel& v, bool landing) {
    const VECTOR3* points = landing ? v.config.landingPoints : v.config.launchPoints;
    // Records which triple is declared, so other code can tell without comparing points.
    v.onLandingPoints = landing;
    v.SetTouchdownPoints(points[0], points[1], points[2]);
}

void RebuildMeshes(SpacecraftVessel& v) {
    const SpacecraftConfig& c = v.config;
    // Clearing first makes the host number the meshes from 0 again, which the main mesh relies on.
    v.ClearMeshes();
    const VECTOR3 origin{0, 0, 0};
    const UINT main = v.AddMesh(v.mainMesh, &origin);
    v.SetMeshVisibleInternal(main, c.visibleInternal);
    // Payloads before currentPayload have left, so their meshes are skipped; a negative value
    // shows them all.
    for (int i = v.currentPayload < 0 ? 0 : v.currentPayload; i < c.payloadCount; ++i) {
        v.AddMesh(v.payloadMeshes[i], &c.payloads[i].offset);
    }
    // A requested drop hasn't happened yet, so the mesh stays until the state moves on.
    if (v.chuteState == Deployed || v.chuteState == DropRequested) {
        v.AddMesh(v.chuteMesh, &c.chute.meshOffset);
    }
}

}  // namespace spacecraft
