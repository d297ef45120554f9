#pragma once
// The particle streams known to every launcher of the process, by name.

#include "OrbiterTypes.h"
#include "multistage/NameTable.h"

namespace multistage {

inline constexpr int StreamTableCapacity = 9;
inline constexpr int StreamNameSize = 40;  // up to 39 characters

using StreamTable = NameTable<PARTICLESTREAMSPEC, StreamTableCapacity, StreamNameSize>;

// The module's one table.
StreamTable& ModuleStreams();

// "srb_contrail" and "srb_exhaust", added before a file's own streams.
PARTICLESTREAMSPEC BuiltInContrail();
PARTICLESTREAMSPEC BuiltInExhaust();

}  // namespace multistage
