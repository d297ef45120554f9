#include "Variations.h"

#include "World.h"

namespace sim {

VesselVariation VariationOfNewVessel(const World& world, const std::string& name, const std::string& creator) {
    if (!creator.empty()) {
        // The creator is alive: its callback is what asks for the new vessel.
        for (const auto& v : world.vessels) {
            if (!v->deleted && v->name == creator) return v->variation;
        }
        return {};
    }
    const auto found = world.variations.find(name);
    return found != world.variations.end() ? found->second : VesselVariation{};
}

}  // namespace sim
