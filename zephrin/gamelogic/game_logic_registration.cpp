// The game-logic library's registration: the per-area registrations in
// their fixed order, then the own list in one module statement.
#include "zephrin/game_logic_script.h"

#include <luabind/luabind.hpp>

#include "gamelogic/function_scopes.h"
#include "script/lua_manager.h"
#include "zephrin/buff_data.h"
#include "zephrin/game_constants.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info_script.h"
#include "zephrin/item_script.h"
#include "zephrin/log_service.h"
#include "zephrin/region_script.h"
#include "zephrin/task_access.h"
#include "zephrin/team_script.h"
#include "zephrin/vector_geometry.h"

namespace zephrin {

void regGameLogicLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  regGameConst();
  // The fatigue rules register here.
  registerTaskScript(L);
  regLuaMsgConst();
  regFuncActionConst();
  registerGuildRecords(L);
  registerItemInfoScript(L);
  registerBattleConstants(L);
  registerTitleRecords(L);
  registerLogServiceScript(L);
  registerBuffRecords(L);
  registerPlayerRecords(L);
  registerPetRecords(L);
  registerMobRecords(L);
  // The ability cache, the timed triggers and the queued functions register
  // here.
  registerTeamScript(L);
  // The script enumerations register here.
  registerRegionScript(L);
  // The vehicle attributes register here.

  using namespace gamelogic;
  luabind::module(L)[collectTimeScope(),
                     // "SetEventDriveLoad" follows here.
                     jobIndexScope(), directInRangeScope(), serverRunTimeScope(), finalPriceScope(),
                     skillScopes(), bufferDataScope(), itemScope(), friendScopes(),
                     // "LuaBufferFuncData" and "CharFormulaParam" follow here.
                     calcAffectScope(), bitScopes(),
                     // "GetCharParam" follows here.
                     randPosInCircleScope(), strcmpScope(), lootScopes(), luaBuffDataScope(),
                     buffAppearCacheScope(),
                     // "EncourageRecord" follows here.
                     skillKindScopes(), tickCountScope(), itemKindScopes(),
                     // "CFunctionTimer" follows here.
                     accountPointsScope(), rankingScopes()];
}

}  // namespace zephrin
