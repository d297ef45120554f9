/*
 * Works out from a launcher's scenario block and its guidance program which way it leans off the
 * pad and what orbit plane it reaches. PadStandOf reads the block into a PadStand.
 * AddPadHeadingFindings combines that with the first roll programme and the last target, and gets
 * the inclination from InclinationFromHeading. Angles are in degrees between functions, turned to
 * radians only inside the trigonometry, and wrapped to 0 to 360 before headings are compared or
 * printed.
 */
#include "check/PadHeading.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "multistage/Guidance.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/Earth.h"
#include "report/GuidanceTimeline.h"

namespace padsim::check {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// m above the mean surface: the orbit whose speed the inclination is worked
// out for when the guidance has no target, and the most a target counts.
constexpr double kAssumedOrbitAltitude = 300e3;
constexpr double kHighestOrbitAltitude = 36000e3;

std::string Degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f deg", value);
    return text;
}

// fmod keeps the sign of its first argument, so -90 stays -90 and needs the added turn to become
// 270.
double Wrapped360(double angle) {
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360.0;
    return a;
}

// The angle between two headings, 0 to 180°.
double Apart(double a, double b) {
    // The wrapped difference may go the long way round: 350 and 10 differ by 340, which is 20 the
    // other way.
    const double d = std::fabs(Wrapped360(a - b));
    return d > 180.0 ? 360.0 - d : d;
}

// The line's words after its key, when it starts with key (letter case aside).
bool Words(const std::string& line, const char* key, std::vector<std::string>& words) {
    // On a different key or a blank line, words keeps what it held; on a match it is replaced, and
    // may end up empty when the key stands alone.
    std::istringstream in(line);
    std::string first;
    if (!(in >> first) || !sim::EqualIgnoringCase(first, key)) return false;
    words.clear();
    for (std::string w; in >> w;) words.push_back(w);
    return true;
}

// The whole word must be a finite number: "90x", an empty word, "inf" and "nan" are refused. value
// is written even then, so use it only after true.
bool Number(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

}  // namespace

// Lines are taken in order, so a repeated key overrides the earlier one. A HEADING or POS that
// does not parse leaves the previous value, or the default of 0, in place.
PadStand PadStandOf(const sim::ScenarioVessel& vessel) {
    PadStand pad;
    pad.headingLine = vessel.line;
    for (std::size_t i = 0; i < vessel.lines.size(); ++i) {
        std::vector<std::string> words;
        const int line = i < vessel.lineNumbers.size() ? vessel.lineNumbers[i] : vessel.line;
        double value = 0;
        if (Words(vessel.lines[i], "STATUS", words)) {
            pad.landed = !words.empty() && sim::EqualIgnoringCase(words[0], "Landed");
        } else if (Words(vessel.lines[i], "POS", words)) {
            // POS gives longitude first, so the latitude is the second word.
            if (words.size() >= 2 && Number(words[1], value)) pad.latitude = value;
        } else if (Words(vessel.lines[i], "HEADING", words)) {
            if (!words.empty() && Number(words[0], value)) {
                pad.heading = value;
                pad.hasHeading = true;
                pad.headingLine = line;
            }
        }
    }
    return pad;
}

// Solves for the thrust speed that, added to the pad's eastward speed, gives the orbit's speed,
// then takes the inclination from the direction of the sum. Due east from 28.5 deg the sum points
// east and the result is 28.5; due west from -5.2 deg it points west, giving 174.8.
double InclinationFromHeading(double latitude, double heading, double speed) {
    const double surface = sim::physics::kEarthRotationRate * sim::physics::kEarthRadius * std::cos(latitude * kDegree);
    const double h = heading * kDegree;
    // |surface east + thrust along h| = speed.
    const double across = surface * std::cos(h);
    // The larger root of the quadratic in thrust. The clamp keeps the square root real when speed
    // is smaller than the pad's cross-heading part.
    const double thrust = -surface * std::sin(h) + std::sqrt(std::fmax(0.0, speed * speed - across * across));
    const double azimuth = std::atan2(surface + thrust * std::sin(h), thrust * std::cos(h));
    const double c = std::cos(latitude * kDegree) * std::sin(azimuth);
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / kDegree;
}

void AddPadHeadingFindings(const std::string& vesselName, const PadStand& pad,
                           const std::vector<GuidanceLineReading>& program, const std::string& guidanceFile,
                           Findings& findings) {
    if (!pad.landed) return;
    const GuidanceLineReading* roll = nullptr;
    for (const GuidanceLineReading& r : program) {
        if (r.entry.kind == multistage::GuidanceRoll) {
            roll = &r;
            break;
        }
    }
    const std::string stands = vesselName + " stands on its pad at heading " + Degrees(pad.heading) +
                               (pad.hasHeading ? " (HEADING)" : " (no HEADING line)") + ", latitude " +
                               Degrees(pad.latitude);
    if (roll == nullptr) {
        // The azimuth and the level both come from the roll programme, so there is nothing further
        // to work out without one.
        Add(findings, pad.headingLine, Severity::Note,
            stands + ": its guidance (" + guidanceFile +
                ") has no roll programme, so nothing tilts it over or turns it to a launch heading");
        return;
    }
    // In roll(5,1.53,90,85,-1) the third value, 90, is the heading and the fifth, -1, the
    // pitch-over level. The cast drops any fraction of the level.
    const double* v = roll->entry.args.values;
    const double azimuth = Wrapped360(v[2]);
    const int level = static_cast<int>(v[4]);
    // The orbit's speed: circular at the last target's cut-off apoapsis.
    double orbitAltitude = kAssumedOrbitAltitude;
    // Each target overwrites the one before, so the last one sets the altitude, capped at the
    // highest orbit counted.
    for (const GuidanceLineReading& r : program) {
        if (r.entry.kind == multistage::GuidanceTarget) {
            orbitAltitude = std::fmin(report::CutOffApoapsisAltitude(r.entry.args.values[0]), kHighestOrbitAltitude);
        }
    }
    const double speed = std::sqrt(sim::physics::kEarthGM / (sim::physics::kEarthRadius + orbitAltitude));
    const double inclination = InclinationFromHeading(pad.latitude, azimuth, speed);
    const std::string reach = "; thrusting along " + Degrees(azimuth) + " from latitude " + Degrees(pad.latitude) +
                              " it reaches an inclination of about " + Degrees(inclination) +
                              " (the Earth's turn included; no heading reaches less than " +
                              Degrees(std::fabs(pad.latitude)) + " from there)";
    const std::string programme =
        "the roll programme (" + guidanceFile + ":" + std::to_string(roll->line) + ", " + roll->command + ")";
    // Without a tilt there is no direction to hold against the azimuth, so this case ends before
    // the warning.
    if (level == 0) {
        Add(findings, pad.headingLine, Severity::Note,
            stands + ": " + programme +
                " has a pitch-over level of 0, which does not tilt it; it turns it to heading " + Degrees(azimuth) +
                reach);
        return;
    }
    // A negative pitch level tilts the nose toward the launcher's back,
    // which faces HEADING + 180 deg as it stands.
    const double tilt = Wrapped360(level < 0 ? pad.heading + 180.0 : pad.heading);
    Add(findings, pad.headingLine, Severity::Note,
        stands + ": " + programme + " tilts it toward " + Degrees(tilt) + " in its pitch-over (level " +
            std::to_string(level) + (level < 0 ? " tilts toward HEADING + 180 deg" : " tilts toward HEADING") +
            ") and turns it to heading " + Degrees(azimuth) + reach);
    // HEADING 43.9 with level -1 tilts toward 223.9, which is 180 off a programme heading of 43.9
    // and warns. HEADING 0 against 90 tilts toward 180, exactly 90 off, and does not.
    const double off = Apart(tilt, azimuth);
    if (off > 90.0) {
        // Undoes the tilt rule: for azimuth 43.9 at a negative level it proposes 223.9, whose
        // opposite is 43.9 again, leaving nothing between tilt and azimuth.
        const double fix = Wrapped360(level < 0 ? azimuth + 180.0 : azimuth);
        Add(findings, pad.headingLine, Severity::Warning,
            vesselName + ": the pitch-over tilts it toward " + Degrees(tilt) + ", " + Degrees(off) +
                " away from the roll programme's heading " + Degrees(azimuth) +
                ": the heading loop swings the tilted stack round, and the flight ends sub-orbital or off its "
                "plane. For a launch along " +
                Degrees(azimuth) + " write HEADING " + Degrees(fix) + " (HEADING = azimuth" +
                (level < 0 ? " + 180 deg" : "") + " with a pitch-over level of " + std::to_string(level) + ")");
    }
}

}  // namespace padsim::check
