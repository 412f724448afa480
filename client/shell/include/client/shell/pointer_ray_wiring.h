#pragma once
// The ground under the mouse for the game object: the main view's pointer
// ray cast into the level's collision space, where the first contact that
// is no pass-camera, water or air-wall surface and faces the ray is the
// ground. Main thread only.
#include <cstdint>

#include "orvix/math/vector3f.h"

namespace orvix::engine {
class Node;
}
namespace client::view {
class MyView;
}

namespace client::shell {

// The most contacts one pointer ray looks at.
inline constexpr uint32_t kPointerRayContacts = 16;

// The ground contact of the ray in the level node's collision space: its
// point and its distance from the origin; false without one (no space, a
// ray of no length or direction, only surfaces that are not ground or face
// away from the ray).
bool GroundAlongRay(orvix::engine::Node* level, const orvix::math::Vector3f& origin,
                    const orvix::math::Vector3f& direction, float length,
                    orvix::math::Vector3f& hit, float& distance);

// The view's pointer ray now (built for the mouse position); false when
// the view has none.
bool PointerRay(client::view::MyView& view, orvix::math::Vector3f& origin,
                orvix::math::Vector3f& direction, float& length);

}  // namespace client::shell
