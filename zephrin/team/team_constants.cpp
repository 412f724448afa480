// The teams' script constants: five integers and five tables, each table
// made anew and stored in the globals (replacing what was there) before it
// is filled.
#include "common/constant_table.h"
#include "zephrin/team.h"
#include "zephrin/team_script.h"

namespace zephrin {
namespace {

using constants::setConstantTable;
using constants::setGlobalNumber;

constexpr int kRequestWaitTime = 15;

}  // namespace

void registerTeamConstants(lua_State* L) {
  setGlobalNumber(L, "MAX_TEAM_MEMBER_COUNT", kMaxTeamMemberCount);
  setGlobalNumber(L, "MAX_TEAM_NAME_LEN", kMaxTeamNameLen);
  setGlobalNumber(L, "MAX_TEAM_PASSWORD_LEN", kMaxTeamPasswordLen);
  setGlobalNumber(L, "INVALID_TEAM_INDEX", kInvalidTeamIndex);
  setGlobalNumber(L, "REQUEST_WAIT_TIME", kRequestWaitTime);

  setConstantTable(L, "LOOT_MODE",
                   {{"LOOT_MODE_FREE", LOOT_MODE_FREE},
                    {"LOOT_MODE_ROTARY", LOOT_MODE_ROTARY},
                    {"LOOT_MODE_COUNT", LOOT_MODE_COUNT}});
  setConstantTable(L, "ASSIGN_RARE",
                   {{"ASSIGN_RARE_0", 0},
                    {"ASSIGN_RARE_1", 1},
                    {"ASSIGN_RARE_2", 2},
                    {"ASSIGN_RARE_3", 3},
                    {"ASSIGN_RARE_4", 4},
                    {"ASSIGN_RARE_5", 5},
                    {"ASSIGN_RARE_COUNT", kAssignRareCount}});
  setConstantTable(L, "ASSIGN_MODE",
                   {{"ASSIGN_MODE_ROLL", ASSIGN_MODE_ROLL},
                    {"ASSIGN_MODE_CAP", ASSIGN_MODE_CAP},
                    {"ASSIGN_MODE_COUNT", ASSIGN_MODE_COUNT}});
  // Types 15, 16 and 21 to 25 are not shown to scripts.
  setConstantTable(L, "TEAMMEMBER_PRO",
                   {{"TM_PRO_DBID", TM_PRO_DBID},
                    {"TM_PRO_MPID_SA", TM_PRO_MPID_SA},
                    {"TM_PRO_MPID_SGW", TM_PRO_MPID_SGW},
                    {"TM_PRO_MPID_SERVERAREA", TM_PRO_MPID_SERVERAREA},
                    {"TM_PRO_MPID_SERVERGATEWAY", TM_PRO_MPID_SERVERGATEWAY},
                    {"TM_PRO_NAME", TM_PRO_NAME},
                    {"TM_PRO_HP", TM_PRO_HP},
                    {"TM_PRO_MP", TM_PRO_MP},
                    {"TM_PRO_HPMAX", TM_PRO_HPMAX},
                    {"TM_PRO_MPMAX", TM_PRO_MPMAX},
                    {"TM_PRO_LV", TM_PRO_LV},
                    {"TM_PRO_JOB", TM_PRO_JOB},
                    {"TM_PRO_MAP_ID", TM_PRO_MAP_ID},
                    {"TM_PRO_MAP_IMPLID", TM_PRO_MAP_IMPLID},
                    {"TM_PRO_POS", TM_PRO_POS},
                    {"TM_PRO_STATE", TM_PRO_STATE},
                    {"TM_PRO_ROLL", TM_PRO_ROLL},
                    {"TM_PRO_BUFF", TM_PRO_BUFF},
                    {"TM_PRO_DEL_BUFF", TM_PRO_DEL_BUFF},
                    {"TM_PRO_MAX", TM_PRO_MAX}});
  // State 2 has no constant.
  setConstantTable(L, "TM_STATE",
                   {{"TM_STATE_OFFLINE", TM_STATE_OFFLINE},
                    {"TM_STATE_NORMAL", TM_STATE_NORMAL},
                    {"TM_STATE_DEAD", TM_STATE_DEAD},
                    {"TM_STATE_MAX", TM_STATE_MAX}});
}

}  // namespace zephrin
