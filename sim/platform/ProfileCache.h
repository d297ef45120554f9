#pragma once
// The profile functions' way into the cache of parsed files: the same
// answers as ProfileDocumentFor and FindSection, without a copy of the
// document's handle, and within an open read without a search of the cache
// for a lookup that repeats the last file (and section), as a configuration
// reader's hundreds of lookups in a row do.

#include "ProfileFile.h"

namespace sim {

// The document ProfileDocumentFor(path) gives (null when it gives none),
// its section of that name as FindSection finds it, and whether the file
// is missing (rather than unreadable). Valid until the next call of a
// profile function.
struct ProfileSectionAnswer {
    const ProfileDocument* document = nullptr;
    const ProfileSection* section = nullptr;
    bool fileMissing = false;
};
ProfileSectionAnswer FindProfileSection(const char* path, std::string_view section);

}  // namespace sim
