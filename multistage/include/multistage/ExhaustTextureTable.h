#pragma once
// The exhaust textures known to every launcher of the process, by name.

#include "OrbiterTypes.h"
#include "multistage/NameTable.h"

namespace multistage {

inline constexpr int ExhaustTextureCapacity = 9;
inline constexpr int ExhaustTextureNameSize = 36;  // up to 35 characters

// Each texture as the host returned it, null for a missing file.
using ExhaustTextureTable = NameTable<SURFHANDLE, ExhaustTextureCapacity, ExhaustTextureNameSize>;

ExhaustTextureTable& ModuleExhaustTextures();

}  // namespace multistage
