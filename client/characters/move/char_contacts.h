#pragma once
// The contacts of one geometry with the characters' collision space, at
// most 256 per query, each with the flags its collision object answers for
// the touched triangle, the surface's own normal and the node that owns it.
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
  // The touched surface's own normal, on the probe's side: for a triangle
  // mesh the face normal of the touched triangle, which the contact normal
  // is not where the probe cuts the mesh deeper than its own size (the
  // library then answers with the triangle's edges, level); for every
  // other geometry the contact normal.
  orvix::math::Vector3f face;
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
