/*
 * Reads an interval of frame lengths and draws one length per run from it. ParseFrameLengths
 * refuses what DrawFrameLength could not use: a bound of 0 or below has no logarithm, and reversed
 * bounds would break its clamp. The draw goes from a normal deviate to a uniform one and then to a
 * point between the logarithms.
 */
#include "dispersion/FrameLengths.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "dispersion/Draws.h"

namespace padsim::dispersion {

namespace {

bool Number(const std::string& text, double& value) {
    // strtod skips leading blanks by itself, so they are refused here; the end pointer catches
    // trailing text such as "0.01x".
    if (text.empty() || text.find_first_of(" \t") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(value);
}

}  // namespace

bool ParseFrameLengths(const std::string& option, const std::string& text, FrameLengths& lengths, std::string& error) {
    const auto fail = [&](const std::string& what) {
        error = option + " " + text + ": " + what;
        return false;
    };
    const std::size_t colon = text.find(':');
    double shortest = 0, longest = 0;
    if (colon == std::string::npos || !Number(text.substr(0, colon), shortest) ||
        !Number(text.substr(colon + 1), longest)) {
        return fail("expected MIN:MAX in seconds, e.g. 0.008:0.033");
    }
    if (shortest <= 0) return fail("expected a shortest frame length above 0 s");
    if (shortest > longest) return fail("expected MIN at or below MAX");
    if (longest > longestFrameLength) return fail("expected a longest frame length of at most 1 s");
    // Written only once all checks have passed, so a refused text leaves the caller's interval as
    // it was.
    lengths = FrameLengths{true, shortest, longest, text};
    return true;
}

double DrawFrameLength(std::uint64_t seed, std::uint64_t run, const FrameLengths& lengths) {
    if (lengths.shortest == lengths.longest) return lengths.shortest;
    // A uniform deviate from the normal one by its distribution function:
    // the same generator, seeded as every other draw is, keeps one rule for
    // how a run's draws come from its seed.
    const double z = StandardNormal(seed, run, "frameLength", "");
    // z = 0 gives u = 0.5, which for 0.005:0.08 is a length of 0.02.
    const double u = 0.5 * std::erfc(-z / std::sqrt(2.0));
    const double low = std::log(lengths.shortest), high = std::log(lengths.longest);
    // exp(log(x)) can miss x by a rounding error; the clamp keeps the promised bounds.
    return std::clamp(std::exp(low + u * (high - low)), lengths.shortest, lengths.longest);
}

}  // namespace padsim::dispersion
