#pragma once
// The one thing the platform layer tells the engine: a module asked for a
// file (a profile read, a file opened for reading) that does not exist.
// The modules keep their silent defaults; padsim is where the user hears
// of it. The engine installs the listener; without one nothing happens.

#include <string_view>

namespace sim {

// asked: the path as the module gave it; resolved: where it was looked for.
using MissingFileListener = void (*)(std::string_view asked, std::string_view resolved);

void SetMissingFileListener(MissingFileListener listener);
void ReportMissingFile(std::string_view asked);

}  // namespace sim
