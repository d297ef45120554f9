#pragma once
// The card that opens the tune page: the targets and whether they were
// met, the flights and the time the search took, with an ensemble its
// share within tolerance for the written file and the file as given, the
// validation's shares with their intervals, and every tuned number before
// and after, each with its line.

#include <string>
#include <vector>

#include "tune/Ensemble.h"
#include "tune/TuneSearch.h"
#include "tune/TuneSpace.h"
#include "tune/Validation.h"

namespace padsim::tune {

struct TuneCardContent {
    Targets targets;
    bool met = false;
    std::string outcome;  // the best candidate, as the command prints it
    long flights = 0;
    double seconds = 0;                             // wall time of the search
    Ensemble ensemble;                              // size 0: the nominal tune
    EnsembleResult written, given;                  // with an ensemble
    const Validation* validationWritten = nullptr;  // null: none flown
    const Validation* validationGiven = nullptr;
    std::uint64_t validationSeed = 0;
    // The tuned numbers: name (with its line), as read, as written.
    struct Number {
        std::string name, before, after;
    };
    std::vector<Number> numbers;
};

// The numbers of the space as the file as given has them and as the
// written text does, each in its text.
std::vector<TuneCardContent::Number> TunedNumbers(const GuidanceFile& file, const TuneSpace& space,
                                                  const std::string& written);

// One <div class="summary ..." id="tune-card"> as XHTML.
std::string TuneCardHtml(const TuneCardContent& card);

}  // namespace padsim::tune
