// Storing the constant sets into the main state's globals.
#include "zephrin/game_constants.h"

#include "constants/game_constant_data.h"

namespace zephrin {
namespace {

using constants::Constant;

// Route names, stored in this order (every value from 1 to 32 once).
constexpr Constant kRoutes[] = {{"LUA_MSG_C2A", 1},
                                {"LUA_MSG_C2M", 2},
                                {"LUA_MSG_A2C_PLAYER", 3},
                                {"LUA_MSG_A2C_TEAM", 4},
                                {"LUA_MSG_A2C_BATTLE", 5},
                                {"LUA_MSG_A2C_BATTLE_ATTACK", 6},
                                {"LUA_MSG_A2C_BATTLE_DEFEND", 7},
                                {"LUA_MSG_A2C_BROADCAST", 8},
                                {"LUA_MSG_A2C_BROADCAST_MULTI", 9},
                                {"LUA_MSG_A2C_BROADCAST_ALL", 10},
                                {"LUA_MSG_A2C_BROADCAST_MAP", 11},
                                {"LUA_MSG_A2M", 12},
                                {"LUA_MSG_A2C_BROADCAST_GUILD", 13},
                                {"LUA_MSG_A2C_BROADCAST_GUILD_ALL", 14},
                                {"LUA_MSG_M2C_PLAYER", 17},
                                {"LUA_MSG_M2A_PLAYER", 18},
                                {"LUA_MSG_M2A", 19},
                                {"LUA_MSG_M2A_ALL", 20},
                                {"LUA_MSG_A2C_PLAYER_GATEWAY", 29},
                                {"LUA_MSG_A2C_BROADCAST_WORLD", 15},
                                {"LUA_MSG_A2A_MAP_ID", 16},
                                {"LUA_MSG_G2GS", 21},
                                {"LUA_MSG_GS2G", 22},
                                {"LUA_MSG_GS2A", 23},
                                {"LUA_MSG_A2GS", 24},
                                {"LUA_MSG_A2A", 28},
                                {"LUA_MSG_M2C_BROADCAST_ALL", 25},
                                {"LUA_MSG_M2C_BROADCAST_PLAYERS", 26},
                                {"LUA_MSG_A2C_BROADCAST_PLAYERS", 27},
                                {"LUA_MSG_SR2C_PLAYER", 30},
                                {"LUA_MSG_C2SR", 31},
                                {"LUA_MSG_A2SR", 32}};

// Action kinds numbered 1 to 17, with no gap and no repeat. The number written beside a name is
// the one that counts, not its place in the array: FUNC_ACTION_SKILL stands at index 9 and holds
// 10. An entry can therefore be moved without changing its value, while a new entry needs a number
// not used here, since two names with one number could not be told apart by value.
constexpr Constant kActions[] = {{"FUNC_ACTION_ITEM", 1},
                                 {"FUNC_ACTION_ITEM_BATTLE", 2},
                                 {"FUNC_ACTION_ITEM_CONDITION_C", 3},
                                 {"FUNC_ACTION_ITEM_CONDITION_LOG", 4},
                                 {"FUNC_ACTION_ITEM_CONDITION_S", 5},
                                 {"FUNC_ACTION_A2C_DO_LUA", 6},
                                 {"FUNC_ACTION_BATTLE_BONUS", 7},
                                 {"FUNC_ACTION_CLIENT_DO_LUA", 8},
                                 {"FUNC_ACTION_ITEM_ADD_PROMPT_C", 9},
                                 {"FUNC_ACTION_SKILL", 10},
                                 {"FUNC_ACTION_SKILL_BATTLE", 11},
                                 {"FUNC_ACTION_SKILL_CONDITION_C", 12},
                                 {"FUNC_ACTION_SKILL_CONDITION_LOG", 13},
                                 {"FUNC_ACTION_SKILL_CONDITION_S", 14},
                                 {"FUNC_CLICK_ITEM", 15},
                                 {"FUNC_CLICK_SKILL", 16},
                                 {"FUNC_ACTION_ITEM_CHECK", 17}};

}  // namespace

// The single globals are handed over before the family tables. Both sets of data are only declared
// in the included header, so a change to a value is made there and not in this function.
void regGameConst() {
  constants::storeGlobals(constants::kGameLeadingGlobals);
  // The bound kGameFamilyCount is part of the array's declared type, so a 46th family also needs
  // that constant raised from 45.
  constants::storeFamilies(constants::kGameFamilies);
}

// The route values do not follow the table order: LUA_MSG_A2C_PLAYER_GATEWAY with 29 stands before
// LUA_MSG_A2C_BROADCAST_WORLD with 15, so a route must not be worked out from its position.
void regLuaMsgConst() { constants::storeGlobals(kRoutes); }

// Action numbers overlap with route numbers: 1 is both FUNC_ACTION_ITEM and LUA_MSG_C2A. A bare
// number has a meaning only together with the table it came from.
void regFuncActionConst() { constants::storeGlobals(kActions); }

}  // namespace zephrin
