// The GM console's commands of the client alone: the help lines, table
// reloads, dialogs, videos, camera paths, effects, the user's actions and
// looks, the GM broadcast, the extra data and the dump; and the commands
// that run code of the client ("luarenew", "lua", "co"), which the
// configuration must allow.
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/characters/attack_record.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/data/text_outputs.h"
#include "client/game/messages/chat_messages.h"
#include "client/game/messages/gm_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "client/game/world/gm_console_targets.h"
#include "gm_console.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace cvgame::world {

namespace {

// Command 0 prints these in the order of the included list.
constexpr const char* kHelpLines[] = {
#include "gm_help_lines.inc"
};

// The GM broadcast: a chat request on the GM broadcast channel with an
// empty target, its length byte counting the text without a NUL.
constexpr uint8_t kBroadcastChannel = 16;
// The largest count one length byte can hold.
constexpr size_t kBroadcastMost = 255;

// The longest file name or script text of "luarenew".
constexpr size_t kRenewMost = 259;
// An effect's life when the seconds given are none.
constexpr float kDefaultEffectSeconds = 5.0f;
// The property whose extra data is also the user's move speed.
constexpr int32_t kMoveSpeedProperty = 46;
constexpr const char* kDefaultVideo = "../video/begin.mpg";
constexpr const char* kDumpPrefix = "gm_console";

cvgame::msg::Bytes broadcastBytes(std::string_view text) {
  // The cut keeps the length within its byte: of 300 bytes the first 255 are sent.
  text = text.substr(0, kBroadcastMost);
  cvgame::msg::PlayerChatRequest request;
  request.channel = kBroadcastChannel;
  request.text.assign(text.begin(), text.end());
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  return bytes;
}

// The first word of the arguments, at most 259 bytes.
std::string firstWord(const char* args) {
  char word[kRenewMost + 1] = {};
  // The width in the format must stay one below the buffer size, 259 for 260 bytes, to leave room
  // for the NUL. Reading skips leading blanks and stops at the next one; empty arguments leave the
  // zeroed buffer, hence an empty string.
  std::sscanf(args, "%259s", word);
  return word;
}

}  // namespace

// The result tells whether the number belongs to this group, not whether anything happened:
// command 1 with an unknown word does nothing and still returns true.
bool GmConsole::runLocal(int32_t number, const char* arguments) {
  // The sscanf calls below need a real string, so null becomes an empty one. Only extData is
  // handed the raw pointer, as it tests for null itself.
  const char* args = arguments != nullptr ? arguments : "";
  CClientCharUser* user = game_.m_pUser;
  switch (number) {
    case 0:
      for (const char* line : kHelpLines) cvdata::OutputChatSystemLine(line);
      return true;
    case 1: {
      const std::string what = firstWord(args);
      GamePoints* points = game_.services_.points;
      if (what == "skillinfo" && points != nullptr)
        points->dialogs.call("CDlgSkill", "LoadSkillBaseInfo");
      else if (what == "skillres" && points != nullptr)
        points->dialogs.call("CDlgSkill", "LoadSkillRes");
      else if (what == "texiao")
        targets_.reloadEffectTable();
      else if (what == "stringres")
        targets_.reloadStringTable();
      return true;
    }
    case 13: {
      const std::string what = firstWord(args);
      if (what == "quest") game_.dialogPort().showQuestLog(true);
      if (what == "make") game_.dialogPort().setManufactureProfession(1, 202);
      return true;
    }
    case 17: game_.sendPlayerRequest(broadcastBytes(args)); return true;
    case 101: {
      const std::string file = firstWord(args);
      targets_.playVideo(file.empty() ? kDefaultVideo : file);
      return true;
    }
    case 112:
    case 140: effect(number, args); return true;
    case 113: {
      targets_.playCameraPath(firstWord(args), user != nullptr ? user->_transform.get() : nullptr);
      return true;
    }
    case 115: {
      // Here and in the cases below, a number that can't be read keeps its zero: this command
      // without arguments sets action 0, and 116 turns bloom off.
      int32_t action = 0;
      std::sscanf(args, "%d", &action);
      if (user != nullptr) user->setAction(action, 1);
      return true;
    }
    case 116: {
      int32_t on = 0;
      std::sscanf(args, "%d", &on);
      targets_.setBloom(on != 0);
      return true;
    }
    case 117: {
      int32_t look = 0;
      std::sscanf(args, "%d", &look);
      if (user != nullptr) user->setLook(static_cast<uint32_t>(look), 1);
      return true;
    }
    case 120: {
      int32_t kind = 0, first = 0, second = 0;
      std::sscanf(args, "%d %d %d", &kind, &first, &second);
      // The console's effect has no attacker: an empty attack record.
      const client::characters::AttackRecord attack;
      if (user != nullptr) user->AddMagicEffect(static_cast<int16_t>(kind), first, second, &attack);
      return true;
    }
    case 122: game_.dialogPort().requestMailList(); return true;
    case 123:
      if (game_.dialogPort().mallShown())
        game_.dialogPort().hideMall();
      else
        game_.dialogPort().requestMallOpen();
      return true;
    case 124: targets_.togglePortrait3d(); return true;
    case 127: {
      char text[64];
      std::snprintf(text, sizeof text, "Player Around Count: %d.",
                    static_cast<int32_t>(game_.m_mapPlayer.size()));
      game_.notices().messageBox(text, 0, false, 0);
      return true;
    }
    case 130: {
      // A dump for the crash reports, written while the client goes on.
      const bool written = targets_.saveDump(kDumpPrefix);
      orvix::kernel::LogInfo("[CGame::OnDlgChatBtnSend] crash: dump %s %s.\r\n", kDumpPrefix,
                             written ? "written" : "not written");
      return true;
    }
    case 131: targets_.showBattleBonus(); return true;
    case 138:
    case 139: extData(number, arguments); return true;
    default: return false;
  }
}

void GmConsole::effect(int32_t number, const char* args) {
  CClientCharUser* user = game_.m_pUser;
  char name[kRenewMost + 1] = {};
  float seconds = 0.0f;
  // The seconds are optional: "fire 3.5" gives both values, while "fire" alone leaves them at
  // zero.
  std::sscanf(args, "%259s %f", name, &seconds);
  if (user == nullptr || name[0] == '\0') return;
  // 112 also passes the user's current target, 140 just the user.
  const int32_t id = number == 112 ? targets_.addEffect(name, *user, user->getTargetObj())
                                   : targets_.addEffectAtUser(name, *user);
  // An id of zero or less means there is no effect to time, and one that stops itself keeps its
  // own length.
  if (id <= 0 || targets_.effectStopsItself(name)) return;
  // %f also reads "inf" and "nan", which the finite test turns away. These, negative numbers and
  // anything up to 0.001 get the default, so "fire -2" lasts 5 seconds.
  const bool given = std::isfinite(seconds) && seconds > 0.001f;
  targets_.setEffectLife(id, given ? seconds : kDefaultEffectSeconds);
}

void GmConsole::extData(int32_t number, const char* arguments) {
  int32_t index = 0, value = 0;
  // The count of numbers read matters only to 139, which uses it to choose between clearing one
  // property and clearing all. 138 ignores it and works with zeros for what is missing.
  const int read = arguments != nullptr ? std::sscanf(arguments, "%d %d", &index, &value) : 0;
  auto property = [](int32_t id) {
    // A property without a string gives an empty name, because building a std::string from null is
    // undefined.
    const char* text = cvdata::ItemID::getPropertyString(static_cast<uint16_t>(id), false);
    return std::string(text != nullptr ? text : "");
  };
  // The user hands the change to its extension data scripts.
  client::characters::CClientCharUser* user = game_.m_pUser;
  if (number == 138) {
    // With "46 300" the request carries index 46 and value 300, the user's extra data and the hint
    // follow, and the move speed becomes 300 as well. The request goes out even when there is no
    // user.
    plain(55, index, static_cast<float>(value));
    if (user != nullptr) user->setExtDataGM(index, value);
    game_.notices().hintWith("STRING_SET_EXTDATA", property(index), value);
    if (index == kMoveSpeedProperty && user != nullptr)
      user->setMoveSpeed(static_cast<float>(value), 1);
  } else if (read >= 1) {
    plain(56, index);
    if (user != nullptr) user->setExtDataGM(index);
    game_.notices().hintWith("STRING_CLEAR_EXTDATA", property(index));
  } else {
    // Reached whenever no index could be read, so 139 followed by a word clears everything, just
    // as it does with no arguments.
    plain(57);
    if (user != nullptr) user->clearAllExtDataGM();
    game_.notices().hint("STRING_CLEAR_ALL_EXTDATA");
  }
  game_.dialogPort().refreshUserHPMP();
}

// A number of this group counts as handled even when the configuration refuses it, so true does
// not mean that a script ran.
bool GmConsole::runScripts(int32_t number, const char* arguments) {
  switch (number) {
    case 12: luarenew(arguments); return true;
    case 128:
      if (localScriptsAllowed("lua")) runChunk(arguments);
      return true;
    case 132:
      if (localScriptsAllowed("co")) targets_.runEffectScriptFile(firstWord(arguments));
      return true;
    default: return false;
  }
}

void GmConsole::luarenew(const char* arguments) {
  if (arguments == nullptr) return;
  char* end = nullptr;
  // If the text does not start with a number, strtol gives 0 and leaves end at the start.
  // "quests.lua" therefore acts like "0 quests.lua": mode 0 with the whole text as the rest.
  const long mode = std::strtol(arguments, &end, 10);
  const char* rest = end;
  while (*rest == ' ') ++rest;
  // A mode with nothing after it does nothing.
  if (*rest == '\0') return;
  const size_t length = std::strlen(rest);
  if (length > kRenewMost) {
    orvix::kernel::LogInfo("[CGame::OnDlgChatBtnSend]: path too length! \r\n");
    return;
  }
  // Modes 0 and 10 act in this client and each needs the configuration's leave under its own name.
  // They must return here, or the text would be sent as a request too.
  if (mode == 0) {
    if (localScriptsAllowed("luarenew 0")) targets_.renewScript(rest);
    return;
  }
  if (mode == 10) {
    if (localScriptsAllowed("luarenew 10")) LuaManager::getInstance()->DoString(rest);
    return;
  }
  // Every other mode goes out as a request without asking the configuration: "3 ai.lua" sends code
  // 12 with mode 3, length 6 and the text "ai.lua".
  text(12, static_cast<int32_t>(mode), static_cast<float>(length), rest);
}

void GmConsole::runChunk(const char* chunk) {
  // The chunk's own text serves as the label of the script call.
  orvix::script::ScriptCall(chunk, [chunk](lua_State* L) {
    // Both calls return 0 on success, and a chunk that does not compile is never run. Either
    // failure leaves its error object on top of the stack, where the next line reads it; results
    // of a successful run are discarded.
    if (luaL_loadstring(L, chunk) == 0 && lua_pcall(L, 0, 0, 0) == 0) return;
    // Null when the error object is neither a string nor a number, for example a table thrown by
    // the chunk, hence the substitute text in the log.
    const char* error = lua_tostring(L, -1);
    orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", chunk,
                            error != nullptr ? error : "(error object is not a string)");
  });
}

}  // namespace cvgame::world
