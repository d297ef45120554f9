// Provisional bodies of the flight queries; the flight model replaces them.
#include <cmath>

#include "Physics.h"

double length(const VECTOR3& a) { return std::sqrt(dotp(a, a)); }

namespace {
sim::Vessel* Find(OBJHANDLE handle) {
    sim::World* world = sim::ActiveWorld();
    return world ? sim::FindVessel(*world, handle) : nullptr;
}
}  // namespace

void VESSEL::GetStatus(VESSELSTATUS& status) const {
    status = VESSELSTATUS{};
    if (sim::Vessel* v = Find(hVessel)) sim::StateToStatus(*sim::ActiveWorld(), *v, status);
}
void VESSEL::Local2Rel(const VECTOR3& local, VECTOR3& rel) const { rel = local; }
void VESSEL::GlobalRot(const VECTOR3& local, VECTOR3& global) const { global = local; }
void VESSEL::Global2Local(const VECTOR3& global, VECTOR3& local) const { local = global; }
void VESSEL::Local2Global(const VECTOR3& local, VECTOR3& global) const { global = local; }
void VESSEL::GetGlobalPos(VECTOR3& pos) const { pos = VECTOR3{}; }
void VESSEL::GetGlobalVel(VECTOR3& vel) const { vel = VECTOR3{}; }
void VESSEL::GetRelativePos(OBJHANDLE, VECTOR3& pos) const { pos = VECTOR3{}; }
void VESSEL::GetRelativeVel(OBJHANDLE, VECTOR3& vel) const { vel = VECTOR3{}; }
double VESSEL::GetPitch() const { return 0; }
double VESSEL::GetBank() const { return 0; }
double VESSEL::GetYaw() const { return 0; }
double VESSEL::GetAOA() const { return 0; }
double VESSEL::GetSlipAngle() const { return 0; }
double VESSEL::GetAltitude() const { return 0; }
double VESSEL::GetAirspeed() const { return 0; }
void VESSEL::GetHorizonAirspeedVector(VECTOR3& v) const { v = VECTOR3{}; }
void VESSEL::GetAirspeedVector(VECTOR3& v) const { v = VECTOR3{}; }
bool VESSEL::GetEquPos(double& longitude, double& latitude, double& radius) const {
    longitude = latitude = radius = 0;
    return false;
}
double VESSEL::GetAtmPressure() const { return 0; }
double VESSEL::GetAtmDensity() const { return 0; }
double VESSEL::GetDynPressure() const { return 0; }
void VESSEL::GetAngularVel(VECTOR3& w) const { w = VECTOR3{}; }
void VESSEL::SetAngularVel(const VECTOR3&) {}
bool VESSEL::GetElements(ELEMENTS& elements, double& mjdRef) const {
    elements = ELEMENTS{};
    mjdRef = 0;
    return false;
}
bool VESSEL::GroundContact() const { return false; }
double VESSEL::GetThrusterMax(THRUSTER_HANDLE) const { return 0; }
void VESSEL::ShiftCentreOfMass(const VECTOR3&) {}
bool VESSEL::ActivateNavmode(int) { return false; }
bool VESSEL::DeactivateNavmode(int) { return false; }
bool VESSEL::GetNavmodeState(int) const { return false; }

bool oapiGetFocusHeading(double*) { return false; }
bool oapiGetFocusAltitude(double*) { return false; }
