// Ray and segment queries against a node's collision space, and the
// placement of a held geometry by an engine matrix.
#include "orvix/engine/collide_ray.h"

#include <ode/ode.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/finite_numbers.h"

namespace orvix::engine {

namespace {

// Casts a ray or segment into a node's collision space and writes the hits nearest first, and also
// places a geometry from an engine matrix. CollideSegment() normalises its vector and goes through
// CollideRay(), which fills this record by way of the collideCandidate() callback, then sorts and
// copies out. OdeCheckFailed is caught within these functions, so a failed library check shows up
// as no hits or false.
struct RayContacts {
  dGeomID ray;
  std::array<dContactGeom, kCollideRayMaxContacts> contacts;
  int count = 0;
  bool failed = false;
};

// Collides the ray with one candidate of the space, into the room left;
// a nested space is searched in turn. A failed check of the library stops
// the search here: thrown on through the space's own search, it would
// leave that space locked against every later change.
void collideCandidate(void* data, dGeomID first, dGeomID second) {
  auto* hits = static_cast<RayContacts*>(data);
  // The room shrinks as candidates add contacts: with 3 stored, the next may add at most
  // kCollideRayMaxContacts - 3, starting at contacts[3].
  const int room = static_cast<int>(kCollideRayMaxContacts) - hits->count;
  if (room <= 0 || hits->failed) return;
  // ODE may pass the pair in either order, so the ray is recognised by its id.
  const dGeomID other = first == hits->ray ? second : first;
  try {
    if (dGeomIsSpace(other) != 0) {
      dSpaceCollide2(hits->ray, other, data, &collideCandidate);
      return;
    }
    // The ray goes first, which makes g2 of each contact the geometry that was hit; writeHit()
    // relies on this.
    hits->count += dCollide(hits->ray, other, room, &hits->contacts[hits->count],
                            static_cast<int>(sizeof(dContactGeom)));
  } catch (const OdeCheckFailed&) {
    hits->failed = true;  // already logged
  }
}

// The square sorts the same as the distance itself, so no root is taken.
double distanceSquared(const dContactGeom& contact, const float* origin) {
  const double x = contact.pos[0] - origin[0];
  const double y = contact.pos[1] - origin[1];
  const double z = contact.pos[2] - origin[2];
  return x * x + y * y + z * z;
}

// Hit j fills floats j*3 to j*3+2, so hit 2 lands at 6, 7 and 8. A null output array is skipped.
void writeHit(const dContactGeom& contact, uint32_t j, float* positions, float* normals,
              CollideProperty** properties) {
  if (positions != nullptr)
    for (int k = 0; k < 3; ++k) positions[j * 3 + k] = static_cast<float>(contact.pos[k]);
  if (normals != nullptr)
    for (int k = 0; k < 3; ++k) normals[j * 3 + k] = static_cast<float>(contact.normal[k]);
  if (properties != nullptr)
    properties[j] = static_cast<CollideProperty*>(dGeomGetData(contact.g2));
}

}  // namespace

uint32_t CollideRay(const CollideRayParam* ray, Node* node, float* positions, float* normals,
                    CollideProperty** properties, uint32_t maxCount) {
  if (ray == nullptr || node == nullptr) return 0;
  OdeSpaceRef* holder = node->getCollisionSpace();
  if (holder == nullptr || holder->space == nullptr) return 0;
  // A ray of no length or direction would reach the library as a zero
  // direction, which it normalises to not-a-number.
  const float* d = ray->direction;
  const float* o = ray->origin;
  if (!orvix::kernel::AllFiniteFloats({o[0], o[1], o[2], d[0], d[1], d[2], ray->length}) ||
      ray->length <= 0 || d[0] * d[0] + d[1] * d[1] + d[2] * d[2] <= 0)
    return 0;
  try {
    // A temporary ray outside any space; its destructor destroys it on every way out, a throw
    // included.
    GeomHandle rayGeom(GeomHandle::Ray{ray->length});
    if (rayGeom.geom == nullptr) return 0;
    rayGeom.setRay(ray->origin[0], ray->origin[1], ray->origin[2], d[0], d[1], d[2]);
    RayContacts hits;
    hits.ray = rayGeom.geom;
    dSpaceCollide2(rayGeom.geom, reinterpret_cast<dGeomID>(holder->space), &hits,
                   &collideCandidate);
    // Contacts found before the failure are dropped too, so a caller never gets a partial result.
    if (hits.failed) return 0;
    const uint32_t n = static_cast<uint32_t>(hits.count);
    // Only the output is cut to maxCount. The sort below still covers all n contacts, so 5
    // contacts with a maxCount of 2 give the two nearest.
    const uint32_t count = std::min(n, maxCount);
    if (count == 0) return 0;
    if (n == 1) {
      writeHit(hits.contacts[0], 0, positions, normals, properties);
      return count;
    }
    std::array<double, kCollideRayMaxContacts> distance;
    std::array<uint32_t, kCollideRayMaxContacts> order;
    for (uint32_t i = 0; i < n; ++i) {
      distance[i] = distanceSquared(hits.contacts[i], ray->origin);
      order[i] = i;
    }
    // Sorts indices rather than the contact records; contacts at equal distance keep the order in
    // which they were found.
    std::stable_sort(order.begin(), order.begin() + n,
                     [&](uint32_t a, uint32_t b) { return distance[a] < distance[b]; });
    for (uint32_t j = 0; j < count; ++j)
      writeHit(hits.contacts[order[j]], j, positions, normals, properties);
    return count;
  } catch (const OdeCheckFailed&) {
    return 0;  // already logged
  }
}

uint32_t CollideSegment(Node* node, const float* origin, const float* vector, float* positions,
                        float* normals, CollideProperty** properties, uint32_t maxCount) {
  if (origin == nullptr || vector == nullptr) return 0;
  const float length =
      std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
  if (!std::isfinite(length) || length <= 0) return 0;
  // A vector of (0, 3, 4) becomes direction (0, 0.6, 0.8) with length 5, so the ray ends where the
  // segment does.
  CollideRayParam ray{{origin[0], origin[1], origin[2]},
                      {vector[0] / length, vector[1] / length, vector[2] / length},
                      length};
  return CollideRay(&ray, node, positions, normals, properties, maxCount);
}

bool placeGeometry(dGeomID geometry, const float* m) {
  if (geometry == nullptr || m == nullptr) return false;
  try {
    // The engine matrix has rows of four with the translation in m[3], m[7] and m[11]. ODE's 3x3
    // rotation is also stored in rows of four, so the fourth place is padded with 0.
    dMatrix3 rotation = {m[0], m[1], m[2], 0, m[4], m[5], m[6], 0, m[8], m[9], m[10], 0};
    dGeomSetRotation(geometry, rotation);
    dGeomSetPosition(geometry, m[3], m[7], m[11]);
    return true;
  } catch (const OdeCheckFailed&) {
    return false;  // already logged
  }
}

bool SetGeomTransform(GeomHandle* object, const float* matrix) {
  if (object == nullptr) return false;
  return placeGeometry(object->geom, matrix);
}

}  // namespace orvix::engine
