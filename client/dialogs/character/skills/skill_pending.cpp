// Placeholder bodies of the skill book's members that are being built;
// each is replaced by its own file.
#include "client/dialogs/character/skill_book.h"

namespace client::dialogs {

using client::hud::ActionBarInfo;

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

}  // namespace client::dialogs
