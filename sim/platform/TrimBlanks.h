#pragma once
// Blanks cut off the ends of a line. The readers differ in what they count
// as blank (each keeps what it has always read), so the set is named at the
// call.

#include <string_view>

namespace sim {

// Profiles, meshes and class files: blanks within a line and a carriage
// return left by a Windows line end.
inline constexpr std::string_view lineBlanks = " \t\r";
// The scenario reader's: every blank its word splitter knows.
inline constexpr std::string_view everyBlank = " \t\r\n\v\f";

inline std::string_view TrimStart(std::string_view text, std::string_view blanks = lineBlanks) {
    const auto first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

inline std::string_view Trim(std::string_view text, std::string_view blanks = lineBlanks) {
    text = TrimStart(text, blanks);
    const auto last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace sim
