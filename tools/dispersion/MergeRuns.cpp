/*
 * Merges files of run lines into one in run order, checking that together they hold each run of
 * one dispersion once. Every Source keeps one parsed line ahead; MergeRunFiles takes the lowest
 * run among them, writes it, passes it to the callback and refills that source through Advance.
 * The sources share one Identity, set by the first run line read and compared with the later ones.
 * The output is committed only after the last check, and a failure once it is open abandons it.
 */
#include "dispersion/MergeRuns.h"

#include <cstdint>
#include <fstream>
#include <memory>

#include "dispersion/RunStatistics.h"
#include "padsim/OutputFile.h"

namespace padsim::dispersion {

namespace {

struct Source {
    std::string path;
    std::ifstream in;
    int lineNumber = 0;
    bool live = false;  // `text` and `line` hold its next run
    std::string text;
    nlohmann::json line;
    std::uint64_t run = 0;
    std::string Where() const { return path + ":" + std::to_string(lineNumber); }
};

// The first line seen: every other must belong to the same dispersion.
struct Identity {
    bool set = false;
    std::string where;
    nlohmann::json scenario, seed, setup, runs;  // runs: the set, first and count
};

// What a run's line must hold beyond its identity for the statistics to
// count it: a known outcome and figures that are numbers or null.
std::string FormatFault(const nlohmann::json& line) {
    // contains() must come first: on a const json object, operator[] with an absent key is
    // undefined behaviour.
    if (!line.contains("run") || !line["run"].is_number_unsigned()) return "run: a run index";
    for (const char* key : {"seed", "scenario", "setup"}) {
        if (!line.contains(key)) return std::string(key) + ": present";
    }
    const auto set = line.find("set");
    // Negative and fractional numbers fail the unsigned test. A count of 0 is refused too, as a
    // set without runs has no last run to name.
    if (set == line.end() || !set->is_object() || !set->contains("first") || !set->contains("runs") ||
        !(*set)["first"].is_number_unsigned() || !(*set)["runs"].is_number_unsigned() || (*set)["runs"] == 0) {
        return "set: {\"first\": F, \"runs\": N}, the runs of the dispersion";
    }
    Outcome outcome{};
    const auto named = line.find("outcome");
    if (named == line.end() || !named->is_string() || !OutcomeFromName(named->get<std::string>(), outcome)) {
        return "outcome: orbit, suborbital, crashed, escape or error";
    }
    for (const char* key : {"periapsis", "apoapsis", "inclination"}) {
        const auto figure = line.find(key);
        if (figure == line.end() || !(figure->is_number() || figure->is_null())) {
            return std::string(key) + ": a number or null";
        }
    }
    return {};
}

// Both ends are inclusive: first 5 and count 3 give "runs 5 to 7".
std::string RunRange(std::uint64_t first, std::uint64_t count) {
    return count == 1 ? "run " + std::to_string(first)
                      : "runs " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

// The runs of the set that no file held, as they are found.
struct MissingRuns {
    std::uint64_t count = 0;
    std::string named;  // the first few ranges
    int ranges = 0;
    // The range excludes `end`, and an empty one is ignored, so the merge can call this for each
    // run without testing for a gap. From the fifth range on only the count grows, and the dots
    // are added once.
    void Add(std::uint64_t first, std::uint64_t end) {
        if (end <= first) return;
        count += end - first;
        if (++ranges <= 4) {
            named += (named.empty() ? "" : ", ") + RunRange(first, end - first);
        } else if (ranges == 5) {
            named += ", ...";
        }
    }
};

std::string Short(const nlohmann::json& value) {
    std::string text = value.dump();
    return text.size() > 120 ? text.substr(0, 117) + "..." : text;
}

// Reads the source's next run line. True means either a line is held (`live`) or the file has
// ended (not `live`); false means `error` is set.
bool Advance(Source& s, Identity& identity, std::string& error) {
    // Taken before the line is overwritten, for the order check; on a file's first run there is no
    // previous one, so run 0 passes.
    const bool hadRun = s.live;
    const std::uint64_t previous = s.run;
    s.live = false;
    while (std::getline(s.in, s.text)) {
        ++s.lineNumber;
        // A byte-order mark a text editor put first is read past, and so
        // never copied into the merged file.
        if (s.lineNumber == 1 && s.text.rfind("\xEF\xBB\xBF", 0) == 0) s.text.erase(0, 3);
        // A file with CRLF line ends leaves the carriage return in the text; without this it would
        // be copied into the output.
        if (!s.text.empty() && s.text.back() == '\r') s.text.pop_back();
        if (s.text.find_first_not_of(" \t") == std::string::npos) continue;
        // With exceptions off, a line that is not JSON comes back as a discarded value, tested
        // next.
        s.line = nlohmann::json::parse(s.text, nullptr, false);
        const std::string fault = s.line.is_discarded() || !s.line.is_object() ? "a JSON object" : FormatFault(s.line);
        if (!fault.empty()) {
            error = s.Where() + ": expected a run's JSON line of padsim dispersion (" + fault + ")";
            return false;
        }
        s.run = s.line["run"].get<std::uint64_t>();
        // The merge sees one line per file at a time, so it relies on each file being sorted. An
        // equal index is the same run twice in one file.
        if (hadRun && s.run <= previous) {
            error = s.Where() + ": expected runs in increasing order, run " + std::to_string(s.run) + " follows run " +
                    std::to_string(previous);
            return false;
        }
        if (!identity.set) {
            identity = {true, s.Where(), s.line["scenario"], s.line["seed"], s.line["setup"], s.line["set"]};
        } else {
            // The values are compared as JSON, so the order of keys within a setup makes no
            // difference.
            const struct {
                const char* what;
                const nlohmann::json& expected;
                const nlohmann::json& found;
            } checks[] = {{"scenario", identity.scenario, s.line["scenario"]},
                          {"seed", identity.seed, s.line["seed"]},
                          {"setup", identity.setup, s.line["setup"]},
                          {"set of runs", identity.runs, s.line["set"]}};
            for (const auto& c : checks) {
                if (c.expected != c.found) {
                    error = s.Where() + ": a different " + c.what + " (" + Short(c.found) + ") from " + identity.where +
                            " (" + Short(c.expected) + "): the files are not shards of one dispersion";
                    return false;
                }
            }
        }
        s.live = true;
        return true;
    }
    // getline stops in the same way at the end of the file and on a read error; without this test
    // a broken read would pass for a short file.
    if (s.in.bad()) {
        error = s.path + ": cannot be read";
        return false;
    }
    return true;
}

}  // namespace

bool MergeRunFiles(const std::vector<std::string>& inputs, const std::string& output,
                   const std::function<void(const nlohmann::json& line)>& onLine, std::string& error) {
    std::vector<std::unique_ptr<Source>> sources;
    Identity identity;
    // All inputs are opened, and their first runs checked, before the output is opened, so a
    // mistyped path fails without touching it.
    for (const std::string& path : inputs) {
        auto s = std::make_unique<Source>();
        s->path = path;
        s->in.open(path);
        if (!s->in) {
            error = path + ": cannot be read";
            return false;
        }
        sources.push_back(std::move(s));
    }
    for (auto& s : sources) {
        if (!Advance(*s, identity, error)) return false;
    }
    sim::OutputFile out(output, "-o " + output);
    if (!out.Open(error)) return false;
    const auto fail = [&](const std::string& message) {
        error = message;
        out.Abandon();
        return false;
    };
    bool haveLast = false;
    std::uint64_t last = 0;
    std::string lastWhere;
    // Runs come in increasing order: every run of the set between two
    // merged ones is missing.
    std::uint64_t setFirst = 0, setEnd = 0, expected = 0;
    MissingRuns missing;
    if (identity.set) {
        setFirst = identity.runs["first"].get<std::uint64_t>();
        // One past the last run: first 5 and 10 runs give 15.
        setEnd = setFirst + identity.runs["runs"].get<std::uint64_t>();
        expected = setFirst;
    }
    for (;;) {
        Source* next = nullptr;
        for (auto& s : sources) {
            // Only a strictly lower run replaces the choice, so of two equal ones the file given
            // first is taken and the other comes up in the next round.
            if (s->live && (next == nullptr || s->run < next->run)) next = s.get();
        }
        if (next == nullptr) break;
        // Runs are taken in increasing order, so a duplicate always follows its twin directly and
        // comparing with the last run is enough.
        if (haveLast && next->run == last) {
            return fail(next->Where() + ": run " + std::to_string(last) + " is also in " + lastWhere +
                        " (a shard given twice?)");
        }
        if (next->run < setFirst || next->run >= setEnd) {
            return fail(next->Where() + ": run " + std::to_string(next->run) + " is not of its set (" +
                        RunRange(setFirst, setEnd - setFirst) + ")");
        }
        // With runs 0, 1 and 4 of a set starting at 0, `expected` is 2 when run 4 comes up, and
        // runs 2 to 3 are noted as missing.
        missing.Add(expected, next->run);
        expected = next->run + 1;
        haveLast = true;
        last = next->run;
        // Made into a string now, as Advance below moves the source's line number on.
        lastWhere = next->Where();
        // The line's own text is copied, not the parsed value written out again, so key order and
        // number formatting stay as they were.
        out.stream() << next->text << "\n";
        // Called before the set is known to be whole: when the merge fails later, the caller has
        // already been given these lines.
        onLine(next->line);
        if (!Advance(*next, identity, error)) return fail(error);
    }
    // No source held a run, so there is no set to check against and the message names the files
    // instead.
    if (!identity.set) {
        std::string files;
        for (const std::string& path : inputs) files += (files.empty() ? "" : ", ") + path;
        return fail(files + ": no run in " + (inputs.size() == 1 ? "it" : "them") +
                    "; expected the runs' lines of padsim dispersion");
    }
    // The loop only notes gaps in front of a run it meets; the runs after the last one are added
    // here.
    missing.Add(expected, setEnd);
    if (missing.count > 0) {
        return fail(std::to_string(missing.count) + " of the " + std::to_string(setEnd - setFirst) +
                    " runs of the set are in none of the files (" + missing.named +
                    "): expected every shard of the set, whole");
    }
    return out.Commit(error);
}

}  // namespace padsim::dispersion
