// The flight queries of VESSEL: frames, attitude, air, orbit, navigation
// modes. Each looks its vessel up by handle and answers 0 (or false, or a
// zero vector) when there is no active world or no such vessel (with a
// warning naming the call), and goes into padsim's call trace.

#include <cmath>
#include <string>

#include "Aerodynamics.h"
#include "Earth.h"
#include "HostCall.h"
#include "Orbit.h"
#include "Physics.h"
#include "Propulsion.h"
#include "Trace.h"
#include "physics/Atmosphere.h"
#include "physics/Horizon.h"
#include "physics/Linear.h"
#include "physics/StateAnswers.h"

// Answers a module's questions about a vessel's flight from the state the host holds, with a few
// calls that change rotation, reference point or navigation mode. That state is Earth-centred and
// inertial: the rotation matrix takes vessel axes to inertial ones, its transpose goes back, and
// Earth's heliocentric position or velocity is added for the global frame. The methods share one
// path: Find pairs the world with the vessel, the outputs start at zero and are filled only if the
// vessel was found, and the trace comes last so that it records what the caller gets.
double length(const VECTOR3& a) { return std::sqrt(dotp(a, a)); }

namespace {

using namespace sim;
using namespace sim::physics;

// The world and vessel of one call. The test for true looks at the vessel alone.
struct Target {
    World* world = nullptr;
    Vessel* vessel = nullptr;
    explicit operator bool() const { return vessel != nullptr; }
};

Target Find(OBJHANDLE handle, const char* call) { return Target{ActiveWorld(), VesselOfCall(handle, call)}; }

// A vessel's position or velocity (inertial frame) less the reference's; a
// null reference stands for Earth, the only body (as VESSELSTATUS.rbody).
VECTOR3 Relative(OBJHANDLE vessel, OBJHANDLE reference, VECTOR3 FlightState::*quantity, const char* call) {
    // The member pointer chooses position or velocity, so both public calls share this path. Both
    // states are Earth-centred, so their difference needs no heliocentric term.
    const Target t = Find(vessel, call);
    if (!t) return VECTOR3{};
    if (!reference) return t.vessel->state.*quantity;
    const Vessel* other = VesselOfCall(reference, call);
    // An unknown reference gives a zero vector, not the Earth-relative value, which only a null
    // reference asks for.
    return other ? t.vessel->state.*quantity - other->state.*quantity : VECTOR3{};
}

// Height above the sphere of mean radius, without terrain: 6,381,000 m from the centre is 10,000
// m. It is negative below the sphere.
double AltitudeOf(const Vessel& v) { return Norm(v.state.position) - kEarthRadius; }

AirState AirOf(const Vessel& v) { return AirOfVessel(v); }

// Velocity relative to the air, inertial frame.
VECTOR3 AirVelocity(const Vessel& v) { return v.state.velocity - CorotatingVelocity(v.state.position); }

// The transpose of a rotation is its inverse, so this turns the inertial air velocity into vessel
// axes.
VECTOR3 VesselAirspeed(const Vessel& v) { return MulTransposed(v.state.rotation, AirVelocity(v)); }

// Averages the levels of the group's thrusters, matched by id: levels 1 and 0.5 give 0.75. An id
// without a thruster does not count, and an empty group gives 0 instead of a division by zero. The
// group number is used as an index unchecked, so callers must pass a valid one.
double MeanLevel(const Vessel& v, int group) {
    double sum = 0;
    int n = 0;
    for (std::uint64_t id : v.groups[group].thrusters) {
        for (const Thruster& t : v.thrusters) {
            if (t.id == id) {
                sum += t.level;
                ++n;
            }
        }
    }
    return n > 0 ? sum / n : 0.0;
}

}  // namespace

void VESSEL::GetStatus(VESSELSTATUS& status) const {
    status = VESSELSTATUS{};
    if (Target t = Find(hVessel, "GetStatus")) {
        StateToStatus(*t.world, *t.vessel, status);
        // The host's own share of the record: fuel and engine levels.
        const Vessel& v = *t.vessel;
        // This comes after StateToStatus has filled the record. With no default tank, the fuel
        // value stays as that call left it.
        if (const Propellant* tank = FindPropellant(v, v.defaultPropellant)) {
            // A fraction, not a mass: 250 kg in a 1000 kg tank gives 0.25. A tank of zero capacity
            // gives 0.
            status.fuel = tank->maxMass > 0 ? tank->mass / tank->maxMass : 0;
        }
        // One signed figure for both directions: main at 0.75 and retro at 0.25 give 0.5, and
        // retro alone at full level gives -1.
        status.eng_main = MeanLevel(v, THGROUP_MAIN) - MeanLevel(v, THGROUP_RETRO);
        status.eng_hovr = MeanLevel(v, THGROUP_HOVER);
    }
    TracedVoid("GetStatus", hVessel, status.rpos, status.rvel, status.status);
}

// Rotates the point into inertial axes, then adds the vessel's position, so the result is relative
// to Earth's centre. Local2Global adds the Sun-centred part.
void VESSEL::Local2Rel(const VECTOR3& local, VECTOR3& rel) const {
    rel = VECTOR3{};
    if (Target t = Find(hVessel, "Local2Rel")) rel = t.vessel->state.position + Mul(t.vessel->state.rotation, local);
    TracedVoid("Local2Rel", hVessel, local, rel);
}

// Rotation only, with no position added: for directions rather than points.
void VESSEL::GlobalRot(const VECTOR3& local, VECTOR3& global) const {
    global = VECTOR3{};
    if (Target t = Find(hVessel, "GlobalRot")) global = Mul(t.vessel->state.rotation, local);
    TracedVoid("GlobalRot", hVessel, local, global);
}

void VESSEL::GetGlobalPos(VECTOR3& pos) const {
    pos = VECTOR3{};
    if (Target t = Find(hVessel, "GetGlobalPos"))
        pos = EarthHeliocentricPosition(t.world->mjd()) + t.vessel->state.position;
    TracedVoid("GetGlobalPos", hVessel, pos);
}

void VESSEL::GetGlobalVel(VECTOR3& vel) const {
    vel = VECTOR3{};
    if (Target t = Find(hVessel, "GetGlobalVel"))
        vel = EarthHeliocentricVelocity(t.world->mjd()) + t.vessel->state.velocity;
    TracedVoid("GetGlobalVel", hVessel, vel);
}

void VESSEL::Global2Local(const VECTOR3& global, VECTOR3& local) const {
    local = VECTOR3{};
    if (Target t = Find(hVessel, "Global2Local")) {
        // Earth-relative first: the two large heliocentric terms cancel
        // before anything is rotated.
        const VECTOR3 rel = (global - EarthHeliocentricPosition(t.world->mjd())) - t.vessel->state.position;
        // Undoes the rotation of Local2Global, once the position has been taken off.
        local = MulTransposed(t.vessel->state.rotation, rel);
    }
    TracedVoid("Global2Local", hVessel, global, local);
}

void VESSEL::Local2Global(const VECTOR3& local, VECTOR3& global) const {
    global = VECTOR3{};
    if (Target t = Find(hVessel, "Local2Global")) {
        // The brackets keep the small terms together until the last addition. At about 1.5e11 m
        // from the Sun, neighbouring doubles lie some 0.03 mm apart, so each further sum at that
        // size would round again.
        global = EarthHeliocentricPosition(t.world->mjd()) +
                 (t.vessel->state.position + Mul(t.vessel->state.rotation, local));
    }
    TracedVoid("Local2Global", hVessel, local, global);
}

void VESSEL::GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const {
    pos = Relative(hVessel, hRef, &FlightState::position, "GetRelativePos");
    TracedVoid("GetRelativePos", hVessel, hRef, pos);
}

void VESSEL::GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const {
    vel = Relative(hVessel, hRef, &FlightState::velocity, "GetRelativeVel");
    TracedVoid("GetRelativeVel", hVessel, hRef, vel);
}

double VESSEL::GetPitch() const {
    Target t = Find(hVessel, "GetPitch");
    return Traced("GetPitch", hVessel, t ? PitchOfVessel(*t.vessel) : 0.0);
}

double VESSEL::GetBank() const {
    Target t = Find(hVessel, "GetBank");
    return Traced("GetBank", hVessel, t ? AttitudeOfVessel(*t.vessel).bank : 0.0);
}

// The heading as an angle of -π..π.
double VESSEL::GetYaw() const {
    Target t = Find(hVessel, "GetYaw");
    // The remainder is taken to the nearest full turn, so a heading of 3π/2 (270°) becomes -π/2.
    return Traced("GetYaw", hVessel, t ? std::remainder(AttitudeOfVessel(*t.vessel).heading, 2 * kPi) : 0.0);
}

double VESSEL::GetAOA() const {
    Target t = Find(hVessel, "GetAOA");
    // The angle needs the airspeed in vessel axes: (0, -10, 100) m/s gives about 0.1 rad.
    return Traced("GetAOA", hVessel, t ? AngleOfAttack(VesselAirspeed(*t.vessel)) : 0.0);
}

double VESSEL::GetSlipAngle() const {
    Target t = Find(hVessel, "GetSlipAngle");
    return Traced("GetSlipAngle", hVessel, t ? SlipAngle(VesselAirspeed(*t.vessel)) : 0.0);
}

double VESSEL::GetAltitude() const {
    Target t = Find(hVessel, "GetAltitude");
    return Traced("GetAltitude", hVessel, t ? AltitudeOf(*t.vessel) : 0.0);
}

double VESSEL::GetAirspeed() const {
    Target t = Find(hVessel, "GetAirspeed");
    // A rotation does not change a length, so the inertial vector serves without conversion. A
    // vessel carried round with the ground reads 0.
    return Traced("GetAirspeed", hVessel, t ? Norm(AirVelocity(*t.vessel)) : 0.0);
}

void VESSEL::GetHorizonAirspeedVector(VECTOR3& v) const {
    v = VECTOR3{};
    if (Target t = Find(hVessel, "GetHorizonAirspeedVector")) {
        // The axes are those of the horizon below the vessel, so its attitude does not enter,
        // unlike in GetAirspeedVector.
        v = ToHorizon(HorizonAt(t.vessel->state.position), AirVelocity(*t.vessel));
    }
    TracedVoid("GetHorizonAirspeedVector", hVessel, v);
}

void VESSEL::GetAirspeedVector(VECTOR3& v) const {
    v = VECTOR3{};
    if (Target t = Find(hVessel, "GetAirspeedVector")) v = VesselAirspeed(*t.vessel);
    TracedVoid("GetAirspeedVector", hVessel, v);
}

bool VESSEL::GetEquPos(double& longitude, double& latitude, double& radius) const {
    longitude = latitude = radius = 0;
    Target t = Find(hVessel, "GetEquPos");
    if (t) {
        // Earth's present rotation angle is needed because the position is inertial: a point at
        // rest in that frame changes longitude as Earth turns.
        const EquatorialPosition at = ToEquatorial(t.vessel->state.position, EarthAngle(*t.world, t.world->simTime));
        longitude = at.longitude;
        latitude = at.latitude;
        radius = at.radius;
    }
    return Traced("GetEquPos", hVessel, static_cast<bool>(t), longitude, latitude, radius);
}

double VESSEL::GetAtmPressure() const {
    Target t = Find(hVessel, "GetAtmPressure");
    return Traced("GetAtmPressure", hVessel, t ? AirOf(*t.vessel).pressure : 0.0);
}

double VESSEL::GetAtmDensity() const {
    Target t = Find(hVessel, "GetAtmDensity");
    return Traced("GetAtmDensity", hVessel, t ? AirOf(*t.vessel).density : 0.0);
}

double VESSEL::GetDynPressure() const {
    Target t = Find(hVessel, "GetDynPressure");
    double q = 0;
    if (t) {
        const VECTOR3 v = AirVelocity(*t.vessel);
        // Half the density times the speed squared: 1.2 kg/m³ at 100 m/s gives 6000 Pa. The dot
        // product is the square already, so no root is taken.
        q = 0.5 * AirOf(*t.vessel).density * dotp(v, v);
    }
    return Traced("GetDynPressure", hVessel, q);
}

// The components are in vessel axes, as ShiftCentreOfMass relies on when it crosses them with a
// local shift.
void VESSEL::GetAngularVel(VECTOR3& w) const {
    w = VECTOR3{};
    if (Target t = Find(hVessel, "GetAngularVel")) w = t.vessel->state.angularVelocity;
    TracedVoid("GetAngularVel", hVessel, w);
}

// Only a flying vessel takes a rotation: a landed one turns with the ground
// and a wreck not at all.
void VESSEL::SetAngularVel(const VECTOR3& w) {
    Target t = Find(hVessel, "SetAngularVel");
    if (t && t.vessel->state.status == FlightStatus::Flying) t.vessel->state.angularVelocity = w;
    TracedVoid("SetAngularVel", hVessel, w);
}

// The osculating elements now; mjdRef is the present date.
bool VESSEL::GetElements(ELEMENTS& elements, double& mjdRef) const {
    elements = ELEMENTS{};
    mjdRef = 0;
    Target t = Find(hVessel, "GetElements");
    if (t) {
        elements = ElementsOfVessel(*t.vessel);
        mjdRef = t.world->mjd();
    }
    return Traced("GetElements", hVessel, static_cast<bool>(t), elements.a, elements.e, elements.i, mjdRef);
}

bool VESSEL::GroundContact() const {
    Target t = Find(hVessel, "GroundContact");
    bool contact = false;
    if (t) {
        const Vessel& v = *t.vessel;
        constexpr double kTouching = 0.01;  // m
        // A vessel that is not flying counts as touching, whatever its points say. A flying one
        // must have a point at the surface, so without touchdown points it has no contact.
        contact = v.state.status != FlightStatus::Flying;
        for (const VECTOR3& p : v.touchdownPoints) {
            // Each point is turned into inertial axes and measured from Earth's centre. One that
            // has sunk below the surface counts as well as one up to 1 cm above it.
            contact = contact || Norm(v.state.position + Mul(v.state.rotation, p)) - kEarthRadius <= kTouching;
        }
    }
    return Traced("GroundContact", hVessel, contact);
}

double VESSEL::GetThrusterMax(THRUSTER_HANDLE thruster) const {
    Target t = Find(hVessel, "GetThrusterMax");
    double thrust = 0;
    if (t) {
        const auto id = HandleId(thruster);
        const Thruster* found = nullptr;
        for (const Thruster& th : t.vessel->thrusters) {
            // Id 0 is never a match, so it ends in the warning below.
            if (th.id == id && id != 0) found = &th;
        }
        if (found) {
            // Uses the air pressure where the vessel is now, so the answer can change with
            // altitude, while GetThrusterMax0 does not look at the pressure.
            thrust = MaxThrustAt(*found, AirOf(*t.vessel).pressure);
        } else {
            WarnCall(*t.vessel, "GetThrusterMax", "unknown thruster handle " + std::to_string(id));
        }
    }
    return Traced("GetThrusterMax", hVessel, thrust, thruster);
}

// The reference point moves by the shift; the vessel stays where it is in
// space. What the module declared relative to the reference point
// (meshes, thrusters, touchdown points) it declares anew itself, as the
// launcher's separation does; the host leaves those declarations alone.
void VESSEL::ShiftCentreOfMass(const VECTOR3& shift) {
    if (Target t = Find(hVessel, "ShiftCentreOfMass")) {
        FlightState& s = t.vessel->state;
        // A landed vessel rests on its points wherever its centre is.
        if (s.status != FlightStatus::Landed) {
            // The shift is given in vessel axes and must be rotated before it is added to the
            // inertial position.
            s.position += Mul(s.rotation, shift);
            // A point away from the old centre of a turning vessel moves at ω × shift relative to
            // it. Turning at (0, 0.1, 0) rad/s with a shift of (0, 0, 10) m adds (1, 0, 0) m/s in
            // vessel axes. Without this the vessel's motion would change with the shift.
            s.velocity += Mul(s.rotation, crossp(s.angularVelocity, shift));
        }
    }
    TracedVoid("ShiftCentreOfMass", hVessel, shift);
}

// Navigation mode 1 (stop rotation) is the one this host flies; the others
// are refused.
bool VESSEL::ActivateNavmode(int mode) {
    Target t = Find(hVessel, "ActivateNavmode");
    const bool done = t && mode == NAVMODE_KILLROT;
    if (done) {
        t.vessel->navmodes[NAVMODE_KILLROT] = true;
        // Set on each accepted request, so asking again while the mode is on renews the time.
        if (t.world != nullptr) t.vessel->killRotationRequestTime = t.world->simTime;
    }
    return Traced("ActivateNavmode", hVessel, done, mode);
}

bool VESSEL::DeactivateNavmode(int mode) {
    Target t = Find(hVessel, "DeactivateNavmode");
    // True only if the mode was on, so a second call in a row answers false.
    const bool done = t && mode == NAVMODE_KILLROT && t.vessel->navmodes[NAVMODE_KILLROT];
    if (done) t.vessel->navmodes[NAVMODE_KILLROT] = false;
    return Traced("DeactivateNavmode", hVessel, done, mode);
}

bool VESSEL::GetNavmodeState(int mode) const {
    Target t = Find(hVessel, "GetNavmodeState");
    // The range tests must come before the lookup, since the module may pass any number. One
    // outside the array answers false.
    const bool on = t && mode >= 0 && mode < static_cast<int>(t.vessel->navmodes.size()) && t.vessel->navmodes[mode];
    return Traced("GetNavmodeState", hVessel, on, mode);
}
