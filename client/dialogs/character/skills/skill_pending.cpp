// Placeholder bodies of the skill book's members that are being built;
// each is replaced by its own file.
#include "client/dialogs/character/skill_book.h"

namespace client::dialogs {

using client::characters::CClientCharBase;
using client::hud::ActionBarInfo;

SkillInfoClient::SkillInfoClient() : zephrin::SkillInfo{} {}
uint16_t SkillInfoClient::resource() const { return 0; }
void SkillInfoClient::setResource(uint16_t) {}
uint8_t SkillInfoClient::learnLimitKind(int) const { return 0; }
uint32_t SkillInfoClient::learnLimitParameter(int) const { return 0; }
void SkillInfoClient::setLearnLimit(int, uint8_t, uint32_t) {}
BuffInfoClient::BuffInfoClient() : zephrin::BuffInfo{} {}
SkillTables::SkillTables() {}
const SkillInfoClient* SkillTables::skill(uint16_t id, uint8_t level) {
  const auto found = skills_.find(SkillKey(id, level));
  return found == skills_.end() ? &defaultSkill_ : &found->second;
}
const BuffInfoClient* SkillTables::buff(uint32_t id) {
  const auto found = buffs_.find(id);
  return found == buffs_.end() ? &defaultBuff_ : &found->second;
}
void SkillTables::storeSkill(const SkillInfoClient& record) {
  skills_[SkillKey(record._wID, record._cLevel)] = record;
}
void SkillTables::storeBuff(const BuffInfoClient& record) { buffs_[record._nID] = record; }
const SkillInfoClient* SkillTables::nextLevel(const SkillInfoClient&) { return nullptr; }
bool SkillTables::reloadSkills() { return false; }
bool SkillTables::reloadBuffs() { return false; }
bool SkillTables::loadSkillFromBin(const std::string&) { return false; }
bool SkillTables::loadSkillFromXml(const std::string&) { return false; }
bool SkillTables::loadBuffInfoFromBin(const std::string&) { return false; }
bool SkillTables::loadBuffInfoFromXml(const std::string&) { return false; }
bool SkillStageTables::load(const std::string&) { return false; }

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

const SkillInfoClient* CDlgSkill::GetSkillInfoClient(uint16_t id, uint8_t level) {
  return m_tables.skill(id, level);
}
const BuffInfoClient* CDlgSkill::GetBuffInfoClient(uint32_t id) { return m_tables.buff(id); }
const zephrin::SkillInfo* CDlgSkill::getSkillInfo(uint16_t id, uint8_t level) {
  return GetSkillInfoClient(id, level);
}
bool CDlgSkill::LoadSkillBaseInfo() { return m_tables.reloadSkills(); }
bool CDlgSkill::LoadBuffInfo() { return m_tables.reloadBuffs(); }
bool CDlgSkill::LoadSkillRes() { return false; }


}  // namespace client::dialogs
