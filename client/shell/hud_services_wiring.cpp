// The in-game dialogs' services from the client's parts.
#include "client/shell/hud_services_wiring.h"

#include <lua.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/sound_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/task_scripts.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/common/mission_text.h"
#include "client/hud/common/resurrection_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "client/hud/portraits/team_portrait.h"
#include "client/hud/settings/display_config.h"
#include "client/shell/team_portrait_wiring.h"
#include "client/view/my_view.h"
#include "script/script_call.h"

namespace client::shell {

namespace {

// The local player's string properties, which the game passes on.
constexpr uint16_t kPlayerPropertyString = 381;

// Null while no game runs or the game has no user yet. The services below call it each time they
// need the player and do not store the result.
client::characters::CClientCharUser* localPlayer() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// Pushes "Actor.base.isInBattlefield"; false when a step is missing (the
// call scope sets the stack back).
bool pushBattlefieldFunction(lua_State* L) {
  // Each step leaves its value on the stack, up to three in all, and the function ends on top only
  // on success. The table tests come before the next lookup because indexing a nil value raises a
  // Lua error.
  lua_getfield(L, LUA_GLOBALSINDEX, "Actor");
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, "base");
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, "isInBattlefield");
  return lua_isfunction(L, -1);
}

}  // namespace

// Pushes the script function, then the unit as its one argument, and calls it. A missing function
// gives false without a call.
bool InBattlefield(const luabind::object& unit) {
  return orvix::script::ScriptCallResult<bool>(
      "DlgResurrentSelect::isInBattlefield", false, [&unit](lua_State* L) {
        if (!pushBattlefieldFunction(L)) return false;
        // The call below counts on exactly one argument, so an invalid unit is replaced by nil;
        // pushing nothing would make Lua take the wrong stack entry as the function.
        if (unit.is_valid())
          unit.push(L);
        else
          lua_pushnil(L);
        if (lua_pcall(L, 1, 1, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
        // Only a real boolean true counts. lua_toboolean alone would also accept a number or a
        // string, even 0, since Lua treats every value but nil and false as true.
        return lua_isboolean(L, -1) && lua_toboolean(L, -1) != 0;
      });
}

// Sends each message id to the one part that reads it and returns that part's result. An id with
// no branch here gives -1.
int DialogMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  if (id == 1153) return client::hud::OnUserDead(message, length);
  if (id == 1155) return client::hud::OnReleaseSoul(message, length);
  if (id == kPlayerPropertyString) {
    client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::Instance();
    return equip != nullptr ? equip->setProperty(message, length) : -1;
  }
  // The team portraits: a member's HP or MP.
  if (id == client::hud::CDlgTeamPortrait::kAttrChangedId)
    return TeamPortraitMessage(message, length);
  return -1;
}

// Whether the display settings show the soul effect.
bool soulEffectShown() {
  // Without the display settings dialog the answer is false, so the effect is not added.
  const client::hud::CDlgSystem_DisplayConfig* display =
      client::hud::CDlgSystem_DisplayConfig::existing();
  return display != nullptr &&
         display->settingValue(client::hud::CDlgSystem_DisplayConfig::kDeadEffect) != 0;
}

// Handles what is left first and what is entered after, and one change can pass several branches.
// Going from dead to soul, for example, hides the resurrection choice and then adds the soul
// effect if the settings show it.
void OnUserStateChange(int32_t left, int32_t entered) {
  if (left == entered) return;
  // Leaving the crafting state for anything but idle cancels the make and
  // its bar; idle is where a finished make goes.
  constexpr int32_t kCraftingState = 5;
  // Going from 5 to idle leaves the make alone, while going from 5 to dead cancels it. The wait
  // bar is stopped only if it exists.
  if (left == kCraftingState && entered != client::characters::STATE_IDLE) {
    client::hud::actionBarWorld().cancelMaking();
    if (client::hud::DlgWait* wait = client::hud::DlgWait::existing()) wait->stop();
  }
  if (left == client::characters::STATE_DEAD && client::hud::DlgResurrentSelect::isShow())
    client::hud::DlgResurrentSelect::hide();
  // The setting is read at the moment of entering; changing it later while in the soul state does
  // not pass through here.
  if (entered == client::characters::STATE_SOUL && soulEffectShown())
    if (client::view::MyView* view = client::view::GetMainView()) view->addSoulEffect();
  // Everything below belongs to leaving the soul state, so new handling for other states has to
  // stand above this line.
  if (left != client::characters::STATE_SOUL) return;
  // Removal does not ask the setting, so an effect added earlier also goes away if the setting was
  // switched off in between.
  if (client::view::MyView* view = client::view::GetMainView()) view->removeSoulEffect();
  if (client::hud::DlgReturnResurrentPoint::isShow()) client::hud::DlgReturnResurrentPoint::hide();
}

// Fills three sets of services, each moved into its owner once complete, and sets the state hook
// at the end. The lambdas capture nothing, so they can be stored without regard to this function's
// locals.
void WireHudServices() {
  client::hud::WaitServices wait;
  wait.playSound = [](int32_t soundId) {
    cvdata::SoundDB::instance().playSoundByID(soundId, true, orvix::math::Vector3f(0, 0, 0), false);
  };
  wait.makeResult = [](bool success) { client::hud::actionBarWorld().onMakeResult(success); };
  wait.cancelMaking = [] { client::hud::actionBarWorld().cancelMaking(); };
  client::hud::SetWaitServices(std::move(wait));

  client::hud::ResurrectionServices resurrection;
  resurrection.send = [](const std::vector<uint8_t>& bytes) {
    if (cvgame::world::CGame* game = cvgame::world::currentGame())
      game->sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  };
  resurrection.hasPlayer = [] { return localPlayer() != nullptr; };
  resurrection.inBattlefield = [] {
    client::characters::CClientCharUser* user = localPlayer();
    // The player is tested before its unit is read, so without a player the script is not called
    // and the answer is false.
    return user != nullptr && InBattlefield(user->_objUnit);
  };
  resurrection.findItemByFunc = [](int32_t function) {
    return client::hud::actionBarWorld().findItemByFunc(function);
  };
  resurrection.useItem = [](int32_t slot) { client::hud::actionBarWorld().useItem(slot); };
  client::hud::SetResurrectionServices(std::move(resurrection));

  client::hud::MissionTextServices texts;
  texts.player = [](client::hud::MissionTextPlayer& player) {
    client::characters::CClientCharUser* user = localPlayer();
    // On false the record is left untouched, so the caller must not use its fields then.
    if (user == nullptr) return false;
    player.name = user->Name;
    player.sex = user->getSex();
    player.race = static_cast<int32_t>(user->getRace());
    player.job = user->getClasses();
    return true;
  };
  texts.costGold = &client::dialogs::calcCostGold;
  // "|g0|" costs the task widget of the conversation the quest dialog shows.
  texts.conversationWidget = &client::dialogs::CDlgQuest::conversationWidget;
  client::hud::SetMissionTextServices(std::move(texts));

  // From here on state changes can reach OnUserStateChange, by which time the wait bar's and the
  // resurrection windows' services are set.
  client::characters::SetUserStateHook(&OnUserStateChange);
}

}  // namespace client::shell
