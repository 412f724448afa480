// Placeholder bodies of the skill book's members that are being built;
// each is replaced by its own file.
#include "client/dialogs/character/skill_book.h"

namespace client::dialogs {

using client::characters::CClientCharBase;
using client::hud::ActionBarInfo;

SkillInfoClient::SkillInfoClient() : zephrin::SkillInfo{} {}
uint16_t SkillInfoClient::resource() const { return 0; }
void SkillInfoClient::setResource(uint16_t) {}
// Kind 0 stands for no limit: IsCanSkillLearn skips it without asking the inventory.
uint8_t SkillInfoClient::learnLimitKind(int) const { return 0; }
uint32_t SkillInfoClient::learnLimitParameter(int) const { return 0; }
void SkillInfoClient::setLearnLimit(int, uint8_t, uint32_t) {}
BuffInfoClient::BuffInfoClient() : zephrin::BuffInfo{} {}
SkillTables::SkillTables() {}
// The level is part of the key, so each level of a skill is its own record. A miss gives the
// address of the one default record and not null, which lets callers dereference the result and
// recognise a miss by isDefault. Using find keeps a miss from adding an entry.
const SkillInfoClient* SkillTables::skill(uint16_t id, uint8_t level) {
  const auto found = skills_.find(SkillKey(id, level));
  return found == skills_.end() ? &defaultSkill_ : &found->second;
}
// It follows the same rule as skill(): an unknown id gives the address of the default buff, not
// null.
const BuffInfoClient* SkillTables::buff(uint32_t id) {
  const auto found = buffs_.find(id);
  return found == buffs_.end() ? &defaultBuff_ : &found->second;
}
// A second record with the same id and level replaces the first. Skill 120 at levels 1 and 2 takes
// two entries, and storing level 2 again overwrites only that one.
void SkillTables::storeSkill(const SkillInfoClient& record) {
  skills_[SkillKey(record._wID, record._cLevel)] = record;
}
void SkillTables::storeBuff(const BuffInfoClient& record) { buffs_[record._nID] = record; }
// Unlike skill(), this answers null and not the default record, so its result must be tested
// before use.
const SkillInfoClient* SkillTables::nextLevel(const SkillInfoClient&) { return nullptr; }
bool SkillTables::reloadSkills() { return false; }
bool SkillTables::reloadBuffs() { return false; }
bool SkillTables::loadSkillFromBin(const std::string&) { return false; }
bool SkillTables::loadSkillFromXml(const std::string&) { return false; }
bool SkillTables::loadBuffInfoFromBin(const std::string&) { return false; }
bool SkillTables::loadBuffInfoFromXml(const std::string&) { return false; }
bool SkillStageTables::load(const std::string&) { return false; }

LearnedSkills::LearnedSkills() {}
void LearnedSkills::reset() {}
// Null is the answer for a slot without an entry. OnA2CSkillLearn then refuses the message, and
// getSkillInfoByIndex passes the null on.
ActionBarInfo* LearnedSkills::getSkill(int32_t) { return nullptr; }
const ActionBarInfo* LearnedSkills::getSkill(int32_t) const { return nullptr; }
// Null means not learned. IsCanSkillLearn then refuses any level above 1 and goes on to the room
// check for level 1.
const ActionBarInfo* LearnedSkills::findSkill(uint16_t) const { return nullptr; }
ActionBarInfo* LearnedSkills::findSkill(uint16_t) { return nullptr; }
// Levels are unsigned bytes, so -1 cannot be mistaken for one.
int32_t LearnedSkills::GetSkillMaxLevel(uint16_t) const { return -1; }
bool LearnedSkills::hasSkillLevel(uint16_t, uint8_t) const { return false; }
int32_t LearnedSkills::findSkillIndex(uint16_t, uint8_t) const { return -1; }
bool LearnedSkills::setSkillEnchant(int32_t, uint16_t, uint16_t) { return false; }
bool LearnedSkills::clearSkillEnchant(int32_t) { return false; }
bool LearnedSkills::copySkillEntry(int32_t, ActionBarInfo&) const { return false; }
bool LearnedSkills::relevelActionBarEntry(ActionBarInfo&, uint16_t, uint8_t, uint8_t) {
  return false;
}
const zephrin::SkillData_Ver0* LearnedSkills::nextSkillData(SkillWalk&) const { return nullptr; }

void LinkSkillMessages(bool) {}

const SkillInfoClient* CDlgSkill::GetSkillInfoClient(uint16_t id, uint8_t level) {
  return m_tables.skill(id, level);
}
const BuffInfoClient* CDlgSkill::GetBuffInfoClient(uint32_t id) { return m_tables.buff(id); }
// The same lookup seen through the base type: an unknown skill gives the base part of the default
// record, not null.
const zephrin::SkillInfo* CDlgSkill::getSkillInfo(uint16_t id, uint8_t level) {
  return GetSkillInfoClient(id, level);
}
// The result of the table reload is passed on unchanged, so a failed reload is reported to the
// caller.
bool CDlgSkill::LoadSkillBaseInfo() { return m_tables.reloadSkills(); }
bool CDlgSkill::LoadBuffInfo() { return m_tables.reloadBuffs(); }
bool CDlgSkill::LoadSkillRes() { return false; }

const SkillInfoClient* CDlgSkill::getSkillInfoByIndex(int32_t) { return nullptr; }
bool CDlgSkill::IsCanSkillLearn(uint16_t, uint8_t, bool) { return false; }
// The same -1 that a handler gives for a message it cannot decode.
int32_t CDlgSkill::OnA2CSkillList(const uint8_t*, uint32_t) { return -1; }
int32_t CDlgSkill::OnA2CSkillLearn(const uint8_t*, uint32_t) { return -1; }

// The condition counts as met whatever the arguments are, and testCondition below answers
// likewise.
bool CDlgSkill::testConditionBySkillID(uint16_t, uint8_t, bool, int32_t, int32_t, int32_t,
                                       CClientCharBase*, int32_t) {
  return true;
}
bool CDlgSkill::testCondition(uint8_t, int32_t, bool, int32_t, int32_t, int32_t, CClientCharBase*,
                              int32_t) {
  return true;
}
int32_t CDlgSkill::getRaceSkillCount(int32_t) { return 0; }
int32_t CDlgSkill::getRaceSkillID(int32_t, int32_t) { return 0; }
// The 3 equals kDefaultTargetNeed, the answer used when the scripts say nothing about a skill.
int32_t CDlgSkill::getCondition_TargetNeed(uint16_t, uint8_t) { return 3; }
std::string CDlgSkill::createInfoInLua(uint16_t, uint8_t, int32_t) { return {}; }
// No null test is needed, because a miss gives the default record and so its description.
std::string CDlgSkill::getSkillDesc(uint16_t id, uint8_t level) {
  return m_tables.skill(id, level)->_sDesc;
}
bool CDlgSkill::testUserSkillCondition(CClientCharBase*, int32_t, int32_t, uint16_t, uint8_t,
                                       int32_t) {
  return false;
}
bool CDlgSkill::startAddSkillPro(int32_t, int32_t, int32_t) { return false; }
// The -1 equals kNoTalent, the answer for no talent, and leaves 0 distinct from it.
int32_t CDlgSkill::hasSkillOnSoulEquipIgnoreLevel(uint8_t, uint16_t) { return -1; }
bool CDlgSkill::isSoulSkillActived(uint8_t, uint16_t) { return false; }
bool CDlgSkill::hasSameSkillOnSoulEquip(int32_t, int32_t, int32_t) { return false; }

}  // namespace client::dialogs
