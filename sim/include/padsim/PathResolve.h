#pragma once
// Simulator paths on this file system. Configurations and scenarios name
// files the Windows way: '\' separates like '/', and letter case does not
// matter. A relative path is relative to the current directory; the modules
// build absolute paths from the host folder themselves, and the engine does
// the same for meshes, textures and class files.
//
// Resolution: '\' becomes '/'; if that names an existing entry it is used
// as it stands; otherwise each component may be any entry of its folder
// that equals it without regard to ASCII letter case: the one as written
// first, then the others in byte order, so the choice does not depend on the
// directory's order. Every such choice is tried at each level until the
// whole path resolves, and the first full match wins (Config/ and config/
// side by side are both searched). "." and ".." are passed through as
// written; nothing else is interpreted, and no shell is involved. Drive
// letters are not understood. A folder read for the other spellings of a
// name is kept until a change in it is reported (platform/FolderNames.h):
// the answers are those of a folder read afresh, and a name missing from a
// kept folder is known missing without asking the file system again. The
// search for a missing file is kept as well, and answers for the next file
// asked for in the same folder while the folders it rests on stand.

#include <optional>
#include <string>
#include <string_view>

namespace sim {

// '\' replaced by '/', nothing else changed.
std::string MapHostPath(std::string_view windowsPath);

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

}  // namespace sim
