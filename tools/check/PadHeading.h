#pragma once
// A launcher standing on its pad: HEADING orients it, and the roll
// programme's pitch-over tilts it toward HEADING + 180° at a negative
// level (toward HEADING at a positive one) before the programme turns it
// to its heading H. Check says where that sends it, and warns when the
// tilt leans the stack more than 90° away from H: the heading loop then
// swings the tilted stack round, and the flight ends off its plane or
// sub-orbital.

#include <string>
#include <vector>

#include "check/Finding.h"
#include "check/GuidanceCheck.h"
#include "padsim/ScenarioFile.h"

namespace padsim::check {

struct PadStand {
    bool landed = false;      // STATUS Landed
    bool hasHeading = false;  // a HEADING line
    double heading = 0;       // deg, clockwise from north
    double latitude = 0;      // deg, from POS
    int headingLine = 0;      // scenario line of HEADING, else of the block
};

// The pad a launcher's block stands it on.
PadStand PadStandOf(const sim::ScenarioVessel& vessel);

// The inclination (deg) a launcher thrusting along heading (deg, from
// north) from latitude (deg) reaches in an orbit of speed (m/s, inertial):
// the thrust adds its velocity to the pad's eastward speed with the Earth's
// turn, and cos i = cos φ sin β of the inertial azimuth β that makes.
double InclinationFromHeading(double latitude, double heading, double speed);

// Notes for a launcher on its pad whose guidance program is known: where
// the first roll programme tilts it and turns it, the inclination that
// heading reaches, and a warning when the tilt is more than 90° off the
// heading; findings at the HEADING line of the scenario.
void AddPadHeadingFindings(const std::string& vesselName, const PadStand& pad,
                           const std::vector<GuidanceLineReading>& program, const std::string& guidanceFile,
                           Findings& findings);

}  // namespace padsim::check
