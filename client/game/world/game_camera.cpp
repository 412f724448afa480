// The game object's camera: the presets, the world entry's start view and the
// view transform.
#include <cmath>

#include "client/characters/client_char_user.h"
#include "client/game/level/level_env_link.h"
#include "client/game/world/game.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

namespace {

// Writes to out only on success; a missing attribute, one of another type or a coordinate that is
// not finite gives false.
bool pointOf(orvix::engine::Node& node, const char* name, orvix::math::Vector3f& out) {
  orvix::kernel::AttribValue value{orvix::kernel::AttribVec3{}};
  if (!q5Kernel_GetObjectAttrib(&node, name, value)) return false;
  const auto* v = value.get<orvix::kernel::AttribVec3>();
  if (v == nullptr || !std::isfinite(v->v[0]) || !std::isfinite(v->v[1]) || !std::isfinite(v->v[2]))
    return false;
  out = {v->v[0], v->v[1], v->v[2]};
  return true;
}

}  // namespace

// The eye may already be written when this returns false, so the results count only on true. Equal
// points are refused because they give no viewing direction.
bool CGame::levelFixedView(orvix::math::Vector3f& eye, orvix::math::Vector3f& at) const {
  orvix::engine::Node* config = m_pLevelEnv != nullptr ? m_pLevelEnv->levelConfig() : nullptr;
  if (config == nullptr || !pointOf(*config, "CamerEye", eye) || !pointOf(*config, "CamerAt", at))
    return false;
  return eye.x != at.x || eye.y != at.y || eye.z != at.z;
}

void CGame::pointStartCamera(const orvix::math::Vector3f& target) {
  // The start view stays pending as long as there is no level configuration to read it from.
  m_bStartViewPending = m_pLevelEnv == nullptr || m_pLevelEnv->levelConfig() == nullptr;
  orvix::math::Vector3f eye, at;
  if (services_.view == nullptr || !levelFixedView(eye, at)) {
    pointCameraAt(target);
    return;
  }
  // The offset runs from eye to target, as updateViewTransform expects in mode 0. Eye (0, 5, -10)
  // and target (0, 0, 0) give (0, -5, 10), and subtracting that from the target restores the eye.
  m_vCameraOffset = {at.x - eye.x, at.y - eye.y, at.z - eye.z};
  services_.view->setCameraLookAt(eye, at, {0.0f, 1.0f, 0.0f});
}

void CGame::setCameraPreset(int32_t index) {
  if (index == -1) index = userProperty()[kUserPropertyFigure];
  if (index < 0 || index > 3) index = 0;
  const std::array<float, 16>& presets = client::scripts::scriptConfigValues().defaultSight;
  // Each preset takes four floats, of which the second and fourth are used: preset 2 reads
  // elements 9 and 11.
  const float y = presets[static_cast<size_t>(index * 4 + 1)];
  const float distance = presets[static_cast<size_t>(index * 4 + 3)];
  float angle = 0.0f;
  if (m_pUser != nullptr) angle = std::atan2(m_pUser->_vDirection.z, m_pUser->_vDirection.x);
  // The horizontal part follows the user's facing, so in mode 0 the eye lands behind the user.
  // Without a user the angle is 0 and the offset points along x.
  m_vCameraOffset = {std::cos(angle) * distance, y, std::sin(angle) * distance};
  if (m_pUser != nullptr) updateViewTransform();
}

void CGame::updateViewTransform() {
  // A test build may hold the camera where the world entry pointed it.
  if (m_pUser == nullptr || services_.view == nullptr || services_.holdCamera) return;
  const orvix::math::Vector3f& at = m_pUser->_vPosition;
  const orvix::math::Vector3f target{at.x, at.y + 1.5f + m_fCameraHeight, at.z};
  const orvix::math::Vector3f& offset = m_vCameraOffset;
  orvix::math::Vector3f eye{target.x - offset.x, target.y - offset.y, target.z - offset.z};
  if (m_nViewMode == 1) {
    // Mode 1 puts the eye on the opposite side of the target, at the same distance.
    eye = {target.x + offset.x, target.y + offset.y, target.z + offset.z};
  } else if (m_nViewMode != 0) {
    orvix::kernel::LogInfo("[updateViewTransform]: Unsupported view mode<%d> \r\n",
                           static_cast<int>(m_nViewMode));
  }
  // Has to run before the view is set, since it may move the eye. An unsupported mode keeps the
  // eye of mode 0 but skips this step.
  if (m_nViewMode == 0 && m_bCameraHold == 0) collideCamera(target, eye);
  services_.view->setCameraLookAt(eye, target, {0.0f, 1.0f, 0.0f});
}

}  // namespace cvgame::world
