#pragma once
// Values that read as numbers but that the module's arithmetic cannot take:
// negative masses, thrusts, burn times and heights, a vessel size of 0 or
// less, moments of inertia of 0 or less, an animation sequence lasting 0 s
// or less; and staging-table figures that come out not finite. Each is an
// error at its line.

#include <vector>

#include "check/Finding.h"
#include "check/ModuleReading.h"
#include "check/StagingPlan.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

Findings RangeProblems(ConfigKind kind, const std::vector<sim::ProfileLookup>& lookups);

// The staging table's steps whose figures are not finite, or whose mass
// at burn-out is 0 or less.
Findings StagingTableProblems(const StagingPlan& plan);

}  // namespace padsim::check
