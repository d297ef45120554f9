#pragma once
// Releasing a payload as a vessel of its own.

#include "vessel/SpacecraftVessel.h"

namespace spacecraft {

// Creates payload i where it sits, with the spacecraft's state plus the
// payload's push and spin, takes its mass off and its mesh away, and hands
// the focus to it when it is the focus payload. When the host refuses to
// create the vessel (a class it cannot use), the payload stays on board and
// nothing changes: it is neither lost nor counted as gone. Returns whether
// the payload left.
bool SeparatePayload(SpacecraftVessel& vessel, int i);

}  // namespace spacecraft
