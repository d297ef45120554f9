#pragma once
// The profile functions' way into the cache of parsed files: the same
// answers as ProfileDocumentFor and FindSection, without a lock, a hash of
// the path or a count of references for a lookup that repeats the thread's
// last file (and section) within its open read, as a configuration reader's
// hundreds of lookups in a row do.

#include <memory>
#include <string_view>

#include "ProfileFile.h"

namespace sim {

// The document ProfileDocumentFor(path) gives (null when it gives none)
// and its section of that name, as FindSection finds it. holder keeps the
// document alive unless the thread's open read already does; either way it
// stays valid until the thread's next lookup or until its read closes.
struct ProfileSectionAnswer {
    const ProfileDocument* document = nullptr;
    const ProfileSection* section = nullptr;
};
ProfileSectionAnswer FindProfileSection(const char* path, const char* section,
                                        std::shared_ptr<const ProfileDocument>& holder);

}  // namespace sim
