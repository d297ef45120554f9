#pragma once
// The launcher as its module read it: the multistage records made by the
// launcher's own reader, replaying the values the module was given (the
// recorded lookups), plus what the checks need of the file as written: the
// lines, the burn times and piece counts before the records' limits, the
// names of the payloads' meshes and the exhaust textures listed. check's
// findings about the stack, its staging table, the stack diagram and the
// report's names of released parts all work from this.

#include <array>
#include <string>
#include <vector>

#include "multistage/ConfigReader.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

struct LauncherModel : multistage::LauncherRecords {
    int focusLine = 0;     // line of FOCUS, 0 when not read from the file
    int focusInFile = -1;  // FOCUS as written: the reader drops it when no payload is read
    // No braces: clang 14 crashes on value-initialising an array of arrays
    // of strings, and the strings start empty either way.
    std::array<std::array<std::string, multistage::MaxPayloadMeshes>, multistage::MaxPayloads> payloadMeshNames;
    std::array<double, multistage::MaxBoosterGroups> boosterBurnTimes{};  // s, BurnTime as read
    std::array<double, multistage::MaxStages> stageBurnTimes{};
    std::array<int, multistage::MaxBoosterGroups> boostersInFile{};  // N as written, before the record's limit
    int fairingPiecesInFile = 0;
    std::vector<std::string> exhaustTextures;  // TEXTURE_LIST, in order
};

// The lookups of one file, in the order they were made.
LauncherModel LauncherModelFromLookups(const std::vector<sim::ProfileLookup>& lookups);

// Total mass of the stack on the pad, kg: every booster, stage, interstage
// piece, fairing piece and payload, tanks full.
double LiftOffMass(const LauncherModel& model);

}  // namespace padsim::check
