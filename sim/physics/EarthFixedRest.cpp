/*
 * Places resting bodies by turning a stored Earth-fixed position and attitude through the Earth's
 * angle, and works them out afresh only when that copy no longer matches the vessel. Remember
 * stores the copy, Carry turns it back out, and StillHolds chooses between the two paths. A wreck
 * can also be left unplaced and brought up to date later by CarryLeftBehind.
 */
#include "EarthFixedRest.h"

#include "Earth.h"
#include "GroundContact.h"
#include "Linear.h"
#include "SameBits.h"

namespace sim::physics {

namespace {

// Field by field: the struct's padding holds no value to compare.
bool SameState(const FlightState& a, const FlightState& b) {
    return a.status == b.status && SameBits(a.position, b.position) && SameBits(a.velocity, b.velocity) &&
           SameBits(a.rotation, b.rotation) && SameBits(a.angularVelocity, b.angularVelocity) &&
           SameBits(a.landedLongitude, b.landedLongitude) && SameBits(a.landedLatitude, b.landedLatitude) &&
           SameBits(a.landedHeading, b.landedHeading);
}

// Code that changes the state need not announce it: one differing field, or moved touchdown
// points, is enough to have the body placed afresh.
bool StillHolds(const Vessel& vessel) {
    const EarthFixedRest& rest = vessel.rest;
    return rest.valid && SameState(rest.carried, vessel.state) &&
           SameBits(rest.touchdownPoints, vessel.touchdownPoints);
}

// Keeps the state just placed as the Earth-fixed one.
void Remember(Vessel& vessel, const MATRIX3& earthToInertial) {
    EarthFixedRest& rest = vessel.rest;
    rest.position = MulTransposed(earthToInertial, vessel.state.position);
    rest.rotation = Mul(Transposed(earthToInertial), vessel.state.rotation);
    rest.touchdownPoints = vessel.touchdownPoints;
    rest.carried = vessel.state;
    rest.valid = true;
}

// Each call starts from the same stored values, so rounding does not build up over frames.
// Velocity and spin are derived from the new position and rotation; without the final copy into
// carried, the next StillHolds would fail.
void Carry(Vessel& vessel, const MATRIX3& earthToInertial) {
    FlightState& s = vessel.state;
    s.position = Mul(earthToInertial, vessel.rest.position);
    s.rotation = Mul(earthToInertial, vessel.rest.rotation);
    s.velocity = CorotatingVelocity(s.position);
    s.angularVelocity = EarthRotationInVessel(s.rotation);
    vessel.rest.carried = s;
}

}  // namespace

bool LeaveWreckBehind(const World& world, Vessel& vessel) {
    EarthFixedRest& rest = vessel.rest;
    // Once untouched is set, the comparison is skipped; on false, rest is left as it was.
    if (!rest.untouched && !StillHolds(vessel)) return false;
    rest.stale = true;
    rest.leftIn = &world;
    rest.untouched = true;
    return true;
}

void CarryLanded(const World& world, Vessel& vessel, double simTime, const MATRIX3& earthToInertial) {
    if (StillHolds(vessel)) {
        Carry(vessel, earthToInertial);
        return;
    }
    RestOnGround(world, vessel, simTime);
    Remember(vessel, earthToInertial);
}

void CarryWreck(const World& world, Vessel& vessel, double simTime, const MATRIX3& earthTurn,
                const MATRIX3& earthToInertial) {
    if (StillHolds(vessel)) {
        Carry(vessel, earthToInertial);
        return;
    }
    FlightState& s = vessel.state;
    // Norm reads the old position before it is overwritten, which keeps the wreck's distance from
    // the Earth's centre.
    s.position = SurfacePoint(s.landedLongitude, s.landedLatitude, Norm(s.position), EarthAngle(world, simTime));
    s.rotation = Mul(earthTurn, s.rotation);
    s.velocity = CorotatingVelocity(s.position);
    s.angularVelocity = EarthRotationInVessel(s.rotation);
    Remember(vessel, earthToInertial);
}

}  // namespace sim::physics

namespace sim {

// Needs leftIn set by an earlier LeaveWreckBehind, and that world still alive.
void CarryLeftBehind(Vessel& vessel) {
    // The product the frames would have made at the last frame's end.
    physics::Carry(vessel, vessel.rest.leftIn->earthAtFrameEnd);
    vessel.rest.stale = false;
}

}  // namespace sim
