// The game object's camera: the presets and the view transform.
#include <cmath>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

void CGame::setCameraPreset(int32_t index) {
  if (index == -1) index = userProperty()[kUserPropertyFigure];
  if (index < 0 || index > 3) index = 0;
  const std::array<float, 16>& presets = client::scripts::scriptConfigValues().defaultSight;
  const float y = presets[static_cast<size_t>(index * 4 + 1)];
  const float distance = presets[static_cast<size_t>(index * 4 + 3)];
  float angle = 0.0f;
  if (m_pUser != nullptr) angle = std::atan2(m_pUser->_vDirection.z, m_pUser->_vDirection.x);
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
    eye = {target.x + offset.x, target.y + offset.y, target.z + offset.z};
  } else if (m_nViewMode != 0) {
    orvix::kernel::LogInfo("[updateViewTransform]: Unsupported view mode<%d> \r\n",
                           static_cast<int>(m_nViewMode));
  }
  services_.view->setCameraLookAt(eye, target, {0.0f, 1.0f, 0.0f});
}

}  // namespace cvgame::world
