/*
 * Classifies how the flight of the vessel in focus ended, from a JSON snapshot of the world.
 * Crashed and landed are read from the vessel's status; otherwise its orbital elements decide
 * between escape, orbit and suborbital. When the vessel or its elements are absent, the outcome
 * keeps its default kind.
 */
#include "report/FlightSummary.h"

namespace padsim::report {

FlightOutcome OutcomeOf(const nlohmann::json& snapshot, double orbitPeriapsis) {
    FlightOutcome outcome;
    // The type is tested first because value() with a string default would throw on a focus that
    // is null.
    outcome.vessel = snapshot.value("focus", nlohmann::json()).is_string() ? snapshot["focus"].get<std::string>() : "";
    outcome.time = snapshot.value("time", notRecorded);
    // value() would copy the list: the pointer must point into the snapshot.
    const nlohmann::json* vessel = nullptr;
    const auto vessels = snapshot.find("vessels");
    if (vessels != snapshot.end() && vessels->is_array()) {
        for (const auto& v : *vessels) {
            if (v.is_object() && v.value("name", std::string()) == outcome.vessel) vessel = &v;
        }
    }
    if (vessel == nullptr) return outcome;
    const nlohmann::json state = vessel->value("state", nlohmann::json::object());
    const std::string status = state.value("status", std::string());
    if (status == "crashed") {
        outcome.kind = OutcomeKind::Crashed;
        // Prefers the crash event's time to the snapshot's: a crash at 312 s in a run that went on
        // to 600 s gives 312. Of several such events the last one counts.
        for (const auto& e : snapshot.value("events", nlohmann::json::array())) {
            if (e.value("kind", std::string()) == "crashed" && e.value("vessel", std::string()) == outcome.vessel) {
                outcome.time = e.value("time", outcome.time);
            }
        }
        return outcome;
    }
    if (status == "landed") {
        outcome.kind = OutcomeKind::Landed;
        return outcome;
    }
    const nlohmann::json elements = state.value("elements", nlohmann::json());
    if (!elements.is_object()) return outcome;
    auto number = [&](const char* key) {
        const auto it = elements.find(key);
        return it != elements.end() && it->is_number() ? it->get<double>() : notRecorded;
    };
    outcome.periapsis = number("periapsisAltitude");
    outcome.apoapsis = number("apoapsisAltitude");
    outcome.inclination = number("i");
    const double e = number("e");
    // Eccentricity goes first, since an open orbit can also have a high periapsis: e = 1.2 at 200
    // km is an escape. With a limit of 100 km, a closed orbit with its periapsis at 185 km counts
    // as orbit and one at 80 km as suborbital.
    if (e >= 1) {
        outcome.kind = OutcomeKind::Escape;
    } else if (outcome.periapsis >= orbitPeriapsis) {
        outcome.kind = OutcomeKind::Orbit;
    } else {
        outcome.kind = OutcomeKind::Suborbital;
    }
    return outcome;
}

}  // namespace padsim::report
