/*
 * Turns the results of a finished tune into the XHTML card for the report page. TunedNumbers reads
 * the written text back as a guidance file and pairs each tuned number's old and new spelling;
 * TuneCardHtml then lays out the targets, the search, the ensemble and validation rows when there
 * are such, and that table of numbers. The small helpers above them format one cell each, and a
 * value that cannot be given shows as "-".
 */
#include "tune/TuneCard.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "report/Markup.h"

namespace padsim::tune {

namespace {

// Infinite and NaN values give "-" instead of the "inf" or "nan" that snprintf would print. The
// text is bounded by the buffer, so a number of more than 63 characters is cut.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// With no trials the share is set to 0 rather than divided by zero. The interval's ends are
// fractions, hence the factor 100: 24 hits of 32 read "75.0 %" ahead of the interval.
std::string Share(std::size_t hits, std::size_t trials) {
    const dispersion::Interval i = dispersion::WilsonInterval(hits, trials);
    const double share = trials > 0 ? 100.0 * static_cast<double>(hits) / static_cast<double>(trials) : 0.0;
    return Fixed(share, 1) + " % (95 % interval " + Fixed(100 * i.low, 1) + " to " + Fixed(100 * i.high, 1) + " %), " +
           std::to_string(hits) + " of " + std::to_string(trials);
}

std::string EnsembleText(const EnsembleResult& r) {
    return std::to_string(r.within) + " of " + std::to_string(r.flights) + " within tolerance, mean distance " +
           Fixed(r.meanDistance, 1) + " km";
}

// The two shares have different denominators: orbits are counted over all the runs, those within
// tolerance over the judged runs. A null validation gives "-", one that did not fly gives its
// error.
std::string ValidationCell(const Validation* v, bool inOrbit) {
    if (v == nullptr) return "-";
    if (!v->flown) return "not flown: " + v->error;
    const dispersion::RunStatistics& s = v->statistics;
    return inOrbit ? Share(s.count(dispersion::Outcome::Orbit), s.runs()) : Share(s.within(), s.judged());
}

}  // namespace

std::vector<TuneCardContent::Number> TunedNumbers(const GuidanceFile& file, const TuneSpace& space,
                                                  const std::string& written) {
    std::vector<TuneCardContent::Number> numbers;
    // The written text needs its own parse: a number of another length shifts the offsets after
    // it, as 45 becoming 47.25 moves them by 3. The two files are matched by entry and argument
    // index, which holds as long as tuning leaves the order of entries alone.
    const GuidanceFile after = ReadGuidanceText(file.path, written);
    // Argument 0 is the entry's time and argument n is args[n - 1], so an argument equal to the
    // size of args is still valid. Anything outside gives "-".
    const auto text = [](const GuidanceFile& f, std::size_t entry, int argument) {
        if (entry >= f.entries.size()) return std::string("-");
        const auto& places = f.entries[entry].places;
        if (argument < 0 || static_cast<std::size_t>(argument) > std::size(places.args)) return std::string("-");
        const auto& place = argument == 0 ? places.time : places.args[static_cast<std::size_t>(argument) - 1];
        return f.text.substr(place.begin, place.end - place.begin);
    };
    for (const TunedNumber& n : space.numbers) {
        numbers.push_back({n.name, text(file, n.entry, n.argument), text(after, n.entry, n.argument)});
    }
    return numbers;
}

std::string TuneCardHtml(const TuneCardContent& c) {
    report::Markup m;
    m.Open("div",
           {{"class", std::string("summary ") + (c.met ? "outcome-orbit" : "outcome-amber")}, {"id", "tune-card"}});
    std::string targets = "periapsis " + Fixed(c.targets.periapsis, 1) + " km, apoapsis " +
                          Fixed(c.targets.apoapsis, 1) + " km, within " + Fixed(c.targets.tolerance, 1) + " km";
    if (c.targets.withInclination) targets += ", inclination " + Fixed(c.targets.inclination, 2) + "° within 0.5°";
    m.Element("p", {{"class", "outcome"}}, std::string(c.met ? "Targets met: " : "Targets not met: ") + targets);
    std::vector<std::pair<std::string, std::string>> rows = {
        {"Best candidate", c.outcome},
        {"Search", std::to_string(c.flights) + " flights in " + Fixed(c.seconds, 1) + " s"},
    };
    if (c.ensemble.size > 0) {
        std::string varied;
        // The separator goes before an item only once something is in the list, and the frame
        // length below joins by the same rule, so it also reads well alone.
        for (const dispersion::Variation& v : c.ensemble.variations) varied += (varied.empty() ? "" : ", ") + v.text;
        if (c.ensemble.frameLengths.given) {
            varied += (varied.empty() ? "" : ", ") + std::string("frame length ") + c.ensemble.frameLengths.text + " s";
        }
        rows.push_back({"Ensemble", std::to_string(c.ensemble.size) + " flights a candidate (seed " +
                                        std::to_string(c.ensemble.seed) + "): " + varied + "; met at " +
                                        Fixed(100 * c.ensemble.share, 0) + " % within tolerance"});
        rows.push_back({"Ensemble, written file", EnsembleText(c.written)});
        rows.push_back({"Ensemble, file as given", EnsembleText(c.given)});
    }
    // The validation of the written file decides whether these rows appear; a missing one for the
    // file as given shows as "-" in its cells.
    if (c.validationWritten != nullptr) {
        const std::string runs =
            std::to_string(c.validationWritten->statistics.runs()) + " runs, seed " + std::to_string(c.validationSeed);
        rows.push_back({"Validation, written file: in orbit", ValidationCell(c.validationWritten, true)});
        rows.push_back({"Validation, written file: within tolerance", ValidationCell(c.validationWritten, false)});
        rows.push_back({"Validation, file as given: in orbit", ValidationCell(c.validationGiven, true)});
        rows.push_back({"Validation, file as given: within tolerance", ValidationCell(c.validationGiven, false)});
        rows.push_back({"Validation runs", runs});
    }
    report::CardTable(m, rows);
    std::vector<std::vector<std::string>> numbers;
    for (const TuneCardContent::Number& n : c.numbers) numbers.push_back({n.name, n.before, "→", n.after});
    report::Table(m, {"tuned number", "as given", "", "as written"}, numbers, {false, true, false, true});
    m.Close();
    return m.Finish();
}

}  // namespace padsim::tune
