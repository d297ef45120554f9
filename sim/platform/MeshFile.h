#pragma once
// Mesh files in the simulator's plain text format, as far as the host needs
// them: how many groups, and where their vertices lie.
//
//   MSHX1
//   GROUPS n
//   then per group: optional property lines (MATERIAL k, TEXTURE k,
//   LABEL name, FLAG f, TEXWRAP w, NONORMAL, ZBIAS z), then
//   GEOM nv nt
//   nv vertex lines "x y z" (further numbers on the line, normals and
//   texture coordinates, are ignored), nt triangle lines "i j k" with
//   0 <= index < nv.
//
// Blank lines are skipped anywhere; whatever follows the last group
// (material and texture lists) is not read. Keywords are upper case, as the
// format writes them. A malformed file gives "file:line: expected ...";
// declared counts are only believed as far as lines follow, so a huge count
// costs nothing but the error.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "OrbiterTypes.h"

namespace sim {

struct MeshBounds {
    bool empty = true;  // no vertex: min and max are zero
    VECTOR3 min{};      // vessel frame, m
    VECTOR3 max{};
};

struct MeshGroupInfo {
    std::string label;  // LABEL line, empty without one
    int vertexCount = 0;
    int triangleCount = 0;
    MeshBounds bounds;
};

struct MeshInfo {
    std::vector<MeshGroupInfo> groups;
    MeshBounds bounds;  // of every group
};

// Reads a mesh named by a simulator path (resolved as PlatformOpenFile
// resolves it). Error messages name the file as the caller gave it.
bool ReadMeshFile(const std::string& path, MeshInfo& mesh, std::string& error);
bool ParseMeshText(std::string_view text, const std::string& fileName, MeshInfo& mesh, std::string& error);

// Writing, for tests and example meshes.
struct MeshGroupGeometry {
    std::string label;
    std::vector<VECTOR3> vertices;              // vessel frame, m
    std::vector<std::array<int, 3>> triangles;  // vertex indices
};

// An axis-aligned box between two corners: 8 vertices, 12 triangles.
MeshGroupGeometry BoxGroup(const std::string& label, const VECTOR3& min, const VECTOR3& max);

std::string MeshText(const std::vector<MeshGroupGeometry>& groups);
// Written to the path as given (folders must exist).
bool WriteMeshFile(const std::string& path, const std::vector<MeshGroupGeometry>& groups, std::string& error);

}  // namespace sim
