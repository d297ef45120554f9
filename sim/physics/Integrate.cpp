// The frame of every vessel. Translation is a kick-drift-kick leapfrog
// (symplectic: an orbit keeps its size over any number of revolutions) with
// thrust, aerodynamic and contact forces held over each substep; the mass
// of the substep's middle turns them into accelerations, so a burn follows
// the rocket equation closely. Rotation: Euler's equations with the
// angular momentum turned exactly (Turn), exact exponential decay for the
// rotational drag. Substeps: SubstepsOf.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Aerodynamics.h"
#include "Atmosphere.h"
#include "Earth.h"
#include "EarthFixedRest.h"
#include "EventList.h"
#include "FiniteState.h"
#include "FiringThrusters.h"
#include "GroundContact.h"
#include "Horizon.h"
#include "KillRotation.h"
#include "Linear.h"
#include "Physics.h"
#include "Propulsion.h"
#include "RigidBody.h"

namespace sim {

using namespace physics;

namespace {

constexpr double kFreeFlightStep = 0.05;  // s
constexpr int kMostSubsteps = 4000;
// The cap is said when a vessel's own figures ask for more than it over a
// frame of padsim's usual length (a size, a height or a turn rate beyond
// any vessel's), not when long frames ask for it: those are the user's
// choice, and the user knows.
constexpr double kUsualFrame = 0.02;  // s
// A vessel in contact that moves less than this relative to the ground
// has come to rest and is landed.
constexpr double kRestSpeed = 0.05;      // m/s
constexpr double kRestRotation = 0.005;  // rad/s

// Filled in place: while the room readied at the vessels' creation lasts,
// the entry's texts have their storage already (EventList.h).
void Record(World& world, const Vessel& vessel, EventKind kind, double time, const char* detail) {
    Event& e = AppendEvent(world, kind, time);
    e.vessel = vessel.name;
    e.detail = detail;
}

void RecordWithSpeed(World& world, const Vessel& vessel, EventKind kind, double time, double speed) {
    char text[64];
    std::snprintf(text, sizeof text, "vertical speed %.2f m/s", speed);
    Record(world, vessel, kind, time, text);
}

double Altitude(const VECTOR3& position) { return Norm(position) - kEarthRadius; }

AirState AirAtAltitude(double altitude) {
    return altitude > kAtmosphereTop ? AirState{} : StandardAtmosphere(altitude);
}

AirState AirAt(const VECTOR3& position) { return AirAtAltitude(Altitude(position)); }

// Where a body is: its distance from the centre squared (m²) serves both
// its altitude (m, for the air and the ground) and its gravity.
struct Place {
    double r2 = 0;
    double altitude = 0;
};
Place PlaceOf(const VECTOR3& position) {
    const double r2 = dotp(position, position);
    return {r2, std::sqrt(r2) - kEarthRadius};
}

// What the thrusters can do to the vessel within a frame, from their
// levels at its start (levels do not change within a frame).
struct FramePush {
    double acceleration = 0;         // m/s², of the thrust on the whole vessel
    double angularAcceleration = 0;  // rad/s², of the thrust's torque
    // The thrust over the whole frame in the air of its start, not yet
    // drawn from the tanks: a frame of one substep runs just that.
    bool known = false;
    Thrust thrust;
};

FramePush PushOf(const Vessel& vessel, const FiringThrusters& firing, double mass, double pressure, double dt) {
    FramePush push;
    if (!AnyFires(firing) || !(mass > 0)) return push;
    const Thrust thrust = RunFiringThrusters(firing, pressure, dt, false);
    push.known = true;
    push.thrust = thrust;
    const VECTOR3 inertia = Inertia(vessel, mass);
    push.acceleration = Norm(thrust.force) / mass;
    push.angularAcceleration =
        Norm(VECTOR3{thrust.torque.x / inertia.x, thrust.torque.y / inertia.y, thrust.torque.z / inertia.z});
    return push;
}

// Whether a touchdown point may meet the ground within the frame: only
// then are the short contact substeps needed. A point falls over the frame
// by at most its descent speed times the frame plus half its greatest
// acceleration toward the ground times the frame squared: gravity less
// the upward part of the thrust and the air's force (which can turn by
// the attitude's turn within the frame, and the air's change with it),
// and the point's own acceleration about the centre of mass, angular and
// centripetal, at the fastest turn the thrusters can bring about. A
// vessel climbing off the pad leaves the contact substeps as soon as that
// cannot bring a point back down, the frame after lift-off; a slack of
// 10 µm, ten thousand times the rounding of a height at Earth's radius,
// covers the arithmetic. Far from the ground a coarser bound (the forces
// in any direction) saves the finer one.
bool NearGround(const Vessel& vessel, const FramePush& push, double mass, double density, double dt, double altitude) {
    const FlightState& s = vessel.state;
    const double reach = TouchdownReach(vessel);
    const VECTOR3 spin = s.angularVelocity - EarthRotationInVessel(s.rotation);
    const double fastestTurn = Norm(spin) + push.angularAcceleration * dt;                // rad/s
    const double swing = (push.angularAcceleration + fastestTurn * fastestTurn) * reach;  // m/s²
    const VECTOR3 relative = s.velocity - CorotatingVelocity(s.position);
    const double fastest = Norm(relative) + Norm(spin) * reach;  // m/s
    const double coarseFall = 20.0 + push.acceleration + swing;  // m/s²
    constexpr double kSlack = 1e-5;                              // m
    if (altitude - reach >= fastest * dt + 0.5 * coarseFall * dt * dt + kSlack) return false;

    const VECTOR3 up = Unit(s.position);
    VECTOR3 force = push.known ? Mul(s.rotation, push.thrust.force) : VECTOR3{0, 0, 0};  // N
    const VECTOR3 air = Mul(s.rotation, AerodynamicForce(vessel, MulTransposed(s.rotation, relative), density));
    force += air;
    double fall = -dotp(Gravity(s.position), up) + 0.1;  // m/s², with a slack for the ground's turn
    if (mass > 0) fall += (Norm(force) * fastestTurn * dt + Norm(air) - dotp(force, up)) / mass;
    const double margin = 0.5 * (std::max(0.0, fall) + swing) * dt * dt + kSlack;  // m
    for (const VECTOR3& p : vessel.touchdownPoints) {
        const VECTOR3 at = s.position + Mul(s.rotation, p);
        const VECTOR3 velocity = s.velocity + Mul(s.rotation, crossp(s.angularVelocity, p)) - CorotatingVelocity(at);
        const double descent = std::max(0.0, -dotp(velocity, Unit(at)));
        if (Altitude(at) < descent * dt + margin) return true;
    }
    return false;
}

// Net acceleration of a vessel at rest on the ground, relative to the
// ground's own, along the vertical: above 0 the ground no longer holds it.
bool ForcesLift(Vessel& vessel, const FiringThrusters& firing, double pressure, double h) {
    const FlightState& s = vessel.state;
    const double mass = TotalMass(vessel);
    if (mass <= 0) return false;
    const Thrust thrust = RunFiringThrusters(firing, pressure, h, false);
    const VECTOR3 net = Mul(s.rotation, thrust.force) / mass + Gravity(s.position) - CorotatingAcceleration(s.position);
    return dotp(net, Unit(s.position)) > 0;
}

// The substep's push, for the observers (FrameLoads): the last substep's
// stands, the thrust's gain adds up.
void NoteLoads(Vessel& vessel, const VECTOR3& thrust, const VECTOR3& push, double mass, double h) {
    FrameLoads& loads = vessel.loads;
    loads.thrust = thrust;
    loads.push = push;
    loads.mass = mass;
    if (mass > 0) loads.thrustGain += Norm(thrust) / mass * h;
}

void SettleAsLanded(World& world, Vessel& vessel, double time) {
    FlightState& s = vessel.state;
    const EquatorialPosition at = ToEquatorial(s.position, EarthAngle(world, time));
    s.landedLongitude = at.longitude;
    s.landedLatitude = at.latitude;
    s.landedHeading = RestingHeading(TouchdownPlaneOf(vessel), s.rotation, HorizonAt(s.position));
    s.status = FlightStatus::Landed;
    RestOnGround(world, vessel, time);
}

void Crash(World& world, Vessel& vessel, double time, double speed) {
    FlightState& s = vessel.state;
    s.status = FlightStatus::Crashed;
    const EquatorialPosition at = ToEquatorial(s.position, EarthAngle(world, time));
    s.landedLongitude = at.longitude;
    s.landedLatitude = at.latitude;
    RecordWithSpeed(world, vessel, EventKind::Crashed, time, speed);
}

// A frame cut to kMostSubsteps flies coarser than the model wants and
// slowly: the user hears once per vessel what asked for more.
void SayCapped(World& world, Vessel& vessel, double t0, double dt, double spin, bool byTurn, bool nearGround) {
    if (vessel.substepCapSaid) return;
    vessel.substepCapSaid = true;
    char text[200];
    if (byTurn) {
        std::snprintf(text, sizeof text, "its turn rate of %g rad/s", spin);
    } else if (nearGround) {
        std::snprintf(text, sizeof text,
                      "its touchdown points, %g m from its centre, near the ground (a HEIGHT or SIZE that large?)",
                      TouchdownReach(vessel));
    } else {
        std::snprintf(text, sizeof text, "a frame of %g s", dt);
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", t0);
    Warn(world, vessel.name + ": from " + time + " s its frames run at the flight model's most substeps (" +
                    std::to_string(kMostSubsteps) + "), slowly and coarser than it asks, for " + text);
}

// Substeps of a frame: short enough for the contact springs near the
// ground, for the free flight's accuracy, and for a turn of at most
// kLongestTurn per substep at the fastest rate the thrusters can bring
// about within the frame.
int SubstepsOf(World& world, Vessel& vessel, const FramePush& push, double t0, double dt, bool nearGround) {
    constexpr double kLongestTurn = 0.1;  // rad
    const FlightState& s = vessel.state;
    const double spin = Norm(s.angularVelocity) + dt * push.angularAcceleration;
    const double longest = nearGround ? ContactStep(vessel) : kFreeFlightStep;
    const double stepRatio = dt / longest, turnRatio = spin * dt / kLongestTurn;
    // Most frames: one substep, which is what the ceilings below come to
    // when neither ratio passes 1 (a NaN goes the long way).
    if (stepRatio <= 1 && turnRatio <= 1) return 1;
    const double byStep = std::ceil(stepRatio), byTurn = std::ceil(turnRatio);
    const double count = std::max({1.0, byStep, byTurn});
    // Cut in floating point: the count may be beyond any int.
    if (count > kMostSubsteps && count / dt > kMostSubsteps / kUsualFrame) {
        SayCapped(world, vessel, t0, dt, spin, byTurn > byStep, nearGround);
    }
    return static_cast<int>(std::min(count, static_cast<double>(kMostSubsteps)));
}

void Fly(World& world, Vessel& vessel, FiringThrusters& firing, double t0, double dt) {
    FlightState& s = vessel.state;
    Place place = PlaceOf(s.position);
    // Placed or released below the surface: near the centre the gravity
    // would fling it out faster with every substep. It cannot fly.
    if (place.altitude < 0) {
        Crash(world, vessel, t0, std::max(0.0, -dotp(s.velocity - CorotatingVelocity(s.position), Unit(s.position))));
        return;
    }
    FindFiringThrusters(vessel, firing);
    // Most bodies of a frame are pushed by nothing but gravity and the air
    // (released parts, spent stages, fairing halves): with no thruster that
    // can draw, their mass stays over the frame and no thrust is run in
    // their substeps. What the thrust would have added is exactly zero
    // there, so a body coasts to the bit as the full step would fly it, and
    // the full step is back the frame a thruster of its lights up.
    const bool coasting = !AnyFires(firing);
    // The air of the frame's start serves the substep count and the first
    // substep alike; each later substep takes the air where it begins.
    AirState air = AirAtAltitude(place.altitude);
    const double massAtStart = TotalMass(vessel);
    const FramePush push = coasting ? FramePush{} : PushOf(vessel, firing, massAtStart, air.pressure, dt);
    const bool nearGround = NearGround(vessel, push, massAtStart, air.density, dt, place.altitude);
    const int substeps = SubstepsOf(world, vessel, push, t0, dt, nearGround);
    const double h = dt / substeps;
    // A touchdown is a contact begun in a frame that started with every point
    // above the ground; a contact begins where a point passes below the
    // ground within a substep, where its speed decides between touchdown
    // and crash.
    double lowestBefore = nearGround ? LowestPointOf(vessel).altitude : 0;
    int pointsDown = 0;
    VECTOR3 gravity = Gravity(s.position, place.r2);
    for (int i = 0; i < substeps; ++i) {
        const double t = t0 + i * h;
        if (i > 0) air = AirAtAltitude(place.altitude);
        // Airless, neither the air's force nor the rotational drag
        // (RotationalDampingRates) looks at the airspeed: it is not made.
        const VECTOR3 airspeed = air.density <= 0
                                     ? VECTOR3{0, 0, 0}
                                     : MulTransposed(s.rotation, s.velocity - CorotatingVelocity(s.position));
        Thrust thrust;
        double mass = massAtStart;
        if (coasting) {
            // No thrust, no draw: the mass of the frame's start.
        } else if (i == 0 && substeps == 1 && push.known) {
            thrust = push.thrust;
            DrawFiringThrusters(firing, h);
            mass = massAtStart - 0.5 * thrust.propellantUsed;
        } else {
            const double massBefore = TotalMass(vessel);
            thrust = RunFiringThrusters(firing, air.pressure, h, true);
            mass = massBefore - 0.5 * thrust.propellantUsed;
        }
        // Airless (above the atmosphere's top) the air pushes with zeros,
        // which the sum with the thrust (never -0: it is summed from +0)
        // leaves as they are.
        const VECTOR3 pushed =
            air.density <= 0 ? thrust.force : thrust.force + AerodynamicForce(vessel, airspeed, air.density);
        NoteLoads(vessel, thrust.force, pushed, mass, h);
        VECTOR3 force = Mul(s.rotation, pushed);
        VECTOR3 torque = thrust.torque;
        if (nearGround) {
            const ContactForces contact = TouchdownForces(vessel, mass);
            pointsDown = contact.pointsDown;
            force += contact.force;
            torque += contact.torque;
        }
        const VECTOR3 acceleration = mass > 0 ? force / mass : VECTOR3{0, 0, 0};
        s.velocity += (gravity + acceleration) * (0.5 * h);
        s.position += s.velocity * h;
        place = PlaceOf(s.position);
        gravity = Gravity(s.position, place.r2);
        s.velocity += (gravity + acceleration) * (0.5 * h);
        Turn(vessel, torque, mass, Norm(airspeed), air.density, h);
        if (!nearGround) continue;
        if (place.altitude < 0) {
            Crash(world, vessel, t + h,
                  std::max(0.0, -dotp(s.velocity - CorotatingVelocity(s.position), Unit(s.position))));
            return;
        }
        const LowestPoint lowest = LowestPointOf(vessel);
        if (lowestBefore > 0 && lowest.altitude <= 0) {
            if (lowest.descent > kCrashSpeed) {
                Crash(world, vessel, t + h, lowest.descent);
                return;
            }
            RecordWithSpeed(world, vessel, EventKind::Touchdown, t + h, lowest.descent);
        }
        lowestBefore = lowest.altitude;
    }
    if (pointsDown == 3) {
        const double end = t0 + dt;
        const double slip = Norm(s.velocity - CorotatingVelocity(s.position));
        const double spin = Norm(s.angularVelocity - EarthRotationInVessel(s.rotation));
        if (slip < kRestSpeed && spin < kRestRotation && !ForcesLift(vessel, firing, AirAt(s.position).pressure, dt)) {
            SettleAsLanded(world, vessel, end);
        }
    }
}

void StandOrLiftOff(World& world, Vessel& vessel, FiringThrusters& firing, double t0, double dt,
                    const MATRIX3& earthAtEnd) {
    FindFiringThrusters(vessel, firing);
    if (!AnyFires(firing)) {
        CarryLanded(world, vessel, t0 + dt, earthAtEnd);
        return;
    }
    // The touchdown points may have been declared anew since the last frame.
    RestOnGround(world, vessel, t0);
    const double pressure = AirAt(vessel.state.position).pressure;
    if (ForcesLift(vessel, firing, pressure, dt)) {
        vessel.state.status = FlightStatus::Flying;
        Record(world, vessel, EventKind::Liftoff, t0, "");
        Fly(world, vessel, firing, t0, dt);
        return;
    }
    const Thrust thrust = RunFiringThrusters(firing, pressure, dt, true);
    NoteLoads(vessel, thrust.force, thrust.force, TotalMass(vessel), dt);
    RestOnGround(world, vessel, t0 + dt);
}

}  // namespace

void IntegrateFrame(World& world, double dt) {
    if (!(dt > 0)) return;
    const double t0 = world.simTime;
    const MATRIX3 earthAtEnd = EarthToInertial(EarthAngle(world, t0 + dt));
    // One table for the whole run: it keeps its storage, so frames allocate
    // nothing once it has grown to the vessel with the most thrusters.
    static FiringThrusters firing;
    for (const auto& owned : world.vessels) {
        Vessel& vessel = *owned;
        vessel.loads = FrameLoads{};
        if (vessel.deleted || vessel.stopped) {
            // Not carried by this frame: its state stays at the last one's.
            if (vessel.rest.stale) CurrentState(vessel);
            continue;
        }
        vessel.loads.flown = true;
        // A wreck at rest that nobody asked about is left where it is:
        // carried with the Earth only when asked for (CurrentState).
        const bool wreck = vessel.state.status == FlightStatus::Crashed;
        if (wreck && LeaveWreckBehind(world, vessel)) continue;
        vessel.rest.untouched = false;
        const FlightState before = vessel.state;
        switch (vessel.state.status) {
            case FlightStatus::Crashed: {
                // The ground's turn over the frame, for a wreck placed anew:
                // a wreck left behind needs none, so most frames make none.
                const MATRIX3 earthTurn = RotationOfVector(VECTOR3{0, -kEarthRotationRate * dt, 0});
                CarryWreck(world, vessel, t0 + dt, earthTurn, earthAtEnd);
                break;
            }
            case FlightStatus::Landed:
                if (vessel.navmodes[1]) KillRotationBeforeFrame(vessel, AirAt(vessel.state.position).pressure, dt);
                StandOrLiftOff(world, vessel, firing, t0, dt, earthAtEnd);
                KillRotationAfterFrame(vessel);
                break;
            case FlightStatus::Flying:
                if (vessel.navmodes[1]) KillRotationBeforeFrame(vessel, AirAt(vessel.state.position).pressure, dt);
                Fly(world, vessel, firing, t0, dt);
                KillRotationAfterFrame(vessel);
                break;
        }
        StopNonFinite(world, vessel, before, t0 + dt);
        // As the flight model left it, to nobody yet.
        if (wreck) vessel.rest.untouched = !vessel.stopped;
    }
    world.earthAtFrameEnd = earthAtEnd;
}

}  // namespace sim
