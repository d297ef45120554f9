/*
 * Puts a vessel down at a given place on the ground and converts between its flight state and the
 * VESSELSTATUS record. Both conversions use the same layout, so a landed record read back goes
 * through PlaceLanded.
 */
#include <cmath>

#include "Earth.h"
#include "GroundContact.h"
#include "Physics.h"

namespace sim {

using namespace physics;

void PlaceLanded(World& world, Vessel& vessel, double longitude, double latitude, double heading) {
    FlightState& s = vessel.state;
    s.status = FlightStatus::Landed;
    // Wraps into -π..π, so 270° east is kept as -90°.
    s.landedLongitude = std::remainder(longitude, 2 * kPi);
    s.landedLatitude = std::fmax(-kPi / 2, std::fmin(kPi / 2, latitude));
    // fmod keeps the sign of its argument, so a negative heading needs a turn added: -90° becomes
    // 270°.
    double h = std::fmod(heading, 2 * kPi);
    s.landedHeading = h < 0 ? h + 2 * kPi : h;
    RestOnGround(world, vessel, world.simTime);
}

void StateToStatus(const World& world, const Vessel& vessel, VESSELSTATUS& status) {
    (void)world;
    const FlightState& s = CurrentState(vessel);
    status.rpos = s.position;
    status.rvel = s.velocity;
    status.vrot = s.angularVelocity;
    status.arot = RotationToArot(s.rotation);
    status.rbody = nullptr;
    status.base = nullptr;
    status.port = 0;
    status.status = s.status == FlightStatus::Landed ? 1 : 0;
    // Longitude, latitude and heading in x, y, z, the order StatusToState reads.
    status.vdata[0] = s.status == FlightStatus::Landed ? VECTOR3{s.landedLongitude, s.landedLatitude, s.landedHeading}
                                                       : VECTOR3{0, 0, 0};
}

void StatusToState(World& world, Vessel& vessel, const VESSELSTATUS& status) {
    // A landed record is placed from vdata[0] alone; its rpos, rvel, arot and vrot are ignored.
    if (status.status == 1) {
        PlaceLanded(world, vessel, status.vdata[0].x, status.vdata[0].y, status.vdata[0].z);
        return;
    }
    FlightState& s = vessel.state;
    s.status = FlightStatus::Flying;
    s.position = status.rpos;
    s.velocity = status.rvel;
    s.rotation = ArotToRotation(status.arot);
    s.angularVelocity = status.vrot;
}

}  // namespace sim
