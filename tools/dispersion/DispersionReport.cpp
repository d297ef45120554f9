/*
 * Turns the statistics of a batch of dispersed flights into one HTML page and writes it as
 * report.html. DispersionHtml passes a single Markup through the helpers in page order, and a
 * helper closes what it opens, so the next one starts at the page's top level. Figures come from
 * page.statistics, which is dereferenced unchecked and so must be set; the nominal flight and the
 * worst runs come as JSON and may lack keys. Whether any run was judged against targets decides
 * the wording, colours and grouping throughout.
 */
#include "dispersion/DispersionReport.h"

#include <cmath>
#include <cstdio>

#include "dispersion/DispersionSetup.h"
#include "dispersion/Drivers.h"
#include "padsim/ScenarioFile.h"
#include "report/DistributionPlots.h"
#include "report/Markup.h"
#include "report/PageLayout.h"

namespace padsim::dispersion {

namespace {

using report::Markup;
using report::Table;

// At most this many points on the scatter, every n-th run: a million dots
// would make a page no browser opens.
constexpr std::size_t scatterPoints = 4000;

// Indexed by the numeric value of Outcome, so the order must follow the enum. With fewer colours
// than outcomes the rest would be null pointers.
constexpr const char* outcomeColours[outcomeCount] = {"#1f8a3a", "#1f5fa8", "#c0392b", "#8e44ad", "#555555"};
constexpr const char* withinColour = "#1f8a3a";
constexpr const char* outsideColour = "#d4a017";

// Infinity and NaN become a dash, so a figure that could not be computed does not appear as "nan"
// in a table.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// A missing key, a null and a string all give the same dash. The end test has to come first, since
// the iterator may not be dereferenced without it.
std::string FigureText(const nlohmann::json& line, const char* key, int decimals) {
    const auto found = line.find(key);
    return found != line.end() && found->is_number() ? Fixed(found->get<double>(), decimals) : "-";
}

// For example 3 hits in 4 trials start with "75.00 %" and end with "3 of 4 runs". Zero trials give
// a share of 0 instead of a division by zero.
std::string ShareText(std::size_t hits, std::size_t trials) {
    const Interval interval = WilsonInterval(hits, trials);
    const double share = trials > 0 ? 100.0 * static_cast<double>(hits) / static_cast<double>(trials) : 0.0;
    return Fixed(share, 2) + " % (95 % interval " + Fixed(100 * interval.low, 2) + " to " +
           Fixed(100 * interval.high, 2) + " %), " + std::to_string(hits) + " of " + std::to_string(trials) + " runs";
}

// The word after `option` in the setup's words, empty when not there.
std::string WordAfter(const std::vector<std::string>& words, const std::string& option) {
    // Written as i + 1 < size so that an empty list does not wrap around, and so that an option
    // standing last, with no word after it, is not matched. The first match wins.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == option) return words[i + 1];
    }
    return "";
}

// The card the page opens with: how often the runs reach orbit and, with
// targets, how often within tolerance; green when every run is in orbit
// (within tolerance, with targets), amber otherwise.
void Card(Markup& m, const DispersionPage& page) {
    const RunStatistics& s = *page.statistics;
    const bool judged = s.judged() > 0;
    // Without the test for runs, an empty batch would compare 0 with 0 and turn the card green.
    const bool all = s.runs() > 0 && (judged ? s.within() == s.judged() : s.count(Outcome::Orbit) == s.runs());
    m.Open("div",
           {{"class", std::string("summary ") + (all ? "outcome-orbit" : "outcome-amber")}, {"id", "dispersion-card"}});
    // The percentage is divided by the judged runs when there are targets, by all runs otherwise.
    // The colour compares counts, not this rounded text: 9999 of 10000 reads "100.0 %" here and
    // the card is still amber.
    m.Element("p", {{"class", "outcome"}},
              std::to_string(s.runs()) + " runs: " +
                  Fixed(s.runs() > 0 ? 100.0 * static_cast<double>(judged ? s.within() : s.count(Outcome::Orbit)) /
                                           static_cast<double>(judged ? s.judged() : s.runs())
                                     : 0.0,
                        1) +
                  (judged ? " % within tolerance" : " % in orbit"));
    std::vector<std::pair<std::string, std::string>> rows = {
        {"In orbit (periapsis at least 100 km)", ShareText(s.count(Outcome::Orbit), s.runs())}};
    if (judged) {
        const std::string inclination = WordAfter(page.words, "--inclination");
        // The targets are quoted from the setup's words, so option and value must be separate
        // words there. The inclination part is left out when that option is absent. The 0.5
        // degrees is fixed text, not read from the setup.
        rows.push_back({"Within tolerance of " + WordAfter(page.words, "--periapsis") + " × " +
                            WordAfter(page.words, "--apoapsis") + " km (± " + WordAfter(page.words, "--tolerance") +
                            " km" + (inclination.empty() ? "" : ", " + inclination + "° ± 0.5°") + ")",
                        ShareText(s.within(), s.judged())});
    }
    report::CardTable(m, rows);
    m.Close();
}

// Outcomes with no runs still get a row, so the table has the same shape for any batch.
void Summary(Markup& m, const RunStatistics& s) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < outcomeCount; ++i) {
        // The cast needs the outcomes to be numbered from 0 without gaps.
        const auto o = static_cast<Outcome>(i);
        const double share =
            s.runs() > 0 ? 100.0 * static_cast<double>(s.count(o)) / static_cast<double>(s.runs()) : 0.0;
        rows.push_back({OutcomeName(o), std::to_string(s.count(o)), Fixed(share, 2) + " %"});
    }
    Table(m, {"outcome", "runs", "share"}, rows, {false, true, true});
    const Interval interval = WilsonInterval(s.count(Outcome::Orbit), s.runs());
    m.Element("p", {},
              "Share reaching orbit (periapsis at least 100 km): 95 % interval " + Fixed(100 * interval.low, 2) +
                  " to " + Fixed(100 * interval.high, 2) + " %.");
    // The vector is used again for the second table; without clearing, the three-cell outcome rows
    // would show up under its seven headings.
    rows.clear();
    // Two passes of three figures give six rows, first over all runs and then over those in orbit,
    // so that the effect of failed runs on mean and deviation can be seen.
    for (const bool inOrbit : {false, true}) {
        const std::string over = inOrbit ? ", runs in orbit" : ", all runs";
        const struct {
            std::string name;
            Spread spread;
        } spreads[] = {{"periapsis (km)" + over, s.periapsis(inOrbit)},
                       {"apoapsis (km)" + over, s.apoapsis(inOrbit)},
                       {"inclination (deg)" + over, s.inclination(inOrbit)}};
        for (const auto& row : spreads) {
            const Spread& x = row.spread;
            rows.push_back({row.name, std::to_string(x.count), Fixed(x.mean, 3), Fixed(x.standardDeviation, 3),
                            Fixed(x.p1, 3), Fixed(x.p50, 3), Fixed(x.p99, 3)});
        }
    }
    Table(m, {"figure", "runs", "mean", "sd", "1st pct", "median", "99th pct"}, rows,
          {false, true, true, true, true, true, true});
}

void Plots(Markup& m, const DispersionPage& page) {
    const RunStatistics& s = *page.statistics;
    const std::vector<RunFigures>& figures = s.figures();
    // One row per histogram: key finds the figure in the nominal flight's JSON, field finds the
    // same figure in a run. The two must name the same quantity, or the nominal mark lands on the
    // wrong scale.
    const struct {
        const char* id;
        const char* title;
        const char* label;
        const char* key;
        double RunFigures::*field;
    } histograms[] = {
        {"histogram-periapsis", "Periapsis", "periapsis altitude (km)", "periapsis", &RunFigures::periapsis},
        {"histogram-apoapsis", "Apoapsis", "apoapsis altitude (km)", "apoapsis", &RunFigures::apoapsis},
        {"histogram-inclination", "Inclination", "inclination (deg)", "inclination", &RunFigures::inclination},
        {"histogram-cutoff", "Engine cut-off", "cut-off time of the launch vehicle (s)", "cutoffTime",
         &RunFigures::cutoffTime},
        {"histogram-propellant", "Propellant left", "propellant left in the launch vehicle (kg)", "propellantLeft",
         &RunFigures::propellantLeft}};
    // The periapsis plots ask whether the runs reached orbit: drawn for the
    // runs in orbit, on a scale that shows their spread, with the others
    // counted beside; all runs when none reached orbit.
    const std::size_t inOrbit = s.count(Outcome::Orbit);
    // With 480 of 500 runs in orbit this is true and 20 are left out. With 500 of 500 nothing
    // would be left out, and with 0 of 500 the plot would be empty, so both draw everything.
    const bool orbitOnly = inOrbit > 0 && inOrbit < figures.size();
    std::string others;
    if (orbitOnly) {
        for (std::size_t i = 0; i < outcomeCount; ++i) {
            const auto o = static_cast<Outcome>(i);
            if (o == Outcome::Orbit || s.count(o) == 0) continue;
            others += (others.empty() ? "" : ", ") + std::to_string(s.count(o)) + " " + OutcomeName(o);
        }
        // The prefix goes on last because the loop uses the empty string to tell whether a comma
        // is needed.
        others = "runs in orbit only; not drawn: " + others;
    }
    const std::string orbitLine = "orbit: periapsis 100 km";
    for (const auto& h : histograms) {
        report::Histogram plot;
        const bool periapsis = h.field == &RunFigures::periapsis;
        plot.id = h.id;
        plot.title = h.title;
        plot.xLabel = h.label;
        // Coloured by outcome; with targets the runs in orbit split into
        // those within tolerance and those outside.
        const bool judged = s.judged() > 0;
        // With targets, group 0 is within tolerance and group 1 is in orbit but outside it. The
        // loop below then starts at outcome 1, which relies on Orbit being outcome 0.
        if (judged) {
            plot.groups.push_back({"within tolerance", withinColour, {}});
            plot.groups.push_back({"orbit, outside tolerance", outsideColour, {}});
        }
        for (std::size_t i = judged ? 1 : 0; i < outcomeCount; ++i) {
            plot.groups.push_back({OutcomeName(static_cast<Outcome>(i)), outcomeColours[i], {}});
        }
        for (const RunFigures& f : figures) {
            // Only the periapsis histogram drops the runs short of orbit; the other four draw them
            // even when orbitOnly is set.
            if (periapsis && orbitOnly && f.outcome != Outcome::Orbit) continue;
            std::size_t group = static_cast<std::size_t>(f.outcome);
            // The two orbit groups take the place of one, so other outcomes move up by one:
            // outcome 3 goes to group 4. A run in orbit with any judgement but Within counts as
            // outside.
            if (judged) group = f.outcome == Outcome::Orbit ? (f.judgement == Judgement::Within ? 0 : 1) : group + 1;
            plot.groups[group].values.push_back(f.*h.field);
        }
        // Empty groups go only after filling, because the loop above finds groups by position and
        // an earlier removal would shift them.
        std::erase_if(plot.groups, [](const report::HistogramGroup& g) { return g.values.empty(); });
        if (periapsis) {
            plot.lines.push_back({100, orbitLine});
            if (orbitOnly) plot.note = others;
        }
        // When there is no nominal object, end() merely gives the variable a value of the right
        // type. The condition below tests is_object again before looking at it.
        const auto nominal = page.nominal.is_object() ? page.nominal.find(h.key) : page.nominal.end();
        if (page.nominal.is_object() && nominal != page.nominal.end() && nominal->is_number()) {
            plot.nominal = nominal->get<double>();
            plot.hasNominal = true;
        }
        m.Open("figure");
        m.Raw(report::HistogramSvg(plot));
        m.Close();
    }
    report::Scatter scatter;
    scatter.id = "scatter-apsides";
    scatter.title = "Periapsis against apoapsis";
    scatter.xLabel = "apoapsis altitude (km)";
    scatter.yLabel = "periapsis altitude (km)";
    // The scatter keeps one group per outcome, without the split by tolerance, so the outcome's
    // number is the group's index directly.
    for (std::size_t i = 0; i < outcomeCount; ++i) {
        scatter.groups.push_back({OutcomeName(static_cast<Outcome>(i)), outcomeColours[i], {}, {}});
    }
    scatter.levels.push_back({100, orbitLine, "#2e8b3d"});
    if (orbitOnly) scatter.note = others;
    // Adding 1 keeps the step above zero, without which the loop would not end, and holds the dots
    // to the limit: 3999 runs give step 1, 4000 give step 2 and 2000 dots, 10000 give step 3 and
    // 3334 dots.
    const std::size_t stride = figures.size() / scatterPoints + 1;
    for (std::size_t i = 0; i < figures.size(); i += stride) {
        // The step counts runs before this filter, so with orbitOnly fewer dots are drawn than the
        // step alone would give.
        if (orbitOnly && figures[i].outcome != Outcome::Orbit) continue;
        report::ScatterGroup& g = scatter.groups[static_cast<std::size_t>(figures[i].outcome)];
        g.x.push_back(figures[i].apoapsis);
        g.y.push_back(figures[i].periapsis);
    }
    if (page.nominal.is_object()) {
        const RunFigures nominal = FiguresOf(page.nominal);
        scatter.nominalX = nominal.apoapsis;
        scatter.nominalY = nominal.periapsis;
        // The mark needs both coordinates, so one figure that is not finite switches it off.
        scatter.hasNominal = std::isfinite(nominal.apoapsis) && std::isfinite(nominal.periapsis);
    }
    m.Open("figure");
    m.Raw(report::ScatterSvg(scatter));
    m.Close();
    if (stride > 1) {
        m.Element("p", {{"class", "note"}}, "The scatter shows every " + std::to_string(stride) + "th run.");
    }
}

// Each draw's correlation with the distance from the targets (or the
// periapsis), largest first, with a bar to read it at a glance.
void Drivers(Markup& m, const RunStatistics& s) {
    // The rows keep the order in which DriversOf returns them; nothing is sorted here.
    const std::vector<Driver> drivers = DriversOf(s);
    if (drivers.empty()) {
        m.Element("p", {{"class", "note"}}, "Nothing was varied.");
        return;
    }
    m.Element("p", {},
              "Pearson's correlation of each draw with the " + DriversMeasure(s) +
                  " over the runs; the larger its size, the more the draw drives the " +
                  (s.judged() > 0 ? "misses" : "periapsis") + ". A positive one means more of the draw, more of it.");
    m.Open("div", {{"class", "table-box"}});
    m.Open("table", {{"id", "drivers"}});
    m.Open("tr");
    for (const char* head : {"draw", "correlation", "", "runs"}) m.Element("th", {}, head);
    m.Close();
    for (const Driver& d : drivers) {
        m.Open("tr");
        m.Element("td", {}, d.draw);
        m.Element("td", {{"class", "number"}}, Fixed(d.correlation, 3));
        m.Open("td");
        // A correlation of -0.5 gives a blue bar 60 wide, 0.75 a red one 90 wide. A full 1 gives
        // 120, which with 2 on either side fills the 124 of the viewBox. A correlation that is not
        // finite gets no bar and a dash as its number.
        const double width = std::isfinite(d.correlation) ? 120 * std::abs(d.correlation) : 0;
        m.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                       {"class", "driver-bar"},
                       {"width", "124"},
                       {"height", "12"},
                       {"viewBox", "0 0 124 12"}});
        m.Empty("rect", {{"x", "2"},
                         {"y", "2"},
                         {"width", report::Number(width)},
                         {"height", "8"},
                         {"fill", d.correlation > 0 ? "#c0392b" : "#1f5fa8"}});
        // Closes the svg, then the cell around it; the row stays open for the count of runs.
        m.Close();
        m.Close();
        m.Element("td", {{"class", "number"}}, std::to_string(d.runs));
        m.Close();
    }
    m.Close();
    m.Close();
}

void Worst(Markup& m, const DispersionPage& page) {
    std::vector<std::vector<std::string>> rows;
    for (const nlohmann::json& line : page.worst) {
        // The default covers a missing key only. A value of the wrong type makes the JSON library
        // throw, and the exception leaves DispersionHtml.
        const std::uint64_t run = line.value("run", std::uint64_t{0});
        std::string outcome = line.value("outcome", "");
        if (line.contains("reason") && line["reason"].is_string()) outcome += ": " + line["reason"].get<std::string>();
        std::string draws;
        // Kept in a named variable because items() only refers to the object: called on the
        // temporary from value(), it could be left dangling while the loop runs.
        const nlohmann::json drawn = line.value("draws", nlohmann::json::object());
        for (const auto& [name, value] : drawn.items()) {
            draws +=
                (draws.empty() ? "" : ", ") + name + " " + (value.is_number() ? Fixed(value.get<double>(), 4) : "-");
        }
        const auto reason = line.find("cutoffReason");
        // The nine cells must stay in step with the headings and the number flags passed to Table
        // below. The last one is built from the setup's words, the seed and this run's number.
        rows.push_back({std::to_string(run), outcome, FigureText(line, "periapsis", 1), FigureText(line, "apoapsis", 1),
                        FigureText(line, "inclination", 3), FigureText(line, "cutoffTime", 1),
                        reason != line.end() && reason->is_string() ? reason->get<std::string>() : "-",
                        draws.empty() ? "-" : draws, FlyAgainCommand(page.words, page.seed, run)});
    }
    if (rows.empty()) {
        m.Element("p", {{"class", "note"}}, "No runs.");
        return;
    }
    Table(m,
          {"run", "outcome", "periapsis (km)", "apoapsis (km)", "inclination (deg)", "cut-off (s)", "cut-off reason",
           "draws", "fly it again"},
          rows, {true, false, true, true, true, true, false, false, false});
}

}  // namespace

std::string DispersionHtml(const DispersionPage& page) {
    Markup m;
    report::OpenPage(m, "Dispersion", page.scenario);
    Card(m, page);
    // Joined with single spaces for reading only, with no quoting; the command that repeats a run
    // comes from FlyAgainCommand.
    std::string words;
    for (const std::string& w : page.words) words += (words.empty() ? "" : " ") + w;
    m.Element(
        "p", {},
        std::to_string(page.statistics->runs()) + " runs of " + words + ", seed " + std::to_string(page.seed) + ".");
    // Anything but a JSON object counts as no nominal flight, and nominalNote then gives the
    // reason. Plots makes the same test, so text and marks agree.
    if (page.nominal.is_object()) {
        m.Element("p", {},
                  "Nominal flight (every sigma 0): " + page.nominal.value("outcome", std::string("?")) +
                      ", periapsis " + FigureText(page.nominal, "periapsis", 1) + " km, apoapsis " +
                      FigureText(page.nominal, "apoapsis", 1) + " km, inclination " +
                      FigureText(page.nominal, "inclination", 3) + " deg; marked in orange on the plots.");
    } else {
        m.Element("p", {{"class", "note"}}, "No nominal flight: " + page.nominalNote);
    }
    m.Element("h2", {}, "Summary");
    Summary(m, *page.statistics);
    m.Element("h2", {}, "Spread");
    Plots(m, page);
    // Uses the same test as the paragraph in Drivers, so heading and text name the same measure.
    m.Element("h2", {}, "What drives the " + std::string(page.statistics->judged() > 0 ? "misses" : "periapsis"));
    Drivers(m, *page.statistics);
    m.Element("h2", {}, "Ten worst runs");
    Worst(m, page);
    return m.Finish();
}

// The page is built in full before the write begins, so an exception while building leaves an
// earlier report as it was. The name is fixed: a second report in the same folder takes the place
// of the first. The result and the error text are those of the write.
bool WriteDispersionReport(const std::string& folder, const DispersionPage& page, std::string& error) {
    return sim::WriteFileAtomically(folder + "/report.html", DispersionHtml(page), error);
}

}  // namespace padsim::dispersion
