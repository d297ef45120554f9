#pragma once
// The parachute's life: Stowed -> P -> DeployRequested -> next step ->
// Deployed -> P, or slow and low on the ground -> DropRequested -> next
// step -> Dropped.
// NoChute and Dropped are final.

#include <cstdint>

namespace spacecraft {

enum ChuteState : std::int32_t {
    NoChute = 0,  // no CHUTE mesh configured
    Stowed = 1,
    DeployRequested = 2,
    Deployed = 3,
    DropRequested = 4,
    Dropped = 5,
};

// The P key: Stowed asks for deployment, Deployed asks for the drop. Returns
// whether the key was taken; in any other state it is not.
bool PressChuteKey(ChuteState& state);

}  // namespace spacecraft
