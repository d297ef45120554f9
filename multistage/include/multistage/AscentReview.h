#pragma once
// Whether a saved engaged autopilot can take up its guidance file again: only
// when the file still gives the program it was flying, and the lines name
// what that program can give back.

#include <vector>

#include "multistage/Guidance.h"
#include "multistage/LauncherLines.h"

namespace multistage {

// Whether a saved engaged autopilot can take up the program read from the
// guidance file now (read false: the file is missing or gives no entry):
// the problems that keep it off, none when it can.
std::vector<LineProblem> ReviewAutopilotLines(const LauncherLines& lines, bool read, const GuidanceProgram& program);

}  // namespace multistage
