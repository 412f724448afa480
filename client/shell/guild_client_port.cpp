// The guild copy's services in the client: the string table, message
// boxes, the scripts, the script event queue, the running game and its
// characters, and the main tool bar.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/keyed_texts.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/world/game.h"
#include "client/hud/toolbars/main_toolbar.h"
#include "client/scripts/blacklist.h"
#include "client/shell/guild_wiring.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/widget.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::shell {

namespace {

// Either the game or its user can be absent, so the result may be null and callers here test it.
// It is looked up again on each call, and no pointer to the user is held between calls.
cvgame::world::CClientCharUser* guildGameUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

}  // namespace

// Only ever enables the button. Without a tool bar, or when the tool bar has no control under that
// name, the call does nothing and nothing is remembered for later.
void ClientGuildPort::enableToolbarGuildButton() {
  client::hud::CDlgMainToolbar* toolbar = client::hud::CDlgMainToolbar::existing();
  if (toolbar == nullptr) return;
  if (orvix::engine::Widget* button = toolbar->findCtrl(kToolbarGuildButton))
    button->setEnable(true);
}

void ClientGuildPort::showHint(const std::string& key,
                               const std::vector<client::dialogs::GuildTextArg>& args) {
  cvdata::ShowKeyedHint(key, args);
}

std::string ClientGuildPort::formatText(const std::string& key,
                                        const std::vector<client::dialogs::GuildTextArg>& args,
                                        size_t most) {
  return cvdata::FormatKeyedText(key, args, most);
}

// A std::string must not be built from a null pointer, so a missing time text becomes an empty
// one.
std::string ClientGuildPort::timeText(int32_t seconds) {
  const char* text = cvdata::StringRes::instance().getTimeString(seconds);
  return text != nullptr ? text : "";
}

// Takes one of two paths. With neither callback the box is only shown and no answer is awaited;
// with at least one, boxes_ asks the question and the answer picks the callback.
void ClientGuildPort::showBox(const std::string& text, int32_t style, std::function<void()> first,
                              std::function<void()> second) {
  const auto boxStyle = static_cast<uint32_t>(style);
  if (!first && !second) {
    orvix::engine::CMsgBox::Show(text.c_str(), nullptr, boxStyle, nullptr, nullptr, nullptr,
                                 nullptr, false, 0);
    return;
  }
  // The callbacks are moved into the handler, so they no longer depend on this call's parameters
  // when the answer comes.
  boxes_.ask(
      text, orvix::kernel::bxMPID{},
      [first = std::move(first), second = std::move(second)](uint8_t answer,
                                                             const orvix::kernel::bxMPID&) {
        // A nonzero answer picks first and 0 picks second. With only first given, an answer of 0
        // picks an empty function, which the next test skips, because calling an empty
        // std::function throws.
        const std::function<void()>& run = answer != 0 ? first : second;
        if (run) run();
      },
      boxStyle);
}

bool ClientGuildPort::isBlacklisted(const std::string& name, const char* label) {
  return client::scripts::IsBlacklisted(name.c_str(), label, kBlacklistCheckLabel);
}

// "NPC.PlayerJoinGuild"(): the table and the function each type-checked
// under the label; a missing one calls nothing.
void ClientGuildPort::playerJoinedGuild(const char* label) {
  LuaManager* manager = LuaManager::getInstance();
  // The globals are read through the manager, so a Lua state has to exist before the script call
  // is set up.
  if (manager->getCurrentState() == nullptr) return;
  // The lambda holds manager and label by reference, so it may only run while this method is still
  // active.
  orvix::script::ScriptCall(label, [&](lua_State*) {
    const luabind::object table = manager->getGlobals()["NPC"];
    if (!manager->checkObjType(table, LUA_TTABLE, true, label)) return;
    const luabind::object function = table["PlayerJoinGuild"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true, label)) return;
    // The function is called without arguments; the NPC table is not passed as a self value.
    luabind::call_function<void>(function);
  });
}

void ClientGuildPort::postEvent(int32_t type, int32_t data1, int32_t data2) {
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(static_cast<uint32_t>(type), data1,
                                                             data2);
}

bool ClientGuildPort::hasUser() { return guildGameUser() != nullptr; }

// An answer of 0 stands for no user in the game; hasUser tells whether there is one.
int32_t ClientGuildPort::ownDBID() {
  cvgame::world::CClientCharUser* user = guildGameUser();
  return user != nullptr ? static_cast<int32_t>(user->getDBID()) : 0;
}

// The option word of the user's record, kept by the equipment dialog.
uint64_t ClientGuildPort::ownOptions() {
  // Without the equipment dialog the answer is 0, which reads the same as a word with no option
  // set.
  const client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
  return equip != nullptr ? equip->optionFlags() : 0;
}

void ClientGuildPort::setOwnGuildName(const std::string& name) {
  if (cvgame::world::CClientCharUser* user = guildGameUser()) user->setGuildName(name.c_str());
}

// Sets the name on a player the game currently knows. The two words of the message id map in
// order, word 0 to the key and word 1 to the index; swapping them would look up a different
// player. An id that finds nobody is ignored.
void ClientGuildPort::setPlayerGuildName(const cvgame::msg::Mpid& player, const std::string& name) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return;
  orvix::kernel::bxMPID id;
  id.key = player.words[0];
  id.index = player.words[1];
  if (client::characters::CClientCharPlayer* found = game->LookupPlayer(id))
    found->setGuildName(name.c_str());
}

void ClientGuildPort::send(const cvgame::msg::Bytes& request) {
  // Without a running game the request is dropped, and the caller is not told.
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->sendRequest(request.data(), static_cast<uint32_t>(request.size()));
}

// Three of the switches are fixed to true here, and only the last one is left to the caller.
bool ClientGuildPort::filtered(const std::string& text, bool newNames) {
  return cvdata::StringRes::instance().hasFilteredKeyword(text, true, true, true, newNames);
}

void ClientGuildPort::closeNpcDialog() {
  if (client::dialogs::CDlgNPC* npc = client::dialogs::CDlgNPC::existing()) npc->closeDialog();
}

// Made once and kept to the end of the process: its boxes are never
// destroyed after the dialog manager.
ClientGuildPort& ClientGuildServices() {
  static ClientGuildPort* const port = new ClientGuildPort;
  return *port;
}

}  // namespace client::shell
