#pragma once
// The autopilot across a save: the lines its record gives, and the record
// put back where it was from lines that multistage/AscentReview.h accepted.

#include <vector>

#include "flight/Autopilot.h"
#include "multistage/Guidance.h"
#include "multistage/LauncherLines.h"

namespace multistage {

// The autopilot lines of a save: the state and, while the autopilot is
// engaged, its clock, progress through the program, the programmes running
// and the last attitude sample, at simulation time simTime (s).
void SaveAutopilotLines(AutopilotState state, const AutopilotRecord& autopilot, const GuidanceProgram& program,
                        double simTime, LauncherLines& lines);

// Puts the autopilot back where the lines say, for a program that
// ReviewAutopilotLines accepted, at simulation time simTime (s): the cursor
// after the entries run, the guidance clock, the programmes running with the
// arguments of the entries that started them, and the last sample.
void RestoreAutopilot(const LauncherLines& lines, double simTime, GuidanceProgram& program, AutopilotRecord& autopilot);

}  // namespace multistage
