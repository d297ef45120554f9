#pragma once
// The summary of a set of runs: how many, the share that reached orbit with
// its 95 % interval, with targets the share within tolerance with its own,
// and the spread of periapsis, apoapsis and inclination over all runs and
// over the runs in orbit. Runs are taken one at a time as they stream past;
// what is kept per run is a few figures, an outcome and its draws (some
// 50 bytes and 8 a draw), for exact percentiles and the report's plots,
// never the run's line.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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

// A run judged against targets, or not (no targets given).
enum class Judgement : std::uint8_t { NotJudged, Within, Outside };

struct RunFigures {
    std::uint64_t run = 0;
    Outcome outcome = Outcome::Error;
    Judgement judgement = Judgement::NotJudged;
    double periapsis = 0, apoapsis = 0, inclination = 0;  // km, km, deg; NaN where there is none
    double missedBy = NAN;                                // km; NaN: not judged or no figure
    double cutoffTime = NAN, propellantLeft = NAN;        // s, kg; NaN where there is none
    // The line's draws, name -> value; RunStatistics keeps them by column.
    std::vector<std::pair<std::string, double>> draws;
};

// A run's figures from its JSON line.
RunFigures FiguresOf(const nlohmann::json& line);

class RunStatistics {
public:
    void Add(const RunFigures& run);

    std::size_t runs() const { return figures_.size(); }
    std::size_t count(Outcome o) const { return byOutcome_[static_cast<std::size_t>(o)]; }
    // The runs' figures, their draws moved into draws().
    const std::vector<RunFigures>& figures() const { return figures_; }

    // Runs judged against targets, and those within tolerance.
    std::size_t judged() const { return judged_; }
    std::size_t within() const { return within_; }

    // Over every run with the figure, or over the runs in orbit only.
    Spread periapsis(bool inOrbitOnly = false) const;
    Spread apoapsis(bool inOrbitOnly = false) const;
    Spread inclination(bool inOrbitOnly = false) const;

    // Each draw's name and its value in every run, in run order (NaN where
    // a run's line has none), names in the order first seen.
    struct DrawColumn {
        std::string name;
        std::vector<double> values;
    };
    const std::vector<DrawColumn>& draws() const { return draws_; }

    // The summary padsim dispersion prints.
    std::string Text() const;

private:
    std::vector<RunFigures> figures_;
    std::array<std::size_t, outcomeCount> byOutcome_{};
    std::size_t judged_ = 0, within_ = 0;
    std::vector<DrawColumn> draws_;
};

}  // namespace padsim::dispersion
