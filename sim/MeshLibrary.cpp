/*
 * Turns the mesh and texture names that vessels ask for into records kept in the world. A request
 * first looks for a record of the same name, then searches for the file below the host folder and
 * appends a new record. Both kinds draw their ids from world.nextId, and the two find functions
 * lead from an id back to its record. A failure warns, returns null and leaves no record, so the
 * next request for that name searches again.
 */
#include "MeshLibrary.h"

#include "CaseInsensitive.h"
#include "PathResolve.h"
#include "platform/MeshFile.h"

namespace sim {

namespace {

std::string Prefixed(const std::string& requester, const std::string& text) {
    return requester.empty() ? text : requester + ": " + text;
}

// Names come without the file ending; one written with it is taken as is.
std::string FileName(const std::string& name, const std::string& ending) {
    // The name must be longer than the ending, which keeps the subtraction from wrapping.
    // "hull.MSH" stays as it is, while a bare ".msh" becomes ".msh.msh".
    if (name.size() > ending.size() && EqualIgnoringCase(name.substr(name.size() - ending.size()), ending)) return name;
    return name + ending;
}

// The group count of a mesh file, or -1 with the reason when it cannot be read.
int ReadGroupCount(const std::string& path, std::string& error) {
    MeshInfo mesh;
    if (!ReadMeshFile(path, mesh, error)) return -1;
    // A readable mesh without groups gives 0, which is why failure needs a negative value.
    return static_cast<int>(mesh.groups.size());
}

}  // namespace

const MeshRecord* LoadMesh(World& world, const std::string& name, const std::string& requester) {
    for (const auto& m : world.meshLibrary) {
        // Compares names as they were requested, not files: "hull" and "hull.msh" get two records
        // with the same path.
        if (EqualIgnoringCase(m.name, name)) return &m;
    }
    const std::string wanted = "Meshes/" + FileName(name, ".msh");
    const auto path = FindHostPath(world.hostFolder + "/" + wanted);
    if (!path) {
        Warn(world, Prefixed(requester, "mesh '" + name + "' not found (" + MapHostPath(wanted) + ")"));
        return nullptr;
    }
    std::string error;
    const int groups = ReadGroupCount(*path, error);
    // Only a negative count is a failure; a mesh with 0 groups is recorded like any other.
    if (groups < 0) {
        Warn(world, Prefixed(requester, "mesh '" + name + "' unreadable: " + error));
        return nullptr;
    }
    MeshRecord record;
    // Taken only after the file was read, so a failed load uses up no id.
    record.id = world.nextId++;
    record.name = name;
    record.path = *path;
    record.groupCount = groups;
    world.meshLibrary.push_back(std::move(record));
    return &world.meshLibrary.back();
}

// Searches by value, because ids are no positions: textures draw from the same counter and leave
// gaps. An unknown id gives null.
const MeshRecord* FindMeshRecord(const World& world, std::uint64_t id) {
    for (const auto& m : world.meshLibrary) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

// The file only has to exist; unlike a mesh it is not opened here. The kind shapes just the
// wording of the warning, so a name registered for an exhaust gives the same record when asked for
// as a particle texture.
const TextureRecord* RegisterTexture(World& world, const std::string& name, TextureKind kind,
                                     const std::string& requester) {
    for (const auto& t : world.textures) {
        if (EqualIgnoringCase(t.name, name)) return &t;
    }
    const std::string wanted = "Textures/" + FileName(name, ".dds");
    const auto path = FindHostPath(world.hostFolder + "/" + wanted);
    if (!path) {
        const char* what = kind == TextureKind::Exhaust ? "exhaust texture '" : "particle texture '";
        Warn(world, Prefixed(requester, what + name + "' not found (" + MapHostPath(wanted) + ")"));
        return nullptr;
    }
    TextureRecord record;
    record.id = world.nextId++;
    record.name = name;
    record.path = *path;
    world.textures.push_back(std::move(record));
    return &world.textures.back();
}

const TextureRecord* FindTextureRecord(const World& world, std::uint64_t id) {
    for (const auto& t : world.textures) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

}  // namespace sim
