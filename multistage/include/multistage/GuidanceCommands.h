#pragma once
// The commands of a guidance file: the words the reader knows, their
// arguments and what the autopilot does with each. The reader looks words
// up here, and a reference or a checker walks the same table.

#include <cstring>
#include <iterator>

#include "multistage/Guidance.h"

namespace multistage {

struct GuidanceArgument {
    const char* name;  // as the reference names it ("L1")
    const char* unit;  // empty when it has none
    const char* meaning;
    bool integer = false;  // read as a whole number (the rotation level N of "roll")
};

constexpr int MaxGuidanceArguments = 5;

struct GuidanceCommandSpec {
    const char* word;  // compared exactly, letter case included
    GuidanceCommand kind;
    int argumentCount;
    GuidanceArgument arguments[MaxGuidanceArguments];
    const char* meaning;  // what the autopilot does when the entry runs
};

inline constexpr GuidanceCommandSpec GuidanceCommands[] = {
    {"roll",
     GuidanceRoll,
     5,
     {{"D", "s", "time after the entry ran before heading and bank are steered too"},
      {"B", "rad", "pitch below which the pitch-over ends (radians, unlike the other angles)"},
      {"H", "deg", "launch heading to turn to, clockwise from north (the launch azimuth, see Launch heading below)"},
      {"P", "deg", "pitch to steer to once the pitch-over has ended"},
      {"N", "", "attitude level of the pitch-over on the pitch axis, -1 to 1", true}},
     "roll programme: holds the pitch axis at level N until the pitch falls below B, then steers the pitch to P "
     "and, once D seconds have passed, the heading to H and the bank to 0; when heading and pitch are within "
     "0.3 deg and the bank within 0.1 deg the rotation is stopped and the programme ends"},
    {"pitch",
     GuidancePitch,
     3,
     {{"P1", "deg", "pitch at the start"},
      {"P2", "deg", "pitch T seconds later"},
      {"T", "s", "duration of the change from P1 to P2"}},
     "pitch programme: steers the pitch from P1 to P2 over T seconds and on at the same rate afterwards, until "
     "the next pitch or aoa entry; ends an angle-of-attack hold"},
    {"engine",
     GuidanceEngine,
     3,
     {{"L1", "%", "main-engine level at the start of the ramp"},
      {"L2", "%", "level at its end"},
      {"T", "s", "duration of the ramp"}},
     "throttle ramp: the main-engine level goes from L1 to L2 percent over T seconds and then stays; on the pad "
     "a level above 95 % lifts the launcher off; engine(100,0,...) is how guidance cuts the engine"},
    {"aoa",
     GuidanceAoa,
     1,
     {{"A", "deg", "angle of attack to hold"}},
     "angle-of-attack hold: steers the pitch so that the angle of attack is A; ends a pitch programme"},
    {"target",
     GuidanceTarget,
     1,
     {{"X", "km", "apoapsis altitude above a 6378 km sphere at which powered flight ends; 0 or less: 35736"}},
     "cut-off: from now on, once the apoapsis is X km or higher the main engine is cut, the rotation stopped and "
     "every programme ended; later entries still run (a jettison() after it releases the payload)"},
    {"jettison",
     GuidanceJettison,
     0,
     {},
     "drops the current booster group, stage, interstage piece or, once the stages are used and the fairing has "
     "gone, the next payload: the J key"},
    {"fairing", GuidanceFairing, 0, {}, "drops the fairing at the next frame in flight: the F key"},
};

// The command of a word, compared exactly; null for a word the reader does
// not know (its line still makes an entry, one that does nothing).
inline const GuidanceCommandSpec* FindGuidanceCommand(const char* word) {
    for (const GuidanceCommandSpec& command : GuidanceCommands) {
        if (std::strcmp(command.word, word) == 0) return &command;
    }
    return nullptr;
}

}  // namespace multistage
