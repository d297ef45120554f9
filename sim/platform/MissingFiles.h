#pragma once
// The one thing the platform layer tells the engine: a module asked for a
// file (a profile read, a file opened for reading) that does not exist.
// The modules keep their silent defaults; padsim is where the user hears
// of it. The engine installs the listener; without one nothing happens.

#include <cstddef>
#include <string_view>

namespace sim {

// asked: the path as the module gave it; resolved: where it was looked for.
using MissingFileListener = void (*)(std::string_view asked, std::string_view resolved);

// Returns the listener it replaces.
MissingFileListener SetMissingFileListener(MissingFileListener listener);
void ReportMissingFile(std::string_view asked);

// A file opened for reading that does not exist may be a probe: a module
// that then opens another file found what it looked for. Such misses wait
// until the callback that made them ends and are dropped when a later open
// in the same callback succeeds. A callback nested in another (a vessel
// created from a callback) keeps its misses apart from the outer one's, so
// each is reported as the vessel that asked. A miss outside any callback is
// reported at once. BeginCallbackOpens gives what the callback's
// EndCallbackOpens takes back: where the callback around it began.
void ReportMissingOpen(std::string_view asked);
void ReportFileOpened();
std::size_t BeginCallbackOpens();
void EndCallbackOpens(std::size_t outerStart);

}  // namespace sim
