/*
 * Reads variation options such as thrust=1% or launch=2s into a kind and a standard deviation. One
 * table of kinds drives everything: the names accepted, the unit each must carry, whether the
 * number is a percentage, and the list shown for an unknown name. ParseVariations takes the texts
 * in order, has each parsed and refuses a kind given twice; it stops at the first text it refuses,
 * with one message that quotes it.
 */
#include "dispersion/VariationOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace padsim::dispersion {

// Built on the first call and never changed after, so pointers to its entries stay good; each
// parsed Variation holds one.
const std::vector<VariationKind>& VariationKinds() {
    static const std::vector<VariationKind> kinds = {
        {"thrust", VariationTarget::Thrust, true, true, "%", "vacuum thrust of every thruster"},
        {"isp", VariationTarget::Isp, true, true, "%", "isp of every thruster (same thrust, varied flow)"},
        {"fuel", VariationTarget::Fuel, true, true, "%", "propellant loaded: capacity and contents of every tank"},
        {"drymass", VariationTarget::DryMass, true, true, "%", "empty mass"},
        {"drag", VariationTarget::Drag, true, true, "%", "drag coefficients"},
        {"launch", VariationTarget::Launch, false, false, "s", "time of every scheduled key and throttle setting"},
    };
    return kinds;
}

std::string VariationNames() {
    std::string names;
    for (const VariationKind& k : VariationKinds()) names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

namespace {

// Expects variation.kind to be null on entry, as that is how an unknown name is noticed. On
// failure variation may be partly filled.
bool ParseOne(const std::string& option, const std::string& text, Variation& variation, std::string& error) {
    const auto fail = [&](const std::string& what) {
        error = option + " " + text + ": " + what;
        return false;
    };
    // Splits at the first '=', so thrust=1=2% leaves "1=2%" and is refused as a number.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return fail("expected NAME=SIGMA, e.g. thrust=1% or launch=2s");
    const std::string name = text.substr(0, equals), sigma = text.substr(equals + 1);
    for (const VariationKind& k : VariationKinds()) {
        if (name == k.name) variation.kind = &k;
    }
    if (variation.kind == nullptr) return fail("unknown variation '" + name + "' (known: " + VariationNames() + ")");
    const VariationKind& kind = *variation.kind;
    const std::string example = kind.relative ? "1%" : "2s";
    const std::string unit = kind.unit;
    // The size check comes first: it refuses a unit with no number, as in thrust=%, and keeps the
    // subtraction after it from wrapping below zero.
    if (sigma.size() <= unit.size() || sigma.compare(sigma.size() - unit.size(), unit.size(), unit) != 0) {
        return fail("expected a standard deviation in " + unit + " after '" + name + "=', e.g. " + name + "=" +
                    example);
    }
    const std::string number = sigma.substr(0, sigma.size() - unit.size());
    // strtod sets errno on a range error but does not clear it, so an old value would be taken for
    // a failure of this number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The whole text must be used up: launch=2ms leaves "2m" and is refused. Blanks are looked for
    // separately because strtod skips leading ones.
    if (end != number.c_str() + number.size() || errno == ERANGE || number.find_first_of(" \t") != std::string::npos) {
        return fail("expected a number before '" + unit + "', e.g. " + name + "=" + example);
    }
    // strtod also reads "inf" and "nan", and a NaN would pass the test for a negative value.
    if (!std::isfinite(value) || value < 0) return fail("expected a standard deviation of 0 or more");
    // Relative kinds are kept as a fraction, so 1% becomes 0.01; launch=2s stays 2.
    variation.sigma = kind.relative ? value / 100.0 : value;
    variation.text = text;
    return true;
}

}  // namespace

bool ParseVariations(const std::vector<std::string>& texts, std::vector<Variation>& variations, std::string& error,
                     const std::string& option) {
    // Starts from an empty list; after a failure it holds the variations accepted before the
    // refused one.
    variations.clear();
    for (const std::string& text : texts) {
        Variation v;
        if (!ParseOne(option, text, v, error)) return false;
        for (const Variation& earlier : variations) {
            // Both pointers lead into the one table, so equal addresses mean the same kind:
            // thrust=1% followed by thrust=2% is refused, not combined.
            if (earlier.kind == v.kind) {
                error = option + " " + text + ": '" + v.kind->name + "' is already given as " + earlier.text;
                return false;
            }
        }
        variations.push_back(v);
    }
    return true;
}

}  // namespace padsim::dispersion
