#pragma once
// The ascent autopilot: flies the guidance program one frame at a time. Its
// working record is one per launcher, so that two launchers flying at once
// never steer each other.

#include "OrbiterTypes.h"
#include "multistage/Guidance.h"

namespace multistage {

class MultistageVessel;

struct AutopilotRecord {
    double clockOrigin = 0;  // simulation time minus guidance time, s
    int programmes = 0;      // active-programme word (GuidanceCommand bits)
    // engine ramp: levels in percent of full main-engine level, duration s
    double rampFrom = 0, rampTo = 0, rampDuration = 0, rampStart = 0;
    // roll programme
    double rollDelay = 0;       // D: wait before heading and bank are steered, s
    double rollPitchLimit = 0;  // B: pitch below which the pitch-over ends, rad
    double rollHeading = 0;     // H, deg
    double rollPitch = 0;       // P, deg
    int rollLevel = 0;          // N: pitch rotation level of the pitch-over
    double rollStart = 0;       // simulation time, s
    int rollPhase = 0;          // 0 pitch-over, 1 steering
    bool rollDone = false;      // within limits; waiting for the rotation to stop
    // pitch programme: deg, deg, s, and its start (simulation time, s)
    double pitchFrom = 0, pitchTo = 0, pitchDuration = 0, pitchStart = 0;
    double aoa = 0;     // A: angle of attack held, deg
    double target = 0;  // X of "target": cut-off apoapsis altitude, km
    // previous sample: pitch, bank, heading (rad) and simulation time (s).
    // The attitude is sampled only while a programme that steers may run,
    // heading and bank only while the roll programme may: outside those
    // frames a sample and its rates keep their last values, unused.
    double prevPitch = 0, prevBank = 0, prevHeading = 0, prevTime = 0;
    double dt = 0;                                    // s between the last two samples
    double pitchRate = 0, yawRate = 0, rollRate = 0;  // rad/s
};

// Apoapsis altitude at which powered flight ends when "target" gives none, km
// above a sphere of CutoffEarthRadius km.
constexpr double DefaultCutoffAltitude = 35736.0;
constexpr double CutoffEarthRadius = 6378.0;

// Starts the guidance clock on a freshly loaded program: its first entry is
// due at once, every later one (its time - the first's time) s later. Clears
// the active programmes.
void StartGuidanceClock(AutopilotRecord& autopilot, const GuidanceProgram& program, double simTime);

// An entry's arguments become the parameters of its command, as when it
// runs; a resumed flight takes them from the entries that had run.
void TakeGuidanceArguments(AutopilotRecord& autopilot, const GuidanceEntry& entry);

// One frame of the autopilot at simulation time simTime (s).
void AutopilotStep(MultistageVessel& launcher, double simTime);

// The engine ramp's main-engine level (0..1) elapsed s after it started, and
// whether this frame ends it. Past its duration the ramp sets its end level
// once and ends, so it always ends at that level; a duration of 0 gives the
// end level at once.
struct RampCommand {
    double level = 0;
    bool ends = false;
};
RampCommand EngineRampCommand(const AutopilotRecord& autopilot, double elapsed);

// The pitch programme's target pitch (rad) elapsed s after it started. It
// keeps its rate beyond the duration; a duration of 0 holds the end pitch.
double ProgrammedPitch(const AutopilotRecord& autopilot, double elapsed);

// Apoapsis altitude (km) of an orbit of semi-major axis a (m) and
// eccentricity e above the cut-off sphere. An open orbit (e at or above 1,
// or a not positive) has no apoapsis and counts as infinitely high, so an
// escaping launcher cuts off rather than burning on.
double ApoapsisAltitude(const ELEMENTS& elements);

// The cut-off altitude for the X of "target": X when above 0, else the
// default.
double CutoffAltitude(double target);

// Whether an orbit is high enough to end powered flight under "target"(X).
bool CutoffReached(const ELEMENTS& elements, double target);

}  // namespace multistage
