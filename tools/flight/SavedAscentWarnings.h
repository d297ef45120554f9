#pragma once
// The launcher keeps silent about saved ascent lines it cannot use: it
// passes them by, or flies on by hand when its autopilot cannot take up the
// guidance file again. padsim reads each launcher's block with the
// launcher's own table and checks, and says so at the line.

#include <string>

#include "padsim/World.h"

namespace padsim {

// Adds to the world's warnings, as "file:line: vessel: KEYWORD: expected
// ...", what the launchers of the scenario just loaded could not use of
// their saved ascent lines. A launcher is a vessel served by the multistage
// module; its guidance file is read from the world's host folder.
void WarnAboutSavedAscents(const std::string& scenarioPath, sim::World& world);

}  // namespace padsim
