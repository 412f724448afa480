// The emote book's and the action grid's services: the installed
// functions, else the running game object, its players, the string table
// and the sound table.
#include "client/dialogs/social/emote_services.h"

#include <luabind/luabind.hpp>
#include <utility>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/keyed_texts.h"
#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/game/world/game.h"

namespace client::dialogs {

namespace {

// Gives the dialogs one entry point for sending, hints, texts, script objects, player state and
// sounds. Each function uses the installed replacement if there is one and otherwise asks the
// running game or the data tables. The replacements live in one shared set that SetEmoteServices
// swaps as a whole. Without a running game or a user, the fallbacks that depend on them do nothing
// or answer a neutral value, so callers need no check of their own.
EmoteServices& installedEmoteServices() {
  // Being local to the function, the set is built on first use and is ready whenever a caller
  // first needs it.
  static EmoteServices services;
  return services;
}

cvgame::world::CClientCharUser* emoteGameUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// The most bytes of a formatted text (the toolkit's caption buffer).
constexpr size_t kEmoteTextBytes = 2047;

}  // namespace

// Replaces the whole set: a function left empty in the new one goes back to its fallback, even if
// it was installed before.
void SetEmoteServices(EmoteServices services) { installedEmoteServices() = std::move(services); }

namespace emote_services {

void Send(const cvgame::msg::Bytes& bytes) {
  const auto length = static_cast<uint32_t>(bytes.size());
  if (installedEmoteServices().send) return installedEmoteServices().send(bytes.data(), length);
  // Without a running game the message is dropped, and the caller is not told.
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->sendRequest(bytes.data(), length);
}

void ShowHint(const char* key) {
  if (installedEmoteServices().showHint) return installedEmoteServices().showHint(key);
  cvdata::StringRes::instance().ShowHint(key);
}

std::string FormatText(const char* key, const std::string& argument) {
  if (installedEmoteServices().formatText)
    return installedEmoteServices().formatText(key, argument);
  // The limit applies only on this path; an installed formatText returns its text uncut by this
  // function.
  return cvdata::FormatKeyedText(key, {argument}, kEmoteTextBytes);
}

std::string NumberInWords(int32_t value) {
  if (installedEmoteServices().numberInWords) return installedEmoteServices().numberInWords(value);
  std::string words;
  cvdata::StringRes::instance().getNumberInWords(value, words);
  return words;
}

luabind::object UserScriptObject(lua_State* L) {
  if (installedEmoteServices().userScriptObject)
    return installedEmoteServices().userScriptObject(L);
  cvgame::world::CClientCharUser* user = emoteGameUser();
  if (user == nullptr) return luabind::object();
  return luabind::object(L, user);
}

luabind::object PlayerScriptObject(lua_State* L, const cvgame::msg::Mpid& id) {
  if (installedEmoteServices().playerScriptObject)
    return installedEmoteServices().playerScriptObject(L, id);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  // Both exits below give an object that is not valid, which DoEmote tests with is_valid before it
  // calls the script.
  if (game == nullptr) return luabind::object();
  cvgame::world::CClientCharPlayer* player =
      game->LookupPlayer(orvix::kernel::bxMPID{id.words[0], id.words[1]});
  if (player == nullptr) return luabind::object();
  return luabind::object(L, player);
}

client::characters::CClientCharBase* Player(const cvgame::msg::Mpid& id) {
  if (installedEmoteServices().player) return installedEmoteServices().player(id);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return nullptr;
  return game->LookupPlayer(orvix::kernel::bxMPID{id.words[0], id.words[1]});
}

bool UserActionTimed() {
  if (installedEmoteServices().userActionTimed) return installedEmoteServices().userActionTimed();
  cvgame::world::CClientCharUser* user = emoteGameUser();
  // No user counts as not timed, so in doFace the request is not held back by this test.
  return user != nullptr && user->_bActionTimed != 0;
}

bool UserForbidsActions() {
  if (installedEmoteServices().userForbidsActions)
    return installedEmoteServices().userForbidsActions();
  cvgame::world::CClientCharUser* user = emoteGameUser();
  // The battle state is what forbids actions here; without a user nothing is forbidden.
  return user != nullptr && user->getBattleState();
}

uint32_t PlayUserSound(uint16_t sound) {
  if (installedEmoteServices().playUserSound) return installedEmoteServices().playUserSound(sound);
  cvgame::world::CClientCharUser* user = emoteGameUser();
  // 0 stands for no sound, and SoundPlaying treats that tag as not playing.
  if (user == nullptr) return 0;
  return cvdata::SoundDB::instance().playSoundByIDOnChar(sound, user, false);
}

bool SoundPlaying(uint32_t tag) {
  if (installedEmoteServices().soundPlaying) return installedEmoteServices().soundPlaying(tag);
  // Tag 0 is answered without asking the sound table.
  return tag != 0 && cvdata::SoundDB::instance().isTagPlaying(tag);
}

}  // namespace emote_services
}  // namespace client::dialogs
