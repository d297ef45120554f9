#include "EventList.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace sim {

namespace {

// Events a vessel may bring in frames that create nothing: its lift-off,
// touchdown or crash, focus changes, keys.
constexpr std::size_t kEventRoomPerVessel = 4;

// The longest detail text the engine writes that is not a vessel's name:
// the flight model's "vertical speed ... m/s", made in a buffer of 64.
constexpr std::size_t kLongestDetail = 63;

}  // namespace

Event& AppendEvent(World& world, EventKind kind, double time) {
    std::vector<Event>& spares = world.spareEvents;
    if (spares.empty()) {
        world.events.emplace_back();
    } else {
        // Moved, the texts bring their storage along.
        world.events.push_back(std::move(spares.back()));
        spares.pop_back();
    }
    Event& e = world.events.back();
    e.time = time;
    e.kind = kind;
    e.keyTaken = -1;
    return e;
}

void MakeRoomForLaterEvents(World& world, const Vessel& created) {
    std::vector<Event>& spares = world.spareEvents;
    const std::size_t wanted = kEventRoomPerVessel * world.vessels.size();
    if (spares.size() < wanted) spares.resize(wanted);
    // A focus event's detail is the name of the vessel that had the focus,
    // so it too gets room for a name. (A name short enough to live inside
    // the string takes no storage of its own.)
    const std::size_t detailRoom = std::max(kLongestDetail, created.name.size());
    for (Event& spare : spares) {
        spare.vessel.reserve(created.name.size());
        spare.detail.reserve(detailRoom);
    }
    const std::size_t room = world.events.size() + spares.size();
    if (world.events.capacity() < room) world.events.reserve(std::max(room, 2 * world.events.capacity()));
}

}  // namespace sim
