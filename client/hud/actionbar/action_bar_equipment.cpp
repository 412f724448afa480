// The equipment's part of the action-bar world: the camera mode and the
// option flags of the player's property record, and their requests.
#include <cstdint>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

void ActionBarWorld::resetCamera() {
  orvix::kernel::LogInfo("[ActionBarWorld]resetCamera: no game camera\n");
}

void ActionBarWorld::setCameraMode(uint8_t mode) {
  if (mode == playerCameraMode()) return;
  storePlayerCameraMode(mode);
  resetCamera();
  cvgame::msg::Bytes request;
  cvgame::msg::encode(cvgame::msg::SettingChoice{.value = mode}, request);
  send(request);
}

void ActionBarWorld::sendPlayerFlags(uint8_t others) {
  cvgame::msg::Bytes request;
  cvgame::msg::encode(cvgame::msg::PlayerFlags::of(playerOptionFlags(), others), request);
  send(request);
}

}  // namespace client::hud
