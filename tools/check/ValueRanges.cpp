#include "check/ValueRanges.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ConfigText.h"
#include "check/ValueChecks.h"
#include "padsim/CaseInsensitive.h"

namespace padsim::check {

namespace {

enum class Bound {
    NotNegative,  // 0 or more
    Positive,     // above 0
    Size,         // 0 or more, and at most largestSize
};

// A part larger than this is beyond what the flight can take: its drag and
// inertia grow with the square of its size, and a few frames of them
// overflow the vessel's state (a DIAMETER of 1e308 flew to "altitude
// -nan"); a height in the billions of metres asks thousands of substeps of
// every frame. No launcher or spacecraft comes near 1,000 km.
constexpr double largestSize = 1e6;  // m

struct RangeRule {
    const char* family;  // the section's name, or its prefix before the number
    bool numbered;
    const char* key;
    Bound bound;
    const char* why;  // what the module makes of a value out of range
};

// What the launcher's arithmetic cannot take: a negative mass or thrust
// turns the stack's mass or push around, a negative burn time the
// specific impulse, and a negative height the bulk its drag and inertia
// are made from (the square root of a negative number). A height of 0 is
// a part with no length, which the sets take.
constexpr RangeRule launcherRules[] = {
    {"BOOSTER_", true, "THRUST", Bound::NotNegative, "a negative thrust pulls the stack down"},
    {"BOOSTER_", true, "FuelMass", Bound::NotNegative, "a negative mass makes the stack's mass wrong"},
    {"BOOSTER_", true, "EmptyMass", Bound::NotNegative, "a negative mass makes the stack's mass wrong"},
    {"BOOSTER_", true, "BurnTime", Bound::NotNegative, "a negative burn time gives a negative specific impulse"},
    {"BOOSTER_", true, "HEIGHT", Bound::Size, "a negative height makes the drag and inertia not a number"},
    {"BOOSTER_", true, "DIAMETER", Bound::Size, "a negative diameter is no size"},
    {"STAGE_", true, "Thrust", Bound::NotNegative, "a negative thrust pulls the stack down"},
    {"STAGE_", true, "FuelMass", Bound::NotNegative, "a negative mass makes the stack's mass wrong"},
    {"STAGE_", true, "EmptyMass", Bound::NotNegative, "a negative mass makes the stack's mass wrong"},
    {"STAGE_", true, "BurnTime", Bound::NotNegative, "a negative burn time gives a negative specific impulse"},
    {"STAGE_", true, "HEIGHT", Bound::Size, "a negative height makes the drag and inertia not a number"},
    {"STAGE_", true, "DIAMETER", Bound::Size, "a negative diameter is no size"},
    {"SEPARATION_", true, "EmptyMass", Bound::NotNegative, "a negative mass makes the stack's mass wrong"},
    {"SEPARATION_", true, "HEIGHT", Bound::Size, "a negative height makes the drag and inertia not a number"},
    {"SEPARATION_", true, "DIAMETER", Bound::Size, "a negative diameter is no size"},
    {"FAIRING", false, "EmptyMass", Bound::NotNegative, "a negative mass makes the stack's mass wrong"},
    {"FAIRING", false, "HEIGHT", Bound::Size, "a negative height is no size"},
    {"FAIRING", false, "DIAMETER", Bound::Size, "a negative diameter is no size"},
    {"PAYLOAD_", true, "MASS", Bound::NotNegative, "a negative mass makes the stack's mass wrong"},
    {"PAYLOAD_", true, "HEIGHT", Bound::Size, "a negative height makes the drag and inertia not a number"},
    {"PAYLOAD_", true, "DIAMETER", Bound::Size, "a negative diameter is no size"},
};

// The spacecraft's: the host divides by its mass, its size and its moments
// of inertia; the animation divides by a sequence's duration (the module
// runs a sequence of 0 s or less at once, which is not what the file says).
constexpr RangeRule spacecraftRules[] = {
    {"CONFIG", false, "SIZE", Bound::Positive, "the vessel has no size for the host to work with"},
    {"CONFIG", false, "EMPTY_MASS", Bound::NotNegative, "a negative mass makes the vessel's mass wrong"},
    {"CONFIG", false, "FUEL_MASS", Bound::NotNegative, "a negative mass makes the vessel's mass wrong"},
    {"CONFIG", false, "MAIN_THRUST", Bound::NotNegative, "a negative thrust pushes the vessel backwards"},
    {"CONFIG", false, "RETRO_THRUST", Bound::NotNegative, "a negative thrust pushes the vessel the wrong way"},
    {"CONFIG", false, "HOVER_THRUST", Bound::NotNegative, "a negative thrust pushes the vessel down"},
    {"CONFIG", false, "ATTITUDE_THRUST", Bound::NotNegative, "a negative thrust turns the vessel the wrong way"},
    {"CONFIG", false, "ISP", Bound::NotNegative, "a negative specific impulse fills the tank as it burns"},
    {"PAYLOAD_", true, "MASS", Bound::NotNegative, "a negative mass makes the vessel's mass wrong"},
    {"ANIM_SEQ_", true, "DURATION", Bound::Positive, "the module runs the sequence at once, with no motion between"},
};

bool InFamily(const std::string& section, const RangeRule& rule) {
    const std::string_view family(rule.family);
    if (!rule.numbered) return sim::EqualIgnoringCase(section, family);
    if (section.size() <= family.size() || !sim::EqualIgnoringCase(section.substr(0, family.size()), family)) {
        return false;
    }
    for (std::size_t i = family.size(); i < section.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(section[i]))) return false;
    }
    return true;
}

template <std::size_t N>
void Check(const RangeRule (&rules)[N], const sim::ProfileLookup& lookup, Findings& findings) {
    for (const RangeRule& rule : rules) {
        if (!sim::EqualIgnoringCase(lookup.key, rule.key) || !InFamily(lookup.section, rule)) continue;
        const double value = config_text::ParseNumber(lookup.value.c_str());
        const bool inRange = rule.bound == Bound::Positive ? value > 0
                             : rule.bound == Bound::Size   ? value >= 0 && value <= largestSize
                                                           : value >= 0;
        // Text that is no number, or a number not finite, is the value
        // checks' finding already.
        if (inRange || !std::isfinite(value)) return;
        const bool tooLarge = rule.bound == Bound::Size && value > largestSize;
        const std::string expected = rule.bound == Bound::Positive ? "a value above 0"
                                     : rule.bound == Bound::Size   ? "0 to " + Shown(largestSize) + " m"
                                                                   : "0 or more";
        Add(findings, lookup.line, Severity::Error,
            lookup.key + "=" + Shown(value) + " in [" + lookup.section + "]: expected " + expected + "; " +
                (tooLarge ? "a part this large makes its drag and inertia overflow the flight" : rule.why));
        return;
    }
}

// The spacecraft's moments of inertia per unit mass: the flight divides
// the torques by them, so each must be above 0.
void CheckInertia(const sim::ProfileLookup& lookup, Findings& findings) {
    if (!sim::EqualIgnoringCase(lookup.section, "CONFIG") || !sim::EqualIgnoringCase(lookup.key, "PMI")) return;
    VECTOR3 pmi{};
    // A value that is no vector is the value checks' finding already.
    if (!config_text::ParseVector(lookup.value.c_str(), pmi)) return;
    if (pmi.x > 0 && pmi.y > 0 && pmi.z > 0) return;
    Add(findings, lookup.line, Severity::Error,
        lookup.key + "=" + lookup.value + " in [" + lookup.section +
            "]: expected three moments above 0; the flight divides the torques by them");
}

}  // namespace

Findings RangeProblems(ConfigKind kind, const std::vector<sim::ProfileLookup>& lookups) {
    Findings findings;
    std::vector<int> seen;
    for (const sim::ProfileLookup& lookup : lookups) {
        if (!lookup.keyFound || lookup.line <= 0 || lookup.kind != sim::ProfileLookupKind::Text) continue;
        if (std::find(seen.begin(), seen.end(), lookup.line) != seen.end()) continue;
        seen.push_back(lookup.line);
        if (kind == ConfigKind::Launcher) {
            Check(launcherRules, lookup, findings);
        } else {
            Check(spacecraftRules, lookup, findings);
            CheckInertia(lookup, findings);
        }
    }
    return findings;
}

Findings StagingTableProblems(const StagingPlan& plan) {
    Findings findings;
    for (const StagingStep& step : plan.steps) {
        const struct {
            const char* name;
            double value;
        } figures[] = {
            {"mass at ignition", step.ignitionMass},  {"mass at burn-out", step.burnoutMass}, {"thrust", step.thrust},
            {"specific impulse", step.isp},           {"burn time", step.burnTime},           {"delta-v", step.deltaV},
            {"thrust to weight", step.thrustToWeight}};
        for (const auto& figure : figures) {
            if (std::isfinite(figure.value)) continue;
            Add(findings, 0, Severity::Error,
                "the staging table's " + std::string(figure.name) + " of " + step.label + " is " + Shown(figure.value) +
                    ": the file's figures are beyond what the module's arithmetic can take");
            return findings;
        }
        if (!(step.burnoutMass > 0)) {
            Add(findings, 0, Severity::Error,
                "the stack weighs " + Shown(step.burnoutMass) + " kg at the burn-out of " + step.label +
                    ": its masses cannot be right (a negative EmptyMass, FuelMass or MASS?)");
            return findings;
        }
    }
    if (!plan.timesStopAt.empty()) {
        Add(findings, 0, Severity::Error,
            "the staging's times stop advancing at " + plan.timesStopAt +
                ": its burn delay or burn time is so large that adding a burn to it changes nothing");
    }
    return findings;
}

}  // namespace padsim::check
