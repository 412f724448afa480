#pragma once
// The item manager's scripts that the equipment display and the embed
// effects ask about worn items: the player whose equipment the next
// quality question is about, the quality level of an equipment position,
// the end of that question, and the removal of a position's item extras.
// Each call runs in the script call scope under the caller's label (a
// script error writes its failure line there); a table or function the
// scripts lack is skipped without a line.
#include <cstdint>
#include <optional>

namespace client::characters {

// "ItemManager.setUpdateEquipPlayerDBID"(playerDBID).
void setUpdateEquipPlayer(const char* label, uint32_t playerDBID);
// "ItemManager.getEquipQualityLevel"(position): the answer as an integer
// (cut toward zero); none for an answer that is no finite 32-bit number,
// a missing function or a failed call.
std::optional<int32_t> equipQualityLevel(const char* label, int32_t position);
// "ItemManager.clearUpdateEquipPlayerDBID"().
void clearUpdateEquipPlayer(const char* label);
// "ItemManager.delEquipItem"(position).
void delEquipItem(const char* label, int32_t position);

}  // namespace client::characters
