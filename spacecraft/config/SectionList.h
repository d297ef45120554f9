#pragma once
// The sections a configuration file has, from one listing of their names by
// the profile functions (GetPrivateProfileStringA with a null section, as on
// Windows): the reader asks a family's absent sections for no key. A
// listing that is empty, or that may have been cut short, tells nothing,
// and every section may then be there: a host that cannot list a file's
// sections costs the lookups, never a value.

#include <cstdint>

namespace spacecraft {

class SectionList {
public:
    // Lists the sections of the file at path; the empty path lists none and
    // tells nothing.
    explicit SectionList(const char* path);

    // false only when the listing was whole and names no section that a
    // lookup of this name would find (ASCII letter case ignored, as the
    // profile functions match names).
    bool MayHave(const char* name) const;

private:
    static constexpr std::uint32_t kListSize = 4096;  // the names of a full file several times over
    static constexpr std::uint32_t kSlotCount = 512;  // a power of two; at most half of it used

    bool whole_ = false;
    char names_[kListSize] = {};
    std::uint16_t slots_[kSlotCount] = {};  // offset of a name in names_ + 1; 0 for a free slot
};

}  // namespace spacecraft
