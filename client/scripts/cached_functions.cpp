// The cached script function references and their names.
#include "client/scripts/cached_functions.h"

#include <string_view>
#include <unordered_map>

#include "script/lua_manager.h"

namespace client::scripts {

const std::array<const char*, kCachedFunctionCount> kCachedFunctionNames = {
    // clang-format off
    "SoulEquipment.playSoulEquipLevelupEffect",
    "BeginnersGuide.Guide.onCEvent",
    "SKILLEFFECT.checkAndSetInBattle",
    "SKILLEFFECT.playSkillEffectByClientEffectString",
    "Common.onMsgBoxClose",
    "WorldMap.clearNpcDots",
    "Task.addNPCToTaskList",
    "GuildBuilding.getBaseDoorLink",
    "GuildBuilding.processBaseDoorLink",
    "Joinguild.Joinguild_recruitbutton.closeFlash",
    "Task.getLinkTaskNPC",
    "PROFESSION.startMake",
    "PROFESSION.stopMake",
    "RankingCharts.showHideDlg",
    "Vehicle.VehicleDlg.ShowHide",
    "Vehicle.VehicleDlg.refresh",
    "SKILLEFFECT.getSkillCDID",
    "SKILLEFFECT.getSkillGCDID",
    "SKILLEFFECT.useSkillInLua",
    "ItemManager.calcItemScore",
    "ItemManager.getEquipScoreStr",
    "ItemManager.getEquipItem",
    "lua_buffer.getAcceptBuffData",
    "lua_buffer.onA2CLuaBuffGain",
    "lua_buffer.onA2CLuaBuffUpdate",
    "lua_buffer.onA2CLuaBuffLost",
    "Encourage.onEncourageDataChange",
    "Encourage.checkCondition",
    "Encourage.onSelectEncourage",
    "lua_buffer.onPlayerNameSet",
    "BeginnersGuide.showBeginnerGuide",
    "Actor.checkIsEnemy",
    "Battlefield.updateMemberDotPos",
    "Battlefield.getUserBaseNPCID",
    "Vehicle.VehicleDlg.onVehicleMaintoolbarShow",
    "SKILLEFFECT.isAutoUse",
    "SKILLEFFECT.isStopAutoUse",
    "Pray.PrayOfflineDlg.onCancelLeaveGame",
    "Global_Config_GameUrl.getGameUrl",
    "Global_Config.getHPMPBarCaption",
    "ItemManager.setItemPrompt",
    "ItemManager.getItemExtraNewObj",
    "ItemManager.getItemExt",
    "ItemManager.getEquipExt",
    "ItemManager.setUpdateEquipPlayerDBID",
    "ItemManager.getEquipQualityLevel",
    "LOOT.showLootItemC",
    "LOOT.onResReleased",
    "GAME_TIME.onDisplayConfigSave",
    "Actor.callbackStateEnd",
    "Actor.modelInitialize",
    "Actor.initialize",
    "lua_buffer.removeLuaBufferAll",
    "MERCENARY.setMercenaryState",
    "PK.getPKModeIcon",
    "PK.getPKModePosition",
    "Pray.refreshFetchDlg",
    "Peerage.checkPeerage",
    "Sociality.getGuildMemberGlory",
    "lua_buffer.checkStackByID",
    "Sociality.getPlayerTeachValue",
    "ItemManager.getItemRareForMake",
    "REPUTATION.getReputationConditionString",
    "Peerage.makeConditionString",
    "lua_buffer.getBuffIcon",
    "lua_buffer.getBuffName",
    "Pray.getMaxExpStore",
    "BlackList.IsInBlackList",
    "SKILLEFFECT.testSkillInCD",
    "Battlefield.onUpperLimitHonorChange",
    "Manor.addManorRecord",
    "ItemStrengthen.formulaCalcWeaponExtPro",
    "ItemManager.formulaWeaponRarePro",
    "ItemStrengthen.formulaCalcEquipExtPro",
    "ItemManager.formulaCalcEquipRarePro",
    "ItemManager.isAffectAtkPro",
    "ItemManager.getEquipFlowByLua",
    "ItemStrengthen.formula_calcDefenceByQuality",
    "ItemStrengthen.formula_calcDamageReduceByQuality",
    "ItemStrengthen.formulaCalcPenetrationLv",
    "ItemStrengthen.formulaCalcAbsIncreaseDmg",
    "ItemManager.calcSoulBaseAtkPrompt",
    "ItemManager.calcSoulExtAtkPrompt",
    "PROFESSION.formula_calcExp_manufacture_level",
    "SiegeWar.checkCanPK",
    "LINK.moveToNPCAndContact",
    "TARGETINFO_LUA_C.onUserGetTarget",
    "TARGET_OF_TARGET.onCharSetTarget",
    "NMSG_Accept",
    "Hit_effect.playEffectInLua",
    "Hit_effect.playComboHintEffect",
    "Hit_effect.getDamageColor",
    "ClassExt.OnPlayerExtDataColumn",
    // clang-format on
};

namespace {

// Made after the script manager, so that the references go before it at
// the process's end.
std::array<luabind::object, kCachedFunctionCount>& references() {
  static std::array<luabind::object, kCachedFunctionCount>* made = [] {
    LuaManager::getInstance();
    static std::array<luabind::object, kCachedFunctionCount> table;
    return &table;
  }();
  return *made;
}

}  // namespace

// The names are looked up by the character code on every refresh of a
// shown item: a table made once answers them without a walk of the list.
int cachedFunctionIndex(const char* name) {
  if (name == nullptr) return -1;
  static const std::unordered_map<std::string_view, int> indexes = [] {
    std::unordered_map<std::string_view, int> made;
    for (int i = 0; i < kCachedFunctionCount; ++i) made.emplace(kCachedFunctionNames[i], i);
    return made;
  }();
  const auto found = indexes.find(name);
  return found != indexes.end() ? found->second : -1;
}

luabind::object& cachedFunction(int index) {
  if (index < 0 || index >= kCachedFunctionCount) {
    static luabind::object none;
    none = luabind::object();
    return none;
  }
  return references()[index];
}

luabind::object& cachedFunction(const char* name) {
  return cachedFunction(cachedFunctionIndex(name));
}

bool isCachedFunctionDefined(int index) {
  if (index < 0 || index >= kCachedFunctionCount) return false;
  const luabind::object& reference = references()[index];
  return reference.is_valid() && luabind::type(reference) == LUA_TFUNCTION;
}

}  // namespace client::scripts
