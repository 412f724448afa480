// The titles' and fatigue notices' services: the installed functions, else
// the running game object, its local player and the other players in
// view.
#include "title_world.h"

#include <utility>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/game/world/game.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {

namespace {
// The one set of services all functions here share, built on first use. Each function tests its
// own entry on every call, so a set may fill some entries and leave the others to the game.
TitleServices& installed() {
  static TitleServices services;
  return services;
}

// The user is looked up anew for each call and not kept, so a change of game or player is seen at
// once; null when no game runs or it has no user.
cvgame::world::CClientCharUser* gameUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

}  // namespace

// Replaces the whole set, so entries of an earlier set do not carry over.
void SetTitleServices(TitleServices services) { installed() = std::move(services); }

namespace title_world {

int64_t ServerTime() {
  if (installed().serverTime) return installed().serverTime();
  return zephrin::getServerTime();
}

// On the game's path the reference is written only when true is returned; without a user the
// caller's value stays as it was.
bool FatigueReference(int64_t& reference) {
  if (installed().fatigueReference) return installed().fatigueReference(reference);
  const cvgame::world::CClientCharUser* user = gameUser();
  if (user == nullptr) return false;
  reference = user->_nFatigueBase;
  return true;
}

void ShowHintWith(const char* key, const char* text) {
  if (installed().showHintWith) return installed().showHintWith(key, text);
  cvdata::StringRes::instance().ShowHintM(key, text);
}

// Either side may be kNoTitle: at login applyTitle passes it as the removed title, so only the
// worn title's attributes are put on.
bool UserTitleChanged(uint8_t removed, uint8_t added) {
  if (installed().userTitleChanged) return installed().userTitleChanged(removed, added);
  cvgame::world::CClientCharUser* user = gameUser();
  if (user == nullptr) return false;
  user->modifyAttributeByTitle(removed, added);
  return true;
}

bool SetUserHeadTitle(uint8_t title) {
  if (installed().setUserHeadTitle) return installed().setUserHeadTitle(title);
  cvgame::world::CClientCharUser* user = gameUser();
  if (user == nullptr) return false;
  user->setTitle(title);
  return true;
}

// False on the game's path means that the player was not found; onA2CTitleSelect turns it into -1.
bool SetOtherHeadTitle(const orvix::kernel::bxMPID& player, uint8_t title) {
  if (installed().setOtherHeadTitle) return installed().setOtherHeadTitle(player, title);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharPlayer* other =
      game != nullptr ? game->LookupPlayer(player) : nullptr;
  if (other == nullptr) return false;
  other->setTitle(title);
  return true;
}

}  // namespace title_world
}  // namespace client::dialogs
