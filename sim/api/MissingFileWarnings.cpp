// A file a module asked for that does not exist becomes a warning on the
// world, naming the vessel whose callback asked, the path as the module
// wrote it below the host folder and where padsim looked.

#include <algorithm>
#include <string>

#include "HostCall.h"
#include "platform/MissingFiles.h"

namespace sim {

namespace {

void WarnMissingFile(std::string_view asked, std::string_view resolved) {
    World* world = ActiveWorld();
    if (world == nullptr) return;
    // The engine's own lookups (class files, which may well be absent) and
    // the tools' are not a module asking.
    Vessel* vessel = LookUpVessel(*world, CallingVesselId());
    if (vessel == nullptr) return;
    std::string written(asked);
    if (!world->hostFolder.empty() && written.rfind(world->hostFolder, 0) == 0 &&
        written.size() > world->hostFolder.size() &&
        (written[world->hostFolder.size()] == '/' || written[world->hostFolder.size()] == '\\')) {
        written.erase(0, world->hostFolder.size() + 1);
    }
    const std::string message =
        vessel->name + ": file '" + written + "' not found (looked for " + std::string(resolved) + ")";
    // A profile file is asked once per key; one warning says it.
    if (std::find(world->warnings.begin(), world->warnings.end(), message) != world->warnings.end()) return;
    Warn(*world, message);
}

struct Installation {
    Installation() { SetMissingFileListener(&WarnMissingFile); }
};
const Installation installation;

}  // namespace

}  // namespace sim
