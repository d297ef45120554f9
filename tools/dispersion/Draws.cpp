/*
 * Derives the draws of a run by hashing seed, run index, variation and vessel name into the seed
 * of a fresh generator. Since no generator is shared, adding a variation or flying the runs in
 * another order leaves the other factors as they were. DrawRun puts the factors in a table for the
 * simulation and lists the same values by name for the output line.
 */
#include "dispersion/Draws.h"

#include <cmath>
#include <random>
#include <string_view>

#include "Angles.h"

namespace padsim::dispersion {

namespace {

// SplitMix64's finaliser: every input bit moves every output bit.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// FNV-1a over the text, continued from `hash`.
std::uint64_t HashText(std::uint64_t hash, std::string_view text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::uint64_t DrawSeed(std::uint64_t seed, std::uint64_t run, const std::string& variation, const std::string& vessel) {
    // The constant keeps seed and run from being interchangeable: without it, equal values would
    // cancel to 0, and seed 3 with run 5 would draw the same as seed 5 with run 3.
    std::uint64_t h = Mix(Mix(seed) ^ Mix(run ^ 0x5bd1e9955bd1e995ULL));
    h = HashText(h ^ 0xcbf29ce484222325ULL, variation);
    h = HashText(h ^ 0xff, vessel);  // the separator keeps ("ab","c") apart from ("a","bc")
    return Mix(h);
}

// (0, 1] and [0, 1) from the top 53 bits of a word.
double OpenLow(std::uint64_t word) { return static_cast<double>((word >> 11) + 1) * 0x1p-53; }
double ClosedLow(std::uint64_t word) { return static_cast<double>(word >> 11) * 0x1p-53; }

constexpr double twoPi = 2 * config_text::Pi;

// Box-Muller, using the cosine half only, so each call takes two words from the generator. u1 must
// not be 0, whose logarithm is infinite.
double Deviate(std::mt19937_64& generator) {
    const double u1 = OpenLow(generator());
    const double u2 = ClosedLow(generator());
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(twoPi * u2);
}

double& Factor(sim::VesselVariation& v, VariationTarget target) {
    switch (target) {
        case VariationTarget::Thrust: return v.thrust;
        case VariationTarget::Isp: return v.isp;
        case VariationTarget::Fuel: return v.fuel;
        case VariationTarget::DryMass: return v.dryMass;
        case VariationTarget::Drag:
        case VariationTarget::Launch: break;
    }
    return v.drag;
}

// The factor 1 + sigma·z, z drawn again while the factor is not above 0.
double DrawFactor(std::uint64_t seed, std::uint64_t run, const std::string& name, const std::string& vessel,
                  double sigma) {
    // Exactly 1, with no generator involved, which the nominal flight relies on.
    if (sigma == 0) return 1.0;
    std::mt19937_64 generator(DrawSeed(seed, run, name, vessel));
    for (;;) {
        // With sigma 0.5, z = -2.5 gives -0.25 and is refused; the next pass goes on with the same
        // generator, so the result stays repeatable.
        const double factor = 1.0 + sigma * Deviate(generator);
        if (factor > 0) return factor;
    }
}

}  // namespace

double StandardNormal(std::uint64_t seed, std::uint64_t run, const std::string& variation, const std::string& vessel) {
    std::mt19937_64 generator(DrawSeed(seed, run, variation, vessel));
    return Deviate(generator);
}

RunDraws DrawRun(std::uint64_t seed, std::uint64_t run, const std::vector<Variation>& variations,
                 const std::vector<std::string>& vesselNames, const FrameLengths& frameLengths) {
    RunDraws draws;
    // Every vessel gets an entry, even when no variation touches it.
    for (const std::string& vessel : vesselNames) draws.table[vessel] = sim::VesselVariation{};
    for (const Variation& v : variations) {
        const VariationKind& kind = *v.kind;
        if (!kind.perVessel) {
            // Only launch is not per vessel; it is an offset.
            draws.launchOffset = v.sigma == 0 ? 0.0 : v.sigma * StandardNormal(seed, run, kind.name, "");
            draws.named.emplace_back(kind.name, draws.launchOffset);
            // named and vesselOf are read by the same index, so each push to one needs a push to
            // the other; an empty vessel marks a draw of the whole run.
            draws.vesselOf.emplace_back();
            continue;
        }
        for (const std::string& vessel : vesselNames) {
            const double factor = DrawFactor(seed, run, kind.name, vessel, v.sigma);
            Factor(draws.table[vessel], kind.target) = factor;
            draws.named.emplace_back(vessel + "." + kind.name, factor);
            draws.vesselOf.push_back(vessel);
        }
    }
    if (frameLengths.given) {
        draws.frameLength = DrawFrameLength(seed, run, frameLengths);
        draws.named.emplace_back("frameLength", draws.frameLength);
        draws.vesselOf.emplace_back();
    }
    return draws;
}

}  // namespace padsim::dispersion
