#pragma once
// Findings about a spacecraft as a whole, from what its module read:
// engines with thrust but no propellant or specific impulse, a FOCUS that
// names no payload, animation components whose SEQ names no sequence, and
// more mesh-group entries than the animation records hold.

#include <vector>

#include "check/Finding.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

Findings SpacecraftFindings(const std::vector<sim::ProfileLookup>& lookups, const sim::ProfileDocument& document);

}  // namespace padsim::check
