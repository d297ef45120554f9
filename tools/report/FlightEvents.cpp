/*
 * Turns the engine's event list into worded rows for the report. ReleasedParts works out
 * beforehand which vessel name each piece of the launcher gets; EventTable looks up newly created
 * vessels in that list, so that a separation reads as a launcher part instead of a bare vessel
 * name. Pieces released together fold into one row, the recorder's own events are appended, and a
 * sort by time gives the final order.
 */
#include "report/FlightEvents.h"

#include <algorithm>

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

// Gives the first match, ignoring case, or null for a vessel that is no known launcher part. The
// result points into parts, so it holds only while that vector stays unchanged.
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

// Labels count from 1 while the model's arrays count from 0, hence the - 1 in the lookups. An
// interstage is labelled with its own stage and the next: the one stored with stage 2 becomes 2-3.
std::vector<ReleasedPart> ReleasedParts(const check::LauncherModel& model) {
    std::vector<ReleasedPart> parts;
    for (int g = 1; g <= model.boosterCount; ++g) {
        const BoosterGroupRec& group = model.boosters[g - 1];
        for (int j = 1; j <= group.count; ++j) {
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

std::vector<EventRow> EventTable(const std::vector<sim::Event>& events, const std::vector<RecordedEvent>& recorded,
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
                // Takes in the neighbours that belong to the same release and moves i past them,
                // so the outer loop gives them no rows of their own. Four boosters of group 1
                // created in one frame become a single row that counts 4 vessels and lists their
                // names.
                while (i + 1 < events.size()) {
                    const sim::Event& next = events[i + 1];
                    if (next.kind != sim::EventKind::Created || next.time != e.time || next.creator != e.creator) break;
                    const ReleasedPart* nextPart = PartOf(parts, next.vessel);
                    // Both must be pieces of the same part, or both unknown: a stage and a fairing
                    // piece let go in the same frame keep separate rows.
                    if ((part == nullptr) != (nextPart == nullptr) || (part != nullptr && nextPart->part != part->part))
                        break;
                    // The row for unknown vessels names a single class, so a vessel of another
                    // class has to start a new row.
                    if (part == nullptr && next.detail != e.detail) break;
                    names.push_back(next.vessel);
                    ++i;
                }
                const std::string which = names.size() > 1
                                              ? " (" + std::to_string(names.size()) + " vessels: " + Names(names) + ")"
                                              : " (" + names.front() + ")";
                rows.push_back({e.time, e.creator,
                                part != nullptr ? part->part + " " + part->verb + which
                                                : "released " + Names(names) + " (class " + e.detail + ")",
                                true});
                break;
            }
            case sim::EventKind::Key: break;
        }
    }
    for (const RecordedEvent& r : recorded) rows.push_back({r.time, r.vessel, r.text, false});
    // The stable sort keeps the insertion order at equal times, so an engine event stands before a
    // recorded one of the same moment.
    std::stable_sort(rows.begin(), rows.end(), [](const EventRow& a, const EventRow& b) { return a.time < b.time; });
    return rows;
}

}  // namespace padsim::report
