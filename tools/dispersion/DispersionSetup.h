#pragma once
// One dispersion as padsim is told it: the flight (as padsim run takes it),
// the variations, the seed and which runs to fly. Checked whole before any
// run flies, so a bad argument costs one message, not ten thousand errors.

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dispersion/FrameLengths.h"
#include "dispersion/VariationOptions.h"
#include "flight/FlightPlan.h"
#include "flight/OrbitTargets.h"

namespace padsim::dispersion {

struct DispersionArguments {
    FlightArguments flight;
    std::vector<std::string> vary;
    std::uint64_t seed = 1;
    std::int64_t runs = 0;    // 0: not given
    std::int64_t first = 0;   // index of the first run
    std::string shard;        // "K/M", empty for all
    std::string frameLength;  // "MIN:MAX", empty: every run at --dt
    // The orbit asked for, as tune takes it; NaN: not given.
    double periapsis = NAN, apoapsis = NAN, tolerance = NAN, inclination = NAN;  // km, km, km, deg
};

struct DispersionSetup {
    FlightPlan plan;
    std::vector<Variation> variations;
    std::vector<std::string> vesselNames;  // of the scenario, in its order
    std::uint64_t seed = 1;
    std::uint64_t first = 0, runs = 0;    // runs first .. first + runs - 1 ...
    std::uint64_t shard = 1, shards = 1;  // ... those with index mod shards = shard - 1
    FrameLengths frameLengths;
    bool judged = false;  // targets given: each line says whether it is within tolerance
    OrbitTargets targets;
    // The vessels the draws act on (DrawnVessels.h), as the nominal flight
    // found them; empty until it has flown. Lines of runs that did not
    // finish list the draws of these.
    std::set<std::string> drawnVessels;
    // A scratch host's: the folder its links lead to (World::linkedHostFolder);
    // empty for the user's own.
    std::string linkedHostFolder;
    std::string scenarioName;  // the scenario's file name, for merge's check
    // The words that fix the flight and its variations (scenario, --root,
    // flight options, --vary), as typed: kept on every line, so merge can
    // tell runs of one dispersion from another's and a run can be flown
    // again from its line.
    std::vector<std::string> words;
};

// false with one message: a flight argument padsim run would refuse, an
// unknown or malformed variation, --runs 0, a shard outside 1/M..M/M, a
// frame-length interval that is not one, targets without both apsides.
bool PrepareDispersion(const DispersionArguments& arguments, DispersionSetup& setup, std::string& error);

// The run indices this setup flies, in order.
std::uint64_t SelectedRunCount(const DispersionSetup& setup);
std::uint64_t SelectedRun(const DispersionSetup& setup, std::uint64_t job);

// The command that flies one run again alone (shell-quoted words).
std::string FlyAgainCommand(const std::vector<std::string>& words, std::uint64_t seed, std::uint64_t run);

// The same setup with every sigma 0: the nominal flight.
DispersionSetup NominalOf(const DispersionSetup& setup);

}  // namespace padsim::dispersion
