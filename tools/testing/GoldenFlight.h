#pragma once
// The golden flight file: what a flight's final snapshot says of each
// vessel (class, status, position, velocity, mass, propellant, orbital
// elements), its events, and the digest of the whole snapshot, as text
// that reads in a diff and compares field by field. Header only: it is
// part of the tests, not of padsim.
//
// The text is made of sections: a line at the left margin names one
// ("vessel DemoLauncher", "events", "snapshot"), its entries follow
// indented by two spaces. A vessel's entry is a field name and its values;
// an event is one line, compared whole. '#' starts a comment line.
//
// Numbers are written as the shortest decimal that reads back as the same
// double (std::to_chars), so a comparison of the text is exact to the bit.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace padsim::golden {

inline std::string NumberText(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "?";
}

inline std::optional<double> NumberOf(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A snapshot value as golden text: numbers exact, strings as they are, null
// as "none".
inline std::string ValueText(const nlohmann::json& value) {
    if (value.is_null()) return "none";
    if (value.is_number()) return NumberText(value.get<double>());
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

inline const char* const GoldenHeader =
    "# A flight's final state, compared field by field by tools/GoldenFlight_test.cpp.\n"
    "# Per vessel: position in m from the Earth's centre and velocity in m/s, both\n"
    "# in the inertial frame; mass and each tank's propellant in kg; elements as\n"
    "# the host gives them (a in m, angles in rad, altitudes in m). Numbers are\n"
    "# the shortest decimals that read back as the same doubles.\n"
    "# Regenerated, never edited by hand: see CONTRIBUTING.md.\n";

// The golden text of a snapshot as `padsim run --snapshot` writes it, with
// the digest of that file.
inline std::string GoldenText(const nlohmann::json& snapshot, const std::string& snapshotDigest) {
    std::ostringstream out;
    out << GoldenHeader << "flight\n"
        << "  time " << ValueText(snapshot.value("time", nlohmann::json())) << "\n"
        << "  focus " << ValueText(snapshot.value("focus", nlohmann::json())) << "\n";
    for (const nlohmann::json& vessel : snapshot.value("vessels", nlohmann::json::array())) {
        out << "\nvessel " << ValueText(vessel.value("name", nlohmann::json())) << "\n"
            << "  class " << ValueText(vessel.value("class", nlohmann::json())) << "\n";
        const nlohmann::json state = vessel.value("state", nlohmann::json());
        if (!state.is_object()) {
            out << "  state none\n";
            continue;
        }
        out << "  status " << ValueText(state.value("status", nlohmann::json())) << "\n";
        for (const auto& [field, key] : {std::pair{"position", "rpos"}, std::pair{"velocity", "rvel"}}) {
            out << "  " << field;
            for (const nlohmann::json& component : state.value(key, nlohmann::json::array()))
                out << " " << ValueText(component);
            out << "\n";
        }
        out << "  mass " << ValueText(vessel.value("mass", nlohmann::json())) << "\n";
        out << "  propellant";
        const nlohmann::json tanks = vessel.value("propellants", nlohmann::json::array());
        if (tanks.empty()) out << " none";
        for (const nlohmann::json& tank : tanks) out << " " << ValueText(tank.value("mass", nlohmann::json()));
        out << "\n";
        const nlohmann::json elements = state.value("elements", nlohmann::json());
        if (!elements.is_object()) {
            out << "  elements none\n";
            continue;
        }
        for (const char* element : {"a", "e", "i", "theta", "omegab", "L", "periapsisAltitude", "apoapsisAltitude"}) {
            out << "  elements." << element << " " << ValueText(elements.value(element, nlohmann::json())) << "\n";
        }
    }
    out << "\nevents\n";
    for (const nlohmann::json& event : snapshot.value("events", nlohmann::json::array())) {
        out << "  " << ValueText(event.value("time", nlohmann::json())) << " "
            << ValueText(event.value("kind", nlohmann::json())) << " "
            << ValueText(event.value("vessel", nlohmann::json()));
        for (const auto& [key, value] : event.items()) {
            if (key != "time" && key != "kind" && key != "vessel") out << " " << key << "=" << ValueText(value);
        }
        out << "\n";
    }
    out << "\nsnapshot\n  sha256 " << snapshotDigest << "\n";
    return out.str();
}

struct GoldenEntry {
    std::string field;  // empty in the events section: the line is compared whole
    std::vector<std::string> values;
    std::string line;
};

struct GoldenSection {
    std::string title;  // "flight", "vessel <name>", "events", "snapshot"
    std::vector<GoldenEntry> entries;
};

inline std::vector<GoldenSection> ParseGolden(const std::string& text) {
    std::vector<GoldenSection> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("  ", 0) != 0) {
            sections.push_back({line, {}});
            continue;
        }
        if (sections.empty()) sections.push_back({"", {}});
        GoldenEntry entry;
        entry.line = line.substr(2);
        if (sections.back().title != "events") {
            std::istringstream words(entry.line);
            words >> entry.field;
            for (std::string value; words >> value;) entry.values.push_back(value);
        }
        sections.back().entries.push_back(std::move(entry));
    }
    return sections;
}

// One place where two golden texts differ: where names the section and the
// field ("vessel 'DemoSat', field 'position.y'"), expected and got are the
// two texts' values there.
struct GoldenDifference {
    std::string where;
    std::string expected;
    std::string got;
};

inline std::string Describe(const GoldenDifference& d) {
    std::string text = d.where + ": expected " + d.expected + ", got " + d.got;
    const std::optional<double> expected = NumberOf(d.expected), got = NumberOf(d.got);
    if (expected && got) {
        char by[64];
        std::snprintf(by, sizeof by, " (by %.3g)", *got - *expected);
        text += by;
    }
    return text;
}

inline std::string SectionName(const std::string& title) {
    const std::size_t blank = title.find(' ');
    if (blank == std::string::npos) return title;
    return title.substr(0, blank) + " '" + title.substr(blank + 1) + "'";
}

// The name of one of a field's values: position.x, propellant[1], mass.
inline std::string ComponentName(const std::string& field, std::size_t index, std::size_t count) {
    if (count == 1) return field;
    if (count == 3 && (field == "position" || field == "velocity")) return field + "." + "xyz"[index];
    return field + "[" + std::to_string(index) + "]";
}

inline std::string Joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) text += (text.empty() ? "" : " ") + v;
    return text.empty() ? "(no value)" : text;
}

// Every difference, in the order of the expected text: sections, then
// fields, then a field's values.
inline std::vector<GoldenDifference> CompareGolden(const std::string& expectedText, const std::string& gotText) {
    const std::vector<GoldenSection> expected = ParseGolden(expectedText), got = ParseGolden(gotText);
    std::vector<GoldenDifference> differences;
    const std::size_t sections = std::max(expected.size(), got.size());
    for (std::size_t s = 0; s < sections; ++s) {
        if (s >= got.size()) {
            differences.push_back({SectionName(expected[s].title), "it", "no such section"});
            continue;
        }
        if (s >= expected.size()) {
            differences.push_back({SectionName(got[s].title), "no such section", "it"});
            continue;
        }
        const GoldenSection& e = expected[s];
        const GoldenSection& g = got[s];
        if (e.title != g.title) {
            differences.push_back({"section " + std::to_string(s + 1), e.title, g.title});
            continue;
        }
        const std::string section = SectionName(e.title);
        const std::size_t entries = std::max(e.entries.size(), g.entries.size());
        for (std::size_t i = 0; i < entries; ++i) {
            const std::string where = e.title == "events" ? "event " + std::to_string(i + 1) : section;
            if (i >= g.entries.size()) {
                differences.push_back({where, "'" + e.entries[i].line + "'", "nothing"});
                continue;
            }
            if (i >= e.entries.size()) {
                differences.push_back({where, "nothing", "'" + g.entries[i].line + "'"});
                continue;
            }
            const GoldenEntry& ee = e.entries[i];
            const GoldenEntry& ge = g.entries[i];
            if (e.title == "events") {
                if (ee.line != ge.line) differences.push_back({where, "'" + ee.line + "'", "'" + ge.line + "'"});
                continue;
            }
            if (ee.field != ge.field) {
                differences.push_back({section, "field '" + ee.field + "'", "field '" + ge.field + "'"});
                continue;
            }
            const std::string field = section + ", field '" + ee.field + "'";
            if (ee.values.size() != ge.values.size()) {
                differences.push_back({field, Joined(ee.values), Joined(ge.values)});
                continue;
            }
            for (std::size_t k = 0; k < ee.values.size(); ++k) {
                if (ee.values[k] == ge.values[k]) continue;
                differences.push_back({section + ", field '" + ComponentName(ee.field, k, ee.values.size()) + "'",
                                       ee.values[k], ge.values[k]});
            }
        }
    }
    return differences;
}

}  // namespace padsim::golden
