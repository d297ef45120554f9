#include "MissingFiles.h"

#include <atomic>
#include <string>

#include "PathResolve.h"

namespace sim {

namespace {
std::atomic<MissingFileListener> listener{nullptr};
}

void SetMissingFileListener(MissingFileListener l) { listener.store(l); }

void ReportMissingFile(std::string_view asked) {
    const MissingFileListener l = listener.load();
    if (l == nullptr) return;
    l(asked, MapHostPath(asked));
}

}  // namespace sim
