#pragma once
// The pose that a vessel's animations give its mesh groups.

#include "World.h"

namespace sim {

// Sets, in every visual of the vessel, the matrix of each group that a live
// animation moves: the product of its components' transforms at their
// animation's state, relative to the animation's default state (the mesh
// as modelled). Animations compose in creation order, components in the
// order they were added; a child component's groups also follow its
// ancestors. Groups no animation moves keep their matrices. The world lends
// its scratch list.
void ApplyAnimationPose(World& world, Vessel& vessel);

// The same for the groups one animation moves, after a change of its state
// alone: its components' groups and those of components that follow one of
// its components as their ancestor. Every other group keeps its matrix,
// which is its pose as long as vessel.animationPoseCurrent holds; without
// it, the whole pose is set.
void ApplyAnimationPose(World& world, Vessel& vessel, const Animation& changed);

}  // namespace sim
