#include "config/SectionList.h"

#include <cstddef>

#include "Platform.h"

namespace spacecraft {
namespace {

// Letter case folded by table: the names are folded a character at a time,
// and the fuzz build counts every comparison.
constexpr struct LowerTable {
    unsigned char lower[256];
    constexpr LowerTable() : lower() {
        for (int c = 0; c < 256; ++c) lower[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
} kLower;

unsigned char Lower(char c) { return kLower.lower[static_cast<unsigned char>(c)]; }

std::uint32_t HashIgnoringCase(const char* name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char* c = name; *c != '\0'; ++c) {
        hash ^= Lower(*c);
        hash *= 16777619u;
    }
    return hash;
}

bool EqualIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) return false;
        if (*a == '\0') return true;
    }
}

}  // namespace

SectionList::SectionList(const char* path) {
    names_[0] = '\0';
    if (path == nullptr || path[0] == '\0') return;
    const std::uint32_t filled = GetPrivateProfileStringA(nullptr, nullptr, "", names_, kListSize, path);
    // Nothing listed: a file without sections, or a host that does not list
    // them. Filled to the brim: perhaps cut.
    if (filled == 0 || filled + 2 >= kListSize) return;
    names_[filled] = '\0';
    constexpr std::uint32_t mask = kSlotCount - 1;
    std::uint32_t used = 0;
    for (std::uint32_t at = 0; at < filled;) {
        const char* name = names_ + at;
        std::uint32_t length = 0;
        while (name[length] != '\0') ++length;
        if (length > 0) {
            if (2 * ++used > kSlotCount) return;
            std::uint32_t slot = HashIgnoringCase(name) & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = static_cast<std::uint16_t>(at + 1);
        }
        at += length + 1;
    }
    whole_ = true;
}

bool SectionList::MayHave(const char* name) const {
    if (!whole_) return true;
    constexpr std::uint32_t mask = kSlotCount - 1;
    for (std::uint32_t slot = HashIgnoringCase(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        if (EqualIgnoringCase(names_ + slots_[slot] - 1, name)) return true;
    }
    return false;
}

}  // namespace spacecraft
