// The skill classes of the registration's own list.
#include <luabind/luabind.hpp>

#include "common/packed_field.h"
#include "gamelogic/function_scopes.h"
#include "zephrin/game_records.h"
#include "zephrin/skill_info.h"

namespace zephrin {
namespace {

// Null until setSkillProficiencyRule is called; until then skillMaxProficiency, and with it the
// script's GetMaxPROFICIENCY, answers 0.
SkillProficiencyRule proficiencyRule = nullptr;

}  // namespace

// Replaces the rule for the whole process; passing null brings back the answer 0.
void setSkillProficiencyRule(SkillProficiencyRule rule) { proficiencyRule = rule; }

int32_t skillMaxProficiency(const SkillInfo& skill) {
  return proficiencyRule != nullptr ? proficiencyRule(skill) : 0;
}

namespace gamelogic {
namespace {

using S = SkillInfo;

// The cast reads the 16 bits as signed, so a stored 0xFFFF reaches scripts as -1. The index counts
// from 0, which makes GetSkillFunc1 the same as GetSkillFunc(0).
int skillFunc(const SkillInfo& skill, int index) {
  return static_cast<int16_t>(ZEPHRIN_PACKED_ENTRY_OR_ZERO(skill, func, index));
}
int skillFunc1(const SkillInfo& skill) { return skillFunc(skill, 0); }
int skillFunc2(const SkillInfo& skill) { return skillFunc(skill, 1); }
int skillFunc3(const SkillInfo& skill) { return skillFunc(skill, 2); }
int32_t skillValueX(const SkillInfo& skill, int index) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(skill, valueX, index);
}
int32_t skillValueY(const SkillInfo& skill, int index) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(skill, valueY, index);
}
// The name is stored in a fixed field, so it is turned into a string for scripts instead of being
// bound as a raw array.
std::string skillName(const SkillInfo& skill) { return fieldText(skill.name); }
// One shared bit is enough: property 1 with mask 3 gives true. A mask of 0 gives false.
bool checkProperty(const SkillInfo& skill, int32_t mask) {
  return (ZEPHRIN_PACKED(S, _wProperty)::get(skill) & mask) != 0;
}
bool checkNeedTarget(const SkillInfo& skill, int32_t mask) {
  // The same any-bit test as checkProperty, with the script's signed mask converted to unsigned
  // first.
  return (ZEPHRIN_PACKED(S, _wNeedTarget)::get(skill) & static_cast<uint32_t>(mask)) != 0;
}
// Looks at all three function entries, so the order in which a skill lists them does not matter.
// It compares the sign-extended value from skillFunc, so an id above 32767 never matches.
bool usesFunction(const SkillInfo& skill, int id) {
  for (int i = 0; i < 3; ++i)
    if (skillFunc(skill, i) == id) return true;
  return false;
}
// Both tests may hold for one skill, since its entries can contain 16 and 17 side by side.
bool isSkillAtkP(const SkillInfo& skill) { return usesFunction(skill, 16); }
bool isSkillAtkM(const SkillInfo& skill) { return usesFunction(skill, 17); }

// A derived record is not standard-layout, so its own packed fields are
// copied by name rather than by offset.
int enchantSkillId(const SkillData& data) { return data._wEnchantSkillID; }
// Keeps the low 16 bits of the script's number: 65537 is stored as 1, and -1 is read back as
// 65535.
void setEnchantSkillId(SkillData& data, int id) {
  data._wEnchantSkillID = static_cast<uint16_t>(id);
}
int skillRate(const SkillData& data) { return data._wRate; }
void setSkillRate(SkillData& data, int rate) { data._wRate = static_cast<uint16_t>(rate); }

}  // namespace

luabind::scope skillScopes() {
  using luabind::class_;
  using V = SkillData_Ver0;
  // A property with ZEPHRIN_SET can be assigned by scripts; those with just ZEPHRIN_GET, such as
  // _cRange and _wProperty, are read-only. SkillData_Ver0 is registered ahead of SkillData, which
  // names it as base, so a SkillData also offers _cPos, _cLevel and _wSkillID. The classes are
  // bound without constructors, so scripts work on objects they get from native code.
  return class_<SkillInfo>("SkillInfo")
             .property("_wID", ZEPHRIN_GET(S, _wID), ZEPHRIN_SET(S, _wID))
             .property("_cLevel", ZEPHRIN_GET(S, _cLevel), ZEPHRIN_SET(S, _cLevel))
             .property("_wNeedTarget", ZEPHRIN_GET(S, _wNeedTarget), ZEPHRIN_SET(S, _wNeedTarget))
             .property("_cRange", ZEPHRIN_GET(S, _cRange))
             .property("_sName", &skillName)
             .property("_cType", ZEPHRIN_GET(S, _cType), ZEPHRIN_SET(S, _cType))
             .property("_wProperty", ZEPHRIN_GET(S, _wProperty))
             .property("_nSpeed", ZEPHRIN_GET(S, _nSpeed), ZEPHRIN_SET(S, _nSpeed))
             .property("_wUseMP", ZEPHRIN_GET(S, _wUseMP), ZEPHRIN_SET(S, _wUseMP))
             .property("_wUseRage", ZEPHRIN_GET(S, _wUseRage), ZEPHRIN_SET(S, _wUseRage))
             .property("_nUseItem", ZEPHRIN_GET(S, _nUseItem), ZEPHRIN_SET(S, _nUseItem))
             .property("_wRate", ZEPHRIN_GET(S, _wRate), ZEPHRIN_SET(S, _wRate))
             .property("_cNeedSituation", ZEPHRIN_GET(S, _cNeedSituation))
             .property("_nTargetSort", ZEPHRIN_GET(S, _nTargetSort))
             .def("GetSkillFunc1", &skillFunc1)
             .def("GetSkillFunc2", &skillFunc2)
             .def("GetSkillFunc3", &skillFunc3)
             .def("GetSkillFunc", &skillFunc)
             .def("GetSkillValueX", &skillValueX)
             .def("GetSkillValueY", &skillValueY)
             .def("GetMaxPROFICIENCY", &skillMaxProficiency)
             .def("checkSkillProperty", &checkProperty)
             .def("checkNeedTargetType", &checkNeedTarget)
             .def("isSkillAtkP", &isSkillAtkP)
             .def("isSkillAtkM", &isSkillAtkM),
         class_<SkillData_Ver0>("SkillData_Ver0")
             .property("_cPos", ZEPHRIN_GET(V, _cPos), ZEPHRIN_SET(V, _cPos))
             .property("_cLevel", ZEPHRIN_GET(V, _cLevel), ZEPHRIN_SET(V, _cLevel))
             .property("_wSkillID", ZEPHRIN_GET(V, _wSkillID), ZEPHRIN_SET(V, _wSkillID)),
         class_<SkillData, SkillData_Ver0>("SkillData")
             .property("_wEnchantSkillID", &enchantSkillId, &setEnchantSkillId)
             .property("_wRate", &skillRate, &setSkillRate),
         class_<ISkillDB>("ISkillDB").def("getSkillInfo", &ISkillDB::getSkillInfo);
}

}  // namespace gamelogic
}  // namespace zephrin
