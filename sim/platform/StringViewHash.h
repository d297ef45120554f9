#pragma once
// A hash for maps keyed by std::string that a std::string_view can look up
// (with std::equal_to<>): a lookup by a view of a caller's buffer makes no
// string.

#include <cstddef>
#include <functional>
#include <string_view>

namespace sim {

struct StringViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

}  // namespace sim
