#pragma once
// What the maps show of an NPC record: whether it has a dot at all, and
// its tooltip. The game's NPC dot map and the world map share them.
#include <string>

#include "zephrin/game_records.h"

namespace cvdata {

// Whether the maps draw no dot for the NPC: kind 4, the gathering range
// 101..107, 212 and 214, and NPCs flagged hidden from the map (bit 0x4).
bool NpcHasNoMapDot(const zephrin::NPC_In_Map& npc);

// The NPC's tooltip on the maps: its name and, below it, the string
// table's description of its kind ("NPCDESC_<n>") when it has one.
std::string NpcMapTooltip(const zephrin::NPC_In_Map& npc);

}  // namespace cvdata
