// The game-logic library's registration: the per-area registrations in
// their fixed order, then the own list in one module statement.
#include "zephrin/game_logic_script.h"

#include <luabind/luabind.hpp>

#include "gamelogic/function_scopes.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/ability_cache.h"
#include "zephrin/buff_data.h"
#include "zephrin/fatigue_rules.h"
#include "zephrin/game_constants.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info_script.h"
#include "zephrin/item_script.h"
#include "zephrin/log_service.h"
#include "zephrin/lua_enum.h"
#include "zephrin/region_script.h"
#include "zephrin/task_access.h"
#include "zephrin/team_script.h"
#include "zephrin/trigger_queues.h"
#include "zephrin/vector_geometry.h"
#include "zephrin/vehicle_records.h"

namespace zephrin {

void regGameLogicLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The client's start-up and programs that want the game logic alone both
  // call it; a second run would register every class and function again.
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "game logic")) return;
  regGameConst();
  regFatigueLua();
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
  regAbilityLua();
  regEventTimeLua();
  regQueueFuncLua();
  registerTeamScript(L);
  regLuaEnum();
  registerRegionScript(L);
  regVehicleLua();

  using namespace gamelogic;
  luabind::module(L)[collectTimeScope(), eventDriveLoadScope(), jobIndexScope(),
                     directInRangeScope(), serverRunTimeScope(), finalPriceScope(), skillScopes(),
                     bufferDataScope(), itemScope(), friendScopes(), bufferFuncAndCharParamScopes(),
                     calcAffectScope(), bitScopes(), getCharParamScope(), randPosInCircleScope(),
                     strcmpScope(), lootScopes(), luaBuffDataScope(), buffAppearCacheScope(),
                     encourageRecordScope(), skillKindScopes(), tickCountScope(), itemKindScopes(),
                     functionTimerScope(), accountPointsScope(), rankingScopes()];
}

}  // namespace zephrin
