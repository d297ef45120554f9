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
// Where each callback in progress, outermost first, began in pendingOpens.
std::vector<std::size_t> callbackStarts;
}  // namespace

MissingFileListener SetMissingFileListener(MissingFileListener l) { return std::exchange(listener, l); }

void ReportMissingFile(std::string_view asked) {
    if (listener != nullptr) listener(asked, MapHostPath(asked));
}

void ReportMissingOpen(std::string_view asked) {
    if (listener == nullptr) return;
    if (callbackStarts.empty()) {
        ReportMissingFile(asked);
        return;
    }
    pendingOpens.emplace_back(asked);
}

void ReportFileOpened() {
    const std::size_t start = callbackStarts.empty() ? 0 : callbackStarts.back();
    if (pendingOpens.size() > start) pendingOpens.resize(start);
}

void BeginCallbackOpens() { callbackStarts.push_back(pendingOpens.size()); }

void EndCallbackOpens() {
    if (callbackStarts.empty()) return;
    const std::size_t start = callbackStarts.back();
    callbackStarts.pop_back();
    if (pendingOpens.size() == start) return;
    std::vector<std::string> misses(std::make_move_iterator(pendingOpens.begin() + static_cast<std::ptrdiff_t>(start)),
                                    std::make_move_iterator(pendingOpens.end()));
    pendingOpens.resize(start);
    for (const std::string& asked : misses) ReportMissingFile(asked);
}

}  // namespace sim
