#pragma once
// Simulator paths on this file system. Configurations and scenarios name
// files the Windows way: '\' separates like '/', and letter case does not
// matter below the host folder (the folder that holds Config/, Meshes/ and
// Scenarios/). The host folder itself is taken as written: its own names
// are this file system's, not the simulator's, and a search never reads a
// folder above it (the busy temporary folder, the root).
//
// Resolution of a name below the host folder: '\' becomes '/'; if that
// names an existing entry it is used as it stands; otherwise each component
// may be any entry of its folder that equals it without regard to ASCII
// letter case: the one as written first, then the others in byte order, so
// the choice does not depend on the directory's order. Every such choice is
// tried at each level until the whole path resolves, and the first full
// match wins (Config/ and config/ side by side are both searched). "." and
// ".." are passed through as written; nothing else is interpreted, and no
// shell is involved. Drive letters are not understood; a name holding a NUL
// byte names nothing. The names of a folder read for a search are kept by
// the active world (World::folderNames) until it writes a file through the
// host or ends; with no world active, each search reads afresh.

#include <optional>
#include <string>
#include <string_view>

namespace sim {

// '\' replaced by '/', nothing else changed.
std::string MapHostPath(std::string_view windowsPath);

// The existing entry that name names below hostFolder (taken as written),
// or nullopt. A name that starts with a separator is below the host folder
// all the same; with an empty host folder the name is resolved whole, from
// the current folder or, when absolute, from the root. An entry that lies
// outside the host folder once ".." and links are followed names nothing
// (platform/HostContainment.h); refusal, when given, then says why.
std::optional<std::string> FindInHostFolder(std::string_view hostFolder, std::string_view name,
                                            std::string* refusal = nullptr);

// Paths as the modules give them, built from the program's path
// (GetModuleFileNameA): an absolute path below the active world's host
// folder (the current folder while no world is active) is resolved below
// it, a relative path below the current folder; an absolute path elsewhere
// is taken as written.
//
// The existing entry the path names, or nullopt.
std::optional<std::string> FindHostPath(std::string_view windowsPath);

// Where a file written under this name goes: the folders resolved as above
// and must exist; the last component resolved too when an entry of that name
// exists in some letter case (a case-insensitive file system would write to
// it), else kept as written. nullopt when a folder is missing.
std::optional<std::string> HostPathForWriting(std::string_view windowsPath);

// The resolved existing path, or the mapped path when nothing matches (so a
// caller's error message names what was looked for).
std::string ResolveHostPath(const std::string& windowsPath);

// Drops the folder names the active world keeps: a file was made.
void ForgetFolderNames();

// Told of every folder a resolution reads the names of, as it reads it (the
// path as opened, "." for the current folder): for a test that a search
// reads no folder it need not. Returns the listener it replaces; null, the
// default, tells no one.
using FolderReadListener = void (*)(const std::string& folder);
FolderReadListener SetFolderReadListener(FolderReadListener listener);

}  // namespace sim
