// Mass, size, inertia, drag and lift declarations of a vessel.

#include <cmath>

#include "HostCall.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace sim {

// Takes a module's declarations of mass, shape and aerodynamics and stores them on the vessel
// record. A call first looks up its vessel by hVessel; without one nothing is stored and getters
// return zeros, but the call is still traced. Empty mass and the drag coefficients pass through
// Flown on the way in, so the record holds the values the vessel flies with. TotalMass adds the
// empty mass to what is left in the tanks, all in those flown values.
double TotalMass(const Vessel& v) {
    double mass = v.emptyMass;
    for (const auto& p : v.propellants) mass += p.mass;
    return mass;
}

}  // namespace sim

// Setters that only store a value: the vessel, the field, the call's name.
#define PADSIM_STORE(call, field, value)                                         \
    do {                                                                         \
        if (sim::Vessel* v = sim::VesselOfCall(hVessel, call)) v->field = value; \
    } while (false)

void VESSEL::SetEmptyMass(double mass) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetEmptyMass")) {
        // NaN, infinite and negative masses end up as 0 here. Because the parameter itself is
        // overwritten, the trace below also shows 0 in place of the value passed.
        if (!std::isfinite(mass) || mass < 0) {
            // A negative mass would turn every force around.
            sim::WarnCall(*v, "SetEmptyMass", "mass " + std::to_string(mass) + " kg taken as 0");
            mass = 0;
        }
        v->emptyMass = sim::Flown(v->variation.dryMass, mass);
    }
    sim::TracedVoid("SetEmptyMass", hVessel, mass);
}

// Declared undoes the Flown of SetEmptyMass, so a module reads back the figure it set.
double VESSEL::GetEmptyMass() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetEmptyMass");
    return sim::Traced("GetEmptyMass", hVessel, v ? sim::Declared(v->variation.dryMass, v->emptyMass) : 0.0);
}

// Unlike GetEmptyMass, this returns the flown mass without converting it back, so it can differ
// from the sum of the declared figures.
double VESSEL::GetMass() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetMass");
    return sim::Traced("GetMass", hVessel, v ? sim::TotalMass(*v) : 0.0);
}

void VESSEL::SetSize(double size) {
    PADSIM_STORE("SetSize", size, size);
    sim::TracedVoid("SetSize", hVessel, size);
}

double VESSEL::GetSize() const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetSize");
    return sim::Traced("GetSize", hVessel, v ? v->size : 0.0);
}

void VESSEL::SetPMI(const VECTOR3& pmi) {
    PADSIM_STORE("SetPMI", pmi, pmi);
    sim::TracedVoid("SetPMI", hVessel, pmi);
}

void VESSEL::GetPMI(VECTOR3& pmi) const {
    sim::Vessel* v = sim::VesselOfCall(hVessel, "GetPMI");
    // The output is written even without a vessel, and before the trace, which records the result.
    pmi = v ? v->pmi : VECTOR3{0, 0, 0};
    sim::TracedVoid("GetPMI", hVessel, pmi);
}

void VESSEL::SetCW(double zPositive, double zNegative, double x, double y) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetCW")) {
        // All four coefficients share the vessel's one drag variation, while cross sections and
        // rotational drag are stored as given.
        v->cwZPositive = sim::Flown(v->variation.drag, zPositive);
        v->cwZNegative = sim::Flown(v->variation.drag, zNegative);
        v->cwX = sim::Flown(v->variation.drag, x);
        v->cwY = sim::Flown(v->variation.drag, y);
    }
    sim::TracedVoid("SetCW", hVessel, zPositive, zNegative, x, y);
}

void VESSEL::SetCrossSections(const VECTOR3& cs) {
    PADSIM_STORE("SetCrossSections", crossSections, cs);
    sim::TracedVoid("SetCrossSections", hVessel, cs);
}

void VESSEL::SetRotDrag(const VECTOR3& rd) {
    PADSIM_STORE("SetRotDrag", rotDrag, rd);
    sim::TracedVoid("SetRotDrag", hVessel, rd);
}

void VESSEL::SetLiftCoeffFunc(LiftCoeffFunc lift) {
    PADSIM_STORE("SetLiftCoeffFunc", liftFunction, lift);
    // Only whether a function was given is traced, since its address can change from run to run.
    sim::TracedVoid("SetLiftCoeffFunc", hVessel, lift != nullptr);
}

void VESSEL::SetTrimScale(double scale) {
    PADSIM_STORE("SetTrimScale", trimScale, scale);
    sim::TracedVoid("SetTrimScale", hVessel, scale);
}

void VESSEL::SetWingAspect(double aspect) {
    PADSIM_STORE("SetWingAspect", wingAspect, aspect);
    sim::TracedVoid("SetWingAspect", hVessel, aspect);
}

void VESSEL::SetWingEffectiveness(double effectiveness) {
    PADSIM_STORE("SetWingEffectiveness", wingEffectiveness, effectiveness);
    sim::TracedVoid("SetWingEffectiveness", hVessel, effectiveness);
}

void VESSEL::SetPitchMomentScale(double scale) {
    PADSIM_STORE("SetPitchMomentScale", pitchMomentScale, scale);
    sim::TracedVoid("SetPitchMomentScale", hVessel, scale);
}

void VESSEL::SetBankMomentScale(double scale) {
    PADSIM_STORE("SetBankMomentScale", bankMomentScale, scale);
    sim::TracedVoid("SetBankMomentScale", hVessel, scale);
}

void VESSEL::SetCameraOffset(const VECTOR3& offset) {
    PADSIM_STORE("SetCameraOffset", cameraOffset, offset);
    sim::TracedVoid("SetCameraOffset", hVessel, offset);
}

void VESSEL::SetTouchdownPoints(const VECTOR3& p1, const VECTOR3& p2, const VECTOR3& p3) {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetTouchdownPoints")) {
        // Three points on one line define no ground plane; the vessel keeps
        // them, but the user should know why it sits oddly.
        const VECTOR3 normal = crossp(p2 - p1, p3 - p1);
        // The squared length of the cross product is compared, so the limit is 1e-12 on the length
        // itself. Points at x = 0, 1 and 2 on one axis give 0 and warn, as do two equal points;
        // (0,0,0), (1,0,0), (0,0,1) give 1 and pass.
        if (dotp(normal, normal) < 1e-24) {
            sim::WarnCall(*v, "SetTouchdownPoints", "the three points lie on one line");
        }
        v->touchdownPoints = {p1, p2, p3};
    }
    sim::TracedVoid("SetTouchdownPoints", hVessel, p1, p2, p3);
}
