#pragma once
// The module-wide tables every launcher of the process shares: the particle
// streams and the exhaust textures the configuration reader fills, by name.
// ForgetModuleTables makes them empty again: when the last launcher of a
// world goes (they hold texture handles of the world that gave them), and
// wherever a file is to be read as the first launcher of a world reads it.

#include "OrbiterTypes.h"
#include "multistage/NameTable.h"

namespace multistage {

inline constexpr int StreamTableCapacity = 9;
inline constexpr int StreamNameSize = 40;  // up to 39 characters
inline constexpr int ExhaustTextureCapacity = 9;
inline constexpr int ExhaustTextureNameSize = 36;  // up to 35 characters

using StreamTable = NameTable<PARTICLESTREAMSPEC, StreamTableCapacity, StreamNameSize>;
// Each texture as the host returned it, null for a missing file.
using ExhaustTextureTable = NameTable<SURFHANDLE, ExhaustTextureCapacity, ExhaustTextureNameSize>;

StreamTable& ModuleStreams();
ExhaustTextureTable& ModuleExhaustTextures();

// "srb_contrail" and "srb_exhaust", added before a file's own streams.
PARTICLESTREAMSPEC BuiltInContrail();
PARTICLESTREAMSPEC BuiltInExhaust();

void ForgetModuleTables();

}  // namespace multistage
