#pragma once
// The world as JSON: padsim's snapshot, --record lines and describe output.
// Field names are part of the interface; fields may be added, never renamed.

#include <nlohmann/json.hpp>

#include "World.h"

namespace sim {

nlohmann::json Snapshot(const World& world);
nlohmann::json VesselSnapshot(const World& world, const Vessel& vessel);

}  // namespace sim
