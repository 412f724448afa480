// The client's friend list on its port: the string table, message boxes,
// the script event queue, the running game and the friends' scripts.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "client/data/keyed_texts.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/social/friend_client.h"
#include "client/game/world/game.h"
#include "client/scripts/blacklist.h"
#include "client/scripts/table_function.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/points.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// Connects the friend list to the running game, the message boxes, the script events and Lua.
// Calls that need the game or its user fetch the current one each time and fall back to zero,
// false, an empty string or no action when there is none. The window's callbacks sit in one shared
// hooks object, and a refresh without its hook is noted as absent instead. Calls into the scripts'
// FriendTemporary table share callFriendScript. ClientFriendList builds the process's one list on
// the port from ClientFriendPort.
FriendWindowHooks& installedWindowHooks() {
  static FriendWindowHooks hooks;
  return hooks;
}

cvdata::AbsentPartNotes& windowNotes() {
  static cvdata::AbsentPartNotes notes("FriendWindow");
  return notes;
}

cvgame::world::CClientCharUser* friendsGameUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// Where the friendship effect is attached on a character.
constexpr int32_t kFavourEffectPosition = 0;
// Another player's switch bit that refuses friend requests.
constexpr int kRefusesFriendsBit = 7;

// table.function(arguments pushed by push) under the label, the result
// dropped; a missing table or function skips the call without a line.
template <class Push>
void callFriendScript(const char* table, const char* function, const char* label, int arguments,
                      Push push) {
  // Without a current Lua state the call is dropped before ScriptCall is entered.
  if (LuaManager::getInstance()->getCurrentState() == nullptr) return;
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    // The stack order matters: the function goes first, then its arguments, and the count given to
    // lua_pcall has to equal what push adds. tempAddFriend pushes an id, a name and four integers,
    // so it passes 6; with another count Lua would take the wrong stack slot for the function.
    if (!client::scripts::pushTableFunction(L, table, function)) return;
    push(L);
    // No results are asked for, so a successful call leaves nothing on the stack. A failed one
    // leaves the body as a luabind::error, thrown into ScriptCall.
    if (lua_pcall(L, arguments, 0, 0) != 0) throw luabind::error(L);
  });
}

}  // namespace

// The whole set is replaced: a hook left empty in the new set is empty afterwards, even if the old
// set had it.
void SetFriendWindowHooks(FriendWindowHooks hooks) { installedWindowHooks() = std::move(hooks); }

const FriendWindowHooks& friendWindowHooks() { return installedWindowHooks(); }

void NoteFriendWindowAbsent(const char* operation) {
  windowNotes().note(operation, std::string("CDlgSoce_Friend::") + operation);
}

void ClientFriendListPort::showHint(const std::string& key,
                                    const std::vector<FriendTextArg>& args) {
  cvdata::ShowKeyedHint(key, args);
}

std::string ClientFriendListPort::formatText(const std::string& key,
                                             const std::vector<FriendTextArg>& args, size_t most) {
  return cvdata::FormatKeyedText(key, args, most);
}

void ClientFriendListPort::showBox(const std::string& text, int32_t buttons,
                                   std::function<void()> first, std::function<void()> second) {
  const auto style = static_cast<uint32_t>(buttons);
  // With neither callback there is no answer to route, so the box is shown directly and does not
  // go through boxes_. One callback is enough to take the other path.
  if (!first && !second) {
    orvix::engine::CMsgBox::Show(text.c_str(), nullptr, style, nullptr, nullptr, nullptr, nullptr,
                                 false, 0);
    return;
  }
  // The handler takes ownership of both callbacks by move, so it does not depend on the caller's
  // copies.
  boxes_.ask(
      text, orvix::kernel::bxMPID{},
      [first = std::move(first), second = std::move(second)](uint8_t answer,
                                                             const orvix::kernel::bxMPID&) {
        // Any nonzero answer runs first and zero runs second. The chosen one may be empty: the
        // add-back offer passes no second callback, so answering 0 there does nothing.
        const std::function<void()>& run = answer != 0 ? first : second;
        if (run) run();
      },
      style);
}

void ClientFriendListPort::postEvent(int32_t type, int32_t data1, int32_t data2) {
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(static_cast<uint32_t>(type), data1,
                                                             data2);
}

void ClientFriendListPort::listRefreshed() {
  if (installedWindowHooks().listRefreshed)
    installedWindowHooks().listRefreshed();
  else
    NoteFriendWindowAbsent("RefreshFriListBox");
}

void ClientFriendListPort::send(const cvgame::msg::Bytes& request) {
  // With no running game the request is dropped and the caller is not told.
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->sendRequest(request.data(), static_cast<uint32_t>(request.size()));
}

int32_t ClientFriendListPort::ownDBID() {
  cvgame::world::CClientCharUser* user = friendsGameUser();
  // Without a user the id is 0, so the self check in addFriendID then matches id 0 alone.
  return user != nullptr ? static_cast<int32_t>(user->getDBID()) : 0;
}

std::string ClientFriendListPort::ownName() {
  cvgame::world::CClientCharUser* user = friendsGameUser();
  return user != nullptr ? user->Name : std::string();
}

// The switch word of the user's record, kept by the equipment dialog.
uint64_t ClientFriendListPort::ownSwitches() {
  const CDlgEquip* equip = CDlgEquip::existing();
  // A missing equipment dialog reads as every switch clear, which among other things silences the
  // online and offline hints in onFriendState.
  return equip != nullptr ? equip->optionFlags() : 0;
}

bool ClientFriendListPort::targetRefusesFriends(int32_t dbid) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  // No game, or a player it cannot look up, counts as not refusing, so addFriendID goes on and
  // sends the request.
  if (game == nullptr) return false;
  client::characters::CClientCharPlayer* player =
      game->LookupPlayerByDBID(static_cast<uint32_t>(dbid));
  if (player == nullptr) return false;
  // The shift binds tighter than the mask, so this tests bit 7 of the first info word: 0x80 gives
  // true, 0x7F gives false.
  return (*player->getPlayerInfo() >> kRefusesFriendsBit & 1u) != 0;
}

void ClientFriendListPort::playEffectOnUser(const char* effect) {
  if (cvgame::world::CClientCharUser* user = friendsGameUser())
    client::characters::charKindPoints().addEffect(*user, effect, kFavourEffectPosition);
}

void ClientFriendListPort::playEffectOnPlayer(int32_t dbid, const char* effect) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return;
  if (client::characters::CClientCharPlayer* player =
          game->LookupPlayerByDBID(static_cast<uint32_t>(dbid)))
    client::characters::charKindPoints().addEffect(*player, effect, kFavourEffectPosition);
}

bool ClientFriendListPort::hasScriptState() {
  return LuaManager::getInstance()->getCurrentState() != nullptr;
}

bool ClientFriendListPort::isBlacklisted(const std::string& name, const char* label) {
  return client::scripts::IsBlacklisted(name.c_str(), label);
}

bool ClientFriendListPort::isBlacklistedId(int32_t dbid, const char* label) {
  return client::scripts::IsBlacklisted(dbid, label);
}

void ClientFriendListPort::tempAddFriend(int32_t id, const std::string& name, int32_t reason,
                                         int32_t a, int32_t b, int32_t c) {
  callFriendScript("FriendTemporary", "AddFriend", "CDlgSoce_Friend::addTempFriend", 6,
                   [&](lua_State* L) {
                     lua_pushinteger(L, id);
                     lua_pushstring(L, name.c_str());
                     // The order is the script function's parameter order after id and name, so it
                     // must stay reason, a, b, c.
                     for (const int32_t value : {reason, a, b, c}) lua_pushinteger(L, value);
                   });
}

void ClientFriendListPort::tempDelFromList(const std::string& name) {
  callFriendScript("FriendTemporary", "DelFromTmpList", "CDlgSoce_Friend::delFromTmpIfExist", 1,
                   [&](lua_State* L) { lua_pushstring(L, name.c_str()); });
}

void ClientFriendListPort::tempUpdateButtons() {
  callFriendScript("FriendTemporary", "UpdataBtns", "CDlgSoce_Friend::OnA2CFriendDelete", 0,
                   [](lua_State*) {});
}

// Made once and kept to the end of the process: its boxes are never
// destroyed after the dialog manager.
ClientFriendListPort& ClientFriendPort() {
  static ClientFriendListPort* const port = new ClientFriendListPort;
  return *port;
}

FriendList& ClientFriendList() {
  // The initialiser calls ClientFriendPort, so the port exists before the list that refers to it.
  // Box callbacks capture the list's address, which stays good because the list is not deleted.
  static FriendList* const list = new FriendList(ClientFriendPort());
  return *list;
}

void DeclareFriendWindowPoint() {
  // The check runs when the point is queried, so hooks installed after this declaration still
  // count. It looks at listRefreshed alone; the other hooks may be empty while it reports true.
  orvix::kernel::DeclarePoint("FriendWindow", "the friends window",
                              [] { return bool(installedWindowHooks().listRefreshed); });
}

}  // namespace client::dialogs
