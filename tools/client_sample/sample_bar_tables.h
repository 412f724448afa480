#pragma once
// The sample's skills and items, which the action bars show: one table in
// code, written in both forms of the client's skill table (skillbase.xml
// and skillbase.bin) and item table (item.xml and item.bin), so the two
// forms always agree. Each names an icon of the action bars' block of
// icon.xml (skills 101-104, items 201-204).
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

struct SampleItem {
  uint32_t id;
  const char* name;
  uint16_t stack;
  uint16_t icon;
  const char* desc;
};

// Every skill is of level 1 and usable anywhere (need situation 3); every
// item is a usable, stackable kind (type 0x10000) of level 1.
const std::vector<SampleSkill>& SampleSkills();
const std::vector<SampleItem>& SampleItems();
inline constexpr uint8_t kSampleSkillLevel = 1;
inline constexpr uint8_t kSampleSkillSituation = 3;
inline constexpr uint32_t kSampleItemType = 0x10000;

// The makers "skills" and "items", each with the word "xml" or "bin".
void AddBarTableMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
