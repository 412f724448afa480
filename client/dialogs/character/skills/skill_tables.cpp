// The skill and buff tables: their records' extra fields, the default
// records, the lazy first load and the reloads, and the lookups.
#include "client/dialogs/character/skill_tables.h"

#include "client/data/skill_table.h"
#include "orvix/engine/config.h"

namespace client::dialogs {
namespace {

// Where the shared record keeps the fields it carries as plain bytes.
constexpr int kResourceAt = 0, kLimitKindAt = 2, kLimitParameterAt = 5;
constexpr int kLearnLimits = 3;

uint32_t readU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void writeU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string configFile(const char* name) {
  return orvix::engine::Config::instance().getConfigPath() + name;
}

}  // namespace

SkillInfoClient::SkillInfoClient() : zephrin::SkillInfo{} {}

uint16_t SkillInfoClient::resource() const {
  return static_cast<uint16_t>(reserved0[kResourceAt] | reserved0[kResourceAt + 1] << 8);
}

void SkillInfoClient::setResource(uint16_t resource) {
  reserved0[kResourceAt] = static_cast<uint8_t>(resource);
  reserved0[kResourceAt + 1] = static_cast<uint8_t>(resource >> 8);
}

uint8_t SkillInfoClient::learnLimitKind(int i) const {
  return i >= 0 && i < kLearnLimits ? reserved0[kLimitKindAt + i] : 0;
}

uint32_t SkillInfoClient::learnLimitParameter(int i) const {
  return i >= 0 && i < kLearnLimits ? readU32(reserved0 + kLimitParameterAt + 4 * i) : 0;
}

void SkillInfoClient::setLearnLimit(int i, uint8_t kind, uint32_t parameter) {
  if (i < 0 || i >= kLearnLimits) return;
  reserved0[kLimitKindAt + i] = kind;
  writeU32(reserved0 + kLimitParameterAt + 4 * i, parameter);
}

uint32_t SkillInfoClient::needWeapon() const { return readU32(reserved1); }

BuffInfoClient::BuffInfoClient() : zephrin::BuffInfo{} {}

SkillTables::SkillTables() {
  // The data tables' default skill record: "NoSkill" with its red notice.
  const cvdata::SkillTable data;
  const cvdata::SkillInfoClient& absent = data.defaultRecord();
  static_cast<zephrin::SkillInfo&>(defaultSkill_) = absent;
  defaultSkill_._sDesc = absent._sDesc;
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
