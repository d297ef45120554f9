#pragma once
// The summary of a set of runs: how many, the share that reached orbit with
// its 95 % interval, and the spread of periapsis, apoapsis and inclination.
// Runs are taken one at a time as they stream past; what is kept per run is
// three figures and an outcome (25 bytes), for exact percentiles and the
// report's plots, never the run's line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace padsim::dispersion {

enum class Outcome : std::uint8_t { Orbit, Suborbital, Crashed, Escape, Error };
inline constexpr std::size_t outcomeCount = 5;

const char* OutcomeName(Outcome outcome);
// false for a name that is none of the five.
bool OutcomeFromName(const std::string& name, Outcome& outcome);

struct Spread {
    std::size_t count = 0;                   // runs with a finite figure
    double mean = 0, standardDeviation = 0;  // sample standard deviation (n - 1); 0 for one run
    double p1 = 0, p50 = 0, p99 = 0;         // percentiles, linear between the closest ranks
};

// The percentile (0 to 100) of sorted values, linear between the closest
// ranks (the rank p/100·(n - 1) from 0); NaN for no values.
double Percentile(const std::vector<double>& sorted, double percent);
Spread SpreadOf(std::vector<double> values);

// The Wilson score interval of `hits` out of `trials` at 95 %.
struct Interval {
    double low = 0, high = 0;
};
Interval WilsonInterval(std::size_t hits, std::size_t trials);

struct RunFigures {
    std::uint64_t run = 0;
    Outcome outcome = Outcome::Error;
    double periapsis = 0, apoapsis = 0, inclination = 0;  // km, km, deg; NaN where there is none
};

// A run's figures from its JSON line.
RunFigures FiguresOf(const nlohmann::json& line);

class RunStatistics {
public:
    void Add(const RunFigures& run);

    std::size_t runs() const { return figures_.size(); }
    std::size_t count(Outcome o) const { return byOutcome_[static_cast<std::size_t>(o)]; }
    const std::vector<RunFigures>& figures() const { return figures_; }

    Spread periapsis() const;
    Spread apoapsis() const;
    Spread inclination() const;

    // The summary padsim dispersion prints.
    std::string Text() const;

private:
    std::vector<RunFigures> figures_;
    std::array<std::size_t, outcomeCount> byOutcome_{};
};

}  // namespace padsim::dispersion
