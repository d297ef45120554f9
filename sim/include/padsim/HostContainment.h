#pragma once
// Files named in scenarios and configurations are read only inside the host
// folder. A received scenario or configuration must not reach the rest of
// the machine: a name climbing out with "..", or a symbolic link inside the
// folder that leads out of it, is refused, and nothing of the outside file
// is read, quoted or listed. Devices, pipes and other non-regular files are
// refused as files: /dev/zero read as a guidance file never ends.
//
// Inside means: the path, every link followed (realpath), is the host
// folder or below it; for a file not yet there, its folder is. A world may
// name one more folder whose files count as inside (World::linkedHostFolder:
// tune's scratch copy of the user's host folder links to the user's files).
// While no world is active nothing is refused: padsim's own reads of files
// the user names on its command line are the user's choice.
//
// The check and the open are two steps; what lies between them is safe from
// anyone who cannot write the host folder.

#include <string_view>

namespace sim {

// Whether path lies inside folder, links followed; a missing path by its
// folder. Allocates nothing: the launcher opens its guidance file in a frame.
bool InsideFolder(const char* folder, const char* path);

// Whether path lies inside the active world's host folder (or its linked
// folder); true while no world with a host folder is active.
bool InsideActiveHostFolder(const char* path);

// The same for a folder named explicitly: inside it, or inside the active
// world's linked folder when folder is the active world's host folder.
bool InsideHostFolder(std::string_view hostFolder, const char* path);

// The active world's host folder, empty while none is active: what the
// containment of a file found now was checked against.
std::string_view ContainingHostFolder();

// Whether path is an entry that is neither a regular file nor a folder (a
// device, a pipe, a socket), links followed; false when missing. A folder
// is left to the callers, who find nothing in it to read.
bool IsSpecialFile(const char* path);

// Why a file is refused, for the warnings and findings.
constexpr const char* OutsideHostFolder = "it leads outside the host folder, and padsim reads no file there";
constexpr const char* NotARegularFile = "it is not a regular file (a device or a pipe)";

// A file a module asked for was refused: asked as the module gave it, why
// one of the reasons above. The engine installs the listener (a warning
// naming the vessel); without one nothing happens.
using RefusedFileListener = void (*)(std::string_view asked, std::string_view why);
RefusedFileListener SetRefusedFileListener(RefusedFileListener listener);
void ReportRefusedFile(std::string_view asked, std::string_view why);

}  // namespace sim
