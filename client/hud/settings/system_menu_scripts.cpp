// The system menu's script functions.
#include "client/hud/settings/system_menu_scripts.h"

#include <luabind/luabind.hpp>

#include "client/bindings/client_function_groups.h"
#include "client/game/handlers/message_handlers.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/system_menu.h"

namespace client::hud {
namespace {

// Gives the scripts their window-mode and back-to-selection functions and routes the server's
// leave answer to the system menu. A script's backToSelect takes the same path as the menu button,
// battle check included.
void changeGameWindowed() { CDlgSystem_DisplayConfig::Instance()->changeGameWindowed(); }
bool isGameWindowed() { return CDlgSystem_DisplayConfig::Instance()->isGameWindowed(); }
void backToSelect() { CDlgSystem::Instance()->returnToSelect(); }

}  // namespace

luabind::scope systemMenuFunctions() {
  using luabind::def;
  return def("changeGameWindowed", &changeGameWindowed), def("isGameWindowed", &isGameWindowed),
         def("backToSelect", &backToSelect);
}

bool installSystemMenuScripts() {
  // The static makes the registration happen once; later calls return the first result, even if it
  // was false.
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::Second, &systemMenuFunctions);
  return installed;
}

void linkSystemMenuMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgSystem, {});
    return;
  }
  // The menu is looked up for each message, so no pointer to it is held here. Other message ids
  // give -1.
  cvgame::handlers::setTargetHandler(
      Target::CDlgSystem,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return id == CDlgSystem::kMessageStartCutline
                   ? CDlgSystem::Instance()->onA2CStartCutline(message, length)
                   : -1;
      });
}

}  // namespace client::hud
