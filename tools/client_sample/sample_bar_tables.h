#pragma once
// The sample's skills and items, which the action bars and the inventory
// show: one table in code, written in both forms of the client's skill
// table (skillbase.xml and skillbase.bin) and item table (item.xml and
// item.bin), so the two forms always agree. Each names an icon of the
// main screen's block of icon.xml (skills 101-104, items 201-210).
#include <cstdint>
#include <string>
#include <vector>

#include "sample_makers.h"

namespace orvix::sample {

struct SampleSkill {
  uint16_t id;
  const char* name;
  uint8_t type;
  uint16_t mpCost;
  uint16_t function;  // 0: none
  int32_t functionX;
  int32_t icon;
  const char* desc;
};

inline constexpr uint32_t kSampleItemType = 0x10000;

// How an item is used: whom it aims at (target-sort bits, 0x20 the user
// alone), where (need-occasion bits: 1 in battle, 2 out of it) and its
// first use condition (kind 1: the level).
struct SampleItemUse {
  uint32_t targetSort = 0;
  uint8_t needOccasion = 0;
  uint8_t condition = 0;
  uint32_t conditionValue = 0;
};

struct SampleItem {
  uint32_t id;
  const char* name;
  uint16_t stack;  // the stack's or the endurance's maximum
  uint16_t icon;
  const char* desc;
  uint32_t type = kSampleItemType;
  SampleItemUse use = {};
  uint16_t show = 0;  // the look an equipment shows on a figure; 0 none
  // The first two function ids (0: none); a container's second is its room.
  uint16_t functions[2] = {0, 0};
  // The function flags (the home keys' 16, 32 and 64); the shop's goods
  // add the tradeable flag.
  uint32_t flags = 0;
};
// The stand-in's potion heals the user alone, anywhere, from level 1.
inline constexpr SampleItemUse kSamplePotionUse{0x20, 3, 1, 1};

// Every skill is of level 1 and usable anywhere (need situation 3); every
// item of the action bars is a usable, stackable kind (type 0x10000) of
// level 1.
const std::vector<SampleSkill>& SampleSkills();
const std::vector<SampleItem>& SampleItems();
// The items the stand-in gives the user (its inventory_items.h), each of
// its own kind and with its own icon (205-208, the sheet's third row, and
// 209 and 210 on the fourth); the loudspeaker has the function that opens
// the loudspeaker dialog.
const std::vector<SampleItem>& SampleInventoryItems();
// The bank's and the item container's kinds: the stand-in bank's stack of
// fish and a basket that keeps fish, on the icons of the action bars'
// flask and box (201, 202).
const std::vector<SampleItem>& SampleStorageItems();
// The items the stand-in's other role wears: the stall keeper's hat, a
// helm that shows its look (kHatLook) on the figure.
const std::vector<SampleItem>& SampleWornItems();
// The crafting script's materials (stacks, each on its own icon 6101 to
// 6106) and the four recipes' products (the guns equipment, the bullets
// a stack), each on its recipe's icon (6001 to 6004).
const std::vector<SampleItem>& SampleCraftItems();
// The home script's key kinds, each flagged as its kind of key, and the
// rent's two pay items (tools/game_server_peer/home_items.h), on the home
// icons 6401 to 6407.
const std::vector<SampleItem>& SampleHomeItems();
inline constexpr uint16_t kFirstMaterialIcon = 6101;
inline constexpr uint16_t kFirstProductIcon = 6001;
inline constexpr uint8_t kSampleSkillLevel = 1;
inline constexpr uint8_t kSampleSkillSituation = 3;

// The makers "skills" and "items", each with the word "xml" or "bin".
void AddBarTableMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
