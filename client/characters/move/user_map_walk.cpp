// The local player's walk to a point clicked on a map, and the route
// still to walk drawn on the maps.
#include <vector>

#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"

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

// From where the player stands along the points still ahead.
void CClientCharUser::refreshPathDots() {
  if (!hasPath()) return;
  std::vector<orvix::math::Vector3f> route;
  route.reserve(_vecPath.size() + 1);
  route.push_back(_vPosition);
  route.insert(route.end(), _vecPath.begin(), _vecPath.end());
  userDialogs().showPathOnMaps(route);
}

}  // namespace client::characters
