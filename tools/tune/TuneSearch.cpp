#include "tune/TuneSearch.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>

#include <nlohmann/json.hpp>
#include <nlopt.hpp>

#include "batch/ChildRunner.h"
#include "padsim/OutputFile.h"
#include "tune/CandidateFlight.h"

namespace padsim::tune {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// What the starts tell each other for the progress lines, in memory shared
// by the forked starts. Read and written without a lock: it only feeds the
// lines on standard error, never the result.
struct Board {
    std::atomic<long> flights{0};
    std::atomic<double> bestScore{1e300};
    double startedAt = 0;  // s on the steady clock
};

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// A line on standard error in one write, so that lines of parallel starts
// do not interleave.
void ProgressLine(const std::string& line) {
    const std::string text = "padsim tune: " + line + "\n";
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    (void)written;  // progress is best effort
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// Rounds of a start's local search, each from the best point of the one
// before with half its initial step; steps finer than this (of a number's
// range) move no number past its resolution.
constexpr int restartRounds = 10;
constexpr double finestStep = 1e-4;

// One start: a local search from its start point, each flight a child.
class StartSearch {
public:
    StartSearch(const GuidanceFile& file, const TuneSpace& space, const FlightPlan& plan,
                const SearchSettings& settings, Board& board, int start, long budget)
        : file_(file), space_(space), plan_(plan), settings_(settings), board_(board), start_(start), budget_(budget) {
        result_.start = start;
    }

    StartResult Run(const std::vector<double>& from) {
        const unsigned n = static_cast<unsigned>(space_.numbers.size());
        // Subplex (Rowan's subspace-searching simplex): derivative-free and,
        // unlike the quadratic or linear models of BOBYQA and COBYLA, not
        // misled by an objective that is only piecewise smooth. A flight's
        // orbit jumps where a change moves the cut-off or a separation to
        // another frame, and the search must walk over such steps.
        // Subplex stalls short of the target: its simplices shrink along
        // the cut-off's steps and it stops on a point that a fresh, finer
        // search from the same place still improves. So each round starts
        // again from the best point so far with half the step, until the
        // start's budget is spent or the step is finer than any number's
        // resolution. Once the targets are met the restarts end: they are
        // for reaching the orbit, and the round that met it has already
        // searched for the propellant left, so a met search ends in
        // seconds instead of spending its whole budget on kilograms.
        std::vector<double> x = from;
        double step = 0.08;
        for (int round = 0; round < restartRounds && evaluations_ < budget_ && step >= finestStep; ++round) {
            nlopt::opt optimiser(nlopt::LN_SBPLX, n);
            optimiser.set_lower_bounds(std::vector<double>(n, 0.0));
            optimiser.set_upper_bounds(std::vector<double>(n, 1.0));
            optimiser.set_min_objective(&StartSearch::Objective, this);
            optimiser.set_maxeval(static_cast<int>(std::min<long>(budget_ - evaluations_, 1'000'000)));
            optimiser.set_initial_step(step);
            // Finer than every number's resolution is no change at all.
            optimiser.set_xtol_abs(1e-5);
            double value = 0;
            try {
                optimiser.optimize(x, value);
            } catch (const std::exception&) {
                // Subplex gives up on rounding (the rounded values make flat
                // stretches); the best flight so far stands.
            }
            if (bestUnit_.empty() || StartMet(result_, settings_)) break;
            x = bestUnit_;
            step /= 2;
        }
        return result_;
    }

private:
    static double Objective(unsigned, const double* x, double*, void* data) {
        auto* self = static_cast<StartSearch*>(data);
        ++self->evaluations_;
        return self->Evaluate(std::vector<double>(x, x + self->space_.numbers.size()));
    }

    double Evaluate(const std::vector<double>& unit) {
        const std::vector<double> values = ValuesAt(file_, space_, unit);
        const std::string text = TextWithValues(file_, space_, values);
        // Values that round to a file flown already give its flights again.
        auto known = flown_.find(text);
        if (known == flown_.end()) known = flown_.emplace(text, Fly(text)).first;
        const std::vector<FlightOutcome>& flights = known->second;
        const bool ensemble = settings_.ensemble.size > 0;
        const EnsembleResult summary = ensemble ? Summarise(flights, settings_.targets) : EnsembleResult{};
        const double score =
            ensemble ? EnsembleScore(summary, settings_.targets) : Score(flights[0], settings_.targets);
        if (score < result_.bestScore) {
            result_.bestScore = score;
            result_.bestValues = values;
            bestUnit_ = unit;
            result_.bestOutcome = flights[0];
            result_.bestEnsemble = summary;
            double global = board_.bestScore.load();
            if (score < global) {
                while (score < global && !board_.bestScore.compare_exchange_weak(global, score)) {
                }
                ProgressLine(std::to_string(board_.flights.load()) + " flights, best " + Describe(result_) +
                             " (start " + std::to_string(start_) + "), " + Seconds(Now() - board_.startedAt));
            }
        }
        result_.bestDistance.push_back(ensemble ? result_.bestEnsemble.meanDistance
                                                : DistanceLeft(result_.bestOutcome, settings_.targets));
        return score;
    }

    std::string Describe(const StartResult& r) const {
        if (settings_.ensemble.size == 0) return DescribeOrbit(r.bestOutcome);
        char text[160];
        std::snprintf(text, sizeof text, "%zu of %zu flights within tolerance, mean distance %.1f km",
                      r.bestEnsemble.within, r.bestEnsemble.flights, r.bestEnsemble.meanDistance);
        return text;
    }

public:
    // The candidate's flight, or its ensemble's flights in member order,
    // each a child of its own.
    std::vector<FlightOutcome> Fly(const std::string& text) {
        const int members = std::max(1, settings_.ensemble.size);
        std::vector<FlightOutcome> outcomes(static_cast<std::size_t>(members));
        std::vector<long> flightNumbers(outcomes.size());
        std::vector<std::string> scratches(outcomes.size());
        std::vector<dispersion::RunDraws> draws(outcomes.size());
        for (std::size_t m = 0; m < outcomes.size(); ++m) {
            flightNumbers[m] = ++result_.flights;
            scratches[m] = ScratchFolderOf(settings_.scratchFolder, start_, flightNumbers[m]);
            if (settings_.ensemble.size > 0) draws[m] = MemberDraws(settings_.ensemble, static_cast<int>(m));
            outcomes[m].end = FlightEnd::Failed;
        }
        board_.flights.fetch_add(members);
        batch::RunInChildren(
            outcomes.size(), {FlightsAtOnce(settings_), settings_.flightTimeoutSeconds},
            [&](std::size_t m) {
                Candidate candidate{&plan_, settings_.guidanceFile, text, scratches[m],
                                    settings_.ensemble.size > 0 ? &draws[m] : nullptr};
                return OutcomeToJson(FlyCandidate(candidate));
            },
            [&](batch::ChildOutcome&& child) {
                FlightOutcome& outcome = outcomes[child.job];
                if (child.ending == batch::ChildEnding::Finished && OutcomeFromJson(child.output, outcome)) return;
                outcome = FlightOutcome{};
                outcome.failure = child.reason.empty() ? "no outcome from the flight" : child.reason;
            });
        for (std::size_t m = 0; m < outcomes.size(); ++m) {
            std::error_code ec;
            fs::remove_all(scratches[m], ec);
            if (outcomes[m].end == FlightEnd::Failed) Keep(flightNumbers[m], text, outcomes[m]);
        }
        return outcomes;
    }

    // The guidance of a failed flight, for the user to fly by hand.
    void Keep(long flight, const std::string& text, FlightOutcome& outcome) {
        std::error_code ec;
        fs::create_directories(settings_.keptFolder, ec);
        const fs::path kept = fs::path(settings_.keptFolder) /
                              ("start" + std::to_string(start_) + "-flight" + std::to_string(flight) + ".txt");
        std::string error;
        outcome.failure += sim::WriteOutputFile(kept.string(), text, error)
                               ? "; its guidance is kept in " + kept.string()
                               : "; its guidance cannot be kept: " + error;
        ProgressLine("flight " + std::to_string(flight) + " of start " + std::to_string(start_) +
                     " failed: " + outcome.failure);
        failures_.push_back("flight " + std::to_string(flight) + " of start " + std::to_string(start_) + ": " +
                            outcome.failure);
    }

public:
    std::vector<std::string> failures_;

private:
    const GuidanceFile& file_;
    const TuneSpace& space_;
    const FlightPlan& plan_;
    const SearchSettings& settings_;
    Board& board_;
    int start_;
    long budget_;
    long evaluations_ = 0;  // flights and repeats of a flight flown already
    std::vector<double> bestUnit_;
    StartResult result_;
    std::map<std::string, std::vector<FlightOutcome>> flown_;
};

nlohmann::json ResultToJson(const StartResult& r, const std::vector<std::string>& failures) {
    nlohmann::json j;
    j["flights"] = r.flights;
    j["bestScore"] = r.bestScore;
    j["bestValues"] = r.bestValues;
    j["bestOutcome"] = nlohmann::json::parse(OutcomeToJson(r.bestOutcome));
    j["bestEnsemble"] = {{"flights", r.bestEnsemble.flights},
                         {"within", r.bestEnsemble.within},
                         {"share", r.bestEnsemble.share},
                         {"meanDistance", r.bestEnsemble.meanDistance},
                         {"propellant", r.bestEnsemble.propellant}};
    j["bestDistance"] = r.bestDistance;
    j["failures"] = failures;
    return j;
}

StartResult ResultFromJson(int start, const std::string& text, std::vector<std::string>& failures) {
    StartResult r;
    r.start = start;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        r.failure = "the start gave no readable result";
        return r;
    }
    r.flights = j.value("flights", 0L);
    r.bestScore = j.value("bestScore", 1e300);
    r.bestValues = j.value("bestValues", std::vector<double>{});
    OutcomeFromJson(j["bestOutcome"].dump(), r.bestOutcome);
    const nlohmann::json e = j.value("bestEnsemble", nlohmann::json::object());
    r.bestEnsemble.flights = e.value("flights", std::size_t{0});
    r.bestEnsemble.within = e.value("within", std::size_t{0});
    r.bestEnsemble.share = e.value("share", 0.0);
    r.bestEnsemble.meanDistance = e.value("meanDistance", 0.0);
    r.bestEnsemble.propellant = e.value("propellant", 0.0);
    r.bestDistance = j.value("bestDistance", std::vector<double>{});
    failures = j.value("failures", std::vector<std::string>{});
    return r;
}

}  // namespace

EnsembleResult FlyEnsemble(const GuidanceFile& file, const std::string& text, const FlightPlan& plan,
                           const SearchSettings& settings) {
    Board board;
    const TuneSpace none;
    StartSearch given(file, none, plan, settings, board, searchStarts, 1);
    return Summarise(given.Fly(text), settings.targets);
}

bool StartMet(const StartResult& r, const SearchSettings& settings) {
    if (settings.ensemble.size == 0) return TargetsMet(r.bestOutcome, settings.targets);
    return EnsembleMet(r.bestEnsemble, settings.ensemble.share);
}

int StartsAtOnce(const SearchSettings& settings) {
    return std::max(
        1, std::min({settings.jobs, searchStarts, static_cast<int>(std::min<long>(searchStarts, settings.budget))}));
}

int FlightsAtOnce(const SearchSettings& settings) {
    if (settings.ensemble.size == 0) return 1;
    return std::clamp(settings.jobs / StartsAtOnce(settings), 1, settings.ensemble.size);
}

std::string ScratchFolderOf(const std::string& scratchFolder, int start, long flight) {
    // Short: the modules cut the paths they build below the host folder.
    return (fs::path(scratchFolder) / ("s" + std::to_string(start) + "-" + std::to_string(flight))).string();
}

std::vector<double> StartPoint(const std::vector<double>& asRead, int start) {
    std::vector<double> point = asRead;
    if (start == 0) return point;
    // An additive (Kronecker) sequence: the fractional parts of multiples of
    // the square roots of the primes, a fixed spread with no random state.
    constexpr double primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
    constexpr double spread = 0.3;  // of each number's range
    for (std::size_t d = 0; d < point.size(); ++d) {
        const double alpha = std::sqrt(primes[d % std::size(primes)]) + static_cast<double>(d / std::size(primes));
        const double phase = start * alpha - std::floor(start * alpha);
        point[d] = std::clamp(point[d] + spread * (phase - 0.5), 0.0, 1.0);
    }
    return point;
}

SearchResult Search(const GuidanceFile& file, const TuneSpace& space, const FlightPlan& plan,
                    const SearchSettings& settings, std::ostream& progress) {
    SearchResult search;
    const auto started = Clock::now();
    void* shared = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    Board fallback;
    Board* board = shared != MAP_FAILED ? new (shared) Board : &fallback;
    board->startedAt = Now();

    const std::vector<double> asRead = settings.fromValuesAsRead ? UnitOfValuesAsRead(file, space)
                                                                 : SearchOrigin(file, space, settings.targets.apoapsis);
    const int starts = static_cast<int>(std::min<long>(searchStarts, settings.budget));
    auto budgetOf = [&](int start) { return settings.budget / starts + (start < settings.budget % starts ? 1 : 0); };
    std::vector<std::vector<std::string>> failures(static_cast<std::size_t>(starts));
    batch::RunInChildren(
        static_cast<std::size_t>(starts), {StartsAtOnce(settings), 0},
        [&](std::size_t start) {
            StartSearch one(file, space, plan, settings, *board, static_cast<int>(start),
                            budgetOf(static_cast<int>(start)));
            const StartResult result = one.Run(StartPoint(asRead, static_cast<int>(start)));
            return ResultToJson(result, one.failures_).dump();
        },
        [&](batch::ChildOutcome&& child) {
            const int start = static_cast<int>(child.job);
            StartResult result;
            result.start = start;
            if (child.ending == batch::ChildEnding::Finished) {
                result = ResultFromJson(start, child.output, failures[child.job]);
            } else {
                result.failure = child.reason;
            }
            search.starts.push_back(std::move(result));
        });

    for (std::size_t i = 0; i < search.starts.size(); ++i) {
        const StartResult& r = search.starts[i];
        search.flights += r.flights;
        if (!r.failure.empty()) progress << "padsim tune: start " << r.start << " failed: " << r.failure << "\n";
        for (const std::string& f : failures[i]) progress << "padsim tune: failed " << f << "\n";
        // Strictly better only: a tie goes to the earlier start.
        if (r.bestScore < search.starts[search.best].bestScore) search.best = i;
    }
    search.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (board != &fallback) {
        board->~Board();
        ::munmap(shared, sizeof(Board));
    }
    return search;
}

}  // namespace padsim::tune
