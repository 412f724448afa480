// The team head icons' and the player pop-up menu's answers from the game.
#include "client/shell/team_menu_wiring.h"

#include <lua.h>

#include <algorithm>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "client/data/string_res.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/friend_client.h"
#include "client/game/net/client_net_io.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/world/game.h"
#include "client/hud/hints/player_pop_menu.h"
#include "client/hud/hints/player_pop_menu_world.h"
#include "client/hud/hints/pop_menu_scripts.h"
#include "client/hud/portraits/team_head_icon.h"
#include "client/hud/portraits/team_head_icon_world.h"
#include "client/scripts/cached_functions.h"
#include "client/shell/client_globals.h"
#include "client/view/my_view.h"
#include "orvix/kernel/points.h"
#include "script/script_call.h"

namespace client::shell {

namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::hud::DlgPlayerPopMenu;
using client::hud::DlgTeamHeadIcon;
using orvix::kernel::bxMPID;

// Lets the team head icons and the player pop-up menu ask the running game, through two adapters
// over the current game, the team manager, the main view and the chat. The adapters hold no
// fields: game lookups fetch the current game anew, so a game that comes or goes between calls
// needs no new wiring. WireTeamMenus hands both to the dialogs and has to run before the dialogs
// can ask them anything. In the other direction the free functions carry named dialog calls, slot
// updates and characters coming into sight to the two dialogs.
cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

// The notes object is static, so what it has recorded carries over from one call to the next.
void noteAbsent(const char* name, const char* operation) {
  static cvdata::AbsentPartNotes notes("PlayerPopMenu");
  notes.note(name, operation);
}

// Holds no state, so one object serves for the whole run. A lookup without a game gives null,
// which the icons have to expect.
class GameHeadIconWorld : public client::hud::TeamHeadIconWorld {
 public:
  CClientCharBase* localPlayer() override {
    return game() != nullptr ? game()->getUser() : nullptr;
  }
  zephrin::Team* localTeam() override {
    // A team manager alone is not enough: without a game the answer is null even if the manager
    // still holds a team.
    cvgame::team::TeamManager_Client* teams = ClientTeamManager();
    return teams != nullptr && game() != nullptr ? teams->localTeam() : nullptr;
  }
  // False has three causes: no team manager, no game, or a local player who is not the captain.
  // The callers cannot tell them apart.
  bool localIsCaptain() override {
    cvgame::team::TeamManager_Client* teams = ClientTeamManager();
    return teams != nullptr && game() != nullptr && teams->localPlayerIsCaptain();
  }
  CClientCharBase* playerByDBID(uint32_t dbid) override {
    return game() != nullptr ? game()->LookupPlayerByDBID(dbid) : nullptr;
  }
  CClientCharBase* character(uint8_t kind, const bxMPID& id) override {
    return game() != nullptr ? game()->LookupChar(kind, id) : nullptr;
  }
  void send(const std::vector<uint8_t>& message) override {
    client::view::MyView* view = client::view::GetMainView();
    cvgame::net::CClientNetIO* connection = view != nullptr ? view->connection() : nullptr;
    // The message is dropped silently while there is no view or no connection; nothing is queued
    // for later.
    if (connection != nullptr)
      connection->SendWrapped(message.data(), static_cast<uint32_t>(message.size()), false);
  }
  void showHint(const char* key) override { cvdata::StringRes::instance().ShowHint(key); }
};

class GamePopMenuWorld : public client::hud::PlayerPopMenuWorld {
 public:
  Char* localPlayer() override { return game() != nullptr ? game()->getUser() : nullptr; }
  Char* player(const bxMPID& id) override {
    return game() != nullptr ? game()->LookupPlayer(id) : nullptr;
  }
  Char* playerByName(const std::string& name) override {
    return game() != nullptr ? game()->LookupPlayerByName(name) : nullptr;
  }
  // Leaves the decision to the script function Actor.checkIsEnemy, called with the local player
  // and the target. Anything but a boolean true counts as no enemy.
  bool isEnemy(Char* local, Char& target) override {
    const luabind::object& function = client::scripts::cachedFunction("Actor.checkIsEnemy");
    if (!function.is_valid()) return false;
    // Set from inside the call below by reference. It starts as false so that a call that ends
    // early still gives an answer.
    bool enemy = false;
    orvix::script::ScriptCall("[DlgPlayerPopMenu::show]", [&](lua_State* L) {
      function.push(L);
      // A valid object may hold any Lua value, so the raw type is looked at on the stack first. A
      // callable table is refused here as well, since its type is not a function.
      if (lua_type(L, -1) != LUA_TFUNCTION) return;
      lua_pop(L, 1);
      const luabind::object mine = local != nullptr ? luabind::object(L, local) : luabind::object();
      const luabind::object answer =
          luabind::call_function<luabind::object>(function, mine, luabind::object(L, &target));
      // The type test has to come before the cast, because object_cast throws on a value it cannot
      // convert. A nil or the number 1 leaves the answer false.
      enemy = luabind::type(answer) == LUA_TBOOLEAN && luabind::object_cast<bool>(answer);
    });
    return enemy;
  }
  bool hasTeamId(Char& player) override { return player.isInTeam(); }
  const zephrin::Team* teamRecord(Char& player) override {
    cvgame::team::TeamManager_Client* teams = ClientTeamManager();
    // The team id is read only for a player in a team; for others the manager is not asked and
    // null goes back.
    return teams != nullptr && player.isInTeam() ? teams->getTeam(player._mpidTeamLocal) : nullptr;
  }
  // True for a plain member only: the captain gets false, and so does a player without a team.
  bool localIsTeamMember() override {
    cvgame::team::TeamManager_Client* teams = ClientTeamManager();
    return teams != nullptr && game() != nullptr && teams->localTeam() != nullptr &&
           !teams->localPlayerIsCaptain();
  }
  uint32_t screenOutcode(int32_t x, int32_t y, int32_t w, int32_t h) override {
    client::view::MyView* view = client::view::GetMainView();
    return view != nullptr ? view->getScreenOutcode(x, y, w, h) : 0;
  }
  void whisper(const std::string& name) override {
    client::dialogs::CDlgChat* chat = client::dialogs::CDlgChat::Instance();
    // The chat type and the name are set first, so the input opens with both in place.
    chat->setChatType(3);
    chat->setWhisperTarget(name.c_str());
    chat->activateInput();
  }
  void requestTrade(Char& target) override {
    // The cast gives null for a character that is not a CClientCharPlayer, and then no request
    // goes out.
    auto* player = dynamic_cast<CClientCharPlayer*>(&target);
    if (game() != nullptr && player != nullptr) game()->requestTrade(player);
  }
  int32_t friendCount() override { return client::dialogs::ClientFriendList().friendCount(); }
  void addFriend(uint32_t dbid) override {
    client::dialogs::ClientFriendList().addFriendID(static_cast<int32_t>(dbid));
  }
  void invitePlayer(const std::string& name) override {
    if (cvgame::team::TeamManager_Client* teams = ClientTeamManager())
      teams->requestInvitePlayer(name, true);
  }
  void showInfoCard(const bxMPID& /*id*/) override { noteAbsent("CDlgInfoCard", "showPlayerCard"); }
  void requestDuel(Char& target) override {
    if (game() != nullptr) game()->PKRequest(&target, 4);
  }
  void showHint(const char* key) override { cvdata::StringRes::instance().ShowHint(key); }
  void showHintNumber(const char* key, int32_t number) override {
    cvdata::StringRes::instance().ShowHintM(key, number);
  }
};

}  // namespace

// The result tells whether the row is known, not whether anything happened: an update without a
// menu still gives true. The answer is 0 in each case, and an unknown name or operation gives
// false.
bool TeamMenuDialogCall(std::string_view name, std::string_view operation, int64_t value,
                        int64_t& answer) {
  answer = 0;
  if (name == "DlgPlayerPopMenu" && operation == "update") {
    // Asks for an existing menu, so a regular update does not bring one into being.
    if (DlgPlayerPopMenu* menu = DlgPlayerPopMenu::existing())
      menu->update(static_cast<float>(value));
    return true;
  }
  if (name == "DlgTeamHeadIcon" && (operation == "clear" || operation == "reset")) {
    if (operation == "clear") {
      // No dialog yet: no slot to empty.
      if (DlgTeamHeadIcon* icons = DlgTeamHeadIcon::existing()) icons->clear();
    } else {
      DlgTeamHeadIcon::hide();
    }
    return true;
  }
  return false;
}

void SetTeamHeadIconSlots(std::span<const zephrin::HeadIconTarget, 8> slots) {
  // The span has a fixed extent of eight, so the copy writes eight entries and HeadIconSlots must
  // have room for them.
  client::hud::HeadIconSlots copy{};
  std::copy(slots.begin(), slots.end(), copy.begin());
  DlgTeamHeadIcon::Instance()->setAllSlots(copy);
}

void ShowPlayerPopMenuFor(CClientCharBase& character, int32_t x, int32_t y) {
  DlgPlayerPopMenu::Instance()->show(x, y, character.getMPID(),
                                     static_cast<uint8_t>(character.getType()), 0);
}

void HeadIconCharacterInSight(CClientCharBase* character) {
  // The pointer goes on as it is, without a test for null here.
  DlgTeamHeadIcon::Instance()->applyToChar(character);
}

void WireTeamMenus() {
  // Static, because the dialogs are given plain pointers that must outlive this call.
  static GameHeadIconWorld headIcons;
  static GamePopMenuWorld popMenu;
  client::hud::SetTeamHeadIconWorld(&headIcons);
  client::hud::SetPlayerPopMenuWorld(&popMenu);
  // Messages and scripts are linked after both worlds are set, so whatever they trigger finds its
  // adapter in place.
  client::hud::linkTeamHeadIconMessages(true);
  client::hud::installPopMenuScripts();
  // The target is read from the menu each time the game asks, not fixed at wiring time.
  cvgame::world::setPopMenuTargetSource(
      []() -> CClientCharBase* { return DlgPlayerPopMenu::Instance()->getTarget(); });
  // Marks "GameDialogs.DlgPlayerPopMenu" and "GameDialogs.DlgTeamHeadIcon". The joined string
  // lives only until the call returns.
  for (const char* part : {"DlgPlayerPopMenu", "DlgTeamHeadIcon"})
    orvix::kernel::MarkPointFilled((std::string("GameDialogs.") + part).c_str());
}

}  // namespace client::shell
