#pragma once
// 4x4 transforms of mesh groups (row-major, acting on column vectors
// p' = M p, translation in the last column), vessel frame, m and rad.
// Rotations use the component form of Rodrigues' formula about the
// normalised axis; the engine only needs every transform and its inverse to
// compose exactly as the modules expect, whatever the frame's handedness.

#include "World.h"

namespace sim {

GroupMatrix IdentityMatrix();
bool IsIdentity(const GroupMatrix& m);
// a applied after b: (a * b) p = a (b p).
GroupMatrix Multiply(const GroupMatrix& a, const GroupMatrix& b);
GroupMatrix TranslationMatrix(const VECTOR3& shift);
// About the axis through ref; a zero axis gives the identity.
GroupMatrix RotationMatrix(const VECTOR3& ref, const VECTOR3& axis, double angle);
// Factors per axis about ref.
GroupMatrix ScaleMatrix(const VECTOR3& ref, const VECTOR3& factors);

}  // namespace sim
