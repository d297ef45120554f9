#pragma once
// The short account padsim run prints at its end, read from the final
// snapshot and what the run watched: the vessels created and when, the focus
// changes, the events (lift-off, cut-offs with their reason, orbits reached,
// landings), the orbit of every vessel in flight, the vessels still on the
// ground, the warnings.

#include <string>

#include <vector>

#include <nlohmann/json.hpp>

#include "EngineAndOrbitWatch.h"

namespace padsim {

std::string RunSummary(const nlohmann::json& snapshot, const std::vector<WatchedEvent>& watched = {});

}  // namespace padsim
