#pragma once
// The numbers of a guidance file that padsim tune varies, where each stands
// in the file's text and the range it may take, and the file written back
// with new values for them and every other character as it was.

#include <string>
#include <vector>

#include "multistage/Guidance.h"

namespace padsim::tune {

// One number of the file: the time of an entry (argument 0) or one of its
// arguments (1 and up), in the units the guidance language gives it.
struct TunedNumber {
    std::size_t entry = 0;     // index into GuidanceFile::entries
    int argument = 0;          // 0 the time, 1.. the command's arguments
    double low = 0, high = 0;  // the range searched
    double resolution = 0.01;  // the value is written rounded to this
    std::string name;          // "line 3 pitch end angle"
};

// A number that follows another: a pitch programme that starts where the
// one before ends keeps doing so.
struct TiedNumber {
    std::size_t entry = 0;
    int argument = 0;
    std::size_t follows = 0;  // index into TuneSpace::numbers
};

struct GuidanceFile {
    std::string path;  // as shown to the user
    std::string text;
    std::vector<multistage::PlacedGuidanceEntry> entries;
};

struct TuneSpace {
    std::vector<TunedNumber> numbers;
    std::vector<TiedNumber> ties;
};

// The file's text read as the launcher reads it.
GuidanceFile ReadGuidanceText(const std::string& path, std::string text);

// The number as read, or NaN when the entry has no such argument.
double NumberAsRead(const GuidanceFile& file, std::size_t entry, int argument);

// The defaults: every pitch programme's end angle, the start time of every
// pitch programme after the first and the "target" apoapsis. until (s) bounds
// the times; apoapsisTarget (km) sizes the range of "target".
TuneSpace DefaultSpace(const GuidanceFile& file, double until, double apoapsisTarget);

// Applies one --vary argument: "LINE:ARG" adds that number with the range its
// meaning gives, "LINE:ARG=LOW:HIGH" with that range, "LINE:ARG=fixed" keeps
// it as written. ARG 0 is the entry's time. false with a message naming
// what the line holds when the --vary argument names no number that can be varied.
bool ApplyVary(const GuidanceFile& file, const std::string& varyText, double until, double apoapsisTarget,
               TuneSpace& space, std::string& error);

// Values from a point of the unit cube (one coordinate per number), rounded
// to their resolution, with the times kept in file order.
std::vector<double> ValuesAt(const GuidanceFile& file, const TuneSpace& space, const std::vector<double>& unit);

// The unit-cube point of the values as read.
std::vector<double> UnitOfValuesAsRead(const GuidanceFile& file, const TuneSpace& space);

// Where the search begins: the values as read, but a tuned "target" at the
// apoapsis asked for (km, above the mean surface). The cut-off holds the
// apoapsis at its X, so there is nothing to learn by starting elsewhere.
std::vector<double> SearchOrigin(const GuidanceFile& file, const TuneSpace& space, double apoapsisTarget);

// The file with the values written in place of the tuned (and tied)
// numbers; a value equal to the one read keeps its text as written.
std::string TextWithValues(const GuidanceFile& file, const TuneSpace& space, const std::vector<double>& values);

}  // namespace padsim::tune
