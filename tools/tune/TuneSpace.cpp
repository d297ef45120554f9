/*
 * Turns the numbers of a guidance text into a box the search can move in, and a point of that box
 * back into guidance text. Reading keeps the place of each number in the text; DefaultSpace then
 * picks the numbers to tune and ApplyVary changes that choice one argument at a time. Both end
 * with TimeRanges, since the limits of a tuned time depend on which other entries are tuned. For a
 * flight, ValuesAt maps unit coordinates to rounded values and TextWithValues writes them over the
 * old ones. Tuned numbers are known by their index, which the ties and the value vectors share.
 */
#include "tune/TuneSpace.h"

#include "flight/Autopilot.h"
#include "padsim/Earth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace padsim::tune {

namespace {

using multistage::GuidanceFieldPlace;
using multistage::PlacedGuidanceEntry;

// Bounds the pitch-over limit, whose range is in radians, while the other angles here run to 90 or
// 360.
constexpr double halfPi = 1.57079632679489661923;
constexpr double targetReach = 100;  // km either side of the apoapsis asked for

// What one number means and so the range it may take.
struct Meaning {
    const char* name;  // "end angle"
    double low, high;  // NaN: set from the flight (until, the target)
    // Values are rounded to multiples of this, and it also sets how many decimals are written.
    double resolution;
    // A whole number is refused by --vary; the kinds DefaultSpace tunes have none.
    bool integer;
};

// NaN equals nothing, itself included, so this mark has to be tested with std::isnan and not with
// ==.
constexpr double fromFlight = std::numeric_limits<double>::quiet_NaN();

const char* CommandName(int kind) {
    switch (kind) {
        case multistage::GuidanceRoll: return "roll";
        case multistage::GuidancePitch: return "pitch";
        case multistage::GuidanceEngine: return "engine";
        case multistage::GuidanceAoa: return "aoa";
        case multistage::GuidanceTarget: return "target";
        case multistage::GuidanceJettison: return "jettison";
        case multistage::GuidanceFairing: return "fairing";
        default: return "no command";
    }
}

// The ranges the autopilot accepts: pitch angles between the horizon's
// nadir and zenith, a heading round the compass, levels in percent.
Meaning MeaningOf(int kind, int argument) {
    // Argument 0 is the entry's time whatever the command. Both ends stay open until TimeRanges
    // has looked at the neighbouring entries.
    if (argument == 0) return {"time", fromFlight, fromFlight, 0.01, false};
    switch (kind) {
        case multistage::GuidanceRoll: {
            constexpr Meaning roll[] = {{"delay", 0, fromFlight, 0.01, false},
                                        {"pitch-over limit", -halfPi, halfPi, 1e-4, false},
                                        {"heading", 0, 360, 0.01, false},
                                        {"pitch", -90, 90, 0.01, false},
                                        {"rotation level", -1, 1, 1, true}};
            // Arguments count from 1 and the table from 0, so the argument must be 1 to 5 here.
            // Nothing checks it at this point: callers compare it with the entry's own count
            // first.
            return roll[argument - 1];
        }
        case multistage::GuidancePitch: {
            constexpr Meaning pitch[] = {{"start angle", -90, 90, 0.01, false},
                                         {"end angle", -90, 90, 0.01, false},
                                         {"duration", 0.1, fromFlight, 0.01, false}};
            return pitch[argument - 1];
        }
        case multistage::GuidanceEngine: {
            constexpr Meaning engine[] = {{"start level", 0, 100, 0.1, false},
                                          {"end level", 0, 100, 0.1, false},
                                          {"duration", 0.1, fromFlight, 0.01, false}};
            return engine[argument - 1];
        }
        case multistage::GuidanceAoa: return {"angle of attack", -90, 90, 0.01, false};
        default: return {"apoapsis", fromFlight, fromFlight, 0.1, false};  // target
    }
}

// Does no bounds check; NumberAsRead is the checked way in for an entry or argument that may not
// exist.
double ArgumentValue(const PlacedGuidanceEntry& e, int argument) {
    return argument == 0 ? e.entry.time : e.entry.args.values[argument - 1];
}

// The reference points into the entry, so it lasts only as long as the file's entries do.
const GuidanceFieldPlace& PlaceOf(const PlacedGuidanceEntry& e, int argument) {
    return argument == 0 ? e.places.time : e.places.args[argument - 1];
}

std::string NumberName(const GuidanceFile& file, std::size_t entry, int argument) {
    const PlacedGuidanceEntry& e = file.entries[entry];
    return "line " + std::to_string(e.line) + " " + CommandName(e.entry.kind) + " " +
           MeaningOf(e.entry.kind, argument).name;
}

// Fills the range a meaning leaves to the flight: durations up to the end
// of the flight, the cut-off apoapsis round the apoapsis asked for.
void SetRange(const GuidanceFile& file, TunedNumber& number, double until, double apoapsisTarget) {
    const PlacedGuidanceEntry& e = file.entries[number.entry];
    const Meaning meaning = MeaningOf(e.entry.kind, number.argument);
    number.resolution = meaning.resolution;
    number.low = meaning.low;
    number.high = meaning.high;
    if (number.argument == 0) return;  // times: TimeRange, once every number is known
    if (e.entry.kind == multistage::GuidanceTarget) {
        // The cut-off holds the apoapsis at X: searched near the apoapsis
        // asked for, or the search finds its first orbits by lofting X and
        // stays in their basin.
        number.low = std::max(100.0, apoapsisTarget - targetReach);
        // With the floor of 100 km on the low end, an apoapsis of 400 is searched from 300 to 500,
        // but one of 150 from 100 to 250.
        number.high = apoapsisTarget + targetReach;
    } else if (std::isnan(number.high)) {
        // A duration already longer than the flight widens the range, so that the value as read
        // still lies inside it and start 0 can begin from it.
        number.high = std::max(until, ArgumentValue(e, number.argument));
    }
}

// Index of the tuned number, or -1 if this one is not tuned. Signed for that reason; cast it only
// after testing it.
std::ptrdiff_t FindNumber(const TuneSpace& space, std::size_t entry, int argument) {
    for (std::size_t i = 0; i < space.numbers.size(); ++i) {
        if (space.numbers[i].entry == entry && space.numbers[i].argument == argument) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// A number must not be both tuned and tied: TextWithValues would then make two edits at the same
// place in the text.
void DropTiesOf(TuneSpace& space, std::size_t entry, int argument) {
    std::erase_if(space.ties, [&](const TiedNumber& t) { return t.entry == entry && t.argument == argument; });
}

// The times of the numbers tuned stay between the untuned entries around
// them, so the entries keep their order whatever values the search tries.
void TimeRanges(const GuidanceFile& file, TuneSpace& space, double until) {
    for (TunedNumber& number : space.numbers) {
        if (number.argument != 0) continue;
        // These limits hold when no untuned entry stands before or after: from zero to the end of
        // the flight, or to the entry's own time if that is later.
        double low = 0, high = std::max(until, file.entries[number.entry].entry.time);
        // Tuned neighbours are passed over because they move too. With entries at 0, 10, 20 and 50
        // s and the middle two tuned, both get the range 0 to 50, and ValuesAt keeps those two in
        // order. The decrement inside the test lets the unsigned index reach 0 without wrapping.
        for (std::size_t i = number.entry; i-- > 0;) {
            if (FindNumber(space, i, 0) < 0) {
                low = file.entries[i].entry.time;
                break;
            }
        }
        for (std::size_t i = number.entry + 1; i < file.entries.size(); ++i) {
            if (FindNumber(space, i, 0) < 0) {
                high = file.entries[i].entry.time;
                break;
            }
        }
        // A range given by --vary is kept inside the order.
        if (!std::isnan(number.low)) low = std::max(low, number.low);
        // An end that is still NaN has not been set yet and leaves the neighbours' limit as it is.
        if (!std::isnan(number.high)) high = std::min(high, number.high);
        number.low = low;
        // A range wholly outside the neighbours' limits shrinks to the single point low. High must
        // not fall below low, as std::clamp in ValuesAt requires.
        number.high = std::max(low, high);
    }
}

// The number a --vary argument names, or a message saying what the line holds.
bool FindVariedNumber(const GuidanceFile& file, int line, int argument, const std::string& varyText, std::size_t& entry,
                      std::string& error) {
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        if (file.entries[i].line != line) continue;
        const PlacedGuidanceEntry& e = file.entries[i];
        // An entry with no command has a time but no arguments, so only argument 0 can be named on
        // it.
        const int count = e.entry.kind == multistage::GuidanceNone ? 0 : e.entry.args.count;
        if (argument > count) {
            error = "--vary " + varyText + ": line " + std::to_string(line) + " of " + file.path + " (" +
                    CommandName(e.entry.kind) + ") has " + std::to_string(count) +
                    " argument(s): expected 0 (its time) to " + std::to_string(count);
            return false;
        }
        // A number without text of its own has no place where a new value could be written.
        if (!PlaceOf(e, argument).own) {
            error = "--vary " + varyText + ": " + file.path + ":" + std::to_string(line) +
                    ": that number is not written "
                    "on the line (the reader takes it from the field before)";
            return false;
        }
        // Asked only after the count was checked, so MeaningOf is given an argument the line
        // really has.
        if (argument > 0 && MeaningOf(e.entry.kind, argument).integer) {
            error = "--vary " + varyText + ": " + file.path + ":" + std::to_string(line) + ": the " +
                    MeaningOf(e.entry.kind, argument).name + " is a whole number, not tuned";
            return false;
        }
        // Set only on success; after a false return the caller's entry is unchanged.
        entry = i;
        return true;
    }
    error = "--vary " + varyText + ": " + file.path + " has no guidance entry on line " + std::to_string(line) +
            " (the reader stops at the first empty line)";
    return false;
}

bool ParseWhole(const std::string& text, int& value) {
    // Without this test an empty text would pass as 0, since strtol stops at once on the closing
    // null.
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The upper limit also catches overflow, where strtol returns the largest long.
    if (*end != '\0' || v < 0 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseDecimal(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" and turns overflow into infinity; none of them can be the
    // end of a range.
    return *end == '\0' && std::isfinite(value);
}

std::string Format(double value, double resolution) {
    // A resolution of 0.01 gives 2 decimals, 1e-4 gives 4 and 1 gives none. The small term keeps a
    // logarithm that comes out a hair above 2 from being rounded up to 3.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(resolution) - 1e-9)));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Zeros are cut only behind a decimal point: 12.50 becomes 12.5 and 12.00 becomes 12, but 100
    // must not become 1.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative value such as -0.001 prints as -0.00 at two decimals and is cut to -0.
    if (s == "-0") s = "0";
    return s;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

GuidanceFile ReadGuidanceText(const std::string& path, std::string text) {
    GuidanceFile file;
    file.path = path;
    file.text = std::move(text);
    // Read from the stored text, because the places are offsets into it. Changing file.text
    // afterwards would make them point at the wrong characters.
    file.entries = multistage::ReadPlacedGuidance(file.text);
    return file;
}

// NaN stands for a number that does not exist. It equals no value, so a comparison with it fails
// instead of matching by chance.
double NumberAsRead(const GuidanceFile& file, std::size_t entry, int argument) {
    if (entry >= file.entries.size()) return std::numeric_limits<double>::quiet_NaN();
    const PlacedGuidanceEntry& e = file.entries[entry];
    if (argument < 0 || argument > e.entry.args.count) return std::numeric_limits<double>::quiet_NaN();
    return ArgumentValue(e, argument);
}

// Tunes the end angle of each pitch entry, the time of each but the first, and the target's
// apoapsis, leaving out numbers not written on their line.
TuneSpace DefaultSpace(const GuidanceFile& file, double until, double apoapsisTarget) {
    TuneSpace space;
    bool firstPitch = true;
    std::ptrdiff_t previousEnd = -1;  // the end angle of the pitch programme before
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        const PlacedGuidanceEntry& e = file.entries[i];
        auto add = [&](int argument) -> std::ptrdiff_t {
            if (!PlaceOf(e, argument).own) return -1;
            TunedNumber number;
            number.entry = i;
            number.argument = argument;
            number.name = NumberName(file, i, argument);
            SetRange(file, number, until, apoapsisTarget);
            space.numbers.push_back(number);
            return static_cast<std::ptrdiff_t>(space.numbers.size() - 1);
        };
        if (e.entry.kind == multistage::GuidancePitch) {
            if (!firstPitch) add(0);
            // A pitch programme that starts at the angle where the one before ended is tied to it,
            // so the search opens no jump between them. If 60 is both that end and this start,
            // moving the end to 57.3 writes 57.3 in both places. This has to come before
            // previousEnd is replaced below.
            if (previousEnd >= 0 && PlaceOf(e, 1).own &&
                ArgumentValue(e, 1) == NumberAsRead(file, space.numbers[previousEnd].entry, 2)) {
                space.ties.push_back({i, 1, static_cast<std::size_t>(previousEnd)});
            }
            previousEnd = add(2);
            firstPitch = false;
        } else if (e.entry.kind == multistage::GuidanceTarget) {
            add(1);
        }
    }
    // Has to wait until the loop is done, when it is settled which entries are tuned.
    TimeRanges(file, space, until);
    return space;
}

bool ApplyVary(const GuidanceFile& file, const std::string& varyText, double until, double apoapsisTarget,
               TuneSpace& space, std::string& error) {
    const std::size_t colon = varyText.find(':');
    const std::size_t equals = varyText.find('=');
    int line = 0, argument = 0;
    if (colon == std::string::npos || !ParseWhole(varyText.substr(0, colon), line) ||
        !ParseWhole(varyText.substr(colon + 1, equals == std::string::npos ? std::string::npos : equals - colon - 1),
                    argument)) {
        error = "--vary " + varyText + ": expected LINE:ARG, LINE:ARG=LOW:HIGH or LINE:ARG=fixed (ARG 0 is the time)";
        return false;
    }
    std::size_t entry = 0;
    if (!FindVariedNumber(file, line, argument, varyText, entry, error)) return false;
    const std::string range = equals == std::string::npos ? "" : varyText.substr(equals + 1);
    const std::ptrdiff_t existing = FindNumber(space, entry, argument);
    // Whether tuned on its own or fixed, the number named no longer follows another.
    DropTiesOf(space, entry, argument);
    if (range == "fixed") {
        if (existing >= 0) {
            // Ties that followed it keep their text too.
            std::erase_if(space.ties,
                          [&](const TiedNumber& t) { return t.follows == static_cast<std::size_t>(existing); });
            // Erasing a number moves the later ones down by one, so ties to them must move as
            // well: with number 2 erased, a tie to 4 becomes a tie to 3.
            for (TiedNumber& t : space.ties) {
                if (t.follows > static_cast<std::size_t>(existing)) --t.follows;
            }
            space.numbers.erase(space.numbers.begin() + existing);
        }
        // The entry may have become an untuned one, whose time now limits the tuned times around
        // it.
        TimeRanges(file, space, until);
        return true;
    }
    TunedNumber number;
    number.entry = entry;
    number.argument = argument;
    number.name = NumberName(file, entry, argument);
    SetRange(file, number, until, apoapsisTarget);
    if (!range.empty()) {
        const std::size_t split = range.find(':');
        double low = 0, high = 0;
        if (split == std::string::npos || !ParseDecimal(range.substr(0, split), low) ||
            !ParseDecimal(range.substr(split + 1), high) || !(low < high)) {
            error = "--vary " + varyText + ": expected a range LOW:HIGH with LOW below HIGH";
            return false;
        }
        // The ends given replace those from SetRange; only a time is narrowed afterwards, by
        // TimeRanges.
        number.low = low;
        number.high = high;
    }
    if (existing >= 0) {
        // Replaced in place, so the ties that follow this index stay valid.
        space.numbers[existing] = number;
    } else {
        space.numbers.push_back(number);
    }
    TimeRanges(file, space, until);
    return true;
}

std::vector<double> ValuesAt(const GuidanceFile& file, const TuneSpace& space, const std::vector<double>& unit) {
    std::vector<double> values(space.numbers.size());
    for (std::size_t i = 0; i < space.numbers.size(); ++i) {
        const TunedNumber& n = space.numbers[i];
        // A coordinate missing from the point counts as the middle of its range.
        const double u = i < unit.size() ? std::clamp(unit[i], 0.0, 1.0) : 0.5;
        // From 300 to 500, a coordinate of 0.25 gives 350. Nearby points round to the same value,
        // which lets the search reuse a flight.
        values[i] = std::round((n.low + u * (n.high - n.low)) / n.resolution) * n.resolution;
        // Rounding can step just past an end that is not a multiple of the resolution.
        values[i] = std::clamp(values[i], n.low, n.high);
    }
    // Times in file order: a tuned time not before the entry above it.
    double previous = 0;
    for (std::size_t e = 0; e < file.entries.size(); ++e) {
        const std::ptrdiff_t i = FindNumber(space, e, 0);
        if (i >= 0) {
            // Raises a time that would overtake the one before: tuned times of 40 and 30 s in
            // neighbouring entries become 40 and 40.
            values[i] = std::max(values[i], previous);
            previous = values[i];
        } else {
            previous = file.entries[e].entry.time;
        }
    }
    return values;
}

// The way back from values to coordinates, in the order of space.numbers.
std::vector<double> UnitOfValuesAsRead(const GuidanceFile& file, const TuneSpace& space) {
    std::vector<double> unit;
    for (const TunedNumber& n : space.numbers) {
        const double v = NumberAsRead(file, n.entry, n.argument);
        // A value outside its range starts from the nearer end, and a range of a single point
        // gives 0 instead of a division by zero.
        unit.push_back(n.high > n.low ? std::clamp((v - n.low) / (n.high - n.low), 0.0, 1.0) : 0.0);
    }
    return unit;
}

std::vector<double> SearchOrigin(const GuidanceFile& file, const TuneSpace& space, double apoapsisTarget) {
    // The cut-off measures its apoapsis above a sphere 7 km larger than the
    // mean surface the targets are given above.
    constexpr double cutoffSphereAboveMean = multistage::CutoffEarthRadius - sim::physics::kEarthRadius / 1000.0;  // km
    std::vector<double> unit = UnitOfValuesAsRead(file, space);
    for (std::size_t i = 0; i < space.numbers.size(); ++i) {
        const TunedNumber& n = space.numbers[i];
        if (file.entries[n.entry].entry.kind != multistage::GuidanceTarget || n.argument != 1 || !(n.high > n.low)) {
            continue;
        }
        // For a target of 400 km searched from 300 to 500, the 7 km come off first: (400 - 7 -
        // 300) / 200 = 0.465. The apoapsis written in the file is not used as the origin.
        unit[i] = std::clamp((apoapsisTarget - cutoffSphereAboveMean - n.low) / (n.high - n.low), 0.0, 1.0);
    }
    return unit;
}

// The search also uses this text as the key of flights already flown, so equal values must give
// equal text.
std::string TextWithValues(const GuidanceFile& file, const TuneSpace& space, const std::vector<double>& values) {
    struct Edit {
        GuidanceFieldPlace place;
        std::string text;
    };
    std::vector<Edit> edits;
    auto edit = [&](std::size_t entry, int argument, double value, double resolution) {
        // Otherwise a number written as 45.0 would come back as 45 although nothing had changed.
        if (value == NumberAsRead(file, entry, argument)) return;  // kept as written
        const GuidanceFieldPlace place = PlaceOf(file.entries[entry], argument);
        // The blanks around the number stay as written.
        std::size_t begin = place.begin, end = place.end;
        while (begin < end && IsBlank(file.text[begin])) ++begin;
        while (end > begin && IsBlank(file.text[end - 1])) --end;
        edits.push_back({{begin, end, true}, Format(value, resolution)});
    };
    for (std::size_t i = 0; i < space.numbers.size() && i < values.size(); ++i) {
        edit(space.numbers[i].entry, space.numbers[i].argument, values[i], space.numbers[i].resolution);
    }
    for (const TiedNumber& t : space.ties) {
        // Takes the resolution of the number followed, so both places get the same digits.
        if (t.follows < values.size())
            edit(t.entry, t.argument, values[t.follows], space.numbers[t.follows].resolution);
    }
    // From the back of the text to the front: a replacement may change the length, which shifts
    // only what lies behind it, so the places still to be edited stay right.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.place.begin > b.place.begin; });
    std::string text = file.text;
    for (const Edit& e : edits) text.replace(e.place.begin, e.place.end - e.place.begin, e.text);
    return text;
}

}  // namespace padsim::tune
