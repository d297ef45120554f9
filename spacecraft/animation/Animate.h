#pragma once
// Turning sequence positions into mesh-group transforms of a visual. The
// host applies each transform once, relative to the group's present shape,
// so each component remembers the value its groups carry: Animate reverts
// the components whose value changed (last to first, as components that
// share groups compose in order) and then applies their new values (first to
// last). A component that keeps its value is left alone, unless an earlier
// one on a group it shares changed: it then comes off and goes back on, so
// the order on the group stays. With no value changed nothing is sent.

#include "VesselAPI.h"
#include "animation/AnimationRecords.h"

namespace spacecraft {

// Without a visual nothing is transformed and the remembered values stay.
// Allocates nothing.
void Animate(const VESSEL& host, VISHANDLE visual, AnimationSet& animation);

// Puts the remembered values onto a visual whose groups are in their
// modelled shape (one the host has just created), so the mesh shows the
// positions the sequences are at. Components at rest are sent too: the
// visual then holds a transform for every group the animation drives from
// its creation on, as it did once the first frame had run, and that frame
// sends nothing when no sequence moves.
void ApplyRememberedValues(const VESSEL& host, VISHANDLE visual, const AnimationSet& animation);

}  // namespace spacecraft
