#pragma once
// Turning sequence positions into mesh-group transforms of a visual. The
// host applies each transform once, relative to the group's present shape,
// so each component remembers the value its groups carry: Animate reverts
// every component (last to first, as components that share groups compose in
// order) and then applies the new values (first to last).

#include "VesselAPI.h"
#include "animation/AnimationRecords.h"

namespace spacecraft {

// Without a visual nothing is transformed and the remembered values stay.
// Allocates nothing.
void Animate(const VESSEL& host, VISHANDLE visual, AnimationSet& animation);

// Puts the remembered values onto a visual whose groups are in their
// modelled shape (one the host has just created), so the mesh shows the
// positions the sequences are at. Components at rest need no transform.
void ApplyRememberedValues(const VESSEL& host, VISHANDLE visual, const AnimationSet& animation);

}  // namespace spacecraft
