#pragma once
// Whether padsim may run the code of a library file: a vessel module or the
// sound add-on the user names. Loading a library runs its code with the
// user's rights, so a library that someone else could have written is
// refused before it is opened.
//
// Refused: a file that is not a regular file; a file owned by anyone but
// root or the user; a file writable by others, or by its group when that
// group is not the user's own; and the same for the folder that holds the
// file (as named and, through symbolic links, the folder of the real file),
// except that a folder writable by others is accepted with the sticky bit,
// under which no one else can rename or replace the user's files (/tmp).
// The folders above are not looked at: where the user keeps the tree is the
// user's choice, and a shared system's own folders are root's.
//
// The check and the open are two steps; what lies between them is safe
// because no one else can write the file or change the folder's entries.
// A library's own dependencies are found by the system's loader as for any
// program.

#include <string>

namespace sim {

// true when the library may be loaded; false with error naming the file
// (or its folder) and why.
bool LibraryTrusted(const std::string& path, std::string& error);

}  // namespace sim
