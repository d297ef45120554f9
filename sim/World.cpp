#include "World.h"

#include "api/HostCall.h"

namespace sim {

namespace {
World* activeWorld = nullptr;
}

World* ActiveWorld() { return activeWorld; }
void SetActiveWorld(World* world) { activeWorld = world; }

Vessel* FindVessel(World& world, OBJHANDLE handle) {
    const auto id = HandleId(handle);
    if (Vessel* v = LookUpVessel(world, id)) return v;
    Warn(world, "unknown vessel handle " + std::to_string(id));
    return nullptr;
}

Vessel* FindVesselByName(World& world, const std::string& name) {
    for (auto& v : world.vessels) {
        if (!v->deleted && v->name == name) return v.get();
    }
    return nullptr;
}

void Warn(World& world, const std::string& message) {
    auto [it, inserted] = world.warningRepeats.try_emplace(message, 0);
    if (inserted) {
        world.warnings.push_back(message);
    } else {
        ++it->second;
    }
}

}  // namespace sim
