// The skill book's services: the installed functions, else the running
// game object and its local player.
#include "client/dialogs/character/skill_book_services.h"

#include <utility>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "script/event_dispatcher.h"

namespace client::dialogs {

namespace {
// Created empty on first use, so until SetSkillBookServices is called each service takes its
// fallback on the game.
SkillBookServices& installed() {
  static SkillBookServices services;
  return services;
}

// Null while no game is running, and whatever the game gives for its user otherwise; callers test
// for null.
cvgame::world::CClientCharUser* gameUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// The position code of the learning effects on the character.
constexpr int32_t kEffectPosition = 4;
}  // namespace

// Replaces the whole set, not single functions: a member left empty in the new set goes back to
// the game's own behaviour.
void SetSkillBookServices(SkillBookServices services) { installed() = std::move(services); }

namespace skill_services {

luabind::object UserScriptObject(lua_State* L) {
  if (installed().userScriptObject) return installed().userScriptObject(L);
  cvgame::world::CClientCharUser* user = gameUser();
  // Without a player the script gets an empty luabind object, which the caller has to expect.
  if (user == nullptr) return luabind::object();
  return luabind::object(L, user);
}

void ShowHint(const char* key) {
  if (installed().showHint) return installed().showHint(key);
  cvdata::StringRes::instance().ShowHint(key);
}

void ShowSkillHint(const char* key, const char* name, int32_t level) {
  if (installed().showSkillHint) return installed().showSkillHint(key, name, level);
  // A level of 0 or less means that the message has no level, so only the name is passed as an
  // argument. An installed function receives the level unchanged and decides for itself.
  if (level > 0)
    cvdata::StringRes::instance().ShowHintM(key, name, level);
  else
    cvdata::StringRes::instance().ShowHintM(key, name);
}

// In the fallback, false means only that there is no local player; what addEffect does with the
// effect is not reported.
bool AddUserEffect(const char* effect) {
  if (installed().addUserEffect) return installed().addUserEffect(effect);
  cvgame::world::CClientCharUser* user = gameUser();
  if (user == nullptr) return false;
  client::characters::charKindPoints().addEffect(*user, effect, kEffectPosition);
  return true;
}

void RefreshNpcQuestMarks() {
  if (installed().refreshNpcQuestMarks) return installed().refreshNpcQuestMarks();
  // Does nothing while no game is running.
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->CheckNPCQuestState(nullptr);
}

void RefreshActionBars() {
  if (installed().refreshActionBars) return installed().refreshActionBars();
  // The instance is tested first, so a refresh without a speed bar is simply skipped.
  if (client::hud::CDlgSpeedBar::hasInstance()) client::hud::CDlgSpeedBar::updateAll();
}

// Passes the type and both numbers on unchanged, either to the installed function or to the script
// listeners.
void PostCustomEvent(uint32_t type, int32_t data1, int32_t data2) {
  if (installed().postCustomEvent) return installed().postCustomEvent(type, data1, data2);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, data1, data2);
}

}  // namespace skill_services
}  // namespace client::dialogs
