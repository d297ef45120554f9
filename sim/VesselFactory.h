#pragma once
// Creating and destroying vessels: the class bound to its module, the
// module's object and callbacks in their documented order, the state, the
// visual.

#include <string>
#include <vector>

#include "VesselRequest.h"
#include "World.h"

namespace sim {

// Set-up order: class file, module, ovcInit, class caps, then the state
// (VESSELSTATUS, then clbkSetStateEx; or the load callback followed by the
// standard lines it passed on), the visual (reference count 1), clbkPostCreation, the
// `created` event. Null with error when the name, the class or its module
// cannot be used; nothing is created then.
Vessel* CreateVessel(World& world, const VesselRequest& request, std::string& error);

// The name with "_2", "_3"... appended until no live vessel has it.
std::string UniqueVesselName(const World& world, const std::string& name);

// Marks the vessel deleted (the `deleted` event; the focus moves on when it
// had it). Its object lives on until DestroyDeletedVessels.
void DeleteVessel(World& world, Vessel& vessel);
// ovcExit for the deleted vessels and drops them from the world.
void DestroyDeletedVessels(World& world);
// Every vessel, at the end of a world.
void DestroyAllVessels(World& world);

// Moves the input focus (the `focus` event, clbkFocusChanged on both).
void SetFocus(World& world, Vessel* vessel);

}  // namespace sim
