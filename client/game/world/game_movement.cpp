// What the characters' movement asks of the game object: the camera it
// turns and reads, the level's floor, navigation mesh and map flag, the
// collision space of the level, the requests it sends and the map signs.
#include <array>
#include <cmath>
#include <vector>

#include "client/characters/char_collision.h"
#include "client/data/maps/map_info.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

using orvix::math::Vector3f;

namespace {

// The search box of the ground's height on the mesh.
constexpr float kMeshHeightExtents[3] = {1.0f, 2.0f, 1.0f};

bool finitePoint(const Vector3f& v) { return orvix::kernel::AllFiniteFloats({v.x, v.y, v.z}); }

}  // namespace

// ---- the level's record and collision ----

void CGame::releaseLevelRecord() {
  if (m_pLevel != nullptr) m_pLevel->unload();
  m_pLevel = nullptr;
}

void CGame::loadLevelRecord(int32_t mapId) {
  m_pLevel = services_.mapRecord ? services_.mapRecord(mapId) : nullptr;
  if (m_pLevel == nullptr) return;
  // A missing or damaged mesh file writes its Fatal line, whose exception
  // ends the mesh's own load: the record keeps no mesh (its path questions
  // answer nothing) and the map's scene still loads.
  try {
    m_pLevel->load();
  } catch (int) {
  }
}

void CGame::useLevelCollision() {
  orvix::engine::OdeSpaceRef* space =
      m_lpNodeLevel != nullptr ? m_lpNodeLevel->getCollisionSpace() : nullptr;
  client::characters::setCharCollisionSpace(space != nullptr ? static_cast<dxSpace*>(space->space)
                                                             : nullptr);
}

// ---- the camera ----

void CGame::rotateCamera(float angle) {
  if (std::isfinite(angle)) m_vCameraOffset.Rotate(Vector3f(0.0f, 1.0f, 0.0f), angle);
  updateViewTransform();
}

bool CGame::cameraDirection(Vector3f& direction) {
  // The eye stands at target - offset (view mode 1: target + offset).
  Vector3f look = m_nViewMode == 1 ? m_vCameraOffset * -1.0f : m_vCameraOffset;
  if (!finitePoint(look) || !(look.Normalize() > 1e-6f)) return false;
  direction = look;
  return true;
}

// ---- the level ----

bool CGame::levelFloor(float& y) {
  if (m_nLevelId < 0) return false;
  y = m_fLevelFloor;
  return true;
}

bool CGame::canAutoMove() { return m_pLevel != nullptr && m_pLevel->canAutoMove; }

std::vector<Vector3f> CGame::findPath(const Vector3f& start, const Vector3f& end) {
  std::vector<Vector3f> path;
  if (m_pLevel == nullptr || !finitePoint(start) || !finitePoint(end)) return path;
  const float from[3] = {start.x, start.y, start.z};
  const float to[3] = {end.x, end.y, end.z};
  std::vector<std::array<float, 3>> points;
  if (!m_pLevel->findPath(points, from, to)) return path;
  path.reserve(points.size());
  for (const std::array<float, 3>& p : points) path.emplace_back(p[0], p[1], p[2]);
  return path;
}

bool CGame::isOnMesh(const Vector3f& point, float tolerance) {
  if (m_pLevel == nullptr ||
      !orvix::kernel::AllFiniteFloats({point.x, point.y, point.z, tolerance}))
    return false;
  const float at[3] = {point.x, point.y, point.z};
  float nearest[3];
  return m_pLevel->isOnMesh(at, nearest, tolerance);
}

bool CGame::hasNavMesh() { return m_pLevel != nullptr && m_pLevel->detourQuery() != nullptr; }

bool CGame::navMeshHeight(const Vector3f& point, float& y) {
  if (m_pLevel == nullptr || !finitePoint(point)) return false;
  const float at[3] = {point.x, point.y, point.z};
  return m_pLevel->meshHeight(at, kMeshHeightExtents, y);
}

bool CGame::terrainHeight(const Vector3f& position, float& y) {
  if (!services_.terrainHeight) return CharacterWorld::terrainHeight(position, y);
  return services_.terrainHeight(position, y);
}

float CGame::getGroundHeight(float x, float y, float z) {
  const Vector3f point(x, y, z);
  float ground = y;
  if (terrainHeight(point, ground) || navMeshHeight(point, ground)) return ground;
  return y;
}

bool CGame::hasWater(float x, float z) {
  if (!services_.hasWater) return CharacterWorld::hasWater(x, z);
  return services_.hasWater(x, z);
}

// ---- requests and map signs ----

void CGame::sendRequest(const uint8_t* bytes, uint32_t length) {
  if (services_.connection == nullptr) {
    CharacterWorld::sendRequest(bytes, length);
    return;
  }
  services_.connection->Send(bytes, length, true);
}

void CGame::setUserDirAngle(float x, float z) {
  if (services_.points != nullptr)
    services_.points->dialogs.call("CDlgMap", "setUserDirAngle", packFloatPair(x, z));
}

void CGame::onMapWalkStarted(const Vector3f& start, const Vector3f& target) {
  if (services_.points == nullptr) return;
  GamePoint& dialogs = services_.points->dialogs;
  dialogs.call("CDlgMap", "setAutoMoveStart", packFloatPair(start.x, start.z));
  dialogs.call("CDlgMap", "setAutoMoveTarget", packFloatPair(target.x, target.z));
  dialogs.call("CDlgMap", "setAutoMoveState", 1);
  dialogs.call("CDlgMap", "showTargetHint", packFloatPair(target.x, target.z));
  dialogs.call("CDlgSamllMap", "showTargetHint", packFloatPair(target.x, target.z));
}

}  // namespace cvgame::world
