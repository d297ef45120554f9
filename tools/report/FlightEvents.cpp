/*
 * Turns a run's raw simulation events, together with the watched cut-offs and orbits, into rows in
 * time order, and answers two questions about one vessel: when it was first in orbit and which
 * engine cut-off was its last. ReleasedParts comes first: EventTable looks up created vessels in
 * its list to word a separation as a launcher part rather than a vessel class. FirstInOrbit and
 * LastCutOff both start from Lineage, so that what happened to a carrier counts for the vessel it
 * carried. Nothing is kept between calls; the events are expected oldest first.
 */
#include "report/FlightEvents.h"

#include <algorithm>
#include <limits>

#include "multistage/PieceNames.h"
#include "padsim/CaseInsensitive.h"

namespace padsim::report {

using multistage::BoosterGroupRec;

namespace {

// The name the launcher gives piece j of a group, by its own rule.
std::string Numbered(const char* base, int j) {
    char name[multistage::NameSize];
    multistage::PieceName(name, base, j);
    return name;
}

// The match ignores case and the first entry wins when names repeat. The result points into parts,
// so it holds only while that vector lives unchanged; null means the vessel is no known launcher
// part.
const ReleasedPart* PartOf(const std::vector<ReleasedPart>& parts, const std::string& vessel) {
    for (const ReleasedPart& p : parts) {
        if (sim::EqualIgnoringCase(p.vesselName, vessel)) return &p;
    }
    return nullptr;
}

std::string Names(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
    return text;
}

}  // namespace

// Groups, stages and payloads are numbered from 1 in the texts and from 0 in the model's arrays,
// hence the - 1 at each access.
std::vector<ReleasedPart> ReleasedParts(const check::LauncherModel& model) {
    std::vector<ReleasedPart> parts;
    for (int g = 1; g <= model.boosterCount; ++g) {
        const BoosterGroupRec& group = model.boosters[g - 1];
        for (int j = 1; j <= group.count; ++j) {
            // All pieces of a group carry the same part text, and EventTable compares that text to
            // gather them into one row. Two boosters in group 1 give two entries, both "booster
            // group 1".
            parts.push_back({Numbered(group.meshName, j), "booster group " + std::to_string(g), "separated"});
        }
    }
    for (int k = 1; k <= model.stageCount; ++k) {
        parts.push_back({model.stages[k - 1].meshName, "stage " + std::to_string(k), "separated"});
        if (model.stages[k - 1].hasInterstage) {
            parts.push_back({model.interstages[k - 1].meshName,
                             "interstage piece " + std::to_string(k) + "-" + std::to_string(k + 1), "released"});
        }
    }
    for (int j = 1; j <= model.fairing.count; ++j)
        parts.push_back({Numbered(model.fairing.meshName, j), "fairing", "jettisoned"});
    for (int p = 1; p <= model.payloadCount; ++p) {
        parts.push_back({model.payloads[p - 1].name, "payload " + std::to_string(p), "released"});
    }
    return parts;
}

std::vector<EventRow> EventTable(const std::vector<sim::Event>& events, const std::vector<WatchedEvent>& watched,
                                 const std::vector<ReleasedPart>& parts) {
    std::vector<EventRow> rows;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const sim::Event& e = events[i];
        switch (e.kind) {
            case sim::EventKind::Liftoff: rows.push_back({e.time, e.vessel, "lift-off", false}); break;
            case sim::EventKind::Touchdown:
                rows.push_back({e.time, e.vessel, "touchdown" + (e.detail.empty() ? "" : ", " + e.detail), false});
                break;
            case sim::EventKind::Crashed:
                rows.push_back({e.time, e.vessel, "crashed" + (e.detail.empty() ? "" : ", " + e.detail), false});
                break;
            case sim::EventKind::Focus:
                if (!e.detail.empty())
                    rows.push_back({e.time, e.vessel, "takes the input focus from " + e.detail, false});
                break;
            case sim::EventKind::Deleted: rows.push_back({e.time, e.vessel, "deleted", false}); break;
            case sim::EventKind::Created: {
                if (e.creator.empty()) break;  // from the scenario
                // The pieces of one separation come in one frame, one after the other.
                const ReleasedPart* part = PartOf(parts, e.vessel);
                std::vector<std::string> names{e.vessel};
                // Takes in the following events that belong to the same separation. Here i moves
                // on while e stays the first event, so each candidate is compared with the first
                // piece, and the outer loop resumes after the last one taken. Boosters of groups 1
                // and 2 released in one frame thus give two rows.
                while (i + 1 < events.size()) {
                    const sim::Event& next = events[i + 1];
                    if (next.kind != sim::EventKind::Created || next.time != e.time || next.creator != e.creator) break;
                    const ReleasedPart* nextPart = PartOf(parts, next.vessel);
                    // Both must be known parts or both unknown. Once the first test has passed, a
                    // non-null part means nextPart is non-null too, so the second may follow both
                    // pointers.
                    if ((part == nullptr) != (nextPart == nullptr) || (part != nullptr && nextPart->part != part->part))
                        break;
                    // Unknown pieces share a row only when their class agrees, because the row
                    // prints the class once.
                    if (part == nullptr && next.detail != e.detail) break;
                    names.push_back(next.vessel);
                    ++i;
                }
                const std::string which = names.size() > 1
                                              ? " (" + std::to_string(names.size()) + " vessels: " + Names(names) + ")"
                                              : " (" + names.front() + ")";
                // The row belongs to the releasing vessel, for example "booster group 1 separated
                // (2 vessels: A, B)".
                rows.push_back({e.time, e.creator,
                                part != nullptr ? part->part + " " + part->verb + which
                                                : "released " + Names(names) + " (class " + e.detail + ")",
                                true});
                break;
            }
            case sim::EventKind::Key: break;
        }
    }
    for (const WatchedEvent& w : watched) rows.push_back({w.time, w.vessel, w.text, false});
    // The sort must be stable: rows of equal time keep the order they were added in, simulation
    // events before watched ones.
    std::stable_sort(rows.begin(), rows.end(), [](const EventRow& a, const EventRow& b) { return a.time < b.time; });
    return rows;
}

std::vector<std::string> Lineage(const std::vector<sim::Event>& events, const std::string& vessel) {
    std::vector<std::string> lineage{vessel};
    // A creator is always older than what it made: the walk ends.
    for (std::size_t i = events.size(); i-- > 0;) {
        const sim::Event& e = events[i];
        // Going backwards, each creator found becomes the name to look for among the older events,
        // so one pass is enough. The search through lineage keeps a reused name from being added
        // twice.
        if (e.kind == sim::EventKind::Created && !e.creator.empty() && e.vessel == lineage.back() &&
            std::find(lineage.begin(), lineage.end(), e.creator) == lineage.end()) {
            lineage.push_back(e.creator);
        }
    }
    return lineage;
}

double FirstInOrbit(const std::vector<sim::Event>& events, const std::vector<WatchedEvent>& watched,
                    const std::string& vessel) {
    const std::vector<std::string> lineage = Lineage(events, vessel);
    // Each carrier counts only up to the release of the one it carried.
    std::vector<double> releasedAt(lineage.size(), 1e300);
    // Entry 0 stays at 1e300, so the vessel's own orbits count without limit. If a launcher lets
    // the payload go at 600 s and was itself released at 100 s, the limits are 1e300, 600 and 100.
    for (std::size_t k = 1; k < lineage.size(); ++k) {
        for (const sim::Event& e : events) {
            if (e.kind == sim::EventKind::Created && e.vessel == lineage[k - 1] && e.creator == lineage[k]) {
                releasedAt[k] = std::min(releasedAt[k], e.time);
            }
        }
        releasedAt[k] = std::min(releasedAt[k], releasedAt[k - 1]);
    }
    double first = std::numeric_limits<double>::quiet_NaN();
    for (const WatchedEvent& w : watched) {
        if (w.text.rfind("in orbit", 0) != 0) continue;
        for (std::size_t k = 0; k < lineage.size(); ++k) {
            // The negated comparison is true while first is NaN, so the first match is taken;
            // after that only an earlier time replaces it.
            if (w.vessel == lineage[k] && w.time <= releasedAt[k] && !(w.time >= first)) first = w.time;
        }
    }
    return first;
}

bool LastCutOff(const std::vector<sim::Event>& events, const std::vector<WatchedEvent>& watched,
                const std::string& vessel, WatchedEvent& cutOff) {
    const std::vector<std::string> lineage = Lineage(events, vessel);
    const WatchedEvent* ours = nullptr;
    const WatchedEvent* any = nullptr;
    for (const WatchedEvent& w : watched) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (w.text.rfind(cutOffWords, 0) != 0) continue;
        any = &w;
        if (std::find(lineage.begin(), lineage.end(), w.vessel) != lineage.end()) ours = &w;
    }
    const WatchedEvent* chosen = ours != nullptr ? ours : any;
    // cutOff is left untouched when there is none. "Last" means last in watched, whose times are
    // not compared here.
    if (chosen == nullptr) return false;
    cutOff = *chosen;
    return true;
}

}  // namespace padsim::report
