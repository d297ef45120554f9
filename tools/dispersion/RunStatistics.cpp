/*
 * Turns the JSON lines of runs into figures and sums them up as text. FiguresOf reads one line,
 * Add stores the result and counts its outcome, and Text works out the orbit share and the three
 * spreads from what Add has stored. Nothing is cached: each spread call copies its field out of
 * every stored run and sorts the copy, so runs may be added between calls. A figure that is absent
 * travels as NaN and is dropped only in SpreadOf.
 */
#include "dispersion/RunStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace padsim::dispersion {

namespace {

// Indexed by the enum's value, so the order here must stay that of Outcome.
constexpr const char* outcomeNames[outcomeCount] = {"orbit", "suborbital", "crashed", "escape", "error"};

// A missing key and a JSON null both give NaN, so a run without a figure is never mistaken for one
// at 0.
double Figure(const nlohmann::json& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_number() ? found->get<double>() : NAN;
}

Spread SpreadOfField(const std::vector<RunFigures>& figures, double RunFigures::*field) {
    std::vector<double> values;
    values.reserve(figures.size());
    for (const RunFigures& f : figures) values.push_back(f.*field);
    return SpreadOf(std::move(values));
}

// Formats that use fewer than three numbers are fine, as printf ignores surplus arguments. Text
// beyond 159 characters is cut off.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

const char* OutcomeName(Outcome outcome) { return outcomeNames[static_cast<std::size_t>(outcome)]; }

// Leaves outcome untouched when the name is unknown.
bool OutcomeFromName(const std::string& name, Outcome& outcome) {
    for (std::size_t i = 0; i < outcomeCount; ++i) {
        if (name == outcomeNames[i]) {
            outcome = static_cast<Outcome>(i);
            return true;
        }
    }
    return false;
}

// With four values the 50th percentile has rank 1.5, halfway between sorted[1] and sorted[2].
double Percentile(const std::vector<double>& sorted, double percent) {
    if (sorted.empty()) return NAN;
    const double rank = percent / 100.0 * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // At 100 % the rank is the last index; the clamp keeps the upper neighbour inside the vector.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = rank - static_cast<double>(below);
    return sorted[below] + share * (sorted[above] - sorted[below]);
}

Spread SpreadOf(std::vector<double> values) {
    // Must come before the sums and the sort: one NaN would spoil the mean, and std::sort needs an
    // ordering that NaN breaks.
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    Spread s;
    s.count = values.size();
    if (values.empty()) {
        s.mean = s.standardDeviation = s.p1 = s.p50 = s.p99 = NAN;
        return s;
    }
    // Welford's running sums: no cancellation when the spread is small
    // beside the mean (a periapsis of 260 km varying by metres).
    double mean = 0, squares = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double delta = values[i] - mean;
        mean += delta / static_cast<double>(i + 1);
        // One factor uses the mean before this value, the other the mean after it. For 1 and 3 the
        // second step has delta 2 and new mean 2, adding 2 · 1 = 2, so the deviation is sqrt(2 /
        // 1).
        squares += delta * (values[i] - mean);
    }
    s.mean = mean;
    s.standardDeviation = values.size() > 1 ? std::sqrt(squares / static_cast<double>(values.size() - 1)) : 0.0;
    std::sort(values.begin(), values.end());
    s.p1 = Percentile(values, 1);
    s.p50 = Percentile(values, 50);
    s.p99 = Percentile(values, 99);
    return s;
}

Interval WilsonInterval(std::size_t hits, std::size_t trials) {
    // No trials say nothing about the share, so the interval is the whole range; this also avoids
    // dividing by zero.
    if (trials == 0) return {0, 1};
    constexpr double z = 1.959963984540054;  // the normal's 97.5th percentile
    const double n = static_cast<double>(trials), p = static_cast<double>(hits) / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z / denominator * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    // For 0 of 10 centre and half are both about 0.1388, giving 0 to 0.2775; the clamps stop
    // rounding from pushing a bound past 0 or 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

RunFigures FiguresOf(const nlohmann::json& line) {
    RunFigures f;
    f.run = line.value("run", std::uint64_t{0});
    // An unknown outcome name counts as an error, so the run still enters the totals. A run or
    // outcome key of the wrong JSON type makes value() throw.
    if (!OutcomeFromName(line.value("outcome", std::string()), f.outcome)) f.outcome = Outcome::Error;
    f.periapsis = Figure(line, "periapsis");
    f.apoapsis = Figure(line, "apoapsis");
    f.inclination = Figure(line, "inclination");
    return f;
}

void RunStatistics::Add(const RunFigures& run) {
    figures_.push_back(run);
    // Kept in step with figures_, so the outcome counts add up to runs().
    ++byOutcome_[static_cast<std::size_t>(run.outcome)];
}

Spread RunStatistics::periapsis() const { return SpreadOfField(figures_, &RunFigures::periapsis); }
Spread RunStatistics::apoapsis() const { return SpreadOfField(figures_, &RunFigures::apoapsis); }
Spread RunStatistics::inclination() const { return SpreadOfField(figures_, &RunFigures::inclination); }

std::string RunStatistics::Text() const {
    std::string text = "runs: " + std::to_string(runs());
    for (std::size_t i = 0; i < outcomeCount; ++i) {
        if (byOutcome_[i] > 0) text += ", " + std::string(outcomeNames[i]) + " " + std::to_string(byOutcome_[i]);
    }
    text += "\n";
    const std::size_t orbits = count(Outcome::Orbit);
    // With no runs the line reads 0.00 % with an interval of 0.00 to 100.00 %.
    const Interval interval = WilsonInterval(orbits, runs());
    text += Format("orbit: %.2f %% (95 %% interval %.2f to %.2f %%)\n",
                   runs() > 0 ? 100.0 * static_cast<double>(orbits) / static_cast<double>(runs()) : 0.0,
                   100.0 * interval.low, 100.0 * interval.high);
    const struct {
        const char* name;
        const char* unit;
        Spread spread;
    } rows[] = {
        {"periapsis", "km", periapsis()}, {"apoapsis", "km", apoapsis()}, {"inclination", "deg", inclination()}};
    for (const auto& row : rows) {
        const Spread& s = row.spread;
        text += std::string(row.name) + " (" + row.unit + ", " + std::to_string(s.count) + " runs): ";
        text += Format("mean %.3f, sd %.3f, ", s.mean, s.standardDeviation);
        text += Format("p1 %.3f, p50 %.3f, p99 %.3f\n", s.p1, s.p50, s.p99);
    }
    return text;
}

}  // namespace padsim::dispersion
