#pragma once
// Findings about the launcher as a whole, from what its module read: parts
// with thrust but no propellant or burn time, parts that never burn out and
// stall the staging, entries past the records' limits, a FOCUS that names
// no payload, exhaust textures the file never registers, and a stack whose
// thrust at lift-off does not exceed its weight.

#include "check/Finding.h"
#include "check/LauncherModel.h"
#include "check/StagingPlan.h"

namespace padsim::check {

Findings LauncherFindings(const LauncherModel& model, const StagingPlan& plan, const sim::ProfileDocument& document);

}  // namespace padsim::check
