// The flight queries of VESSEL: frames, attitude, air, orbit, navigation
// modes. Each looks its vessel up by handle and answers 0 (or false, or a
// zero vector) when there is no active world or no such vessel.

#include <cmath>

#include "Aerodynamics.h"
#include "Atmosphere.h"
#include "Earth.h"
#include "GroundContact.h"
#include "Horizon.h"
#include "Linear.h"
#include "Orbit.h"
#include "Physics.h"
#include "Propulsion.h"

double length(const VECTOR3& a) { return std::sqrt(dotp(a, a)); }

namespace {

using namespace sim;
using namespace sim::physics;

struct Target {
    World* world = nullptr;
    Vessel* vessel = nullptr;
    explicit operator bool() const { return vessel != nullptr; }
};

Target Find(OBJHANDLE handle) {
    Target t;
    t.world = ActiveWorld();
    if (t.world) t.vessel = FindVessel(*t.world, handle);
    return t;
}

double AltitudeOf(const Vessel& v) { return Norm(v.state.position) - kEarthRadius; }

AirState AirOf(const Vessel& v) {
    const double altitude = AltitudeOf(v);
    return altitude > kAtmosphereTop ? AirState{} : StandardAtmosphere(altitude);
}

// Velocity relative to the air, inertial frame.
VECTOR3 AirVelocity(const Vessel& v) { return v.state.velocity - CorotatingVelocity(v.state.position); }

VECTOR3 VesselAirspeed(const Vessel& v) { return MulTransposed(v.state.rotation, AirVelocity(v)); }

Attitude AttitudeOfVessel(const Vessel& v) { return AttitudeOf(v.state.rotation, HorizonAt(v.state.position)); }

}  // namespace

void VESSEL::GetStatus(VESSELSTATUS& status) const {
    status = VESSELSTATUS{};
    if (Target t = Find(hVessel)) {
        StateToStatus(*t.world, *t.vessel, status);
        // The host's own share of the record: fuel and engine levels.
        const Vessel& v = *t.vessel;
        if (const Propellant* tank = FindPropellant(v, v.defaultPropellant)) {
            status.fuel = tank->maxMass > 0 ? tank->mass / tank->maxMass : 0;
        }
        auto meanLevel = [&](int group) {
            double sum = 0;
            int n = 0;
            for (std::uint64_t id : v.groups[group].thrusters) {
                for (const Thruster& th : v.thrusters) {
                    if (th.id == id) {
                        sum += th.level;
                        ++n;
                    }
                }
            }
            return n > 0 ? sum / n : 0.0;
        };
        status.eng_main = meanLevel(THGROUP_MAIN) - meanLevel(THGROUP_RETRO);
        status.eng_hovr = meanLevel(THGROUP_HOVER);
    }
}

void VESSEL::Local2Rel(const VECTOR3& local, VECTOR3& rel) const {
    rel = VECTOR3{};
    if (Target t = Find(hVessel)) rel = t.vessel->state.position + Mul(t.vessel->state.rotation, local);
}

void VESSEL::GlobalRot(const VECTOR3& local, VECTOR3& global) const {
    global = VECTOR3{};
    if (Target t = Find(hVessel)) global = Mul(t.vessel->state.rotation, local);
}

void VESSEL::GetGlobalPos(VECTOR3& pos) const {
    pos = VECTOR3{};
    if (Target t = Find(hVessel)) pos = EarthHeliocentricPosition(t.world->mjd()) + t.vessel->state.position;
}

void VESSEL::GetGlobalVel(VECTOR3& vel) const {
    vel = VECTOR3{};
    if (Target t = Find(hVessel)) vel = EarthHeliocentricVelocity(t.world->mjd()) + t.vessel->state.velocity;
}

void VESSEL::Global2Local(const VECTOR3& global, VECTOR3& local) const {
    local = VECTOR3{};
    if (Target t = Find(hVessel)) {
        // Earth-relative first: the two large heliocentric terms cancel
        // before anything is rotated.
        const VECTOR3 rel = (global - EarthHeliocentricPosition(t.world->mjd())) - t.vessel->state.position;
        local = MulTransposed(t.vessel->state.rotation, rel);
    }
}

void VESSEL::Local2Global(const VECTOR3& local, VECTOR3& global) const {
    global = VECTOR3{};
    if (Target t = Find(hVessel)) {
        global = EarthHeliocentricPosition(t.world->mjd()) +
                 (t.vessel->state.position + Mul(t.vessel->state.rotation, local));
    }
}

// A null reference stands for Earth, the only body (as VESSELSTATUS.rbody).
void VESSEL::GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const {
    pos = VECTOR3{};
    Target t = Find(hVessel);
    if (!t) return;
    if (!hRef) {
        pos = t.vessel->state.position;
    } else if (const Vessel* other = FindVessel(*t.world, hRef)) {
        pos = t.vessel->state.position - other->state.position;
    }
}

void VESSEL::GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const {
    vel = VECTOR3{};
    Target t = Find(hVessel);
    if (!t) return;
    if (!hRef) {
        vel = t.vessel->state.velocity;
    } else if (const Vessel* other = FindVessel(*t.world, hRef)) {
        vel = t.vessel->state.velocity - other->state.velocity;
    }
}

double VESSEL::GetPitch() const {
    Target t = Find(hVessel);
    return t ? AttitudeOfVessel(*t.vessel).pitch : 0;
}

double VESSEL::GetBank() const {
    Target t = Find(hVessel);
    return t ? AttitudeOfVessel(*t.vessel).bank : 0;
}

// The heading as an angle of -π..π.
double VESSEL::GetYaw() const {
    Target t = Find(hVessel);
    return t ? std::remainder(AttitudeOfVessel(*t.vessel).heading, 2 * kPi) : 0;
}

double VESSEL::GetAOA() const {
    Target t = Find(hVessel);
    return t ? AngleOfAttack(VesselAirspeed(*t.vessel)) : 0;
}

double VESSEL::GetSlipAngle() const {
    Target t = Find(hVessel);
    return t ? SlipAngle(VesselAirspeed(*t.vessel)) : 0;
}

double VESSEL::GetAltitude() const {
    Target t = Find(hVessel);
    return t ? AltitudeOf(*t.vessel) : 0;
}

double VESSEL::GetAirspeed() const {
    Target t = Find(hVessel);
    return t ? Norm(AirVelocity(*t.vessel)) : 0;
}

void VESSEL::GetHorizonAirspeedVector(VECTOR3& v) const {
    v = VECTOR3{};
    if (Target t = Find(hVessel)) v = ToHorizon(HorizonAt(t.vessel->state.position), AirVelocity(*t.vessel));
}

void VESSEL::GetAirspeedVector(VECTOR3& v) const {
    v = VECTOR3{};
    if (Target t = Find(hVessel)) v = VesselAirspeed(*t.vessel);
}

bool VESSEL::GetEquPos(double& longitude, double& latitude, double& radius) const {
    longitude = latitude = radius = 0;
    Target t = Find(hVessel);
    if (!t) return false;
    const EquatorialPosition at = ToEquatorial(t.vessel->state.position, EarthAngle(*t.world, t.world->simTime));
    longitude = at.longitude;
    latitude = at.latitude;
    radius = at.radius;
    return true;
}

double VESSEL::GetAtmPressure() const {
    Target t = Find(hVessel);
    return t ? AirOf(*t.vessel).pressure : 0;
}

double VESSEL::GetAtmDensity() const {
    Target t = Find(hVessel);
    return t ? AirOf(*t.vessel).density : 0;
}

double VESSEL::GetDynPressure() const {
    Target t = Find(hVessel);
    if (!t) return 0;
    const VECTOR3 v = AirVelocity(*t.vessel);
    return 0.5 * AirOf(*t.vessel).density * dotp(v, v);
}

void VESSEL::GetAngularVel(VECTOR3& w) const {
    w = VECTOR3{};
    if (Target t = Find(hVessel)) w = t.vessel->state.angularVelocity;
}

// Only a flying vessel takes a rotation: a landed one turns with the ground
// and a wreck not at all.
void VESSEL::SetAngularVel(const VECTOR3& w) {
    Target t = Find(hVessel);
    if (t && t.vessel->state.status == FlightStatus::Flying) t.vessel->state.angularVelocity = w;
}

// The osculating elements now; mjdRef is the present date.
bool VESSEL::GetElements(ELEMENTS& elements, double& mjdRef) const {
    elements = ELEMENTS{};
    mjdRef = 0;
    Target t = Find(hVessel);
    if (!t) return false;
    elements = ElementsOf(t.vessel->state.position, t.vessel->state.velocity);
    mjdRef = t.world->mjd();
    return true;
}

bool VESSEL::GroundContact() const {
    Target t = Find(hVessel);
    if (!t) return false;
    const Vessel& v = *t.vessel;
    if (v.state.status != FlightStatus::Flying) return true;
    constexpr double kTouching = 0.01;  // m
    for (const VECTOR3& p : v.touchdownPoints) {
        if (Norm(v.state.position + Mul(v.state.rotation, p)) - kEarthRadius <= kTouching) return true;
    }
    return false;
}

double VESSEL::GetThrusterMax(THRUSTER_HANDLE thruster) const {
    Target t = Find(hVessel);
    if (!t) return 0;
    const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(thruster));
    for (const Thruster& th : t.vessel->thrusters) {
        if (th.id == id && id != 0) return MaxThrustAt(th, AirOf(*t.vessel).pressure);
    }
    Warn(*t.world, t.vessel->name + ": GetThrusterMax: unknown thruster handle " + std::to_string(id));
    return 0;
}

// The reference point moves by the shift; the vessel stays where it is in
// space. What the module declared relative to the reference point
// (meshes, thrusters, touchdown points) it declares anew itself, as the
// launcher's separation does; the host leaves those declarations alone.
void VESSEL::ShiftCentreOfMass(const VECTOR3& shift) {
    Target t = Find(hVessel);
    if (!t) return;
    FlightState& s = t.vessel->state;
    if (s.status == FlightStatus::Landed) return;  // it rests on its points wherever its centre is
    s.position += Mul(s.rotation, shift);
    s.velocity += Mul(s.rotation, crossp(s.angularVelocity, shift));
}

// Navigation mode 1 (stop rotation) is the one this host flies; the others
// are refused.
bool VESSEL::ActivateNavmode(int mode) {
    Target t = Find(hVessel);
    if (!t || mode != NAVMODE_KILLROT) return false;
    t.vessel->navmodes[NAVMODE_KILLROT] = true;
    return true;
}

bool VESSEL::DeactivateNavmode(int mode) {
    Target t = Find(hVessel);
    if (!t || mode != NAVMODE_KILLROT || !t.vessel->navmodes[NAVMODE_KILLROT]) return false;
    t.vessel->navmodes[NAVMODE_KILLROT] = false;
    return true;
}

bool VESSEL::GetNavmodeState(int mode) const {
    Target t = Find(hVessel);
    if (!t || mode < 0 || mode >= static_cast<int>(t.vessel->navmodes.size())) return false;
    return t.vessel->navmodes[mode];
}
