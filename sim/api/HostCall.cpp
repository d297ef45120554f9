#include "HostCall.h"

#include "platform/MissingFiles.h"

#include <algorithm>

namespace sim {

namespace {
std::uint64_t callingVessel = 0;
}

// A module's calls come in runs on its own vessel, so the vessel found last
// is tried first. Otherwise: vessels are appended as they are created and
// ids only grow, so the list stays sorted by id and a lookup is a binary
// search.
Vessel* LookUpVessel(World& world, std::uint64_t id) {
    if (id == 0) return nullptr;
    auto& vessels = world.vessels;
    const std::size_t hint = world.vesselLookupHint;
    if (hint < vessels.size() && vessels[hint]->id == id) return vessels[hint]->deleted ? nullptr : vessels[hint].get();
    auto it = std::lower_bound(vessels.begin(), vessels.end(), id,
                               [](const std::unique_ptr<Vessel>& v, std::uint64_t key) { return v->id < key; });
    if (it == vessels.end() || (*it)->id != id || (*it)->deleted) return nullptr;
    world.vesselLookupHint = static_cast<std::size_t>(it - vessels.begin());
    return it->get();
}

Vessel* VesselOfCall(OBJHANDLE handle, const char* call) {
    World* world = ActiveWorld();
    if (world == nullptr) return nullptr;
    Vessel* vessel = LookUpVessel(*world, HandleId(handle));
    if (vessel == nullptr) {
        Warn(*world, std::string(call) + ": unknown vessel handle " + HandleText(handle));
    }
    return vessel;
}

void WarnCall(const Vessel& vessel, const char* call, const std::string& what) {
    World* world = ActiveWorld();
    if (world == nullptr) return;
    Warn(*world, vessel.name + ": " + call + ": " + what);
}

std::uint64_t CallingVesselId() { return callingVessel; }

CallbackScope::CallbackScope(const Vessel& vessel) : previous_(callingVessel) {
    callingVessel = vessel.id;
    BeginCallbackOpens();
}
CallbackScope::~CallbackScope() {
    // Still as the vessel whose callback asked, so the warning names it.
    EndCallbackOpens();
    callingVessel = previous_;
}

}  // namespace sim
