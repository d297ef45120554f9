#pragma once
// The runs furthest from orbit, kept while the lines stream past: errors
// first, then crashes, escapes, suborbital flights and orbits, each kind
// by periapsis from the lowest.

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

namespace padsim::dispersion {

class WorstRuns {
public:
    explicit WorstRuns(std::size_t kept) : kept_(kept) {}
    void Offer(const nlohmann::json& line);
    // Worst first.
    const std::vector<nlohmann::json>& lines() const { return lines_; }

private:
    std::size_t kept_;
    std::vector<nlohmann::json> lines_;
};

}  // namespace padsim::dispersion
