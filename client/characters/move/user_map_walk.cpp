// The local player's walk to a point clicked on a map.
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"

namespace client::characters {

namespace {

// How far from the mesh or the ground a clicked point may lie.
constexpr float kMapPointTolerance = 1000.0f;
// moveToPos started a path.
constexpr int32_t kPathStarted = 1;
// The map's answer for a walk that started.
constexpr int32_t kMapWalkStarted = 2;

}  // namespace

int32_t CClientCharUser::moveToMapPoint(float x, float z, const MapToWorld& toWorld) {
  if (!toWorld) return 0;
  toWorld(x, z);
  const orvix::math::Vector3f start = _vPosition;
  const orvix::math::Vector3f target(x, start.y, z);
  if (moveToPos(target, true, kMapPointTolerance) != kPathStarted) return 0;
  characterWorld().onMapWalkStarted(start, target);
  return kMapWalkStarted;
}

}  // namespace client::characters
