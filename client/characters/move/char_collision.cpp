// The ground queries of the characters against the scene's collision
// space: rays outside any space collided through dSpaceCollide2, each
// gathering at most 256 contacts.
#include "client/characters/char_collision.h"

#include <ode/ode.h>

#include <cmath>
#include <vector>

#include "client/characters/client_char_base.h"
#include "move/char_contacts.h"
#include "move/move_math.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/geom_handle.h"

namespace client::characters {

using orvix::math::Vector3f;

namespace {

dxSpace* g_space = nullptr;
uint64_t g_collisions = 0;
dGeomID g_sphere = nullptr;

struct Gather {
  dGeomID probe;
  std::vector<contacts::Hit>* out;
};

Vector3f vectorOf(const dReal* v) {
  return Vector3f(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

// The corners of a triangle of the geometry in the world: a mesh's own, the
// mesh of a class that collides as one (a terrain tile), or either inside a
// transform geometry, whose inner geometry is placed relative to it; false
// for a geometry without triangles or a triangle it does not have.
bool worldTriangle(dGeomID geometry, int triangle, Vector3f (&corners)[3]) {
  dGeomID outer = nullptr;
  if (dGeomGetClass(geometry) == dGeomTransformClass) {
    outer = geometry;
    geometry = dGeomTransformGetGeom(outer);
    if (geometry == nullptr) return false;
  }
  auto* mesh = static_cast<dGeomID>(orvix::engine::collisionTrianglesOf(geometry));
  if (mesh == nullptr || triangle < 0 || triangle >= dGeomTriMeshGetTriangleCount(mesh))
    return false;
  dVector3 v[3];
  dGeomTriMeshGetTriangle(mesh, triangle, &v[0], &v[1], &v[2]);
  for (int k = 0; k < 3; ++k) {
    corners[k] = vectorOf(v[k]);
    if (outer == nullptr) continue;
    const dReal* r = dGeomGetRotation(outer);
    const dReal* t = dGeomGetPosition(outer);
    const Vector3f local = corners[k];
    float world[3];
    for (int i = 0; i < 3; ++i)
      world[i] = static_cast<float>(r[i * 4] * local.x + r[i * 4 + 1] * local.y +
                                    r[i * 4 + 2] * local.z + t[i]);
    corners[k] = Vector3f(world[0], world[1], world[2]);
  }
  return true;
}

// The face normal of the geometry's triangle, turned to the side of the
// triangle where the probe's centre lies (the contact normal decides when
// the centre lies in the triangle's plane); false for no such triangle.
bool triangleFace(dGeomID geometry, int triangle, dGeomID probe, const Vector3f& contactNormal,
                  Vector3f& out) {
  Vector3f corner[3];
  if (!worldTriangle(geometry, triangle, corner)) return false;
  const Vector3f a = corner[0];
  Vector3f n = move_math::cross(move_math::sub(corner[1], a), move_math::sub(corner[2], a));
  if (!(n.Normalize() > 0) || !move_math::finite(n)) return false;
  const float side = n.Dot(move_math::sub(vectorOf(dGeomGetPosition(probe)), a));
  if (side < 0 || (side == 0 && n.Dot(contactNormal) < 0)) n = n * -1.0f;
  out = n;
  return true;
}

void gatherContacts(void* data, dGeomID a, dGeomID b) {
  auto* gather = static_cast<Gather*>(data);
  if (dGeomIsSpace(b)) {
    dSpaceCollide2(a, b, data, &gatherContacts);
    return;
  }
  const int room = kMaxCharContacts - static_cast<int>(gather->out->size());
  if (room <= 0) return;
  dContactGeom found[kMaxCharContacts];
  const int n = dCollide(a, b, room, found, sizeof(dContactGeom));
  const dGeomID other = a == gather->probe ? b : a;
  auto* property = orvix::engine::collidePropertyOf(other);
  for (int i = 0; i < n; ++i) {
    const dContactGeom& c = found[i];
    contacts::Hit hit;
    hit.point = Vector3f(static_cast<float>(c.pos[0]), static_cast<float>(c.pos[1]),
                         static_cast<float>(c.pos[2]));
    // The library's normal points into the first geometry of the call:
    // turned so that it points from the scene towards the probe.
    const bool probeFirst = a == gather->probe;
    const float sign = probeFirst ? 1.0f : -1.0f;
    hit.normal =
        Vector3f(sign * static_cast<float>(c.normal[0]), sign * static_cast<float>(c.normal[1]),
                 sign * static_cast<float>(c.normal[2]));
    hit.depth = static_cast<float>(c.depth);
    const int triangle = probeFirst ? c.side2 : c.side1;
    if (!triangleFace(other, triangle, gather->probe, hit.normal, hit.face)) hit.face = hit.normal;
    if (property != nullptr) {
      hit.flags = property->getCollideMask(hit.point);
      hit.owner = property->getOwnerNode();
    }
    gather->out->push_back(hit);
  }
}

}  // namespace

std::vector<contacts::Hit> contacts::collide(dGeomID probe) {
  std::vector<Hit> out;
  if (g_space == nullptr || probe == nullptr) return out;
  ++g_collisions;
  Gather gather{probe, &out};
  dSpaceCollide2(probe, reinterpret_cast<dGeomID>(g_space), &gather, &gatherContacts);
  return out;
}

std::vector<contacts::Hit> contacts::castDown(const Vector3f& from, float length) {
  if (g_space == nullptr || !(length > 0) || !std::isfinite(length)) return {};
  orvix::engine::GeomHandle ray(orvix::engine::GeomHandle::Ray{length});
  ray.setRay(from.x, from.y, from.z, 0, -1, 0);
  return collide(ray.geom);
}

std::vector<contacts::Hit> contacts::collideSphere(const Vector3f& centre, float radius) {
  if (g_space == nullptr) return {};
  if (g_sphere == nullptr) {
    orvix::engine::startCollisionLibrary();
    g_sphere = dCreateSphere(nullptr, radius);
  }
  dGeomSphereSetRadius(g_sphere, radius);
  dGeomSetPosition(g_sphere, centre.x, centre.y, centre.z);
  return collide(g_sphere);
}

void setCharCollisionSpace(dxSpace* space) { g_space = space; }
dxSpace* charCollisionSpace() { return g_space; }
uint64_t charCollisionCount() { return g_collisions; }
void releaseCharCollisionGeoms() {
  if (g_sphere != nullptr) dGeomDestroy(g_sphere);
  g_sphere = nullptr;
}
bool charJumpSphereExists() { return g_sphere != nullptr; }

bool CClientCharBase::testSegment(const Vector3f& position, float* outY, Vector3f* outNormal,
                                  uint32_t* outFlags, float range, bool highest) {
  if (!(range >= 0.001f)) range = 5.0f;
  const std::vector<contacts::Hit> hits =
      contacts::castDown(Vector3f(position.x, position.y + range, position.z), 2.0f * range);
  // Without `highest`: a contact at most 0.5 above the position wins over
  // any below it, one below wins over one higher above; within a class the
  // nearest in height wins.
  auto rank = [&](float y) {
    if (y >= position.y) return y - position.y <= 0.5f ? 0 : 2;
    return 1;
  };
  const contacts::Hit* best = nullptr;
  for (const contacts::Hit& c : hits) {
    if (c.flags & orvix::engine::COLLIDE_WATER) continue;
    if (best == nullptr) {
      best = &c;
      continue;
    }
    const float y = c.point.y;
    const float bestY = best->point.y;
    if (highest) {
      if (y > bestY) best = &c;
    } else if (rank(y) < rank(bestY) ||
               (rank(y) == rank(bestY) &&
                std::fabs(y - position.y) < std::fabs(bestY - position.y))) {
      best = &c;
    }
  }
  if (best == nullptr) return false;
  if (outY != nullptr) *outY = best->point.y;
  if (outNormal != nullptr) *outNormal = best->normal;
  if (outFlags != nullptr) *outFlags = best->flags;
  return true;
}

}  // namespace client::characters
