// The embed effects that play through the character scripts: a level's
// skill effect text, the item sets worn complete, and the ring level that
// the item manager's scripts give.
#include <lua.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "actor/actor_call.h"
#include "char_embed_steps.h"
#include "client/characters/client_char_base.h"
#include "client/data/effect_res.h"
#include "client/data/item_db.h"
#include "item_manager_calls.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

constexpr const char* kSkillEffectFunction = "SKILLEFFECT.playSkillEffectByClientEffectString";

// The number on top as an integer; none for any other value.
std::optional<int32_t> integerOnTop(lua_State* L) {
  int32_t value = 0;
  if (!detail::topToInteger(L, value)) return std::nullopt;
  return value;
}

// The least quality level of the positions; 0 when none answers a number.
int32_t leastQuality(const std::vector<int32_t>& positions) {
  std::optional<int32_t> least;
  for (int32_t position : positions)
    if (const std::optional<int32_t> quality =
            equipQualityLevel("g_getEquipQualityLevel", position))
      least = least ? std::min(*least, *quality) : *quality;
  return least.value_or(0);
}

// Whether every member item of the set is among the records worn.
bool isComplete(const cvdata::ItemSetClient& set, const std::vector<int32_t>& positions,
                const zephrin::Item* records) {
  for (uint32_t member : set.items) {
    if (member == 0) continue;
    const bool worn = std::any_of(positions.begin(), positions.end(),
                                  [&](int32_t p) { return records[p].nID == member; });
    if (!worn) return false;
  }
  return true;
}

}  // namespace

int32_t embedRingLevel(uint32_t itemId) {
  return orvix::script::ScriptCallResult<int32_t>(
      "[CClientCharBase::changeEmbedEffect] ItemManager.getItemEmbedEffectByID", 0,
      [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "ItemManager", "getItemEmbedEffectByID")) return 0;
        lua_pushnumber(L, itemId);
        detail::protectedCall(L, 1);
        return integerOnTop(L).value_or(0);
      });
}

void replaySetEffects(CClientCharBase& character, const EmbedSetPositions& sets,
                      const zephrin::Item* records) {
  character.stopSetEffects();
  for (const auto& [setId, positions] : sets) {
    const cvdata::ItemSetClient* set = cvdata::ItemDBClient::instance().getItemSet(setId);
    if (set == nullptr || !isComplete(*set, positions, records)) continue;
    setUpdateEquipPlayer("g_setUpdateEquipPlayerDBID", character.getDBID());
    const int32_t quality = leastQuality(positions);
    for (const std::string& effect : set->embedEffects) {
      if (effect.empty()) continue;
      const int32_t id = character.playEmbedEffectAsSkillEffect(effect.c_str(), quality);
      if (id != 0) character._mapEffects[setId].insert(static_cast<uint32_t>(id));
    }
  }
}

int32_t CClientCharBase::playEmbedEffectAsSkillEffect(const char* name, int32_t level) {
  if (name == nullptr) return 0;
  std::string effect = name, skillText;
  // A level text without a comma names no skill effect.
  if (!selectEmbedLevel(effect, level, &skillText) || skillText.empty()) return 0;
  return orvix::script::ScriptCallResult<int32_t>(
      "playEmbedEffectAsSkillEffect", 0, [&](lua_State* L) {
        if (!detail::pushCachedFunction(L, kSkillEffectFunction)) return 0;
        lua_pushstring(L, skillText.c_str());
        detail::pushObject(L, _objActor);
        detail::protectedCall(L, 2);
        return integerOnTop(L).value_or(0);
      });
}

void CClientCharBase::stopSetEffects() {
  cvdata::CEffectRes& effects = cvdata::CEffectRes::instance();
  for (const auto& [setId, ids] : _mapEffects) {
    // The ids are the scripts' signed effect ids, ended in their order.
    std::vector<int32_t> ordered(ids.begin(), ids.end());
    std::sort(ordered.begin(), ordered.end());
    for (int32_t id : ordered) effects.DelEffect(id, 0.0f);
  }
  _mapEffects.clear();
}

}  // namespace client::characters
