/*
 * Reduces the stack left at each staging step to one equivalent cylinder and derives its drag and
 * inertia figures from that. PrecomputeDragInertiaSets stores a set with each booster group,
 * stage, interstage and payload, covering that part and what stays on with it. CurrentStepSet then
 * picks the set that matches the staging counters, and ApplyDragInertiaSet hands a set to the
 * vessel. Offsets, sizes and counts must be final before the precomputation, because nothing here
 * refreshes a set later.
 */
#include "assembly/DragInertia.h"

#include <algorithm>
#include <cmath>

namespace multistage {

namespace {

// A range that starts empty and takes the first extent whole, as the
// precomputed sets start from a part's extent, never from the origin.
struct SetAccumulator {
    AxialRange range;
    bool empty = true;

    void Take(double centreZ, double height) {
        const AxialRange part = ExtentOf(centreZ, height);
        if (empty) {
            range.low = part.low;
            range.high = part.high;
            empty = false;
        } else {
            range.low = std::min(range.low, part.low);
            range.high = std::max(range.high, part.high);
        }
    }
    void Take(double centreZ, double height, double diameter) {
        Take(centreZ, height);
        range.bulk += BulkOf(height, diameter);
    }
    // Each mesh widens the range by the payload's height at its own offset, but the bulk counts
    // once per payload however many meshes it has.
    void TakePayload(const PayloadRec& payload) {
        for (int m = 0; m < payload.meshCount; ++m) Take(payload.offsets[m].z, payload.height);
        range.bulk += BulkOf(payload.height, payload.diameter);
    }
    DragInertiaSet Set() const { return MakeDragInertiaSet(range); }
};

void PrecomputeBoosterSets(MultistageVessel& launcher) {
    if (launcher.boosterCount < 1) return;
    SetAccumulator base;
    if (launcher.stageCount >= 1) base.Take(launcher.stages[0].offset.z, launcher.stages[0].height);
    for (int k = 0; k < launcher.stageCount; ++k) {
        const StageRec& stage = launcher.stages[k];
        base.Take(stage.offset.z, stage.height, stage.diameter);
        if (stage.hasInterstage) {
            const InterstageRec& piece = launcher.interstages[k];
            base.Take(piece.offset.z, piece.height, piece.diameter);
        }
    }
    for (int p = 0; p < launcher.payloadCount; ++p) base.TakePayload(launcher.payloads[p]);

    for (int i = 0; i < launcher.boosterCount; ++i) {
        // Group i's set holds groups i to the last, since lower-numbered groups leave first: with
        // three groups, the second set holds groups 2 and 3 plus the whole core.
        SetAccumulator set = base;
        for (int b = launcher.boosterCount - 1; b >= i; --b) {
            const BoosterGroupRec& group = launcher.boosters[b];
            // One booster's bulk: the sets keep the group's diameter, not its count.
            set.Take(group.offset.z, group.height, group.diameter);
        }
        launcher.boosters[i].dragSet = set.Set();
    }
}

void PrecomputeStageSets(MultistageVessel& launcher) {
    if (launcher.stageCount < 1) return;
    const StageRec& last = launcher.stages[launcher.stageCount - 1];
    SetAccumulator base;
    // Only the extent here: the loop below adds the last stage's bulk to every set, so taking it
    // now too would count it twice.
    base.Take(last.offset.z, last.height);
    for (int p = 0; p < launcher.payloadCount; ++p) base.TakePayload(launcher.payloads[p]);

    for (int j = 0; j < launcher.stageCount; ++j) {
        SetAccumulator set = base;
        for (int b = launcher.stageCount - 1; b >= j; --b) {
            const StageRec& stage = launcher.stages[b];
            if (stage.hasInterstage) {
                const InterstageRec& piece = launcher.interstages[b];
                set.Take(piece.offset.z, piece.height, piece.diameter);
                // Taken after the piece but before stage j: this is the stack once stage j has
                // dropped while its interstage still hangs below the next stage.
                if (b == j) launcher.interstages[j].dragSet = set.Set();
            }
            set.Take(stage.offset.z, stage.height, stage.diameter);
        }
        launcher.stages[j].dragSet = set.Set();
    }
}

void PrecomputePayloadSets(MultistageVessel& launcher) {
    SetAccumulator base;
    if (launcher.stageCount >= 1) {
        const StageRec& last = launcher.stages[launcher.stageCount - 1];
        base.Take(last.offset.z, last.height, last.diameter);
    }
    for (int j = 0; j < launcher.payloadCount; ++j) {
        SetAccumulator set = base;
        for (int b = launcher.payloadCount - 1; b >= j; --b) set.TakePayload(launcher.payloads[b]);
        launcher.payloads[j].dragSet = set.Set();
    }
}

}  // namespace

DragInertiaSet MakeDragInertiaSet(const AxialRange& range) {
    DragInertiaSet set;
    const double L = range.high - range.low;
    // The diameter of a cylinder of length L with the same bulk. Heights 10 and 10 with diameters
    // 2 and 4, end to end, give bulk 40 + 160 = 200, L = 20 and D = sqrt(10), about 3.16.
    const double D = (L > 0.0 && range.bulk > 0.0) ? std::sqrt(range.bulk / L) : 0.0;
    set.cwZPositive = 0.2;
    set.cwZNegative = 0.5;
    set.cwX = 1.5;
    set.cwY = 1.5;
    set.crossSections = VECTOR3{L * D, L * D, 0.7853981635 * D * D};
    set.rotDrag = VECTOR3{0.7, 0.7, L > 0.0 ? 0.7 * D / L : 0.0};
    // Solid uniform cylinder, per unit of mass: L²/12 + r²/4 across the axis and r²/2 about it,
    // written with D = 2r.
    const double lateral = L * L / 12.0 + D * D / 16.0;
    set.pmi = VECTOR3{lateral, lateral, D * D / 8.0};
    set.length = L;
    set.diameter = D;
    return set;
}

void MultistageVessel::PrecomputeDragInertiaSets() {
    PrecomputeBoosterSets(*this);
    PrecomputeStageSets(*this);
    PrecomputePayloadSets(*this);
}

void MultistageVessel::ApplyDragInertiaSet(const DragInertiaSet& set) {
    SetCW(set.cwZPositive, set.cwZNegative, set.cwX, set.cwY);
    SetCrossSections(set.crossSections);
    SetRotDrag(set.rotDrag);
    SetPMI(set.pmi);
}

const DragInertiaSet* CurrentStepSet(const MultistageVessel& launcher) {
    const StackState& stack = launcher.stack;
    if (stack.currentBooster() >= 1 && stack.currentBooster() <= launcher.boosterCount)
        return &launcher.boosters[stack.currentBooster() - 1].dragSet;
    if (launcher.payloadCount >= 1 && stack.currentPayload() > 1) {
        const int next = std::min(stack.currentPayload(), launcher.payloadCount);
        // A single payload that has gone gives next = 1 and falls through to the stage rules.
        if (next >= 2) return &launcher.payloads[next - 1].dragSet;
    }
    if (launcher.stageCount < 1) return nullptr;
    const int stage = std::clamp(stack.currentStage(), 1, launcher.stageCount);
    const int below = stage - 1;  // the piece between stage `below` and `stage`
    // The piece under stage 2 is interstages[0]; an index of 1 means it is still attached, 2 that
    // it has gone.
    if (below >= 1 && launcher.stages[below - 1].hasInterstage && stack.interstageIndex() <= below)
        return &launcher.interstages[below - 1].dragSet;
    return &launcher.stages[stage - 1].dragSet;
}

}  // namespace multistage
