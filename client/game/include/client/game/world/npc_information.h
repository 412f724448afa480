#pragma once
// The NPC-information table "npc.xml": every NPC of the world, by NPC id,
// whether it is in view or not. The root element "RECORDS" holds one
// "RECORD" per NPC with its values as attributes; a later row with the
// same NPC id replaces the earlier one. Main thread only.
#include <cstdint>
#include <functional>
#include <map>

#include "zephrin/game_records.h"

class TiXmlDocument;

namespace cvgame::world {

using NpcInformation = std::map<int32_t, zephrin::NPC_In_Map>;
// Told of each row once it is stored, in document order; placed is false
// for a row whose X, Y or Z is no finite number (read as 0, with an Info
// line), which has no place to be shown at.
using NpcRowSeen = std::function<void(const zephrin::NPC_In_Map& record, bool placed)>;

// The rows of the document into the table; false, with its Info line and
// the table unchanged, without a "RECORDS" root. A row without "FNAME"
// takes the string table's "NAME_NULL"; a missing value is 0.
bool ReadNpcInformation(const TiXmlDocument& document, NpcInformation& table,
                        const NpcRowSeen& seen = {});

// Whether the NPC type is a gathering or crafting node (101, 104, 107,
// 201, 204, 210, 213), which carries no quest tag.
bool IsGatheringOrCraftingType(int32_t npcType);

// The data folder's "npc.xml" into the table; false, with its Info line,
// when it cannot be opened or has no root.
bool LoadNpcInformation(NpcInformation& table, const NpcRowSeen& seen = {});

}  // namespace cvgame::world
