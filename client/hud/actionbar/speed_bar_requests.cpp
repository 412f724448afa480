// The bars tell the server of every change of a position at once: the
// entry's record (241) or the position emptied (242).
#include "client/game/messages/action_bar_messages.h"
#include "client/game/messages/skill_messages.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/actionbar/speed_bar.h"

namespace client::hud {

void CDlgSpeedBar::sendEntry(const zephrin::SpeedBarInfo& entry) {
  cvgame::msg::SpeedBarSet request;
  request.entry = entry;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  actionBarWorld().send(bytes);
}

void CDlgSpeedBar::sendClear(uint8_t position) {
  cvgame::msg::SpeedBarClear request;
  request.position = position;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  actionBarWorld().send(bytes);
}

}  // namespace client::hud
