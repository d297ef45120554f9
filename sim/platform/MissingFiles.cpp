#include "MissingFiles.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "PathResolve.h"

namespace sim {

namespace {
// Host calls run on the engine's one thread (World.h).
MissingFileListener listener = nullptr;
std::vector<std::string> pendingOpens;
// Callbacks in progress, and where the innermost began in pendingOpens;
// each callback keeps where the one around it began (BeginCallbackOpens).
std::size_t callbackDepth = 0;
std::size_t callbackStart = 0;

// The misses a callback left, from start on; out of the way of the usual
// callback's end, which leaves none.
[[gnu::noinline]] void ReportCallbackMisses(std::size_t start) {
    std::vector<std::string> misses(std::make_move_iterator(pendingOpens.begin() + static_cast<std::ptrdiff_t>(start)),
                                    std::make_move_iterator(pendingOpens.end()));
    pendingOpens.resize(start);
    for (const std::string& asked : misses) ReportMissingFile(asked);
}
}  // namespace

MissingFileListener SetMissingFileListener(MissingFileListener l) { return std::exchange(listener, l); }

void ReportMissingFile(std::string_view asked) {
    if (listener != nullptr) listener(asked, MapHostPath(asked));
}

void ReportMissingOpen(std::string_view asked) {
    if (listener == nullptr) return;
    if (callbackDepth == 0) {
        ReportMissingFile(asked);
        return;
    }
    pendingOpens.emplace_back(asked);
}

void ReportFileOpened() {
    const std::size_t start = callbackDepth == 0 ? 0 : callbackStart;
    if (pendingOpens.size() > start) pendingOpens.resize(start);
}

std::size_t BeginCallbackOpens() {
    ++callbackDepth;
    return std::exchange(callbackStart, pendingOpens.size());
}

void EndCallbackOpens(std::size_t outerStart) {
    if (callbackDepth == 0) return;
    --callbackDepth;
    const std::size_t start = std::exchange(callbackStart, outerStart);
    if (pendingOpens.size() == start) return;
    ReportCallbackMisses(start);
}

}  // namespace sim
