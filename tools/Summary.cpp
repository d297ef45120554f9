/*
 * Builds the closing text of a run from the final snapshot, one section after another. RunSummary
 * goes through the event list once per section and through the vessel list once per status, so the
 * order of the text does not depend on how the kinds are mixed. The watched events come from
 * outside the snapshot and are merged with its events by time. The snapshot is const, so a key
 * read with [] must exist in it.
 */
#include "Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Angles.h"
#include "padsim/DisplayText.h"

namespace padsim {

namespace {

using nlohmann::json;

// snprintf writes at most 63 characters and the end mark, so a huge value is cut short instead of
// running past the buffer.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Seconds(const json& time) { return Fixed(time.get<double>(), 2) + " s"; }

// 408500 gives "408.5 km"; a value that is not a number, such as null, gives "none".
std::string Kilometres(const json& metres) {
    return metres.is_number() ? Fixed(metres.get<double>() / 1000.0, 1) + " km" : std::string("none");
}

}  // namespace

std::string RunSummary(const json& snapshot, const std::vector<WatchedEvent>& watched) {
    std::string out =
        "Simulation time " + Seconds(snapshot["time"]) + ", MJD " + Fixed(snapshot["mjd"].get<double>(), 6) + "\n";

    out += "Vessels created:\n";
    for (const auto& e : snapshot["events"]) {
        if (e["kind"] != "created") continue;
        out += "  " + Seconds(e["time"]) + "  " + e["vessel"].get<std::string>() + " (" +
               e["class"].get<std::string>() + ")";
        // Only a vessel released by another carries its creator as a string.
        out += e["creator"].is_string() ? ", released by " + e["creator"].get<std::string>() : ", from the scenario";
        out += "\n";
    }
    // A second pass, so deletions stand after all creations whatever their times.
    for (const auto& e : snapshot["events"]) {
        if (e["kind"] == "deleted")
            out += "  " + Seconds(e["time"]) + "  " + e["vessel"].get<std::string>() + " deleted\n";
    }

    out += "Focus:\n";
    for (const auto& e : snapshot["events"]) {
        if (e["kind"] != "focus") continue;
        // An empty vessel name stands for no focus.
        out += "  " + Seconds(e["time"]) + "  " +
               (e["vessel"].get<std::string>().empty() ? std::string("(none)") : e["vessel"].get<std::string>());
        if (e["previous"].is_string()) out += " (from " + e["previous"].get<std::string>() + ")";
        out += "\n";
    }

    // The engine's own events and what the run watched, in time order.
    std::vector<std::pair<double, std::string>> events;
    for (const auto& e : snapshot["events"]) {
        // Kinds not named below are passed over; created, deleted and focus have had their own
        // sections above.
        const std::string kind = e["kind"];
        const std::string vessel = e["vessel"];
        if (kind == "liftoff")
            events.emplace_back(e["time"].get<double>(), vessel + ": lift-off");
        else if (kind == "touchdown")
            events.emplace_back(e["time"].get<double>(), vessel + ": touchdown");
        else if (kind == "crashed")
            events.emplace_back(e["time"].get<double>(), vessel + ": crashed");
    }
    // The snapshot's names are shown as UTF-8 already; the watch keeps the
    // vessels' own bytes.
    for (const WatchedEvent& e : watched) events.emplace_back(e.time, sim::DisplayText(e.vessel + ": " + e.text));
    // Stable, and by time alone: when an engine event and a watched event share a time, the
    // engine's stays first because it was added first.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!events.empty()) {
        out += "Events:\n";
        for (const auto& [time, text] : events) out += "  " + Seconds(json(time)) + "  " + text + "\n";
    }

    out += "Vessels in flight:\n";
    bool anyFlying = false;
    for (const auto& v : snapshot["vessels"]) {
        const json& state = v["state"];
        // The object test must come first, as looking up a key in a null state would throw. The
        // two loops further down keep the same order.
        if (!state.is_object() || state["status"] != "flying") continue;
        anyFlying = true;
        out += "  " + v["name"].get<std::string>() + ": altitude " + Kilometres(state["altitude"]);
        const json& el = state["elements"];
        // Without elements only the altitude is shown. The inclination is in radians: 0.5 prints
        // as 28.65 deg.
        if (el.is_object()) {
            out += ", periapsis " + Kilometres(el["periapsisAltitude"]) + ", apoapsis " +
                   Kilometres(el["apoapsisAltitude"]) + ", inclination " +
                   Fixed(el["i"].get<double>() * 180.0 / config_text::Pi, 2) + " deg, e " +
                   Fixed(el["e"].get<double>(), 4);
        }
        out += "\n";
    }
    // Crashed vessels follow under the same heading but do not count as flying, so "(none)" can
    // stand above them.
    if (!anyFlying) out += "  (none)\n";
    for (const auto& v : snapshot["vessels"]) {
        const json& state = v["state"];
        if (state.is_object() && state["status"] == "crashed")
            out += "  " + v["name"].get<std::string>() + ": crashed\n";
    }
    // Gathered first, so that the heading appears only when some vessel has landed.
    std::string landed;
    for (const auto& v : snapshot["vessels"]) {
        const json& state = v["state"];
        if (!state.is_object() || state["status"] != "landed") continue;
        landed += "  " + v["name"].get<std::string>();
        // The position is left out unless both angles are numbers; they too are in radians.
        if (state["lon"].is_number() && state["lat"].is_number()) {
            landed += ": longitude " + Fixed(state["lon"].get<double>() * 180.0 / 3.14159265358979323846, 4) +
                      " deg, latitude " + Fixed(state["lat"].get<double>() * 180.0 / 3.14159265358979323846, 4) +
                      " deg";
        }
        landed += "\n";
    }
    if (!landed.empty()) out += "Vessels on the ground:\n" + landed;

    const json& warnings = snapshot["warnings"];
    out += "Warnings: " + std::to_string(warnings.size()) + "\n";
    // Holds, by warning text, how often it came again after the first time: a count of 2 prints
    // "(3 times)". A snapshot without this key counts as no repeats.
    const json& repeats = snapshot.contains("warningRepeats") ? snapshot["warningRepeats"] : json::object();
    for (const auto& w : warnings) {
        const std::string text = w.get<std::string>();
        out += "  " + text;
        if (repeats.contains(text)) out += " (" + std::to_string(repeats[text].get<int>() + 1) + " times)";
        out += "\n";
    }
    return out;
}

}  // namespace padsim
