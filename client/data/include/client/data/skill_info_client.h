#pragma once
// A skill at one level as the client keeps it: the shared record, its icon
// and its description, with the fields that the shared record carries as
// plain bytes (resource, learning requirements, weapon mask) read and
// written by name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zephrin/skill_info.h"

namespace cvdata {

struct SkillInfoClient : zephrin::SkillInfo {
  // The longest name kept, in bytes (the record's room less its end).
  static constexpr size_t kNameBytes = 30;

  SkillInfoClient() : zephrin::SkillInfo{} {}

  int32_t _nIcon = 0;
  std::string _sDesc;

  // Keeps the first 30 bytes of the text as the name and ends it.
  void setName(std::string_view text);

  uint16_t resource() const;
  void setResource(uint16_t resource);
  // Learning requirement i from 0 to 2: its kind (1 a minimum player
  // level, 0 none) and parameter; 0 for any other index, where a setter
  // does nothing.
  uint8_t learnLimitKind(int i) const;
  uint32_t learnLimitParameter(int i) const;
  void setLearnLimit(int i, uint8_t kind, uint32_t parameter);
  // The weapon mask the skill needs (the shared record's second reserved
  // word).
  uint32_t needWeapon() const;
  void setNeedWeapon(uint32_t mask);
};

}  // namespace cvdata
