// The game-view camera against the level: the camera pulled in front of
// what stands between it and the user, the user's model faded as the
// camera comes near, the camera turned behind the user, the first-person
// eye point, and the ground height under a point that the effects ask.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collide_ray.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

namespace {

using orvix::engine::CollideProperty;
using orvix::math::Vector3f;

constexpr uint32_t kMaxContacts = 16;
constexpr float kRayOffset = 0.55f;
constexpr int kMostPulls = 9;
constexpr float kPullFromWall = 0.1f;
// How far the camera keeps from a floor or ceiling of water.
constexpr float kFloorGap = 0.55f;
constexpr float kAlphaStep = 1e-7f;
constexpr float kVisibleAlpha = 0.01f;
constexpr float kGroundRayLift = 0.5f;
constexpr float kGroundRayLength = 10.0f;
constexpr float kEyeForward = 0.2f;
constexpr int32_t kEyeBone = 1;

Vector3f plus(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3f minus(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3f cross(const Vector3f& a, const Vector3f& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The hits of the segment from origin along vector in the level, nearest
// first.
struct Contacts {
  std::array<float, 3 * kMaxContacts> positions{};
  std::array<float, 3 * kMaxContacts> normals{};
  std::array<CollideProperty*, kMaxContacts> properties{};
  uint32_t count = 0;

  Vector3f position(uint32_t i) const {
    return {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
  }
  Vector3f normal(uint32_t i) const {
    return {normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]};
  }
  uint32_t mask(uint32_t i) const {
    return properties[i] != nullptr ? properties[i]->getCollideMask(position(i)) : 0u;
  }
};

bool finite(const Vector3f& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Contacts castSegment(orvix::engine::Node* level, const Vector3f& origin, const Vector3f& vector) {
  Contacts hits;
  // The collision library is never handed a point it cannot place.
  if (level == nullptr || !finite(origin) || !finite(vector)) return hits;
  const float from[3] = {origin.x, origin.y, origin.z};
  const float along[3] = {vector.x, vector.y, vector.z};
  hits.count =
      orvix::engine::CollideSegment(level, from, along, hits.positions.data(), hits.normals.data(),
                                    hits.properties.data(), kMaxContacts);
  return hits;
}

// The four ray offsets from the look-at target: along the camera's right
// and up, both ways.
std::array<Vector3f, 4> rayOffsets(const Vector3f& direction) {
  Vector3f right = cross(direction, {0.0f, 1.0f, 0.0f});
  if (right.Normalize() == 0.0f) right = {1.0f, 0.0f, 0.0f};
  Vector3f up = cross(right, direction);
  if (up.Normalize() == 0.0f) up = {0.0f, 1.0f, 0.0f};
  return {right * kRayOffset, right * -kRayOffset, up * kRayOffset, up * -kRayOffset};
}

// The user's model fades over the configured length beyond the nearest
// sight; a fade length of no size switches it at the nearest sight.
float cameraAlpha(float distance) {
  const client::scripts::ScriptConfigValues& config = client::scripts::scriptConfigValues();
  const float beyond = distance - config.sightLengthMin;
  if (!(config.sightAlphaLength > 0.0f)) return beyond > 0.0f ? 1.0f : 0.0f;
  return std::clamp(beyond / config.sightAlphaLength, 0.0f, 1.0f);
}

// The last water the rays met, a floor or a ceiling for the camera.
struct WaterSurface {
  bool met = false;
  float height = 0.0f;
};

// The four rays from the target towards the camera in order: the first
// contact that does not let the camera through pulls the camera in front
// of it (true). Water is noted and passed.
bool pullCamera(orvix::engine::Node* level, const Vector3f& target,
                const std::array<Vector3f, 4>& offsets, Vector3f& camera, WaterSurface& water) {
  constexpr uint32_t kPassing = orvix::engine::COLLIDE_PASS_CAMERA |
                                orvix::engine::COLLIDE_AIR_WALL | orvix::engine::COLLIDE_WATER;
  for (const Vector3f& offset : offsets) {
    const Contacts hits = castSegment(level, plus(target, offset), minus(camera, target));
    for (uint32_t i = 0; i < hits.count; ++i) {
      const uint32_t mask = hits.mask(i);
      if ((mask & orvix::engine::COLLIDE_WATER) != 0) water = {true, hits.position(i).y};
      if ((mask & kPassing) != 0) continue;
      camera = minus(plus(hits.position(i), hits.normal(i) * kPullFromWall), offset);
      return true;
    }
  }
  return false;
}

}  // namespace

void CGame::collideCamera(const Vector3f& target, Vector3f& camera) {
  const bool previewHeld = _nOperateMode == 1 || _nOperateMode == 2;
  GamePoint* building = services_.points != nullptr ? &services_.points->freeBuilding : nullptr;
  if (previewHeld && building != nullptr) building->call("CFreeBuildingMgr", "previewCollision", 0);
  Vector3f direction = minus(camera, target);
  // A camera on its target has no direction to pull along.
  if (direction.Normalize() > 0.0f) {
    const std::array<Vector3f, 4> offsets = rayOffsets(direction);
    WaterSurface water;
    for (int pulls = 0;
         pulls < kMostPulls && pullCamera(m_lpNodeLevel.get(), target, offsets, camera, water);)
      ++pulls;
    if (water.met)
      camera.y = water.height <= target.y ? std::max(camera.y, water.height + kFloorGap)
                                          : std::min(camera.y, water.height - kFloorGap);
  }
  if (previewHeld && building != nullptr) building->call("CFreeBuildingMgr", "previewCollision", 1);
  fadeUserByCamera(minus(camera, target).length());
}

void CGame::fadeUserByCamera(float distance) {
  if (m_pUser == nullptr || !std::isfinite(distance)) return;
  const float alpha = cameraAlpha(distance);
  if (std::fabs(alpha - m_fUserCameraAlpha) >= kAlphaStep) {
    m_fUserCameraAlpha = alpha;
    m_pUser->setOpacity(alpha);
  }
  const bool visible = m_fUserCameraAlpha > kVisibleAlpha;
  if (visible == m_bUserShownByCamera) return;
  m_bUserShownByCamera = visible;
  m_pUser->setVisible(visible);
  if (services_.petShown)
    if (CClientCharBase* pet = services_.petShown(m_pUser)) pet->setVisible(visible);
  onMouseMove(m_ptMouse[0], m_ptMouse[1], 0, 0, 0, 1);
}

void CGame::alignCameraToUser(bool keepLength) {
  if (m_pUser == nullptr) return;
  const Vector3f& facing = m_pUser->_vDirection;
  if (!keepLength) {
    Vector3f along = facing;
    const float length = m_vCameraOffset.length();
    if (along.Normalize() == 0.0f || !std::isfinite(length)) return;
    m_vCameraOffset = along * length;
  }
  Vector3f horizontal(facing.x, 0.0f, facing.z);
  if (horizontal.Normalize() == 0.0f) return;
  const float length = std::hypot(m_vCameraOffset.x, m_vCameraOffset.z);
  m_vCameraOffset.x = horizontal.x * length;
  m_vCameraOffset.z = horizontal.z * length;
  updateViewTransform();
}

void CGame::calculateCameraFPV(Vector3f& eye) {
  if (m_pUser == nullptr) return;
  orvix::math::Matrix44f bone;
  client::characters::VehicleSeat* seat = m_pUser->getVehicleSeat();
  if (seat == nullptr) {
    orvix::utils::AutoRef<orvix::engine::Character> model;
    std::string name;
    if (!m_pUser->getBone(kEyeBone, model, name) ||
        !m_pUser->getBoneWorldTransform(name.c_str(), bone))
      return;
    eye =
        plus({bone.get(0, 3), bone.get(1, 3), bone.get(2, 3)}, m_pUser->_vDirection * kEyeForward);
    return;
  }
  const std::string name = seat->eyeBone();
  if (name.empty()) {
    orvix::kernel::LogError("[CGame::calculateCameraFPV]: seat info incorrect! \r\n");
    return;
  }
  CClientCharBase* vehicle = m_pUser->getVehicle();
  if (vehicle == nullptr || !vehicle->getBoneWorldTransform(name.c_str(), bone)) return;
  eye = plus({bone.get(0, 3), bone.get(1, 3), bone.get(2, 3)}, seat->eyeOffset());
}

float CGame::effectGroundHeight(float x, float y, float z) {
  const Contacts hits =
      castSegment(m_lpNodeLevel.get(), {x, y + kGroundRayLift, z}, {0.0f, -kGroundRayLength, 0.0f});
  std::optional<float> below, above;
  for (uint32_t i = 0; i < hits.count; ++i) {
    if ((hits.mask(i) & orvix::engine::COLLIDE_WATER) != 0) continue;
    const float height = hits.position(i).y;
    if (height <= y) {
      if (!below) below = height;  // the hits come nearest first
    } else if (!above || height < *above) {
      above = height;
    }
  }
  if (below) return *below;
  if (above) return *above;
  return -std::numeric_limits<float>::max();
}

}  // namespace cvgame::world
