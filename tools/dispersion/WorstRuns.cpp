/*
 * Keeps a short list of run lines sorted from the worst. Offer reads the figures of a new line,
 * compares them through Worse with those kept, inserts the line at its place and drops the last
 * one when the list grows too long.
 */
#include "dispersion/WorstRuns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dispersion/RunStatistics.h"

namespace padsim::dispersion {

namespace {

// Lower is worse. The ranks are apart from the enum's values, whose order differs.
int Severity(Outcome o) {
    switch (o) {
        case Outcome::Error: return 0;
        case Outcome::Crashed: return 1;
        case Outcome::Escape: return 2;
        case Outcome::Suborbital: return 3;
        case Outcome::Orbit: return 4;
    }
    return 0;
}

// true when a is worse than b; a run with no periapsis is the worst of its kind.
bool Worse(const RunFigures& a, const RunFigures& b) {
    if (Severity(a.outcome) != Severity(b.outcome)) return Severity(a.outcome) < Severity(b.outcome);
    const double pa = std::isfinite(a.periapsis) ? a.periapsis : -std::numeric_limits<double>::infinity();
    const double pb = std::isfinite(b.periapsis) ? b.periapsis : -std::numeric_limits<double>::infinity();
    if (pa != pb) return pa < pb;
    // The run number settles ties, so distinct runs rank the same in whatever order they are
    // offered.
    return a.run < b.run;
}

}  // namespace

void WorstRuns::Offer(const nlohmann::json& line) {
    const RunFigures offered = FiguresOf(line);
    // The test for 0 must precede back(), which is undefined on an empty vector.
    if (lines_.size() == kept_ && (kept_ == 0 || !Worse(offered, FiguresOf(lines_.back())))) return;
    const auto at = std::find_if(lines_.begin(), lines_.end(),
                                 [&](const nlohmann::json& kept) { return Worse(offered, FiguresOf(kept)); });
    lines_.insert(at, line);
    if (lines_.size() > kept_) lines_.pop_back();
}

}  // namespace padsim::dispersion
