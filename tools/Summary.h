#pragma once
// The short account padsim run prints at its end, read from the final
// snapshot: the vessels created and when, the focus changes, the orbit of
// every vessel in flight, the warnings.

#include <string>

#include <nlohmann/json.hpp>

namespace padsim {

std::string RunSummary(const nlohmann::json& snapshot);

}  // namespace padsim
