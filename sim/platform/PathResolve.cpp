#include "PathResolve.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "CaseInsensitive.h"
#include "FolderNames.h"

namespace sim {
namespace {

bool Exists(const std::string& path, FolderIdentity* identity = nullptr) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    if (identity != nullptr) *identity = FolderIdentity{info.st_dev, info.st_ino};
    return true;
}

std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string joined = folder;
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

bool HasAsciiLetter(std::string_view name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The entries of folder other than name itself that equal it without
// regard to case, in byte order (so the choice does not depend on the
// directory's order). A name without letters has no other spelling, and
// its folder is not read: a missing file is looked for under every
// spelling of every folder on its way, and reading a large folder (the
// temporary one, say) costs more than all the rest of a resolution.
std::vector<std::string> OtherSpellings(const std::string& folder, const FolderIdentity* identity,
                                        std::string_view name) {
    std::vector<std::string> spellings;
    if (!HasAsciiLetter(name)) return spellings;
    const std::shared_ptr<const std::vector<std::string>> names = FolderNames(folder, identity);
    for (const std::string& candidate : *names) {
        if (candidate != name && EqualIgnoringCase(candidate, name)) spellings.push_back(candidate);
    }
    std::sort(spellings.begin(), spellings.end());
    return spellings;
}

// Depth first over the entries each component may mean, the one as written
// first (the folder is read only when that leads nowhere): two folders that
// differ only by case (two add-ons unpacked side by side) are both
// searched, and the first path that resolves whole wins. With
// lastMayBeMissing the last component may be absent; it is then kept as
// written.
// resolvedIdentity: what stat() said of resolved, when it was asked.
std::optional<std::string> ResolveFrom(const std::string& resolved, const FolderIdentity* resolvedIdentity,
                                       const std::vector<std::string_view>& components, std::size_t index,
                                       bool lastMayBeMissing) {
    if (index == components.size()) return resolved;
    const std::string_view component = components[index];
    const std::string asWritten = Join(resolved, component);
    const bool dots = component == "." || component == "..";
    FolderIdentity asWrittenIdentity;
    if (dots || Exists(asWritten, &asWrittenIdentity)) {
        if (std::optional<std::string> found =
                ResolveFrom(asWritten, dots ? nullptr : &asWrittenIdentity, components, index + 1, lastMayBeMissing)) {
            return found;
        }
    }
    if (!dots) {
        for (const std::string& spelling : OtherSpellings(resolved, resolvedIdentity, component)) {
            if (std::optional<std::string> found =
                    ResolveFrom(Join(resolved, spelling), nullptr, components, index + 1, lastMayBeMissing)) {
                return found;
            }
        }
    }
    if (lastMayBeMissing && index + 1 == components.size()) return asWritten;
    return std::nullopt;
}

std::optional<std::string> Resolve(std::string_view windowsPath, bool lastMayBeMissing) {
    const std::string mapped = MapHostPath(windowsPath);
    if (mapped.empty()) return std::nullopt;
    if (Exists(mapped)) return mapped;

    std::vector<std::string_view> components;
    const std::string_view view(mapped);
    std::size_t position = 0;
    while (position <= view.size()) {
        std::size_t end = view.find('/', position);
        if (end == std::string_view::npos) end = view.size();
        if (end > position) components.push_back(view.substr(position, end - position));
        position = end + 1;
    }

    const std::string start = mapped.front() == '/' ? "/" : "";
    // A file of that name in some case wins over making a new one, in
    // whichever of the folders it lies.
    std::optional<std::string> resolved = ResolveFrom(start, nullptr, components, 0, false);
    if (!resolved && lastMayBeMissing) resolved = ResolveFrom(start, nullptr, components, 0, true);
    if (!resolved || resolved->empty()) return std::nullopt;
    return resolved;
}

}  // namespace

std::string MapHostPath(std::string_view windowsPath) {
    std::string mapped(windowsPath);
    for (char& c : mapped) {
        if (c == '\\') c = '/';
    }
    return mapped;
}

std::optional<std::string> FindHostPath(std::string_view windowsPath) { return Resolve(windowsPath, false); }

std::optional<std::string> HostPathForWriting(std::string_view windowsPath) { return Resolve(windowsPath, true); }

std::string ResolveHostPath(const std::string& windowsPath) {
    std::optional<std::string> found = FindHostPath(windowsPath);
    return found ? *found : MapHostPath(windowsPath);
}

}  // namespace sim
