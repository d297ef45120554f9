/*
 * Merges shard files, each already in run order, into one file in run order, holding only one line
 * per input in memory. Advance loads and checks a source's next line; MergeRunFiles repeatedly
 * takes the live source with the lowest run, writes its line, hands it to onLine and advances that
 * source. All sources share one Identity, set by the first line read, which every later line must
 * match.
 */
#include "dispersion/MergeRuns.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>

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
    nlohmann::json scenario, seed, setup;
};

std::string Short(const nlohmann::json& value) {
    std::string text = value.dump();
    // Longer text keeps 117 bytes plus three dots, 120 in all.
    return text.size() > 120 ? text.substr(0, 117) + "..." : text;
}

// True means no error, not that a line was found: at the end of the file it returns true with live
// left false, which takes the source out of the merge.
bool Advance(Source& s, Identity& identity, std::string& error) {
    const bool hadRun = s.live;
    // Saved before s.run is overwritten, since the order check needs both.
    const std::uint64_t previous = s.run;
    s.live = false;
    while (std::getline(s.in, s.text)) {
        ++s.lineNumber;
        if (s.text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // The false turns exceptions off, so bad JSON comes back as a discarded value and gets the
        // same message as a line that lacks a field.
        s.line = nlohmann::json::parse(s.text, nullptr, false);
        if (s.line.is_discarded() || !s.line.is_object() || !s.line.contains("run") ||
            !s.line["run"].is_number_unsigned() || !s.line.contains("seed") || !s.line.contains("scenario") ||
            !s.line.contains("setup")) {
            error =
                s.Where() + ": expected a run's JSON line of padsim dispersion (with run, seed, scenario and setup)";
            return false;
        }
        s.run = s.line["run"].get<std::uint64_t>();
        if (hadRun && s.run <= previous) {
            error = s.Where() + ": expected runs in increasing order, run " + std::to_string(s.run) + " follows run " +
                    std::to_string(previous);
            return false;
        }
        if (!identity.set) {
            identity = {true, s.Where(), s.line["scenario"], s.line["seed"], s.line["setup"]};
        } else {
            const struct {
                const char* what;
                const nlohmann::json& expected;
                const nlohmann::json& found;
            } checks[] = {{"scenario", identity.scenario, s.line["scenario"]},
                          {"seed", identity.seed, s.line["seed"]},
                          {"setup", identity.setup, s.line["setup"]}};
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
    // getline stops the loop both at the end of the file and on a read error; only bad() tells
    // them apart.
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
    // Every first line is checked before the output is opened, so a mismatch found here leaves no
    // partial file behind.
    for (auto& s : sources) {
        if (!Advance(*s, identity, error)) return false;
    }
    // Written under another name and renamed at the end, so a failed merge leaves an existing
    // output as it was.
    const std::string partial = output + ".partial";
    std::ofstream out(partial, std::ios::trunc);
    if (!out) {
        error = "-o " + output + ": cannot be written";
        return false;
    }
    const auto fail = [&](const std::string& message) {
        error = message;
        out.close();
        std::remove(partial.c_str());
        return false;
    };
    bool haveLast = false;
    std::uint64_t last = 0;
    std::string lastWhere;
    for (;;) {
        Source* next = nullptr;
        for (auto& s : sources) {
            if (s->live && (next == nullptr || s->run < next->run)) next = s.get();
        }
        if (next == nullptr) break;
        // Runs rise strictly within each source and the lowest is taken first, so equal runs from
        // two files come out one after the other. From 0, 2 and 1, 2 the order is 0, 1, 2, 2, and
        // the second 2 fails.
        if (haveLast && next->run == last) {
            return fail(next->Where() + ": run " + std::to_string(last) + " is also in " + lastWhere +
                        " (a shard given twice?)");
        }
        haveLast = true;
        last = next->run;
        lastWhere = next->Where();
        out << next->text << "\n";
        // Lines reach onLine before the merge is known to succeed, so a false return can follow
        // many calls.
        onLine(next->line);
        if (!Advance(*next, identity, error)) return fail(error);
    }
    // Closing flushes the last buffered text, so the stream is tested after it; an earlier failed
    // write still shows there too.
    out.close();
    if (!out) return fail("-o " + output + ": writing failed");
    if (std::rename(partial.c_str(), output.c_str()) != 0) return fail("-o " + output + ": cannot be written");
    return true;
}

}  // namespace padsim::dispersion
