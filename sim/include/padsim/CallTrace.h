#pragma once
// The call trace of padsim run --trace: one JSON line per host call that a
// module makes (time, vessel, call, arguments, result).

#include <ostream>

namespace sim {

// Where the lines go; null switches the trace off. The trace is the
// process's: padsim flies one world per process when it traces.
void SetTraceOutput(std::ostream* out);

}  // namespace sim
