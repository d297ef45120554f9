// Provisional bodies of the flight model entry points.
#include "Physics.h"

namespace sim {

void IntegrateFrame(World&, double) {}
// Only the angles are stored here; RestOnGround reads these three fields to work out position,
// velocity and rotation for a given time.
void PlaceLanded(World&, Vessel& vessel, double longitude, double latitude, double heading) {
    vessel.state.status = FlightStatus::Landed;
    vessel.state.landedLongitude = longitude;
    vessel.state.landedLatitude = latitude;
    vessel.state.landedHeading = heading;
}
void StateToStatus(const World&, const Vessel& vessel, VESSELSTATUS& status) {
    status.rpos = vessel.state.position;
    status.rvel = vessel.state.velocity;
    status.vrot = vessel.state.angularVelocity;
    // The status carries attitude as three angles in a vector, so the rotation matrix has to pass
    // through RotationToArot, and StatusToState goes back through ArotToRotation.
    status.arot = RotationToArot(vessel.state.rotation);
    // Landed becomes 1; every other flight status, such as Flying, becomes 0.
    status.status = vessel.state.status == FlightStatus::Landed ? 1 : 0;
}
void StatusToState(World&, Vessel& vessel, const VESSELSTATUS& status) {
    vessel.state.position = status.rpos;
    vessel.state.velocity = status.rvel;
    vessel.state.angularVelocity = status.vrot;
    vessel.state.rotation = ArotToRotation(status.arot);
}
VECTOR3 RotationToArot(const MATRIX3&) { return VECTOR3{}; }
MATRIX3 ArotToRotation(const VECTOR3&) { return MATRIX3{1, 0, 0, 0, 1, 0, 0, 0, 1}; }
double EarthRotationAngle(double) { return 0; }

}  // namespace sim
