#include "HostCall.h"

#include "platform/MissingFiles.h"

#include <algorithm>

namespace sim {

namespace {
std::uint64_t callingVessel = 0;
}

namespace {

// Vessels are appended as they are created and ids only grow, so the list
// stays sorted by id and a lookup is a binary search.
Vessel* SearchVessel(World& world, std::uint64_t id) {
    auto& vessels = world.vessels;
    auto it = std::lower_bound(vessels.begin(), vessels.end(), id,
                               [](const std::unique_ptr<Vessel>& v, std::uint64_t key) { return v->id < key; });
    if (it == vessels.end() || (*it)->id != id || (*it)->deleted) return nullptr;
    world.vesselLookupHints = {static_cast<std::size_t>(it - vessels.begin()), world.vesselLookupHints[0]};
    return it->get();
}

inline Vessel* AtHint(World& world, std::size_t hint, std::uint64_t id) {
    if (hint >= world.vessels.size()) return nullptr;
    Vessel* v = world.vessels[hint].get();
    return v->id == id ? v : nullptr;
}

// A module's calls come in runs on its own vessel, so the vessel found last
// is tried first, then the one before it (the frame's pre-step and
// post-step modules call in turn, one run each); the search only when both
// miss.
inline Vessel* HintedVessel(World& world, std::uint64_t id) {
    if (id == 0) return nullptr;
    Vessel* v = AtHint(world, world.vesselLookupHints[0], id);
    if (v == nullptr) v = AtHint(world, world.vesselLookupHints[1], id);
    if (v == nullptr) return SearchVessel(world, id);
    return v->deleted ? nullptr : v;
}

// Out of the way of the look-up itself, which every host call makes.
[[gnu::cold, gnu::noinline]] void WarnUnknownVessel(World& world, OBJHANDLE handle, const char* call) {
    Warn(world, std::string(call) + ": unknown vessel handle " + HandleText(&world, handle));
}

// Every host call on a vessel finds it here: whatever it reads or changes
// of the state is the current one.
inline Vessel* WithCurrentState(Vessel* vessel) {
    if (vessel != nullptr) CurrentState(*vessel);
    return vessel;
}

}  // namespace

Vessel* LookUpVessel(World& world, std::uint64_t id) { return WithCurrentState(HintedVessel(world, id)); }

Vessel* VesselOfCall(OBJHANDLE handle, const char* call) {
    World* world = ActiveWorld();
    if (world == nullptr) return nullptr;
    Vessel* vessel = WithCurrentState(HintedVessel(*world, HandleId(*world, handle)));
    if (vessel == nullptr) [[unlikely]]
        WarnUnknownVessel(*world, handle, call);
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
    outerOpens_ = BeginCallbackOpens();
}
CallbackScope::~CallbackScope() {
    // Still as the vessel whose callback asked, so the warning names it.
    EndCallbackOpens(outerOpens_);
    callingVessel = previous_;
}

}  // namespace sim
