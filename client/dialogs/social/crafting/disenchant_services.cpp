// The disenchant dialog's services: the installed functions, else the
// running game's connection and local player, and a message box with the
// string table's text.
#include <utility>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "client/game/world/game.h"
#include "disenchant_calls.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs {

namespace {

DisenchantServices& installed() {
  static DisenchantServices services;
  return services;
}

}  // namespace

void SetDisenchantServices(DisenchantServices services) { installed() = std::move(services); }

namespace disenchant_calls {

void Send(const uint8_t* bytes, uint32_t length) {
  if (installed().send) return installed().send(bytes, length);
  cvgame::world::sendToCurrentGame(bytes, length);
}

int32_t UserState() {
  if (installed().userState) return installed().userState();
  const cvgame::world::CClientCharUser* user = cvgame::world::currentUser();
  return user != nullptr ? user->_eState : -1;
}

void ShowBox(const char* key) {
  if (installed().showBox) return installed().showBox(key);
  orvix::engine::CMsgBox::Show(cvdata::StringRes::instance().getString(key), nullptr, 0, nullptr,
                               nullptr, nullptr, nullptr, false, 0);
}

}  // namespace disenchant_calls
}  // namespace client::dialogs
