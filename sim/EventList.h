#pragma once
// The world's list of events: how an event joins it, and the room kept for
// the events to come. A frame that creates no vessel should allocate
// nothing, yet it may record a lift-off, a touchdown, a crash, a key or a
// focus change, whose texts (a vessel's name, a detail) are often longer
// than a string holds without storage of its own. So the frame that creates
// a vessel, which allocates anyway, readies spare entries whose texts
// already own room for them; a later event takes one over.

#include "World.h"

namespace sim {

// A new event at the end of world.events, with its time and kind and its
// texts empty, to be filled in by the caller. It takes over a spare entry
// while one is left (assigning its texts then allocates nothing as long as
// they fit the room made for them), else it is a fresh one.
Event& AppendEvent(World& world, EventKind kind, double time);

// Called once a vessel has been created: makes sure there are spare entries
// for the events every vessel of the world may still bring, their texts
// with room for the name of the vessel made and for any detail the engine
// writes, and room in world.events to take them all in.
void MakeRoomForLaterEvents(World& world, const Vessel& created);

}  // namespace sim
