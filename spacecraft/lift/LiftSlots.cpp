/*
 * Lends lift curves to vessels through a fixed table of counted slots, each paired with a plain
 * function the host can call. A vessel acquires a slot, registers its entry function and releases
 * the slot when done.
 */
#include "lift/LiftSlots.h"

#include <array>
#include <utility>

namespace spacecraft {
namespace {

struct LiftSlot {
    LiftCurve curve;
    int users = 0;  // vessels bound to the slot; 0 = free
};

// Module-wide, as the host's callback cannot name a vessel.
std::array<LiftSlot, kLiftSlotCount> slots;

// The slot number is part of the function's type, so each instance has its own address and reads
// its own curve.
template <int Slot>
double LiftEntry(double angleOfAttackRad) {
    return EvaluateLiftCurve(slots[Slot].curve, angleOfAttackRad);
}

template <int... Slot>
constexpr std::array<LiftCoeffFunc, sizeof...(Slot)> MakeEntries(std::integer_sequence<int, Slot...>) {
    return {&LiftEntry<Slot>...};
}

constexpr std::array<LiftCoeffFunc, kLiftSlotCount> entries =
    MakeEntries(std::make_integer_sequence<int, kLiftSlotCount>{});

bool InRange(int slot) { return slot >= 0 && slot < kLiftSlotCount; }

}  // namespace

int AcquireLiftSlot(const LiftCurve& curve) {
    if (curve.pointCount <= 0) return -1;
    // Searches all used slots before taking a free one; otherwise a free slot 0 would be filled
    // although slot 1 already holds the same curve.
    for (int i = 0; i < kLiftSlotCount; ++i) {
        if (slots[i].users > 0 && SameLiftCurve(slots[i].curve, curve)) {
            ++slots[i].users;
            return i;
        }
    }
    for (int i = 0; i < kLiftSlotCount; ++i) {
        if (slots[i].users == 0) {
            slots[i].curve = curve;
            slots[i].users = 1;
            return i;
        }
    }
    return -1;
}

void ReleaseLiftSlot(int slot) {
    // A count below zero would make the slot neither shareable nor free.
    if (InRange(slot) && slots[slot].users > 0) --slots[slot].users;
}

LiftCoeffFunc LiftEntryFunction(int slot) { return InRange(slot) ? entries[slot] : nullptr; }

int LiftSlotUsers(int slot) { return InRange(slot) ? slots[slot].users : 0; }

}  // namespace spacecraft
