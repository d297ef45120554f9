/*
 * Keeps the pointer to the active world, numbers each world with a serial and holds lookups and
 * warnings on a world. An ActiveWorldScope swaps the pointer and puts the earlier one back, so
 * scopes must end in reverse order and the earlier world must outlive them.
 */
#include "World.h"

#include "api/HostCall.h"

namespace sim {

namespace {
World* activeWorld = nullptr;

// Never 0: a handle with serial 0 was made by no world.
std::uint32_t NextWorldSerial() {
    static std::uint32_t next = 1;
    std::uint32_t serial = next++;
    while (serial == 0) serial = next++;
    return serial;
}
}  // namespace

World::World() : serial(NextWorldSerial()) {}

World::~World() {
    // A world that ends while another is active must leave that one in place.
    if (activeWorld == this) activeWorld = nullptr;
}

World* ActiveWorld() { return activeWorld; }
void SetActiveWorld(World* world) { activeWorld = world; }

ActiveWorldScope::ActiveWorldScope(World& world) : previous_(activeWorld) { activeWorld = &world; }
ActiveWorldScope::~ActiveWorldScope() { activeWorld = previous_; }

OBJHANDLE HandleOf(const World& world, const Vessel& vessel) { return ToHandle<OBJHANDLE>(world, vessel.id); }

Vessel* FindVesselByName(World& world, const std::string& name) {
    for (auto& v : world.vessels) {
        if (!v->deleted && v->name == name) return v.get();
    }
    return nullptr;
}

// Each text is listed once; three equal calls give one entry and a repeat count of 2.
void Warn(World& world, const std::string& message) {
    auto [it, inserted] = world.warningRepeats.try_emplace(message, 0);
    if (inserted) {
        world.warnings.push_back(message);
    } else {
        ++it->second;
    }
}

}  // namespace sim
