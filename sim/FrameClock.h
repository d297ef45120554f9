#pragma once
// The simulation clock. Summing frame lengths drifts off the frame grid
// (after 10^6 s of 0.02 s frames by up to 5e-4 s), so the time is counted in
// frames instead: the start of the current run of equal frames plus the
// frames since then times their length, rounded once.

#include <cstdint>

namespace sim {

struct FrameClock {
    double origin = 0;        // s, simulation time where the current run of equal frames began
    double frameLength = 0;   // s, the length of those frames
    std::int64_t frames = 0;  // frames of frameLength run since origin
};

// The time the clock reads, s.
double ClockTime(const FrameClock& clock);

// One frame of dt: the time at its end, s. A frame of another length starts
// a new run of frames from the time reached.
double AdvanceClock(FrameClock& clock, double dt);

// Sets the time, s (the start of a flight, the end of a shortened frame).
void RestartClock(FrameClock& clock, double time);

}  // namespace sim
