// A file a module asked for that does not exist, or that is refused (it lies
// outside the host folder, or is a device or a pipe), becomes a warning on
// the world naming the vessel whose callback asked and the name as its
// scenario or configuration wrote it, below the host folder. A missing file
// says where padsim looked; of a refused one nothing is shown.

#include <algorithm>
#include <string>

#include "HostCall.h"
#include "HostContainment.h"
#include "platform/MissingFiles.h"

namespace sim {

namespace {

// The name as written below the host folder, the folder's own part cut.
std::string BelowHostFolder(const World& world, std::string_view asked) {
    std::string written(asked);
    const std::string& host = world.hostFolder;
    if (!host.empty() && written.rfind(host, 0) == 0 && written.size() > host.size() &&
        (written[host.size()] == '/' || written[host.size()] == '\\')) {
        written.erase(0, host.size() + 1);
    }
    return written;
}

// A profile file is asked once per key; one warning says it.
void WarnOnce(World& world, const std::string& message) {
    if (std::find(world.warnings.begin(), world.warnings.end(), message) != world.warnings.end()) return;
    Warn(world, message);
}

void WarnMissingFile(std::string_view asked, std::string_view resolved) {
    World* world = ActiveWorld();
    if (world == nullptr) return;
    // The engine's own lookups (class files, which may well be absent) and
    // the tools' are not a module asking.
    Vessel* vessel = LookUpVessel(*world, CallingVesselId());
    if (vessel == nullptr) return;
    WarnOnce(*world, vessel->name + ": file '" + BelowHostFolder(*world, asked) + "' not found (looked for " +
                         std::string(resolved) + ")");
}

// "file:line: " of the vessel's scenario line that wrote the name, when one
// did (CONFIG_FILE, GUIDANCE_FILE); names from a configuration file have
// their lines in padsim check.
std::string WhereWritten(const Vessel& vessel, const std::string& written) {
    for (const auto& [line, text] : vessel.scenarioBlock) {
        if (!written.empty() && text.find(written) != std::string::npos) {
            return vessel.scenarioFile + ":" + std::to_string(line) + ": ";
        }
    }
    return {};
}

void WarnRefusedFile(std::string_view asked, std::string_view why) {
    World* world = ActiveWorld();
    if (world == nullptr) return;
    Vessel* vessel = LookUpVessel(*world, CallingVesselId());
    const std::string written = BelowHostFolder(*world, asked);
    WarnOnce(*world, (vessel != nullptr ? WhereWritten(*vessel, written) + vessel->name + ": " : std::string()) +
                         "file '" + written + "' is refused: " + std::string(why));
}

struct Installation {
    Installation() {
        SetMissingFileListener(&WarnMissingFile);
        SetRefusedFileListener(&WarnRefusedFile);
    }
};
const Installation installation;

}  // namespace

}  // namespace sim
