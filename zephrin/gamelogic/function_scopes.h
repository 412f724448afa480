#pragma once
// The scopes of the game-logic registration's own list, grouped by the runs
// they form in it. Each builder lives in a small file of its own area, since
// the binding templates compile slowly.
#include <luabind/scope.hpp>

namespace zephrin::gamelogic {

luabind::scope collectTimeScope();     // SetGCCollectTime
luabind::scope jobIndexScope();        // getJobIDByJobIndex
luabind::scope serverRunTimeScope();   // SMWholeRunTime
luabind::scope finalPriceScope();      // CalcFinalPrice
luabind::scope skillScopes();          // SkillInfo, SkillData_Ver0, SkillData, ISkillDB
luabind::scope bufferDataScope();      // LuaBufferData
luabind::scope friendScopes();         // FriendInfo, FriendCard
luabind::scope bitScopes();            // luaBitAnd .. OperateAnd
luabind::scope strcmpScope();          // luaStrcmp
luabind::scope lootScopes();           // LootInfo .. mapLoots
luabind::scope skillKindScopes();      // isGatherSkill, isManufactureSkill
luabind::scope tickCountScope();       // GetTickCount
luabind::scope itemKindScopes();       // isItemCanStrengthen .. isWeaponCanSoul
luabind::scope accountPointsScope();   // AccountPoints
luabind::scope rankingScopes();        // Rank_Data_Base, Equip_Chart_Unit, Rank_Data_Base_Vector
luabind::scope eventDriveLoadScope();  // SetEventDriveLoad
luabind::scope bufferFuncAndCharParamScopes();  // LuaBufferFuncData, CharFormulaParam
luabind::scope getCharParamScope();             // GetCharParam
luabind::scope encourageRecordScope();          // EncourageRecord
luabind::scope functionTimerScope();            // CFunctionTimer

}  // namespace zephrin::gamelogic
