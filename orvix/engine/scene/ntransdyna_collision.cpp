// Ntransdyna's collision effect: a ray along this frame's move into the
// node's collision space, and the effect loaded and placed on the first
// visible surface it meets.
#include <ode/ode.h>

#include <cmath>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/scene_io.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

using orvix::math::Vector3f;

namespace {

constexpr int kMaxContacts = 16;
constexpr uint32_t kCollideInvisible = COLLIDE_INVISIBLE;

// Rows: a first axis across the normal, the normal, and a third axis; the
// contact point as position. Inverted as an affine matrix, this is the
// effect's placement.
bool contactPlacement(const dContactGeom& contact, Matrix44& out) {
  const Vector3f normal(static_cast<float>(contact.normal[0]),
                        static_cast<float>(contact.normal[1]),
                        static_cast<float>(contact.normal[2]));
  const Vector3f helper = normal.z > 0.75f ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
  Vector3f first = normal;
  first.Cross(helper);
  first.Normalize();
  Vector3f third = normal;
  third.Cross(first);
  third.Normalize();
  const float rows[16] = {first.x,  first.y,  first.z,  static_cast<float>(contact.pos[0]),
                          normal.x, normal.y, normal.z, static_cast<float>(contact.pos[1]),
                          third.x,  third.y,  third.z,  static_cast<float>(contact.pos[2]),
                          0.0f,     0.0f,     0.0f,     1.0f};
  std::copy(rows, rows + 16, out.data());
  return out.invertAffine();
}

// Among the contacts whose surface is visible and faces against the move,
// the one with the smallest depth; null when none does.
const dContactGeom* chooseContact(const dContactGeom* contacts, int count,
                                  const Vector3f& direction) {
  const NtransdynaHooks& hooks = GetNtransdynaHooks();
  const dContactGeom* best = nullptr;
  for (int i = 0; i < count; ++i) {
    const dContactGeom& c = contacts[i];
    dGeomID hit = c.g1 == nullptr ? c.g2 : c.g2 == nullptr ? c.g1 : c.g2;
    // The effects subsystem may read the flags its own way; otherwise they
    // are the geometry's collide property.
    const Vector3f point(static_cast<float>(c.pos[0]), static_cast<float>(c.pos[1]),
                         static_cast<float>(c.pos[2]));
    const uint32_t flags =
        hooks.collideFlags != nullptr ? hooks.collideFlags(hit) : collidePropertyMask(hit, point);
    if ((flags & kCollideInvisible) != 0) continue;
    const float facing = static_cast<float>(c.normal[0]) * direction.x +
                         static_cast<float>(c.normal[1]) * direction.y +
                         static_cast<float>(c.normal[2]) * direction.z;
    if (facing >= 0.0f) continue;
    if (best == nullptr || c.depth < best->depth) best = &c;
  }
  return best;
}

// Up to kMaxContacts contacts of the ray with the geometries of a space.
struct RayContacts {
  dContactGeom contacts[kMaxContacts];
  int count = 0;
};

void collectRayContacts(void* data, dGeomID ray, dGeomID other) {
  auto* found = static_cast<RayContacts*>(data);
  if (found->count >= kMaxContacts) return;
  found->count += dCollide(ray, other, kMaxContacts - found->count, found->contacts + found->count,
                           sizeof(dContactGeom));
}

}  // namespace

void Ntransdyna::castForCollision(const Vector3f& from, const Vector3f& to) {
  OdeSpaceRef* space = getCollisionSpace();
  if (space == nullptr || space->space == nullptr) return;
  Vector3f direction(to.x - from.x, to.y - from.y, to.z - from.z);
  const float length = direction.length();
  if (!(length > 0.0001f)) return;
  direction /= length;
  startCollisionLibrary();
  dGeomID ray = dCreateRay(nullptr, length);
  dGeomRaySet(ray, from.x, from.y, from.z, direction.x, direction.y, direction.z);
  RayContacts hits;
  dSpaceCollide2(ray, reinterpret_cast<dGeomID>(space->space), &hits, &collectRayContacts);
  const dContactGeom* contact = chooseContact(hits.contacts, hits.count, direction);
  Matrix44 placement;
  const bool placed = contact != nullptr && contactPlacement(*contact, placement);
  dGeomDestroy(ray);
  if (contact == nullptr) return;
  collided_ = true;
  if (!placed) return;
  orvix::kernel::AutorefObject found = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(found.get());
  NodeRef effect =
      SceneIO::instance().loadObject(device, effectOnCollided.c_str(), nullptr, nullptr);
  const NtransdynaHooks& hooks = GetNtransdynaHooks();
  if (effect && hooks.insertEffect != nullptr)
    hooks.insertEffect(effect, placement, effectOnCollidedDuration);
}

}  // namespace orvix::engine
