// The use conditions that the game's scripts answer: the reputation and
// its rank with a faction, the rare level and the extra name of the item
// aimed at, the peerage and the spouse's favour. Each call runs in a
// script call scope; a missing function or a failing call leaves the
// test's default (an empty name, rare level -1, not met).
#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>

#include "character/equip/equip_services.h"
#include "client/characters/client_char_user.h"
#include "inventory_message_steps.h"
#include "item_conditions.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_numbers.h"

namespace client::dialogs::item_conditions {
namespace {

using inventory_steps::hint;
using inventory_steps::hintWith;

constexpr int32_t kNoRareLevel = -1;

LuaManager& manager() { return *LuaManager::getInstance(); }

bool isTrue(const luabind::object& answer) {
  return luabind::type(answer) == LUA_TBOOLEAN && luabind::object_cast<bool>(answer);
}

bool asNumber(const luabind::object& answer, int32_t& number) {
  if (luabind::type(answer) != LUA_TNUMBER) return false;
  number = ScriptInteger(luabind::object_cast<double>(answer));
  return true;
}

// table[name] into out when it has the type; a miss is logged under the
// label.
bool field(const luabind::object& table, const char* name, int type, const std::string& label,
           luabind::object& out) {
  out = table[name];
  return manager().checkObjType(out, type, true, label.c_str());
}

// The name a script function gives for a number ("" when it gives none);
// the missing table or function is logged under "<prefix> - <table>" and
// "<prefix> - <table>.<function>", a failing call under callLabel.
std::string scriptName(const char* table, const char* function, const char* prefix,
                       const char* callLabel, uint32_t number) {
  return orvix::script::ScriptCallResult(callLabel, std::string(), [&](lua_State*) {
    const std::string tableLabel = std::string(prefix) + " - " + table;
    luabind::object owner = manager().getGlobals()[table];
    if (!manager().checkObjType(owner, LUA_TTABLE, true, tableLabel.c_str())) return std::string();
    luabind::object callee;
    if (!field(owner, function, LUA_TFUNCTION, tableLabel + "." + function, callee))
      return std::string();
    const luabind::object answer =
        luabind::call_function<luabind::object>(callee, static_cast<double>(number));
    return luabind::type(answer) == LUA_TSTRING ? luabind::object_cast<std::string>(answer)
                                                : std::string();
  });
}

// The user's reputation manager's method (faction) as a number; false
// without a user, a manager, the method or a number.
bool reputationRead(const char* method, const char* tag, const char* label, uint32_t faction,
                    int32_t& number) {
  client::characters::CClientCharUser* player = user();
  if (player == nullptr) {
    logMissing(tag, "p_user is null!");
    return false;
  }
  return orvix::script::ScriptCallResult(label, false, [&](lua_State*) {
    if (luabind::type(player->_objActor) != LUA_TTABLE) return false;
    const luabind::object reputations = player->_objActor["_tReputationManager"];
    if (luabind::type(reputations) != LUA_TTABLE) return false;
    const luabind::object callee = reputations[method];
    if (luabind::type(callee) != LUA_TFUNCTION) return false;
    return asNumber(
        luabind::call_function<luabind::object>(callee, reputations, static_cast<double>(faction)),
        number);
  });
}

// A function of the scripts by its dotted name; false when missing.
bool function(const char* path, luabind::object& out) {
  return manager().getLuaObj(out, path, LUA_TFUNCTION);
}

luabind::object userObject(lua_State* L) { return equip_services::UserScriptObject(L); }

bool present(const luabind::object& value) {
  return value.is_valid() && luabind::type(value) != LUA_TNIL;
}

// The item record aimed at (target kinds 3 and 4), or its log line.
const zephrin::Item* targetItem(const Question& q) {
  zephrin::Item* const* item = std::get_if<zephrin::Item*>(&q.target);
  if (item != nullptr && *item != nullptr) return *item;
  logMissing("testCondition_Target_RareLevel", "pTarget is NULL!");
  return nullptr;
}

bool aimsAtItem(const Question& q) {
  return q.targetKind == CDlgItem::kTargetInventoryItem ||
         q.targetKind == CDlgItem::kTargetEquipment;
}

int32_t rareLevel(const Question& q, const zephrin::Item& item) {
  const int32_t slot = item.cSlot;
  return orvix::script::ScriptCallResult(
      "[CDlgItem::testCondition_Target_RareLevel]", kNoRareLevel, [&](lua_State*) {
        luabind::object callee;
        if (q.targetKind == CDlgItem::kTargetInventoryItem) {
          if (!function("ItemManager.getItemExtraRareLevel", callee)) return kNoRareLevel;
        } else {
          client::characters::CClientCharUser* player = user();
          luabind::object owner;
          if (player == nullptr || !function("ItemManager.setUpdateEquipPlayerDBID", owner) ||
              !function("ItemManager.getEquipRareLevel", callee))
            return kNoRareLevel;
          luabind::call_function<luabind::object>(owner, static_cast<double>(player->getDBID()));
        }
        int32_t level = kNoRareLevel;
        return asNumber(luabind::call_function<luabind::object>(callee, slot), level)
                   ? level
                   : kNoRareLevel;
      });
}

bool hasValidName(const Question& q, const zephrin::Item& item) {
  const int32_t slot = item.cSlot;
  return orvix::script::ScriptCallResult(
      "[CDlgItem::testCondition_Target_RareLevel]", false, [&](lua_State* L) {
        luabind::object read;
        luabind::object extra;
        if (q.targetKind == CDlgItem::kTargetInventoryItem) {
          if (!function("ItemManager.getItemExtra", read)) return false;
          extra = luabind::call_function<luabind::object>(read, slot);
        } else {
          const luabind::object owner = userObject(L);
          if (!present(owner) || !function("ItemManager.getEquipItem", read)) return false;
          extra = luabind::call_function<luabind::object>(read, owner, slot);
        }
        if (luabind::type(extra) != LUA_TTABLE) return false;
        luabind::object firstName;
        if (!function("ItemManager.ItemExtra.getFirstValidName", firstName)) return false;
        int32_t index = -1;
        return asNumber(luabind::call_function<luabind::object>(firstName, extra), index) &&
               index >= 0;
      });
}

}  // namespace

bool testReputation(const Question& q) {
  if (q.userKind != CDlgItem::kUserPlayer) return false;
  constexpr const char* kLabel = "[CDlgItem::testCondition_Reputation]";
  int32_t reputation = 0;
  const auto needed = static_cast<int16_t>(q.low());
  if (reputationRead("getReputation", "testCondition_Reputation", kLabel, q.high(), reputation) &&
      reputation >= needed)
    return true;
  if (q.show) {
    const std::string faction = scriptName("FACTION", "getFactionName", kLabel, kLabel, q.high());
    hintWith("STRING_NEED_REPUTATION", faction.c_str(), int32_t{needed});
  }
  return false;
}

bool testReputationRank(const Question& q) {
  if (q.userKind != CDlgItem::kUserPlayer) return false;
  constexpr const char* kLabel = "[CDlgItem::testCondition_ReputationRank]";
  int32_t rank = 0;
  if (reputationRead("getReputationRank", "testCondition_ReputationRank", kLabel, q.high(), rank) &&
      rank >= static_cast<int32_t>(q.low()))
    return true;
  if (q.show) {
    const std::string faction = scriptName("FACTION", "getFactionName", kLabel, kLabel, q.high());
    const std::string rankName = scriptName("REPUTATION", "getRankName", kLabel, kLabel, q.low());
    hintWith("STRING_NEED_REPUTATION_RANK", faction.c_str(), rankName.c_str());
  }
  return false;
}

bool testRareLevel(const Question& q) {
  if (!aimsAtItem(q)) return false;
  // Shown whether the question asks for hints or not.
  const zephrin::Item* item = targetItem(q);
  if (item != nullptr && int64_t{rareLevel(q, *item)} == int64_t{q.value}) return true;
  hint("STRING_TARGET_RARE_LEVEL");
  return false;
}

bool testExtraName(const Question& q) {
  if (!aimsAtItem(q)) return false;
  // Shown whether the question asks for hints or not.
  const zephrin::Item* item = targetItem(q);
  if (item != nullptr && hasValidName(q, *item)) return true;
  hint("STRING_TARGET_HAVE_UNACTIVED_NAME");
  return false;
}

bool testPeerage(const Question& q) {
  const bool rank = q.kind == 42;
  const char* label =
      rank ? "[CDlgItem::testCondition_Peerage]" : "[CDlgItem::testCondition_PeerageExp]";
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) {
    const luabind::object owner = userObject(L);
    luabind::object check;
    if (!present(owner) ||
        !function(rank ? "Peerage.checkPeerage" : "Peerage.checkPeerageExp", check))
      return false;
    const double value = static_cast<double>(q.value);
    if (isTrue(luabind::call_function<luabind::object>(check, owner, value))) return true;
    luabind::object showHint;
    if (q.show && function("Peerage.showHintErrorItemCondition", showHint))
      luabind::call_function<luabind::object>(showHint, rank, value);
    return false;
  });
}

bool testSpouseFavour(const Question& q) {
  return q.items.testConditionSpouseFavor(q.value, q.userKind, q.show ? 1 : 0);
}

}  // namespace client::dialogs::item_conditions
