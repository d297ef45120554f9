#include "MissingFiles.h"

#include <atomic>
#include <string>
#include <vector>

#include "PathResolve.h"

namespace sim {

namespace {
std::atomic<MissingFileListener> listener{nullptr};
// Host calls run on the simulation thread only.
std::vector<std::string> pendingOpens;
}

void SetMissingFileListener(MissingFileListener l) { listener.store(l); }

void ReportMissingFile(std::string_view asked) {
    const MissingFileListener l = listener.load();
    if (l == nullptr) return;
    l(asked, MapHostPath(asked));
}



void ReportMissingOpen(std::string_view asked) {
    if (listener.load() != nullptr) pendingOpens.emplace_back(asked);
}

void ReportFileOpened() { pendingOpens.clear(); }

void FlushMissingOpens() {
    std::vector<std::string> misses;
    misses.swap(pendingOpens);
    for (const std::string& asked : misses) ReportMissingFile(asked);
}

}  // namespace sim
