// The skill book as the client's skill database: its skill, buff and stage
// tables, read from the configuration folder.
#include "client/dialogs/character/skill_book.h"
#include "orvix/engine/config.h"

namespace client::dialogs {

const SkillInfoClient* CDlgSkill::GetSkillInfoClient(uint16_t id, uint8_t level) {
  return m_tables.skill(id, level);
}

const BuffInfoClient* CDlgSkill::GetBuffInfoClient(uint32_t id) { return m_tables.buff(id); }

const zephrin::SkillInfo* CDlgSkill::getSkillInfo(uint16_t id, uint8_t level) {
  return GetSkillInfoClient(id, level);
}

bool CDlgSkill::LoadSkillBaseInfo() { return m_tables.reloadSkills(); }

bool CDlgSkill::LoadBuffInfo() { return m_tables.reloadBuffs(); }

bool CDlgSkill::LoadSkillRes() {
  return m_stages.load(orvix::engine::Config::instance().getConfigPath() + "skillres.xml");
}

}  // namespace client::dialogs
