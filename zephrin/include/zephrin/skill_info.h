#pragma once
// The static description of a skill at one level, the skill entries of a
// character, and the interface of the client's skill table.
#include <cstddef>
#include <cstdint>

namespace zephrin {

#pragma pack(push, 1)

struct SkillInfo {
  uint16_t _wID;
  uint8_t _cLevel;
  char name[31];
  uint8_t _cType;
  uint16_t _wProperty;  // SKILLPROPERTY_ flags
  uint8_t reserved0[21];
  uint8_t _cNeedSituation;  // a NEEDOCCASION_ value
  uint32_t _nTargetSort;    // TARGETSORT_ flags
  uint32_t _wNeedTarget;    // TARGETTYPE_ flags, 32 bits despite the name
  uint8_t reserved1[4];
  int32_t _nUseItem;
  uint16_t _wUseMP;
  uint16_t _wUseRage;
  int32_t _nSpeed;
  uint8_t _cRange;  // a SKILLRANGE_ value
  uint16_t _wRate;
  uint16_t func[3];
  int32_t valueX[3];
  int32_t valueY[3];
};

struct SkillData_Ver0 {
  uint8_t _cPos;
  uint16_t _wSkillID;
  uint8_t _cLevel;
};

struct SkillData : SkillData_Ver0 {
  uint16_t _wEnchantSkillID;
  uint16_t _wRate;
};

#pragma pack(pop)

static_assert(offsetof(SkillInfo, _cType) == 34 && offsetof(SkillInfo, _cNeedSituation) == 58 &&
              offsetof(SkillInfo, _wNeedTarget) == 63 && offsetof(SkillInfo, _nUseItem) == 71 &&
              offsetof(SkillInfo, _cRange) == 83 && offsetof(SkillInfo, func) == 86 &&
              offsetof(SkillInfo, valueY) == 104 && sizeof(SkillInfo) == 116);
static_assert(sizeof(SkillData_Ver0) == 4 && sizeof(SkillData) == 8);

// The client's skill table.
class ISkillDB {
 public:
  virtual ~ISkillDB() = default;
  // The description of the skill at that level, or null.
  virtual const SkillInfo* getSkillInfo(uint16_t skillId, uint8_t level) = 0;
};

// The greatest proficiency of a skill, which the skill dialog computes with
// its scripts; 0 until the dialog installs its rule.
using SkillProficiencyRule = int32_t (*)(const SkillInfo& skill);
void setSkillProficiencyRule(SkillProficiencyRule rule);
int32_t skillMaxProficiency(const SkillInfo& skill);

}  // namespace zephrin
