#pragma once
// The host's own scenario lines of a vessel block: its place and motion,
// propellant and thruster levels and navigation modes.
//
//   STATUS Landed Earth      POS <longitude deg> <latitude deg>   HEADING <deg>
//   STATUS Orbiting Earth    RPOS x y z (m)   RVEL x y z (m/s)   AROT x y z (deg)
//   STATUS Crashed Earth     POS <longitude deg> <latitude deg>, where the
//                            wreck lies; with RPOS (and RVEL, AROT, VROT) the
//                            state at the moment of saving, which gives the
//                            wreck its height and attitude; without RPOS it
//                            rests on its touchdown points there (HEADING)
//   VROT x y z (deg/s)   PRPLEVEL i:level ...   THLEVEL i:level ...   NAVMODE n ...
//
// A crashed vessel stays crashed across a save and a load: it is not flown
// again, and the ground carries it.
//
// Keys are matched without regard to case, as the first word of the line.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OrbiterTypes.h"

namespace sim {

// What a block's standard lines say, in scenario units (degrees).
struct StandardState {
    bool hasStatus = false;
    bool landed = false;
    bool crashed = false;  // STATUS Crashed
    bool hasPos = false, hasHeading = false, hasRpos = false, hasRvel = false, hasArot = false, hasVrot = false;
    double longitude = 0, latitude = 0, heading = 0;       // deg
    VECTOR3 rpos{}, rvel{};                                // m, m/s, inertial frame
    VECTOR3 arot{}, vrot{};                                // deg, deg/s
    std::vector<std::pair<int, double>> propellantLevels;  // (index, 0..1)
    std::vector<std::pair<int, double>> thrusterLevels;    // (index, 0..1)
    std::vector<int> navmodes;
};

// The lines ReadStandardLine reads, for a reference; a line it learns
// belongs here too.
struct StandardLineSpec {
    const char* key;
    const char* arguments;  // as written after the key
    const char* unit;
    const char* meaning;
};

inline constexpr StandardLineSpec StandardLineSpecs[] = {
    {"STATUS", "Landed Earth | Orbiting Earth | Crashed Earth", "",
     "standing on the ground (with POS and HEADING), in flight (with RPOS, RVEL and AROT), or a wreck lying at POS "
     "that is not flown"},
    {"POS", "longitude latitude", "deg", "place on the ground of a landed or crashed vessel"},
    {"HEADING", "heading", "deg",
     "heading of a landed vessel, clockwise from north; a launcher standing on its pad reports HEADING + 180 "
     "as its heading and its roll programme's pitch-over at level -1 tilts it that way, so for a launcher "
     "HEADING = launch azimuth + 180 (see docs/guidance.md)"},
    {"RPOS", "x y z", "m", "position, Earth-centred and non-rotating, y toward the north pole"},
    {"RVEL", "x y z", "m/s", "velocity in the same frame"},
    {"AROT", "x y z", "deg", "attitude angles"},
    {"VROT", "x y z", "deg/s", "rotation rates"},
    {"PRPLEVEL", "i:level ...", "", "propellant levels, 0 to 1, by tank index"},
    {"THLEVEL", "i:level ...", "", "thruster levels, 0 to 1, by thruster index"},
    {"NAVMODE", "n ...", "", "active navigation modes (1 stops the rotation)"},
};

enum class LineVerdict { NotStandard, Read, Malformed };

// Reads one line (leading blanks allowed) into state. Malformed: expected
// says what the line should have held.
LineVerdict ReadStandardLine(std::string_view line, StandardState& state, std::string& expected);

// What a block needs besides well-formed lines; empty when complete.
std::string MissingStandardLines(const StandardState& state);

}  // namespace sim
