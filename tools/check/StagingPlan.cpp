/*
 * Flies the launcher on paper, in vacuum at full thrust, and records one step per booster group
 * and then one per stage. The booster phase is integrated in intervals of constant thrust and
 * flow, because groups and stage 1 overlap; the rest follows directly from the rocket equation.
 * Mass, time and the propellant left in each burner run on from one booster step to the next, and
 * stage 1 takes over what remains, so the steps must be worked in order. A step that cannot finish
 * its burn ends the plan early, with that step as its last.
 */
#include "check/StagingPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace padsim::check {

using multistage::BoosterGroupRec;
using multistage::StageRec;

namespace {

// A burn-delay at or below this ignites at lift-off, as the time step has it.
constexpr double zeroDelay = 1e-6;
// More burns than any booster phase has: the times crawl by roundings.
constexpr int maxBurns = 100000;

// %g keeps very large times short: 1e17 prints as "1e+17 s after lift-off".
std::string TimeText(double t) {
    char text[48];
    std::snprintf(text, sizeof text, "%g s after lift-off", t);
    return text;
}

// Running state of a whole booster group, or of stage 1. Thrust and flow stay 0 when it cannot
// burn, but its propellant is still filled in, so that the wait for an empty tank shows up as a
// stall.
struct Burner {
    double thrust = 0;      // N
    double flow = 0;        // kg/s
    double propellant = 0;  // kg left
    double ignition = 0;    // s after lift-off
};

// The flow test also protects the callers, which divide by the flow of a lit burner.
bool Lit(const Burner& b, double t) { return b.flow > 0 && b.propellant > 0 && t >= b.ignition; }

// Needs a sorted list with at least one number, since just the two ends are printed: 1, 2, 3 gives
// "booster groups 1-3".
std::string Join(const std::vector<int>& groups) {
    if (groups.size() == 1) return "booster group " + std::to_string(groups.front());
    return "booster groups " + std::to_string(groups.front()) + "-" + std::to_string(groups.back());
}

// Mass of the stack from stage k (1-based) up, tanks full: its stages and
// their interstage pieces (the one below stage k has gone), the fairing and
// the payloads.
double UpperMass(const LauncherModel& model, int k) {
    double mass = 0;
    for (int s = k; s <= model.stageCount; ++s) {
        mass += model.stages[s - 1].fuelMass + model.stages[s - 1].emptyMass;
        // Index s - 1 holds the piece above stage s, so starting at stage k leaves out the one
        // below it.
        if (model.stages[s - 1].hasInterstage) mass += model.interstages[s - 1].emptyMass;
    }
    if (model.fairing.count >= 1) mass += model.fairing.count * model.fairing.emptyMass;
    for (int p = 0; p < model.payloadCount; ++p) mass += model.payloads[p].mass;
    return mass;
}

// Expects ignitionMass, burnoutMass and thrust to be set already. The effective exhaust speed is
// the rocket equation turned round, deltaV / ln(m0 / m1); a step that burns nothing has ratio 1,
// whose logarithm is 0, and gets 0 instead of a division by zero.
void Finish(StagingStep& step, double deltaV, double previousTotal) {
    step.deltaV = deltaV;
    const double ratio = step.ignitionMass > 0 && step.burnoutMass > 0 ? step.ignitionMass / step.burnoutMass : 1;
    step.isp = ratio > 1 ? deltaV / std::log(ratio) : 0;
    step.thrustToWeight = step.ignitionMass > 0 ? step.thrust / (step.ignitionMass * standardGravity) : 0;
    step.cumulativeDeltaV = previousTotal + deltaV;
}

}  // namespace

bool Burns(double thrust, double isp, double fuelMass) { return thrust > 0 && isp > 0 && fuelMass > 0; }

StagingPlan PlanStaging(const LauncherModel& model) {
    StagingPlan plan;
    plan.liftOffMass = LiftOffMass(model);
    double total = 0;
    if (model.stageCount < 1) return plan;

    // The booster phase: groups and stage 1 burning together.
    std::vector<Burner> groups(model.boosterCount);
    for (int g = 0; g < model.boosterCount; ++g) {
        const BoosterGroupRec& rec = model.boosters[g];
        Burner& b = groups[g];
        b.propellant = rec.count * rec.fuelMass;
        if (Burns(rec.thrust, rec.isp, rec.fuelMass)) {
            b.thrust = rec.count * rec.thrust;
            // An isp in m/s is an exhaust speed, so this is kg/s: four boosters of 350 kN at 2500
            // m/s use 1400000 / 2500 = 560 kg/s.
            b.flow = b.thrust / rec.isp;
        }
        // Small and negative delays become exactly 0, which the lift-off thrust sum below compares
        // against.
        b.ignition = rec.burnDelay <= zeroDelay ? 0 : rec.burnDelay;
    }
    const StageRec& first = model.stages[0];
    Burner core;
    core.propellant = first.fuelMass;
    if (Burns(first.thrust, first.isp, first.fuelMass)) {
        core.thrust = first.thrust;
        core.flow = first.thrust / first.isp;
    }
    plan.liftOffThrust = core.thrust;
    for (const Burner& b : groups) {
        if (b.ignition == 0) plan.liftOffThrust += b.thrust;
    }

    double mass = plan.liftOffMass;
    double t = 0;
    // Groups leave in number order, not in order of burn-out. A later group that runs dry first is
    // carried until its own turn, and its step then has no burn time.
    for (int current = 0; current < model.boosterCount; ++current) {
        StagingStep step;
        step.ignitionMass = mass;
        const double start = t;
        double deltaV = 0;
        std::vector<int> burned;
        // Sees t and current by reference. It is called once, before the loop moves t, so a group
        // with a delay adds nothing to the first step's starting thrust.
        auto thrustNow = [&] {
            double thrust = Lit(core, t) ? core.thrust : 0;
            for (int g = current; g < model.boosterCount; ++g) {
                if (Lit(groups[g], t)) thrust += groups[g].thrust;
            }
            return thrust;
        };
        step.thrust = thrustNow();
        // Piecewise constant burns until group `current` is dry.
        int burns = 0;
        while (groups[current].propellant > 0) {
            double thrust = 0, flow = 0, next = std::numeric_limits<double>::infinity();
            // Sums what burns now and pulls next back to the nearest event, a burn-out or an
            // ignition. With stage 1 good for 200 s and a group of 18000 kg at 300 kg/s lit at 10
            // s, next is first 10 and then 10 + 60 = 70.
            auto take = [&](Burner& b) {
                if (Lit(b, t)) {
                    thrust += b.thrust;
                    flow += b.flow;
                    next = std::min(next, t + b.propellant / b.flow);
                } else if (b.flow > 0 && b.propellant > 0) {
                    next = std::min(next, b.ignition);
                }
            };
            take(core);
            for (int g = current; g < model.boosterCount; ++g) take(groups[g]);
            // No event is left: the other burners have run dry and this group holds propellant it
            // has no flow for.
            if (!std::isfinite(next)) {
                plan.stalledAt = "booster group " + std::to_string(current + 1);
                break;
            }
            // A burn that ends where it starts (t + propellant / flow == t)
            // would loop for ever.
            if (!(next > t) || ++burns > maxBurns) {
                plan.timesStopAt = "booster group " + std::to_string(current + 1) + " (" + TimeText(t) + ")";
                break;
            }
            const double h = next - t;
            const double used = flow * h;
            // thrust / flow is the common exhaust speed of all that burns: 2900 kN over about 1077
            // kg/s gives some 2692 m/s. While waiting for an ignition both are 0, and only time
            // moves on.
            if (thrust > 0 && used > 0) deltaV += thrust / flow * std::log(mass / (mass - used));
            auto burn = [&](Burner& b) {
                if (Lit(b, t)) b.propellant = std::max(0.0, b.propellant - b.flow * h);
            };
            for (int g = current; g < model.boosterCount; ++g) {
                // Noted before the tank is drawn down, as a group that empties in this interval no
                // longer counts as lit afterwards.
                if (Lit(groups[g], t) && std::find(burned.begin(), burned.end(), g + 1) == burned.end())
                    burned.push_back(g + 1);
                burn(groups[g]);
            }
            burn(core);
            mass -= used;
            // Moves only after every burner has been charged: a group igniting exactly at next
            // would otherwise pay for an interval in which it did not burn.
            t = next;
            // Within a rounding of empty counts as empty, as the tank test does.
            if (core.propellant < 1e-6) core.propellant = 0;
            for (Burner& b : groups) {
                if (b.propellant < 1e-6) b.propellant = 0;
            }
        }
        // Nothing burned if the group was already dry or could not light; Join still needs a
        // number to print.
        if (burned.empty()) burned.push_back(current + 1);
        std::sort(burned.begin(), burned.end());
        step.label = Join(burned) + (core.thrust > 0 ? " + stage 1" : "");
        step.burnoutMass = mass;
        step.burnTime = t - start;
        Finish(step, deltaV, total);
        total = step.cumulativeDeltaV;
        plan.steps.push_back(step);
        if (!plan.stalledAt.empty() || !plan.timesStopAt.empty()) return plan;
        const BoosterGroupRec& rec = model.boosters[current];
        mass -= rec.count * rec.emptyMass + groups[current].propellant;
    }

    // Stage 1 on its own with what it has left, then the stages above.
    for (int k = 1; k <= model.stageCount; ++k) {
        const StageRec& stage = model.stages[k - 1];
        StagingStep step;
        step.label = "stage " + std::to_string(k);
        // Stage 1 has been burning beside the boosters: 100000 kg less 70 s at 500 kg/s leaves
        // 65000 kg. If nothing is left it gets a step without a burn, which is no stall.
        const double propellant = k == 1 ? core.propellant : stage.fuelMass;
        step.ignitionMass = k == 1 ? mass : UpperMass(model, k);
        const bool burns = Burns(stage.thrust, stage.isp, propellant);
        step.thrust = burns ? stage.thrust : 0;
        // Propellant that cannot burn stays aboard, so both masses are then equal and the step
        // adds no deltaV.
        step.burnoutMass = step.ignitionMass - (burns ? propellant : 0);
        step.burnTime = burns ? propellant * stage.isp / stage.thrust : 0;
        Finish(step, burns ? stage.isp * std::log(step.ignitionMass / step.burnoutMass) : 0, total);
        total = step.cumulativeDeltaV;
        plan.steps.push_back(step);
        // The last stage may fail to burn without a stall, since no later stage waits for it.
        if (!burns && propellant > 0 && k < model.stageCount) {
            plan.stalledAt = step.label;
            return plan;
        }
    }
    return plan;
}

}  // namespace padsim::check
