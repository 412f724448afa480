// The equipment's part of the action-bar world: the camera mode and the
// option flags of the player's property record, and their requests.
#include <cstdint>
#include <vector>

#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

void appendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void ActionBarWorld::resetCamera() {
  orvix::kernel::LogInfo("[ActionBarWorld]resetCamera: no game camera\n");
}

void ActionBarWorld::setCameraMode(uint8_t mode) {
  if (mode == playerCameraMode()) return;
  storePlayerCameraMode(mode);
  resetCamera();
  std::vector<uint8_t> request;
  appendLittleEndian(request, kRequestCameraMode, 2);
  request.push_back(mode);
  send(request);
}

void ActionBarWorld::sendPlayerFlags(uint8_t others) {
  std::vector<uint8_t> request;
  appendLittleEndian(request, kRequestPlayerFlags, 2);
  appendLittleEndian(request, playerOptionFlags(), 8);
  request.push_back(others);
  send(request);
}

}  // namespace client::hud
