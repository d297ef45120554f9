#pragma once
// The name a misspelt one was most likely meant to be, for "did you mean"
// suggestions: the candidate at the smallest edit distance, letter case
// ignored, when it is close enough to be a slip rather than another word.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace padsim::check {

// Levenshtein distance, ASCII letter case ignored.
int EditDistance(std::string_view a, std::string_view b);

// The nearest candidate within max(2, length / 3) edits; the first of equals.
std::optional<std::string> NearestName(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace padsim::check
