#pragma once
// The exhaust textures known to every launcher of the process, by name.

#include "OrbiterTypes.h"
#include "multistage/StreamTable.h"

namespace multistage {

inline constexpr int ExhaustTextureCapacity = 9;
inline constexpr int ExhaustTextureNameSize = 36;  // up to 35 characters

struct ExhaustTextureEntry {
    char name[ExhaustTextureNameSize] = {};
    SURFHANDLE texture = nullptr;  // as the host returned it, null for a missing file
};

struct ExhaustTextureTable {
    ExhaustTextureEntry entries[ExhaustTextureCapacity];
    int count = 0;
};

ExhaustTextureTable& ModuleExhaustTextures();

// A name already present keeps its first texture.
TableAdd AddExhaustTexture(ExhaustTextureTable& table, const char* name, SURFHANDLE texture);
// The stored entry, or null for an empty or unknown name.
const ExhaustTextureEntry* FindExhaustTexture(const ExhaustTextureTable& table, const char* name);

}  // namespace multistage
