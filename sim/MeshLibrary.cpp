#include "MeshLibrary.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "CaseInsensitive.h"
#include "PathResolve.h"
#include "platform/MeshFile.h"

namespace sim {

namespace {

// Names come without the file ending; one written with it is taken as is.
bool HasEnding(std::string_view name, std::string_view ending) {
    return name.size() > ending.size() && EqualIgnoringCase(name.substr(name.size() - ending.size()), ending);
}

// The file a name asks for below the host folder: folder/name, and the
// ending unless the name has it. Made in one piece: every load of a name
// that is not loaded yet makes it, a missing one on every load.
std::string HostFile(std::string_view folder, std::string_view name, std::string_view ending) {
    std::string path;
    path.reserve(folder.size() + name.size() + ending.size() + 1);
    path += folder;
    path += '/';
    path += name;
    if (!HasEnding(name, ending)) path += ending;
    return path;
}

// "<requester>: <what><name>' not found (<folder>/<file>)", the file as it
// was looked for, its backslashes made slashes.
std::string NotFound(const std::string& requester, std::string_view what, std::string_view name,
                     std::string_view folder, std::string_view ending) {
    std::string text;
    text.reserve(requester.size() + what.size() + 2 * name.size() + folder.size() + ending.size() + 20);
    if (!requester.empty()) {
        text += requester;
        text += ": ";
    }
    text += what;
    text += name;
    text += "' not found (";
    text += folder;
    text += '/';
    const std::size_t file = text.size();
    text += name;
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(file), text.end(), '\\', '/');
    if (!HasEnding(name, ending)) text += ending;
    text += ')';
    return text;
}

std::string Prefixed(const std::string& requester, const std::string& text) {
    return requester.empty() ? text : requester + ": " + text;
}

// The group count of a mesh file, or -1 with the reason when it cannot be read.
int ReadGroupCount(const std::string& path, std::string& error) {
    MeshInfo mesh;
    if (!ReadMeshFile(path, mesh, error)) return -1;
    // A readable mesh without groups gives 0, which is why failure needs a negative value.
    return static_cast<int>(mesh.groups.size());
}

// The meshes and the textures are kept alike: found by the name they were
// loaded under (any letter case) or by the id handed out for them.
template <class Record>
const Record* RecordNamed(const std::vector<Record>& library, std::string_view name) {
    for (const Record& record : library) {
        if (EqualIgnoringCase(record.name, name)) return &record;
    }
    return nullptr;
}

template <class Record>
const Record* RecordWithId(const std::vector<Record>& library, std::uint64_t id) {
    for (const Record& record : library) {
        if (record.id == id) return &record;
    }
    return nullptr;
}

}  // namespace

const MeshRecord* LoadMesh(World& world, std::string_view name, const std::string& requester) {
    if (const MeshRecord* known = RecordNamed(world.meshLibrary, name)) return known;
    std::string refusal;
    const auto path = FindInHostFolder(world.hostFolder, HostFile("Meshes", name, ".msh"), &refusal);
    if (!path) {
        Warn(world, refusal.empty() ? NotFound(requester, "mesh '", name, "Meshes", ".msh")
                                    : Prefixed(requester, "mesh '" + std::string(name) + "' unreadable: " + refusal));
        return nullptr;
    }
    std::string error;
    const int groups = ReadGroupCount(*path, error);
    if (groups < 0) {
        Warn(world, Prefixed(requester, "mesh '" + std::string(name) + "' unreadable: " + error));
        return nullptr;
    }
    MeshRecord record;
    record.id = world.nextId++;
    record.name = name;
    record.path = *path;
    record.groupCount = groups;
    world.meshLibrary.push_back(std::move(record));
    return &world.meshLibrary.back();
}

const MeshRecord* FindMeshRecord(const World& world, std::uint64_t id) { return RecordWithId(world.meshLibrary, id); }

const TextureRecord* RegisterTexture(World& world, std::string_view name, TextureKind kind,
                                     const std::string& requester) {
    if (const TextureRecord* known = RecordNamed(world.textures, name)) return known;
    std::string refusal;
    const auto path = FindInHostFolder(world.hostFolder, HostFile("Textures", name, ".dds"), &refusal);
    if (!path) {
        const char* what = kind == TextureKind::Exhaust ? "exhaust texture '" : "particle texture '";
        Warn(world, refusal.empty() ? NotFound(requester, what, name, "Textures", ".dds")
                                    : Prefixed(requester, what + std::string(name) + "' unreadable: " + refusal));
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
    return RecordWithId(world.textures, id);
}

}  // namespace sim
