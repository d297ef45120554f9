/*
 * Multiplies a frame count instead of summing frame lengths, and starts a new count when the
 * length changes.
 */
#include "FrameClock.h"

namespace sim {

double ClockTime(const FrameClock& clock) {
    return clock.origin + static_cast<double>(clock.frames) * clock.frameLength;
}

double AdvanceClock(FrameClock& clock, double dt) {
    if (dt != clock.frameLength) {
        // Must precede the new length, because the time reached is worked out with the old one.
        RestartClock(clock, ClockTime(clock));
        clock.frameLength = dt;
    }
    ++clock.frames;
    return ClockTime(clock);
}

void RestartClock(FrameClock& clock, double time) {
    clock.origin = time;
    clock.frames = 0;
}

}  // namespace sim
