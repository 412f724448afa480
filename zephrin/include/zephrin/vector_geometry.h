#pragma once
// Points and directions on the horizontal plane (y is up): a random point on
// a disc, the test whether a target lies in a cone seen from above, and a
// point at a distance along a direction.
#include <cstdint>

#include <luabind/scope.hpp>

#include "orvix/math/vector3f.h"

namespace zephrin {

using orvix::math::Vector3f;

// A point on the horizontal disc around centre, from two draws of the
// kernel's Random(255): the angle in 255 steps of 2π/255, the distance in
// 255 steps of radius/255 (uniform in distance, not in area).
Vector3f getRandPosInCircle(const Vector3f& centre, float radius);
// The same with the two draws given (each 0..254).
Vector3f posInCircle(const Vector3f& centre, float radius, uint32_t angleStep,
                     uint32_t distanceStep);

// Whether target lies within angle degrees (the cone's half-width) of
// direction, seen from above; a negative angle tests the cone behind. The
// direction's horizontal part is taken to have length 1. The degree factor
// is 3.1415/180.
bool DirectInRange(const Vector3f& direction, const Vector3f& target, float angle);

// base + distance × the unit vector of direction; a direction shorter than
// 1e-5 is used as it is.
Vector3f getPosAlongDir(const Vector3f& base, const Vector3f& direction, float distance);

// The script functions "DirectInRange" and "getRandPosInCircle".
luabind::scope directInRangeScope();
luabind::scope randPosInCircleScope();

}  // namespace zephrin
