#pragma once
// What --vary NAME=SIGMA may name: one table drives the reader, its checks
// and the help text. Every variation is drawn from a normal distribution,
// independently for each run and, where it applies per vessel, for each
// vessel of the scenario; what each factor does in flight is written in the
// engine's Variations.h.

#include <string>
#include <vector>

namespace padsim::dispersion {

enum class VariationTarget { Thrust, Isp, Fuel, DryMass, Drag, Launch };

struct VariationKind {
    const char* name;  // as typed after --vary
    VariationTarget target;
    bool perVessel;    // drawn for each vessel of the scenario
    bool relative;     // sigma in % of the declared value (a factor); else an offset
    const char* unit;  // of sigma as typed: "%" or "s"
    const char* meaning;
};

const std::vector<VariationKind>& VariationKinds();

struct Variation {
    const VariationKind* kind = nullptr;
    double sigma = 0;  // a fraction of 1 for a relative one, else in the kind's unit
    std::string text;  // as typed, e.g. "thrust=1%"
};

// "thrust=1%", "launch=2s". false with one message naming the argument and
// what was expected (an unknown name, a sigma that is negative, not finite
// or without its unit, a name given twice).
// option: the option the texts came with, for the message ("--disperse" in
// tune).
bool ParseVariations(const std::vector<std::string>& texts, std::vector<Variation>& variations, std::string& error,
                     const std::string& option = "--vary");

// "thrust, isp, fuel, drymass, drag, launch"
std::string VariationNames();

}  // namespace padsim::dispersion
