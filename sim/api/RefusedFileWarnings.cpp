// A file a module asked for that lies outside the host folder, or is a
// device or a pipe, becomes a warning on the world naming the vessel whose
// callback asked and the name as its scenario or configuration wrote it
// (below the host folder); nothing of the file is shown.

#include <algorithm>
#include <string>

#include "HostCall.h"
#include "HostContainment.h"

namespace sim {

namespace {

void WarnRefusedFile(std::string_view asked, std::string_view why) {
    World* world = ActiveWorld();
    if (world == nullptr) return;
    Vessel* vessel = LookUpVessel(*world, CallingVesselId());
    std::string written(asked);
    if (!world->hostFolder.empty() && written.rfind(world->hostFolder, 0) == 0 &&
        written.size() > world->hostFolder.size() &&
        (written[world->hostFolder.size()] == '/' || written[world->hostFolder.size()] == '\\')) {
        written.erase(0, world->hostFolder.size() + 1);
    }
    const std::string message = (vessel != nullptr ? vessel->name + ": " : std::string()) + "file '" + written +
                                "' is refused: " + std::string(why);
    // A profile file is asked once per key; one warning says it.
    if (std::find(world->warnings.begin(), world->warnings.end(), message) != world->warnings.end()) return;
    Warn(*world, message);
}

struct Installation {
    Installation() { SetRefusedFileListener(&WarnRefusedFile); }
};
const Installation installation;

}  // namespace

}  // namespace sim
