/*
 * Picks a suggestion by running a case-blind edit distance over every candidate and keeping the
 * closest within a limit.
 */
#include "check/NearestName.h"

#include <algorithm>

#include "padsim/CaseInsensitive.h"

namespace padsim::check {

int EditDistance(std::string_view a, std::string_view b) {
    // One row of the distance table is enough: diagonal saves the value from the previous row that
    // the next column still needs.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            const int substitution = diagonal + (sim::AsciiLower(a[i - 1]) == sim::AsciiLower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string> NearestName(std::string_view name, const std::vector<std::string>& candidates) {
    // Integer division: up to 8 letters allow 2 edits, 12 letters allow 4. Starting bestDistance
    // one higher lets a candidate exactly at the limit pass the strict comparison.
    const int allowed = std::max(2, static_cast<int>(name.size()) / 3);
    std::optional<std::string> best;
    int bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        const int distance = EditDistance(name, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

}  // namespace padsim::check
