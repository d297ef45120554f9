/*
 * Checks the orbit asked for and then measures flights against it. CheckOrbitTargets judges the
 * typed numbers before they are used as targets; WithinTolerance gives the yes or no for a
 * finished flight, and MissedBy the distance in km. None of them keeps any state.
 */
#include "flight/OrbitTargets.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace padsim {

namespace {

std::string Km(double value) {
    std::ostringstream s;
    s << value << " km";
    return s.str();
}

}  // namespace

bool CheckOrbitTargets(double periapsis, double apoapsis, double tolerance, double inclination, std::string& error) {
    const std::pair<const char*, double> apsides[] = {{"--periapsis", periapsis}, {"--apoapsis", apoapsis}};
    for (const auto& [option, value] : apsides) {
        if (!std::isfinite(value) || value < atmosphereTop) {
            error = std::string(option) + ": expected an altitude at or above the atmosphere's top (" +
                    Km(atmosphereTop) + "), not " + Km(value);
            return false;
        }
        if (value > escapeApoapsis) {
            error = std::string(option) + ": expected an altitude below escape (" + Km(escapeApoapsis) +
                    ", Earth's sphere of influence), not " + Km(value);
            return false;
        }
    }
    if (periapsis > apoapsis) {
        error = "--periapsis " + Km(periapsis) + " is above --apoapsis " + Km(apoapsis);
        return false;
    }
    if (!std::isfinite(tolerance) || tolerance <= 0) {
        error = "--tolerance: expected a distance above 0 km";
        return false;
    }
    // NaN stands for no inclination given and passes. The range is tested in the negated form,
    // which refuses infinities as well.
    if (!std::isnan(inclination) && !(inclination >= 0 && inclination <= 180)) {
        error = "--inclination: expected an angle from 0 to 180 degrees";
        return false;
    }
    return true;
}

bool WithinTolerance(bool inOrbit, double periapsis, double apoapsis, double inclination, const OrbitTargets& t) {
    if (!inOrbit) return false;
    // Written as a negated "within" so that a NaN apsis, for which each comparison is false,
    // counts as a miss.
    if (!(std::abs(periapsis - t.periapsis) <= t.tolerance && std::abs(apoapsis - t.apoapsis) <= t.tolerance)) {
        return false;
    }
    return !t.withInclination || std::abs(inclination - t.inclination) <= inclinationTolerance;
}

// With targets of 200 and 400 km, a flight ending at 190 by 430 km misses by 10 and 30, so the
// result is 30.
double MissedBy(double periapsis, double apoapsis, const OrbitTargets& t) {
    if (!std::isfinite(periapsis) || !std::isfinite(apoapsis)) return NAN;
    return std::max(std::abs(periapsis - t.periapsis), std::abs(apoapsis - t.apoapsis));
}

}  // namespace padsim
