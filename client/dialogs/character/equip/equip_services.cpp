// The equipment's services: the installed functions, else the running game
// object and its local player.
#include "equip_services.h"

#include <cstring>
#include <utility>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"

namespace client::dialogs {

namespace {
// The one set of services that every function below consults. As a local static it is built at the
// first call, so it can be used whatever the order in which other files' statics are initialised.
EquipServices& installed() {
  static EquipServices services;
  return services;
}

// Null both without a running game and with a game that has no local player yet, so each caller
// tests the result once.
cvgame::world::CClientCharUser* gameUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// A character's own copy of string property 55 or 56: only a text shorter
// than 31 bytes is copied.
bool copyStringProperty(client::characters::CClientCharPlayer& player, int8_t type,
                        const char* text) {
  // Any type other than 55 and 56 leaves the target null and the call returns false without
  // reading the text.
  char* target = type == 55 ? player._szStrPro55 : type == 56 ? player._szStrPro56 : nullptr;
  if (target == nullptr) return false;
  const size_t length = std::strlen(text);
  if (length >= sizeof player._szStrPro55) return false;
  // The extra byte is the terminator: a text of 30 characters fills 31 bytes.
  std::memcpy(target, text, length + 1);
  return true;
}
}  // namespace

// Replaces the whole set at once. A function left empty in the new set goes back to its fallback,
// so passing a default EquipServices removes everything installed before.
void SetEquipServices(EquipServices services) { installed() = std::move(services); }

namespace equip_services {

// An installed function takes over completely and the game object is not touched; the services
// below follow the same pattern. With neither a function nor a game the request is dropped without
// a log line.
void Send(const uint8_t* bytes, uint32_t length) {
  if (installed().send) return installed().send(bytes, length);
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->sendRequest(bytes, length);
}

void ShowHint(const char* key) {
  if (installed().showHint) return installed().showHint(key);
  cvdata::StringRes::instance().ShowHint(key);
}

bool UserProperty(int32_t id, int32_t value) {
  if (installed().userProperty) return installed().userProperty(id, value);
  cvgame::world::CClientCharUser* user = gameUser();
  return user != nullptr && user->updatePro(id, value);
}

bool UserStringProperty(int8_t type, const char* text) {
  if (installed().userStringProperty) return installed().userStringProperty(type, text);
  cvgame::world::CClientCharUser* user = gameUser();
  return user != nullptr && copyStringProperty(*user, type, text);
}

// Without a local player the result is false and mpid keeps the caller's value, so the result must
// be tested before mpid is used.
bool UserMpid(orvix::kernel::bxMPID& mpid) {
  if (installed().userMpid) return installed().userMpid(mpid);
  cvgame::world::CClientCharUser* user = gameUser();
  if (user == nullptr) return false;
  mpid = user->getMPID();
  return true;
}

// Unlike UserStringProperty, this finds the character by its id in the running game, and gives
// false when the game does not know that player.
bool OtherStringProperty(const orvix::kernel::bxMPID& mpid, int8_t type, const char* text) {
  if (installed().otherStringProperty) return installed().otherStringProperty(mpid, type, text);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return false;
  client::characters::CClientCharPlayer* player = game->LookupPlayer(mpid);
  return player != nullptr && copyStringProperty(*player, type, text);
}

void CameraChoiceChanged(uint8_t choice) {
  if (installed().cameraChoiceChanged) return installed().cameraChoiceChanged(choice);
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->setCameraPreset(choice);
}

// Without a local player the object is empty, not nil on the stack. The caller has to test
// is_valid before pushing it, as enchantPromptLines does.
luabind::object UserScriptObject(lua_State* L) {
  if (installed().userScriptObject) return installed().userScriptObject(L);
  cvgame::world::CClientCharUser* user = gameUser();
  if (user == nullptr) return luabind::object();
  return luabind::object(L, user);
}

// The check for an instance comes first, so a refresh before the speed bar exists does nothing.
void RefreshActionBars() {
  if (installed().refreshActionBars) return installed().refreshActionBars();
  if (client::hud::CDlgSpeedBar::hasInstance()) client::hud::CDlgSpeedBar::updateAll();
}

// Has no fallback: unless a function is installed, the call does nothing.
void RefreshUserLook() {
  if (installed().refreshUserLook) installed().refreshUserLook();
}

}  // namespace equip_services
}  // namespace client::dialogs
