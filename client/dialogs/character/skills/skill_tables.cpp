// The skill and buff tables: the default records, the lazy first load and
// the reloads, and the lookups.
#include "client/dialogs/character/skill_tables.h"

#include "orvix/engine/config.h"

namespace client::dialogs {
namespace {

std::string configFile(const char* name) {
  return orvix::engine::Config::instance().getConfigPath() + name;
}

}  // namespace

SkillTables::SkillTables() {
  defaultSkill_.setName("NoSkill");
  defaultSkill_._sDesc = "\\cFF0000Can not find this skill info\xEF\xBC\x81";
  defaultBuff_._sName = "Unknown buff";
  defaultBuff_._sDesc = "Error!";
}

const SkillInfoClient* SkillTables::skill(uint16_t id, uint8_t level) {
  if (skills_.empty() && !skillLoadTried_) reloadSkills();
  const auto found = skills_.find(SkillKey(id, level));
  return found == skills_.end() ? &defaultSkill_ : &found->second;
}

const BuffInfoClient* SkillTables::buff(uint32_t id) {
  if (buffs_.empty() && !buffLoadTried_) reloadBuffs();
  const auto found = buffs_.find(id);
  return found == buffs_.end() ? &defaultBuff_ : &found->second;
}

const SkillInfoClient* SkillTables::nextLevel(const SkillInfoClient& record) {
  // uint8_t arithmetic: level 255 asks for level 0.
  const SkillInfoClient* next = skill(record._wID, static_cast<uint8_t>(record._cLevel + 1));
  return next->_wID == 0 ? nullptr : next;
}

bool SkillTables::reloadSkills() {
  // Remembered so that lookups do not open the files again when they
  // held nothing; only a reload tries again.
  skillLoadTried_ = true;
  return loadSkillFromBin(configFile("skillbase.bin")) ||
         loadSkillFromXml(configFile("skillbase.xml"));
}

bool SkillTables::reloadBuffs() {
  buffLoadTried_ = true;
  return loadBuffInfoFromBin(configFile("buffinfo.bin")) ||
         loadBuffInfoFromXml(configFile("buffinfo.xml"));
}

void SkillTables::storeSkill(const SkillInfoClient& record) {
  skills_[SkillKey(record._wID, record._cLevel)] = record;
}

void SkillTables::storeBuff(const BuffInfoClient& record) { buffs_[record._nID] = record; }

}  // namespace client::dialogs
