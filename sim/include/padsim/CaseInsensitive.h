#pragma once
// Name matching without regard to letter case, as a case-insensitive file
// system and the profile functions do it. ASCII letters only: configuration
// names are ASCII, and folding other bytes would need a locale the
// simulation must not depend on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sim {

// By table rather than by range test: names are folded a character at a
// time on every profile lookup, and a table costs no comparison per
// character where comparisons are counted (the fuzz build traces each one).
inline constexpr struct AsciiLowerTable {
    char lower[256];
    constexpr AsciiLowerTable() : lower() {
        for (int c = 0; c < 256; ++c) lower[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
} asciiLowerTable;

inline char AsciiLower(char c) { return asciiLowerTable.lower[static_cast<unsigned char>(c)]; }

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// Transparent, so that a lookup by a caller's C string needs no lower-cased
// copy: the profile functions are called hundreds of times per file.
struct IgnoringCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
        for (char c : text) {
            hash ^= static_cast<unsigned char>(AsciiLower(c));
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

struct IgnoringCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return EqualIgnoringCase(a, b); }
};

template <class Value>
using IgnoringCaseMap = std::unordered_map<std::string, Value, IgnoringCaseHash, IgnoringCaseEqual>;

}  // namespace sim
