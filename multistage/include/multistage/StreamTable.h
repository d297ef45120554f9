#pragma once
// The particle streams known to every launcher of the process, by name.

#include "OrbiterTypes.h"

namespace multistage {

inline constexpr int StreamTableCapacity = 9;
inline constexpr int StreamNameSize = 40;  // up to 39 characters

struct StreamEntry {
    char name[StreamNameSize] = {};
    PARTICLESTREAMSPEC spec{};
};

struct StreamTable {
    StreamEntry entries[StreamTableCapacity];
    int count = 0;
};

// The module's one table.
StreamTable& ModuleStreams();

enum class TableAdd { Added, AlreadyPresent, Full };

// A name already present (exact, case-sensitive) keeps its first spec.
TableAdd AddStream(StreamTable& table, const char* name, const PARTICLESTREAMSPEC& spec);
// The stored spec, or null for an empty or unknown name.
PARTICLESTREAMSPEC* FindStream(StreamTable& table, const char* name);

// "srb_contrail" and "srb_exhaust", added before a file's own streams.
PARTICLESTREAMSPEC BuiltInContrail();
PARTICLESTREAMSPEC BuiltInExhaust();

}  // namespace multistage
