// The quest log's task script calls: Func.doExe by caller and target
// kind, the NPC greetings and the task widget's cost.
#include "client/dialogs/character/task_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/data/string_res.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/game_records.h"

namespace client::dialogs {

namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharMonster;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using client::characters::ClientPetData;
using client::hud::ActionBarInfo;

// The modes of Func.doExe.
constexpr double kItemActionMode = 8;
// The modes and kinds travel as Lua numbers and tell the script which call it is serving, so a
// value changes only together with Func.doExe.
constexpr double kItemCheckMode = 3;
constexpr double kSkillCheckMode = 12;
constexpr double kScriptEffectMode = 6;

// The target kinds of the calls.
constexpr uint8_t kKindUser = 0;
constexpr uint8_t kKindPlayer = 1;
constexpr uint8_t kKindNpc = 2;
constexpr uint8_t kKindItem = 3;
constexpr uint8_t kKindEquipment = 4;
// What stands behind this kind depends on the call: a player character for functionCLuaDoExe and
// onA2CDoLua, a ClientPetData record for the two checks.
constexpr uint8_t kKindPet = 5;
constexpr uint8_t kKindMonster = 6;
// The item check expects a CClientCharPet here, the skill check a CClientCharPlayer.
constexpr uint8_t kKindPetCharacter = 7;
constexpr uint8_t kKindActionBar = 8;

// A caller's log texts and its error label.
struct Caller {
  // The first two texts are logged through "%s" and carry their own line ends; the label goes to
  // the protected call.
  const char* notTable;
  const char* notFunction;
  const char* label;
};
constexpr Caller kDoExeCaller{"[CQuestManage::functionCLuaDoExe]: Func is not table! \r\n",
                              "[CQuestManage::functionCLuaDoExe]: Func.doExe is not function! \r\n",
                              "[CQuestManage::functionCLuaDoExe]: Func.doExe()"};
constexpr Caller kDoCheckCaller{
    "[CQuestManage::functionCLuaDoCheck]: Func is not table! \r\n",
    "[CQuestManage::functionCLuaDoCheck]: Func.doExe is not function! \r\n",
    "[CQuestManage::functionCLuaDoCheck]: Func.doExe()"};
constexpr Caller kSkillCheckCaller{
    "[CQuestManage::functionCLuaSkillDoCheck]: Func is not table! \r\n",
    "[CQuestManage::functionCLuaSkillDoCheck]: Func.doExe is not function! \r\n",
    "[CQuestManage::functionCLuaSkillDoCheck]: Func.doExe()"};
constexpr Caller kEffectCaller{"[CQuestManage::onA2CDoLua]: Func is not table! \r\n",
                               "[CQuestManage::onA2CDoLua]: Func.doExe is not function! \r\n",
                               "[CQuestManage::onA2CDoLua]: Func.doExe()"};

cvgame::world::CGame* game() { return cvgame::world::currentGame(); }
// Null both without a running game and while the game has no user, so callers need one test for
// the two cases.
CClientCharUser* gameUser() {
  cvgame::world::CGame* running = game();
  return running != nullptr ? running->getUser() : nullptr;
}

// The script object of the call's last place: a class object, the
// number 0 or nil. A character goes as its own script value, as every
// other call into the scripts hands it, while it has one.
using ScriptObject = std::function<void(lua_State* L)>;

// Every path pushes exactly one value. callDoExe relies on that for its argument count, and
// calcCostGold for its single pop.
template <class T>
void pushObject(lua_State* L, T* object) {
  if (object == nullptr) {
    lua_pushnil(L);
    return;
  }
  // The test is made at compile time because the record types, such as items and pet data, have no
  // _objUnit; a plain if would not compile for them.
  if constexpr (std::is_base_of_v<CClientCharBase, T>) {
    // Validity comes first, since an object that was never set has no Lua state to read a type
    // from.
    if (object->_objUnit.is_valid() && luabind::type(object->_objUnit) != LUA_TNIL) {
      object->_objUnit.push(L);
      return;
    }
  }
  // Luabind wraps a raw pointer without taking ownership, so the script must not keep the value
  // longer than the C++ object lives.
  luabind::object(L, object).push(L);
}

// Holds the bare pointer and pushes it only when callDoExe reaches the argument, so the object has
// to live until then. A null pointer is accepted and becomes nil.
template <class T>
ScriptObject objectOf(T* object) {
  return [object](lua_State* L) { pushObject(L, object); };
}
ScriptObject numberZero() {
  return [](lua_State* L) { lua_pushnumber(L, 0); };
}

// The character of the target, as the class the kind asks for; null when
// the target is no such character.
template <class T>
T* characterAs(const TaskScriptTarget& target) {
  // get_if gives null when the target holds another alternative, and dynamic_cast gives null for
  // another class or a null character, so one null result covers every mismatch.
  CClientCharBase* const* character = std::get_if<CClientCharBase*>(&target);
  return character != nullptr ? dynamic_cast<T*>(*character) : nullptr;
}
template <class T>
T* recordOf(const TaskScriptTarget& target) {
  // The record type must match the held alternative exactly; there is no conversion as there is
  // for characters.
  T* const* record = std::get_if<T*>(&target);
  return record != nullptr ? *record : nullptr;
}

// The object a kind hands over, or none (false without a call).
template <class T>
std::optional<ScriptObject> present(T* object) {
  // This is the difference from objectOf: a missing object stops the call here, while objectOf
  // lets it go ahead with nil.
  if (object == nullptr) return std::nullopt;
  return objectOf(object);
}

// One value pushed in its order: a number, a boolean or the object.
struct Argument {
  // The kind says which field counts: number serves both numbers and booleans, a boolean being 1
  // or 0, and object is set only for Kind::Object.
  enum class Kind { Number, Boolean, Object } kind;
  double number = 0;
  ScriptObject object;
};
Argument number(double value) { return {Argument::Kind::Number, value, {}}; }
Argument boolean(bool value) { return {Argument::Kind::Boolean, value ? 1.0 : 0.0, {}}; }
Argument object(ScriptObject value) { return {Argument::Kind::Object, 0, std::move(value)}; }

// Func.doExe(arguments...): true only for the boolean true.
bool callDoExe(const Caller& caller, const std::vector<Argument>& arguments) {
  return orvix::script::ScriptCallResult(caller.label, false, [&](lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "Func");
    // Func has to be known as a table before doExe is read from it, since indexing nil would raise
    // an error outside the lua_pcall below.
    if (!lua_istable(L, -1)) {
      orvix::kernel::LogError("%s", caller.notTable);
      return false;
    }
    lua_getfield(L, -1, "doExe");
    if (!lua_isfunction(L, -1)) {
      orvix::kernel::LogError("%s", caller.notFunction);
      return false;
    }
    // The order of the vector is the order of the script function's parameters.
    for (const Argument& argument : arguments) {
      switch (argument.kind) {
        case Argument::Kind::Number: lua_pushnumber(L, argument.number); break;
        case Argument::Kind::Boolean: lua_pushboolean(L, argument.number != 0); break;
        case Argument::Kind::Object: argument.object(L); break;
      }
    }
    // The argument count holds because each argument pushes one value. On failure the error
    // message is left on top of the stack, where luabind::error expects it, and the exception
    // leaves through the surrounding protected call.
    if (lua_pcall(L, static_cast<int>(arguments.size()), 1, 0) != 0) throw luabind::error(L);
    // lua_toboolean alone would accept any value but nil and false, even the number 0. With the
    // type test a script that returns 1 gets false.
    return lua_isboolean(L, -1) && lua_toboolean(L, -1) != 0;
  });
}

// The object a check of the kind hands over (DoCheck's table).
std::optional<ScriptObject> itemCheckObject(uint8_t kind, const TaskScriptTarget& target) {
  switch (kind) {
    // Uses objectOf, so without a user the check still runs and the script receives nil. The other
    // kinds make no call when their object is missing.
    case kKindUser: return objectOf(gameUser());
    case kKindPlayer: return present(characterAs<CClientCharPlayer>(target));
    case kKindNpc: return present(characterAs<CClientCharNPC>(target));
    case kKindItem:
    case kKindEquipment: return present(recordOf<zephrin::Item>(target));
    case kKindPet: return present(recordOf<ClientPetData>(target));
    case kKindMonster: return present(characterAs<CClientCharMonster>(target));
    case kKindPetCharacter: return present(characterAs<CClientCharPet>(target));
    case kKindActionBar: return present(recordOf<ActionBarInfo>(target));
    default: return std::nullopt;
  }
}

// Differs from the item check: the user goes as the number 0, items, equipment and action-bar
// entries are not accepted, and the monster kind takes any character class.
std::optional<ScriptObject> skillCheckObject(uint8_t kind, const TaskScriptTarget& target) {
  switch (kind) {
    case kKindUser:
      // The user object is not handed over, but there has to be one; otherwise the check fails
      // without a call.
      if (gameUser() == nullptr) return std::nullopt;
      return numberZero();
    case kKindPlayer:
    case kKindPetCharacter: return present(characterAs<CClientCharPlayer>(target));
    case kKindNpc: return present(characterAs<CClientCharNPC>(target));
    case kKindPet: return present(recordOf<ClientPetData>(target));
    case kKindMonster: return present(characterAs<CClientCharBase>(target));
    default: return std::nullopt;
  }
}

// Shared by both checks. The script receives seven values: mode, a0, a1, a2, a3, kind and the
// object. Without an object the answer is false and no script runs.
bool callCheck(const Caller& caller, double mode, uint32_t a0, bool a1, uint32_t a2, uint32_t a3,
               uint8_t kind, std::optional<ScriptObject> pushed) {
  if (!pushed) return false;
  return callDoExe(caller, {number(mode), number(a0), boolean(a1), number(a2), number(a3),
                            number(kind), object(std::move(*pushed))});
}

// Reads four bytes, lowest first, independent of the machine's byte order: 10 27 00 00 in hex
// gives 0x2710, or 10000. The offset may be at most 28 in the 32-byte entry.
uint32_t entryWord(const std::array<uint8_t, 32>& entry, size_t at) {
  uint32_t word = 0;
  // The cast comes before the shift because a uint8_t is promoted to a signed int, where a high
  // fourth byte shifted by 24 would run into the sign bit.
  for (size_t i = 0; i < 4; ++i) word |= static_cast<uint32_t>(entry[at + i]) << (8 * i);
  return word;
}

// The greeting of a "Task" function; empty on any failure. An answer that
// is no string is a script error.
std::string greeting(const char* function, const char* label,
                     const std::function<luabind::object(const luabind::object&)>& call) {
  return orvix::script::ScriptCallResult(label, std::string(), [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object task = luabind::globals(L)["Task"];
    if (!manager->checkObjType(task, LUA_TTABLE, true, label)) return std::string();
    const luabind::object fn = task[function];
    if (!manager->checkObjType(fn, LUA_TFUNCTION, true, label)) return std::string();
    const luabind::object answer = call(fn);
    // Numbers are refused too, although Lua would convert them to text. Throwing hands the case to
    // the protected call like any other script error, and the caller then sees an empty greeting.
    if (luabind::type(answer) != LUA_TSTRING)
      throw std::runtime_error(std::string("Task.") + function + " returned no string");
    return luabind::object_cast<std::string>(answer);
  });
}

void appendHello(std::string& text) {
  text += cvdata::StringRes::instance().getString("NPC_HELLO");
}

// The markup line break after a greeting.
constexpr const char* kLineBreak = " \\n";

}  // namespace

// Serves kinds 0, 1 and 5 only; any other gives false without a call. The target is not read for
// kind 0, where the running game's user is used.
bool functionCLuaDoExe(uint32_t a0, uint32_t a1, uint32_t a2, uint8_t kind,
                       const TaskScriptTarget& target, uint32_t a5) {
  std::optional<ScriptObject> pushed;
  if (kind == kKindUser)
    pushed = objectOf(gameUser());
  else if (kind == kKindPlayer || kind == kKindPet)
    pushed = present(characterAs<CClientCharPlayer>(target));
  if (!pushed) return false;
  std::vector<Argument> arguments{
      number(kItemActionMode), number(a0), number(a1), number(a2), number(kind), object(*pushed)};
  // Only the pet kind has a seventh value, placed after the object; for the other kinds a5 is
  // dropped.
  if (kind == kKindPet) arguments.push_back(number(a5));
  return callDoExe(kDoExeCaller, arguments);
}

bool functionCLuaDoCheck(uint32_t a0, bool a1, uint32_t a2, uint32_t a3, uint8_t kind,
                         const TaskScriptTarget& target) {
  return callCheck(kDoCheckCaller, kItemCheckMode, a0, a1, a2, a3, kind,
                   itemCheckObject(kind, target));
}

bool functionCLuaSkillDoCheck(uint32_t a0, bool a1, uint32_t a2, uint32_t a3, uint8_t kind,
                              const TaskScriptTarget& target) {
  return callCheck(kSkillCheckCaller, kSkillCheckMode, a0, a1, a2, a3, kind,
                   skillCheckObject(kind, target));
}

// Runs a script effect on the character the id names. The kinds 0, 1, 2 and 5 are handled; another
// kind, or an id that finds no character, ends without a call.
void onA2CDoLua(uint8_t kind, const orvix::kernel::bxMPID& target,
                const std::array<uint8_t, 32>& entry) {
  cvgame::world::CGame* running = game();
  if (running == nullptr) return;
  CClientCharBase* character = nullptr;
  // The code sent to the script starts as the message's kind and changes only when a user turns
  // out to be somebody else.
  uint8_t code = kind;
  if (kind == kKindUser) {
    CClientCharUser* user = running->getUser();
    // Kind 0 means this client's user only if the id matches. Otherwise the same message is about
    // another player, who is looked up and reported to the script as kind 1.
    if (user != nullptr && user->MPID == target) {
      character = user;
    } else {
      character = running->LookupPlayer(target);
      code = kKindPlayer;
    }
  } else if (kind == kKindPlayer || kind == kKindPet) {
    character = running->LookupPlayer(target);
  } else if (kind == kKindNpc) {
    character = running->LookupNPC(target);
  }
  if (character == nullptr) return;
  // The script gets five values, two of them words from entry bytes 2 to 5 and 6 to 9. Its answer
  // is ignored.
  callDoExe(kEffectCaller,
            {number(kScriptEffectMode), number(entryWord(entry, 2)), number(entryWord(entry, 6)),
             number(code), object(objectOf(character))});
}

// A greeting from the script replaces the text. For an id of 0 or less, or an empty greeting, the
// standard one is appended to whatever the text holds. Both ways end with the markup line break.
void getNPCHello(int32_t npcId, int32_t value, std::string& text) {
  if (npcId <= 0) {
    orvix::kernel::LogError("[CQuestManage::getNPCHello]: nNPCDBID(%d) <= 0, error! \r\n", npcId);
  } else {
    const std::string hello =
        greeting("getNPCHello", "CQuestManage::getNPCHello", [&](const luabind::object& fn) {
          return luabind::call_function<luabind::object>(fn, npcId, value);
        });
    // An empty string stands for every failure inside greeting, and for a script that returns one,
    // so all of these lead to the standard greeting.
    if (!hello.empty()) {
      text = hello + kLineBreak;
      return;
    }
  }
  appendHello(text);
  text += kLineBreak;
}

// Works as getNPCHello does but asks getHelloByIndex and adds no line break.
void getNPCHelloS(int32_t npcId, int32_t value, std::string& text, int32_t index) {
  if (npcId <= 0) {
    orvix::kernel::LogError("[CQuestManage::getNPCHelloS]: nNPCDBID(%d) <= 0, error! \r\n", npcId);
  } else {
    const std::string hello =
        greeting("getHelloByIndex", "CQuestManage::getNPCHelloS", [&](const luabind::object& fn) {
          // The index is the third script argument, although it is the last parameter on the C++
          // side, after the text.
          return luabind::call_function<luabind::object>(fn, npcId, value, index);
        });
    if (!hello.empty()) {
      text = hello;
      return;
    }
  }
  appendHello(text);
}

// Returns 0 for a failure as well as for a widget that costs nothing, so the result alone doesn't
// tell the two apart.
uint32_t calcCostGold(int32_t task, int32_t widget) {
  static constexpr const char* kLabel = "CQuestManage::calcCostGold";
  return orvix::script::ScriptCallResult(kLabel, uint32_t{0}, [&](lua_State* L) -> uint32_t {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object table = luabind::globals(L)["Task"];
    if (!manager->checkObjType(table, LUA_TTABLE, true, kLabel)) return 0;
    const luabind::object fn = table["calcWidgetCostGold"];
    if (!manager->checkObjType(fn, LUA_TFUNCTION, true, kLabel)) return 0;
    pushObject(L, gameUser());
    // The luabind object keeps its own reference to the value, so the stack slot can be popped
    // right after and the stack is level again before the call.
    const luabind::object owner(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    const luabind::object answer = luabind::call_function<luabind::object>(fn, owner, task, widget);
    if (luabind::type(answer) != LUA_TNUMBER) {
      orvix::kernel::LogError(
          "[CQuestManage::calcCostGold]: Task.calcWidgetCostGold()  return not number!");
      return 0;
    }
    // An amount is whole and fits the money word; anything else (a
    // negative, huge or undefined number) is no amount.
    const double amount = std::trunc(luabind::object_cast<double>(answer));
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 12.9
    // was cut to 12 above and passes; -3 and 5000000000 are logged and give 0.
    if (!(amount >= 0 && amount <= 4294967295.0)) {
      orvix::kernel::LogError(
          "[CQuestManage::calcCostGold]: Task.calcWidgetCostGold() return %g, no amount!", amount);
      return 0;
    }
    // The range test has to come first, since converting a double that doesn't fit in a uint32_t
    // is undefined.
    return static_cast<uint32_t>(amount);
  });
}

}  // namespace client::dialogs
