/*
 * Turns the JSON lines of runs into figures, gathers them and writes the summary text. A line goes
 * through FiguresOf, which puts NaN for a figure it cannot read, and then into RunStatistics::Add,
 * which counts outcomes and judgements and moves the draws into columns. Spreads are not kept up
 * to date as runs arrive: each request copies the wanted figure out of the runs held and works it
 * out anew. NaN is the one mark for "no figure" throughout, and SpreadOf drops it before any sum
 * or sort.
 */
#include "dispersion/RunStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace padsim::dispersion {

namespace {

// Indexed by the value of Outcome, so the order must be the enum's. A new outcome needs
// outcomeCount raised and its name at the same index; a place left empty would be a null pointer
// that OutcomeFromName compares with.
constexpr const char* outcomeNames[outcomeCount] = {"orbit", "suborbital", "crashed", "escape", "error"};

// A missing key, a null and a text all give NaN instead of an exception, so one odd field does not
// stop the summary.
double Figure(const nlohmann::json& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_number() ? found->get<double>() : NAN;
}

// The member pointer picks the figure, so one loop serves all three spreads. NaN figures are
// copied too; SpreadOf takes them out.
Spread SpreadOfField(const std::vector<RunFigures>& figures, double RunFigures::*field, bool inOrbitOnly) {
    std::vector<double> values;
    values.reserve(figures.size());
    for (const RunFigures& f : figures) {
        if (!inOrbitOnly || f.outcome == Outcome::Orbit) values.push_back(f.*field);
    }
    return SpreadOf(std::move(values));
}

// The format may use up to three conversions, all for double; arguments it does not use are
// ignored. Text past 159 characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// 3 of 6 gives "50.00 % (95 % interval 18.76 to 81.24 %)". With no trials the share is written as
// 0 and the interval as 0 to 100 %, which avoids 0 / 0.
std::string Share(std::size_t hits, std::size_t trials) {
    const Interval interval = WilsonInterval(hits, trials);
    return Format("%.2f %% (95 %% interval %.2f to %.2f %%)",
                  trials > 0 ? 100.0 * static_cast<double>(hits) / static_cast<double>(trials) : 0.0,
                  100.0 * interval.low, 100.0 * interval.high);
}

}  // namespace

const char* OutcomeName(Outcome outcome) { return outcomeNames[static_cast<std::size_t>(outcome)]; }

// The match is exact, case included, and outcome is left as it was when no name fits.
bool OutcomeFromName(const std::string& name, Outcome& outcome) {
    for (std::size_t i = 0; i < outcomeCount; ++i) {
        if (name == outcomeNames[i]) {
            outcome = static_cast<Outcome>(i);
            return true;
        }
    }
    return false;
}

// For 10, 20, 30, 40 at 50 percent the rank is 0.5 * 3 = 1.5, so the result is 20 + 0.5 * (30 -
// 20) = 25. The values must be sorted and free of NaN.
double Percentile(const std::vector<double>& sorted, double percent) {
    if (sorted.empty()) return NAN;
    const double rank = percent / 100.0 * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // At 100 percent below is already the last index; without the bound the line would read one
    // past the end.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = rank - static_cast<double>(below);
    return sorted[below] + share * (sorted[above] - sorted[below]);
}

// Works on its own copy, which it filters and sorts, so the caller's order is kept.
Spread SpreadOf(std::vector<double> values) {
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
    // For 2 and 4: the first step gives mean 2 and squares 0, the second has delta 2, mean 3 and
    // squares 2 * (4 - 3) = 2, so the deviation is sqrt(2 / 1).
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double delta = values[i] - mean;
        mean += delta / static_cast<double>(i + 1);
        // Multiplies the distance from the old mean by that from the new one, so delta must be
        // taken before mean moves and this line must follow it.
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

// Expects hits no greater than trials. Unlike p plus or minus an error, the interval keeps a width
// at the ends: 10 of 10 gives about 0.7225 to 1.
Interval WilsonInterval(std::size_t hits, std::size_t trials) {
    if (trials == 0) return {0, 1};
    constexpr double z = 1.959963984540054;  // the normal's 97.5th percentile
    const double n = static_cast<double>(trials), p = static_cast<double>(hits) / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z / denominator * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    // At 0 or all hits one end is exactly 0 or 1 on paper; the bounds keep rounding from carrying
    // it outside.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// The line must be a JSON object. The library throws when run or outcome is there with a type that
// does not convert, while the other fields fall back quietly.
RunFigures FiguresOf(const nlohmann::json& line) {
    RunFigures f;
    f.run = line.value("run", std::uint64_t{0});
    // A missing or unknown outcome counts as an error, so the run still appears in the totals.
    if (!OutcomeFromName(line.value("outcome", std::string()), f.outcome)) f.outcome = Outcome::Error;
    f.periapsis = Figure(line, "periapsis");
    f.apoapsis = Figure(line, "apoapsis");
    f.inclination = Figure(line, "inclination");
    f.missedBy = Figure(line, "missedBy");
    f.cutoffTime = Figure(line, "cutoffTime");
    f.propellantLeft = Figure(line, "propellantLeft");
    // Only a true or false makes the run judged; otherwise it stays NotJudged and out of the
    // tolerance share.
    if (const auto within = line.find("withinTolerance"); within != line.end() && within->is_boolean()) {
        f.judgement = within->get<bool>() ? Judgement::Within : Judgement::Outside;
    }
    if (const auto draws = line.find("draws"); draws != line.end() && draws->is_object()) {
        for (const auto& [name, value] : draws->items()) {
            f.draws.emplace_back(name, value.is_number() ? value.get<double>() : NAN);
        }
    }
    return f;
}

void RunStatistics::Add(const RunFigures& run) {
    // The number of runs before this one, which is also this run's row in every draw column.
    const std::size_t index = figures_.size();
    figures_.push_back(run);
    RunFigures& kept = figures_.back();
    ++byOutcome_[static_cast<std::size_t>(run.outcome)];
    if (run.judgement != Judgement::NotJudged) ++judged_;
    if (run.judgement == Judgement::Within) ++within_;
    for (const auto& [name, value] : run.draws) {
        // A structured binding is captured by name only from C++20 on, which
        // clang 14 does not implement: the lambda takes its own reference.
        auto column = std::find_if(draws_.begin(), draws_.end(),
                                   [&drawn = name](const DrawColumn& c) { return c.name == drawn; });
        // insert may move the columns, so the iterator is taken from its result.
        if (column == draws_.end()) column = draws_.insert(draws_.end(), DrawColumn{name, {}});
        // Fills the rows of earlier runs: a draw first seen in the run at index 2 gets NaN, NaN
        // and then its value.
        column->values.resize(index, NAN);
        column->values.push_back(value);
    }
    // Gives NaN to the columns this run had no draw for, so that every column is as long as
    // figures_ after each Add.
    for (DrawColumn& c : draws_) c.values.resize(index + 1, NAN);
    // The values are in the columns now. clear() alone would keep the memory for each run.
    kept.draws.clear();
    kept.draws.shrink_to_fit();
}

Spread RunStatistics::periapsis(bool inOrbitOnly) const {
    return SpreadOfField(figures_, &RunFigures::periapsis, inOrbitOnly);
}
Spread RunStatistics::apoapsis(bool inOrbitOnly) const {
    return SpreadOfField(figures_, &RunFigures::apoapsis, inOrbitOnly);
}
Spread RunStatistics::inclination(bool inOrbitOnly) const {
    return SpreadOfField(figures_, &RunFigures::inclination, inOrbitOnly);
}

std::string RunStatistics::Text() const {
    std::string text = "runs: " + std::to_string(runs());
    // Outcomes that did not occur are left out, and the counts shown add up to the runs.
    for (std::size_t i = 0; i < outcomeCount; ++i) {
        if (byOutcome_[i] > 0) text += ", " + std::string(outcomeNames[i]) + " " + std::to_string(byOutcome_[i]);
    }
    text += "\n";
    text += "orbit: " + Share(count(Outcome::Orbit), runs()) + "\n";
    // The share is of the judged runs, not of all runs.
    if (judged_ > 0) text += "within tolerance: " + Share(within_, judged_) + "\n";
    for (const bool inOrbitOnly : {false, true}) {
        const struct {
            const char* name;
            const char* unit;
            Spread spread;
        } rows[] = {{"periapsis", "km", periapsis(inOrbitOnly)},
                    {"apoapsis", "km", apoapsis(inOrbitOnly)},
                    {"inclination", "deg", inclination(inOrbitOnly)}};
        for (const auto& row : rows) {
            const Spread& s = row.spread;
            // The count is that of the finite figures, so it can differ from row to row and from
            // the number of runs.
            text += std::string(row.name) + " (" + row.unit + ", " + std::to_string(s.count) +
                    (inOrbitOnly ? " runs in orbit): " : " runs): ");
            text += Format("mean %.3f, sd %.3f, ", s.mean, s.standardDeviation);
            text += Format("p1 %.3f, p50 %.3f, p99 %.3f\n", s.p1, s.p50, s.p99);
        }
    }
    return text;
}

}  // namespace padsim::dispersion
