// The script functions of the delays and the frame-rate hint, and the
// delay check's handler.
#include "client/hud/common/network_delay_scripts.h"

#include <luabind/luabind.hpp>

#include "client/bindings/client_function_groups.h"
#include "client/game/handlers/message_handlers.h"
#include "client/hud/common/fps_hint.h"
#include "client/hud/common/network_delay.h"

namespace client::hud {
namespace {

// Gives Lua the functions FPS, which toggles the frame-rate hint, and getAverageDelay, and routes
// delay check messages to the shared NetworkDelay. The script functions and the message handler
// are set up by separate calls.
void toggleFpsHint() { CFpsHit::toggle(); }
int32_t averageDelay() { return NetworkDelay::Instance().getAverageDelay(); }

}  // namespace

luabind::scope networkDelayFunctions() {
  using luabind::def;
  return def("FPS", &toggleFpsHint), def("getAverageDelay", &averageDelay);
}

bool installNetworkDelayScripts() {
  // The static is initialised once, so repeated calls add the group a single time and return the
  // first result.
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::Second, &networkDelayFunctions);
  return installed;
}

void linkNetworkDelayMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    // An empty handler takes the place of the one set below.
    cvgame::handlers::setTargetHandler(Target::NetworkDelay, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::NetworkDelay,
      [](uint16_t, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return NetworkDelay::Instance().resiveCheckMessage(message, length);
      });
}

}  // namespace client::hud
