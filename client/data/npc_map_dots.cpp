// What the maps show of an NPC record.
#include "client/data/npc_map_dots.h"

#include <cstdio>

#include "client/data/string_res.h"

namespace cvdata {

bool NpcHasNoMapDot(const zephrin::NPC_In_Map& npc) {
  constexpr int32_t kFlagHiddenFromMap = 0x4;
  const int32_t type = npc.nNPCType;
  // These types are hidden whatever their flag says; 101 and 107 themselves belong to the range.
  if (type == 4 || (type >= 101 && type <= 107) || type == 212 || type == 214) return true;
  return (npc.nFlag & kFlagHiddenFromMap) != 0;
}

std::string NpcMapTooltip(const zephrin::NPC_In_Map& npc) {
  std::string tooltip = npc.sName;
  if (npc.nDescType <= 0) return tooltip;
  char key[32];
  // A description type of 12 looks up "NPCDESC_12".
  std::snprintf(key, sizeof key, "NPCDESC_%d", npc.nDescType);
  const char* text = StringRes::instance().getString(key);
  // The line break is added even if the text is missing, so the tooltip then ends with it.
  tooltip += '\n';
  if (text != nullptr) tooltip += text;
  return tooltip;
}

}  // namespace cvdata
