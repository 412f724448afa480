#pragma once
// The contacts of one geometry with the characters' collision space, at
// most 256 per query, each with the flags its collision object answers for
// the touched triangle and the node that owns it.
#include <ode/ode.h>

#include <cstdint>
#include <vector>

#include "orvix/math/vector3f.h"

namespace orvix::engine {
class Node;
}

namespace client::characters::contacts {

struct Hit {
  orvix::math::Vector3f point, normal;
  float depth = 0;
  uint32_t flags = 0;
  orvix::engine::Node* owner = nullptr;
};

std::vector<Hit> collide(dGeomID probe);
// A ray from the point straight down over the length.
std::vector<Hit> castDown(const orvix::math::Vector3f& from, float length);
// The shared sphere of the radius at the point.
std::vector<Hit> collideSphere(const orvix::math::Vector3f& centre, float radius);

}  // namespace client::characters::contacts
