#pragma once
// Meshes and textures by name, as the modules load them: files below the
// host folder's Meshes/ and Textures/, found without regard to letter case.
// A name loads once per world; a missing file is one warning and a null
// handle.

#include <string>
#include <string_view>

#include "World.h"

namespace sim {

// The record of a loaded mesh, or null (and a warning) when the file is
// missing or unreadable. requester names the vessel in the warning.
const MeshRecord* LoadMesh(World& world, std::string_view name, const std::string& requester);
const MeshRecord* FindMeshRecord(const World& world, std::uint64_t id);

enum class TextureKind { Exhaust, Particle };
const TextureRecord* RegisterTexture(World& world, std::string_view name, TextureKind kind,
                                     const std::string& requester);
const TextureRecord* FindTextureRecord(const World& world, std::uint64_t id);

}  // namespace sim
