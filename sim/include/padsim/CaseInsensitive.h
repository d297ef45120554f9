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

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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
