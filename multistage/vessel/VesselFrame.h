#pragma once
// The stack geometry's frame change for a launcher in flight: its origin
// follows the stage at the bottom of the stack.

#include "multistage/StackGeometry.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

inline double FrameOrigin(const MultistageVessel& launcher) {
    return FrameOrigin(launcher, launcher.stack.currentStage());
}

inline VECTOR3 ToVesselFrame(const MultistageVessel& launcher, const VECTOR3& configured) {
    return ToVesselFrame(launcher, launcher.stack.currentStage(), configured);
}

}  // namespace multistage
