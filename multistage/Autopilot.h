#pragma once
// The ascent autopilot's working record. One per launcher, so that two
// launchers flying at once never steer each other.

struct AutopilotRecord {
    double clockOrigin = 0;  // simulation time minus guidance time, s
    int programmes = 0;      // active-programme word (GuidanceCommand bits)
    // engine ramp: levels in percent, duration s
    double rampFrom = 0, rampTo = 0, rampDuration = 0, rampStart = 0;
    // roll programme
    double rollDelay = 0;     // D, s
    double rollPitchLimit = 0;  // B, rad
    double rollHeading = 0;   // H, deg
    double rollPitch = 0;     // P, deg
    int rollLevel = 0;        // N, rotation level
    double rollStart = 0;     // s
    int rollPhase = 0;        // 0 pitch-over, 1 steering
    bool rollDone = false;
    // pitch programme: deg, deg, s
    double pitchFrom = 0, pitchTo = 0, pitchDuration = 0, pitchStart = 0;
    double aoa = 0;           // A, deg
    double target = 0;        // X of "target"
    double prevPitch = 0, prevBank = 0, prevHeading = 0, prevTime = 0;  // rad, s
    double dt = 0;            // s between the last two samples
    double pitchRate = 0, yawRate = 0, rollRate = 0;  // rad/s
};
