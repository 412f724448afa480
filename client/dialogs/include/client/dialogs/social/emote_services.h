#pragma once
// What the emote book and the action grid reach outside themselves: the
// game's connection, the string table, the scripts' player objects, the
// local player's character and its sounds, and the characters of other
// players. Each empty function falls back to the running client; tests
// install their own. Main thread only.
#include <luabind/object.hpp>

#include <cstdint>
#include <functional>
#include <string>

#include "client/game/messages/login_messages.h"

struct lua_State;

namespace client::characters {
class CClientCharBase;
}

namespace client::dialogs {

struct EmoteServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  std::function<void(const char* key)> showHint;
  // The string table's text of a key used as a format with one text
  // argument, and a number written in words.
  std::function<std::string(const char* key, const std::string& argument)> formatText;
  std::function<std::string(int32_t value)> numberInWords;
  // The local player's script object; nil without a local player.
  std::function<luabind::object(lua_State* L)> userScriptObject;
  // A player's script object by id; nil when no such player is in view.
  std::function<luabind::object(lua_State* L, const cvgame::msg::Mpid& id)> playerScriptObject;
  // The character of a player (the local one too) by id; null when none.
  std::function<client::characters::CClientCharBase*(const cvgame::msg::Mpid& id)> player;
  // The local player: a timed action in progress; a state that forbids
  // actions; a sound started on it (its tag, 0 when none started) and
  // whether a tag still plays.
  std::function<bool()> userActionTimed;
  std::function<bool()> userForbidsActions;
  std::function<uint32_t(uint16_t sound)> playUserSound;
  std::function<bool(uint32_t tag)> soundPlaying;
};
void SetEmoteServices(EmoteServices services);

namespace emote_services {

void Send(const cvgame::msg::Bytes& bytes);
void ShowHint(const char* key);
std::string FormatText(const char* key, const std::string& argument);
std::string NumberInWords(int32_t value);
luabind::object UserScriptObject(lua_State* L);
luabind::object PlayerScriptObject(lua_State* L, const cvgame::msg::Mpid& id);
client::characters::CClientCharBase* Player(const cvgame::msg::Mpid& id);
bool UserActionTimed();
bool UserForbidsActions();
uint32_t PlayUserSound(uint16_t sound);
bool SoundPlaying(uint32_t tag);

}  // namespace emote_services
}  // namespace client::dialogs
