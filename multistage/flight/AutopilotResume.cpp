/*
 * Carries a running autopilot through a save by storing moments as elapsed times, since simulation
 * time may differ on resuming, and rebuilding them against the new clock. Command arguments are
 * not saved: restoring takes them from the program's entries, so the program must already be
 * loaded. Only then are fully run entries cleared.
 */
#include "flight/AutopilotResume.h"

#include <algorithm>

namespace multistage {

void SaveAutopilotLines(AutopilotState state, const AutopilotRecord& autopilot, const GuidanceProgram& program,
                        double simTime, LauncherLines& lines) {
    if (state == AutopilotState::NotEngaged) return;
    lines.autopilot = state;
    if (state != AutopilotState::Engaged) return;  // switched off for good: nothing more runs
    const AutopilotRecord& ap = autopilot;
    lines.guidanceDigest = program.digest;
    // The entries are freed once the last one has run.
    lines.entriesRun = static_cast<long long>(program.entries.empty() ? program.entryCount : program.cursor);
    lines.guidanceTime = simTime - ap.clockOrigin;
    lines.programmes = ap.programmes;
    // Elapsed times are written only for programmes still running; a finished one has no further
    // use for its start.
    if (ap.programmes & GuidanceEngine) lines.rampElapsed = simTime - ap.rampStart;
    if (ap.programmes & GuidanceRoll) {
        lines.roll = RollProgress{simTime - ap.rollStart, ap.rollPhase, ap.rollDone ? 1 : 0};
    }
    if (ap.programmes & GuidancePitch) lines.pitchElapsed = simTime - ap.pitchStart;
    lines.sample = AttitudeSample{simTime - ap.prevTime, ap.prevPitch, ap.prevBank, ap.prevHeading, ap.dt,
                                  ap.pitchRate,          ap.yawRate,   ap.rollRate};
}

void RestoreAutopilot(const LauncherLines& lines, double simTime, GuidanceProgram& program,
                      AutopilotRecord& autopilot) {
    AutopilotRecord& ap = autopilot;
    // A missing count means none run, and a count beyond the program is cut to its size, keeping
    // the cursor in range.
    const std::size_t run = std::min(static_cast<std::size_t>(lines.entriesRun.value_or(0)), program.entries.size());
    // Saved 120 s into guidance and resumed at simTime 20, the origin becomes -100, so an entry
    // timed 130 falls due at 30.
    ap.clockOrigin = simTime - lines.guidanceTime.value_or(0.0);
    // The arguments of the last entry of every command run, as the flight
    // left them in the record.
    for (const int kind : {GuidanceEngine, GuidanceRoll, GuidancePitch, GuidanceAoa, GuidanceTarget}) {
        if (const GuidanceEntry* entry = LastEntryRun(program, run, kind)) TakeGuidanceArguments(ap, *entry);
    }
    // Taken from the lines because the entries run cannot tell which programmes have since ended.
    ap.programmes = lines.programmes.value_or(0);
    if (lines.rampElapsed) ap.rampStart = simTime - *lines.rampElapsed;
    if (lines.roll) {
        ap.rollStart = simTime - lines.roll->elapsed;
        ap.rollPhase = lines.roll->phase;
        ap.rollDone = lines.roll->done != 0;
    }
    if (lines.pitchElapsed) ap.pitchStart = simTime - *lines.pitchElapsed;
    if (lines.sample) {
        const AttitudeSample& s = *lines.sample;
        // Keeping the sample's age lets the next Measure divide by the true interval.
        ap.prevTime = simTime - s.age;
        ap.prevPitch = s.pitch;
        ap.prevBank = s.bank;
        ap.prevHeading = s.heading;
        ap.dt = s.dt;
        ap.pitchRate = s.pitchRate;
        ap.yawRate = s.yawRate;
        ap.rollRate = s.rollRate;
    }
    if (run >= program.entries.size()) {
        program.entries.clear();  // all have run: freed, as after the last entry
        program.cursor = 0;
    } else {
        program.cursor = run;
    }
}

}  // namespace multistage
