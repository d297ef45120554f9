/*
 * Builds the flight report as one HTML text. ReportHtml writes the page from top to bottom into a
 * single Markup, so the order of its statements is the order of the sections, and the small
 * formatters above it turn values into cells and sentences. Values that are not finite end up as
 * "-" in most places, so a flight that lacks a quantity still gets its row. Plots come ready-made
 * as SVG text, from FlightPlots or from the content, and are put in through Raw.
 */
#include "report/ReportPage.h"

#include <cmath>
#include <cstdio>

#include "Angles.h"
#include "report/Markup.h"
#include "report/PageLayout.h"

namespace padsim::report {

namespace {

using config_text::Pi;
constexpr double earthGM = 3.986004418e14;  // m³/s²

// Marks the page once the browser has laid its plots out: the number of
// plots with a drawn line, for whoever opens it headless to look.
constexpr const char* script = R"(
window.addEventListener('load', function () {
  var drawn = 0;
  document.querySelectorAll('svg.plot').forEach(function (svg) {
    var lines = svg.querySelectorAll('polyline');
    for (var i = 0; i !== lines.length; i++) {
      var box = lines[i].getBBox();
      if (box.width + box.height !== 0) { drawn++; break; }
    }
  });
  document.body.setAttribute('data-plots-drawn', String(drawn));
});
)";

// Anything that would round to zero is made a plain zero first: with one decimal the limit is
// 0.05, so -0.04 gives "0.0". Not finite gives "-", which callers adding a unit have to allow for.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0.0"
    // snprintf keeps to the size given, so a huge number is cut short rather than written past the
    // end.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Takes the JSON value itself, so that a null or missing altitude can be passed on and shows as
// "-".
std::string Kilometres(const nlohmann::json& metres) {
    return metres.is_number() ? Fixed(metres.get<double>() / 1000.0, 1) + " km" : std::string("-");
}

std::string WithThousands(double value) {
    if (!std::isfinite(value)) return "-";
    std::string digits = Fixed(std::fabs(value), 0);
    // Works from the right, so the positions still to come do not shift: 1234567 becomes 1234,567
    // and then 1,234,567. The sign is kept out until the end, or 123456 below zero would come out
    // as "-,123,456".
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    // From -0.5 up to 0 the digits round to "0", which must not get a minus sign.
    return (value < -0.5 ? "-" : "") + digits;
}

std::string Seconds(double time) { return std::isfinite(time) ? Fixed(time, 1) + " s" : std::string("-"); }

// The card's colour and first line: green for an orbit, amber for anything
// short of one that is not a wreck, red for a crash.
std::pair<std::string, std::string> OutcomeLine(const ReportContent& content) {
    const FlightOutcome& o = content.summary.outcome;
    const std::string who = o.vessel.empty() ? std::string("No vessel") : o.vessel;
    auto km = [](double metres) { return Fixed(metres / 1000.0, 1); };
    switch (o.kind) {
        case OutcomeKind::Orbit:
            // The inclination is held in radians and the altitudes in metres; both are converted
            // only here, for the text.
            return {"outcome-orbit", who + " in orbit: " + km(o.periapsis) + " × " + km(o.apoapsis) + " km, " +
                                         Fixed(o.inclination * 180.0 / Pi, 2) + "°, reached at " +
                                         Seconds(content.summary.orbitReached)};
        case OutcomeKind::Escape:
            return {"outcome-amber",
                    who + " on an escape trajectory (periapsis " + km(o.periapsis) + " km) at " + Seconds(o.time)};
        case OutcomeKind::Suborbital:
            return {"outcome-amber", who + " sub-orbital: periapsis " + km(o.periapsis) + " km, apoapsis " +
                                         km(o.apoapsis) + " km at " + Seconds(o.time)};
        case OutcomeKind::Crashed: return {"outcome-crashed", who + " crashed at " + Seconds(o.time)};
        case OutcomeKind::Landed: return {"outcome-amber", who + " on the ground at " + Seconds(o.time)};
        // Leaves the switch for the fallback below. Without a default case, a compiler can warn
        // when a new kind is not handled.
        case OutcomeKind::Unknown: break;
    }
    return {"outcome-unknown", who + ": no orbit to judge"};
}

void SummaryCard(Markup& m, const ReportContent& content) {
    const auto [kind, line] = OutcomeLine(content);
    const FlightSummary& s = content.summary;
    const FlightLoads& l = s.loads;
    // The outcome's kind becomes a second class of the card, which is what its colour hangs on.
    m.Open("div", {{"class", "summary " + kind}, {"id", "summary"}});
    m.Element("p", {{"class", "outcome"}}, line);
    // The time of a maximum tells whether it was found at all: when it is not finite the whole
    // cell is "-", whatever the value holds. Every row is there in any case, so cards of different
    // flights can be compared line by line.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Maximum dynamic pressure", std::isfinite(l.maxDynamicPressureTime)
                                         ? Fixed(l.maxDynamicPressure / 1000.0, 1) + " kPa at " +
                                               Seconds(l.maxDynamicPressureTime) + ", " +
                                               Fixed(l.maxDynamicPressureAltitude / 1000.0, 1) + " km"
                                         : std::string("-")},
        {"Maximum acceleration", std::isfinite(l.maxAccelerationTime)
                                     ? Fixed(l.maxAcceleration / 9.80665, 2) + " g at " + Seconds(l.maxAccelerationTime)
                                     : std::string("-")},
        {"Δv spent", WithThousands(l.deltaVSpent) + " m/s"},
        {"Propellant left", std::isfinite(s.propellantLeft) ? WithThousands(s.propellantLeft) + " kg" : "-"},
        {"Lift-off thrust-to-weight", Fixed(l.liftoffThrustToWeight, 2)},
        {"Separations", std::to_string(s.separations)},
        {"Engine cut-off",
         std::isfinite(s.cutOffTime) ? Seconds(s.cutOffTime) + ", " + s.cutOffReason : std::string("none seen")},
    };
    CardTable(m, rows);
    m.Close();
}

void Orbits(Markup& m, const nlohmann::json& snapshot) {
    std::vector<std::vector<std::string>> rows;
    // Keys are read with a fallback here, so a snapshot without vessels gives a table without rows
    // instead of an exception.
    for (const auto& v : snapshot.value("vessels", nlohmann::json::array())) {
        const nlohmann::json& state = v.value("state", nlohmann::json::object());
        const std::string status = state.value("status", std::string("-"));
        const std::string name = v.value("name", std::string("?"));
        // The contains test is needed, as operator[] on a const object must not be used with a
        // missing key. Without elements this is null, which fails the is_object test below.
        const nlohmann::json& el = state.contains("elements") ? state["elements"] : nlohmann::json();
        // Only a flying vessel with elements has an orbit to show; the others keep their row, with
        // name, status and altitude, so none goes missing from the table.
        if (status != "flying" || !el.is_object()) {
            rows.push_back(
                {name, status, Kilometres(state.value("altitude", nlohmann::json())), "-", "-", "-", "-", "-"});
            continue;
        }
        const double a = el.value("a", 0.0), e = el.value("e", 0.0);
        // Kepler's third law, with a in metres to match earthGM: a = 6,778,000 gives about 5553 s,
        // shown as "92.6 min". An open orbit, e of 1 or more, has no period, and the test also
        // keeps a negative a out of the root.
        const std::string period =
            e < 1 && a > 0 ? Fixed(2 * Pi * std::sqrt(a * a * a / earthGM) / 60.0, 1) + " min" : "-";
        rows.push_back({name, status, Kilometres(state["altitude"]), Kilometres(el["periapsisAltitude"]),
                        Kilometres(el["apoapsisAltitude"]), Fixed(el.value("i", 0.0) * 180.0 / Pi, 2) + " deg",
                        Fixed(e, 4), period});
    }
    // One flag for each column, true for those holding numbers; a new column needs its header, its
    // cell in both kinds of row and its flag.
    Table(m, {"vessel", "status", "altitude", "periapsis", "apoapsis", "inclination", "eccentricity", "period"}, rows,
          {false, false, true, true, true, true, true, true});
}

std::string SampledText(const ReportContent& content) {
    // The short wording fits only a period of exactly 1 with nothing thinned out. Otherwise the
    // period is spelled out, with one decimal below 10: 2.5 gives "2.5 s" and 20 gives "20 s".
    if (!content.samplesThinnedOut && content.samplePeriod == 1) return ", sampled once a second";
    std::string text = ", sampled every " + Fixed(content.samplePeriod, content.samplePeriod < 10 ? 1 : 0) + " s";
    if (content.samplesThinnedOut) text += " (the flight thinned out to keep the page small)";
    return text;
}

}  // namespace

std::string ReportHtml(const ReportContent& content) {
    Markup m;
    OpenPage(m, "Flight report", content.scenario, script);
    if (!content.openingCard.empty()) m.Raw(content.openingCard);
    m.Element("p", {},
              "Simulation time " + Fixed(content.snapshot.value("time", 0.0), 2) + " s. Plots of " +
                  (content.followedVessel.empty() ? std::string("no vessel") : content.followedVessel) +
                  SampledText(content) + "; dashed lines mark the separations" +
                  (content.guidanceClock.empty()
                       ? std::string()
                       : ", green marks on the time axis the guidance entries (" + content.guidanceClock + ")") +
                  ".");
    SummaryCard(m, content);

    m.Element("h2", {}, "Events");
    std::vector<std::vector<std::string>> rows;
    for (const EventRow& e : content.events) rows.push_back({Fixed(e.time, 2) + " s", e.vessel, e.text});
    if (rows.empty()) {
        m.Element("p", {{"class", "note"}}, "Nothing happened.");
    } else {
        Table(m, {"time", "vessel", "event"}, rows, {true, false, false});
    }

    m.Element("h2", {}, "Where the parts came down");
    std::vector<std::vector<std::string>> impacts;
    for (const ImpactRow& i : content.impacts) {
        // The degree sign and the kilometres are added only to finite values, so an unknown place
        // shows as a bare "-". Seconds makes that test itself.
        impacts.push_back({i.vessel, Seconds(i.time), std::isfinite(i.latitude) ? Fixed(i.latitude, 3) + "°" : "-",
                           std::isfinite(i.longitude) ? Fixed(i.longitude, 3) + "°" : "-",
                           std::isfinite(i.downrange) ? Fixed(i.downrange / 1000.0, 1) + " km" : "-", i.note});
    }
    if (impacts.empty()) {
        m.Element("p", {{"class", "note"}}, "No released part came down.");
    } else {
        Table(m, {"vessel", "time", "latitude", "longitude", "downrange", "how"}, impacts,
              {false, true, true, true, true, false});
    }
    if (!content.impactsNote.empty()) m.Element("p", {{"class", "note"}}, content.impactsNote);

    m.Element("h2", {}, "Final orbits");
    Orbits(m, content.snapshot);

    m.Element("h2", {}, "Flight of " + content.followedVessel);
    FlightPlotOptions options;
    options.timeLabel = "simulation time (s)";
    options.withAcceleration = true;
    options.withGuidance = true;
    options.mapMarks = content.mapMarks;
    // back() needs at least one sample; without any the end of the track simply gets no label.
    if (!content.samples.empty()) {
        options.trackEndLabel = content.followedVessel + " at " + Seconds(content.samples.back().time);
    }
    // Separations and the lift-off become markers in the plots. The text is cut at the first " (",
    // so "stage 1 separated (A, B)" is labelled "stage 1 separated"; when there is none, find
    // returns npos and substr keeps the whole text.
    for (const EventRow& e : content.events) {
        // The label is the event's name; the vessels it lists are in the table.
        if (e.separation || e.text == "lift-off")
            options.markers.push_back({e.time, e.text.substr(0, e.text.find(" ("))});
    }
    options.guidanceMarks = content.guidanceMarks;
    options.guidanceLegend = content.guidanceLegend;
    options.targetApoapsis = content.targetApoapsis;
    // Each plot goes into a figure of its own. With no samples this still runs, and it is left to
    // FlightPlots what to return.
    for (const SheetPart& part : FlightPlots(content.samples, options)) {
        m.Open("figure");
        m.Raw(part.svg);
        m.Close();
    }
    for (const ReportContent::Figure& figure : content.figures) {
        m.Element("h2", {}, figure.heading);
        m.Open("figure");
        m.Raw(figure.svg);
        m.Close();
    }

    // A snapshot without the key counts as one without warnings.
    const nlohmann::json warnings = content.snapshot.value("warnings", nlohmann::json::array());
    m.Element("h2", {}, "Warnings of the host");
    if (warnings.empty()) {
        m.Element("p", {{"class", "note"}}, "None.");
    } else {
        m.Open("ul");
        // get<std::string> throws on anything but a string, so other values are shown as their
        // JSON text.
        for (const auto& w : warnings) m.Element("li", {}, w.is_string() ? w.get<std::string>() : w.dump());
        m.Close();
    }
    return m.Finish();
}

}  // namespace padsim::report
