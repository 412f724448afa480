// Placeholder bodies of the skill book's members that are being built;
// each is replaced by its own file.
#include "client/dialogs/character/skill_book.h"

namespace client::dialogs {

using client::characters::CClientCharBase;
using client::hud::ActionBarInfo;

LearnedSkills::LearnedSkills() {}
void LearnedSkills::reset() {}
ActionBarInfo* LearnedSkills::getSkill(int32_t) { return nullptr; }
const ActionBarInfo* LearnedSkills::getSkill(int32_t) const { return nullptr; }
const ActionBarInfo* LearnedSkills::findSkill(uint16_t) const { return nullptr; }
ActionBarInfo* LearnedSkills::findSkill(uint16_t) { return nullptr; }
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

CDlgSkill::CDlgSkill() = default;
CDlgSkill::~CDlgSkill() = default;
bool CDlgSkill::OnCreate(bool show, bool topMost) {
  return client::hud::CGroupDialog::OnCreate(show, topMost);
}
void CDlgSkill::onInitDlg() {}
int32_t CDlgSkill::ProcessMsg(orvix::engine::GUIEvent* event) {
  return client::hud::CGroupDialog::ProcessMsg(event);
}
void CDlgSkill::Show(bool show, bool withSound) {
  client::hud::CGroupDialog::Show(show, withSound);
}
bool CDlgSkill::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return client::hud::CGroupDialog::OnPrompt(control, content);
}
void CDlgSkill::rebuildSkillList() {}
void CDlgSkill::UpdatePage(const luabind::object&) {}
void CDlgSkill::refreshRow(int32_t, const luabind::object&) {}
void CDlgSkill::setPage(int32_t) {}
void CDlgSkill::addToPageList(uint32_t) {}
orvix::engine::GUI_cell* CDlgSkill::getCell(int32_t) const { return nullptr; }
bool CDlgSkill::copyPageSkill(int32_t, ActionBarInfo&) { return false; }
std::string CDlgSkill::getLevelString(const ActionBarInfo&) { return {}; }
bool CDlgSkill::CreateSkillPrompt(uint16_t, uint8_t, int32_t, orvix::engine::SuPrompt*, bool, bool,
                                  bool, bool) {
  return false;
}
void CDlgSkill::CreateLuaSkillPrompt(uint16_t, uint8_t, int32_t, orvix::engine::SuPrompt*, bool) {}
bool CDlgSkill::updateCD(const luabind::object&) { return true; }

const SkillInfoClient* CDlgSkill::getSkillInfoByIndex(int32_t) { return nullptr; }
bool CDlgSkill::IsCanSkillLearn(uint16_t, uint8_t, bool) { return false; }
int32_t CDlgSkill::OnA2CSkillList(const uint8_t*, uint32_t) { return -1; }
int32_t CDlgSkill::OnA2CSkillLearn(const uint8_t*, uint32_t) { return -1; }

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
int32_t CDlgSkill::getCondition_TargetNeed(uint16_t, uint8_t) { return 3; }
std::string CDlgSkill::createInfoInLua(uint16_t, uint8_t, int32_t) { return {}; }
std::string CDlgSkill::getSkillDesc(uint16_t id, uint8_t level) {
  return m_tables.skill(id, level)->_sDesc;
}
bool CDlgSkill::testUserSkillCondition(CClientCharBase*, int32_t, int32_t, uint16_t, uint8_t,
                                       int32_t) {
  return false;
}
bool CDlgSkill::startAddSkillPro(int32_t, int32_t, int32_t) { return false; }
int32_t CDlgSkill::hasSkillOnSoulEquipIgnoreLevel(uint8_t, uint16_t) { return -1; }
bool CDlgSkill::isSoulSkillActived(uint8_t, uint16_t) { return false; }
bool CDlgSkill::hasSameSkillOnSoulEquip(int32_t, int32_t, int32_t) { return false; }

}  // namespace client::dialogs
