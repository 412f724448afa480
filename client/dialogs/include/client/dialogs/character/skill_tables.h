#pragma once
// The static skill and buff descriptions: one skill record per (skill id,
// level) and one buff record per buff id, read lazily from the
// configuration folder ("skillbase.bin", else "skillbase.xml";
// "buffinfo.bin", else "buffinfo.xml"). A lookup never answers null: a
// missing key answers the table's default record. Records are owned by the
// tables and stay where they are while the tables live (loading a key again
// overwrites its record in place). Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "client/data/buff_info_client.h"
#include "client/data/skill_info_client.h"

namespace client::dialogs {

// The records are the data library's; the book's names keep its call sites
// short.
using SkillInfoClient = cvdata::SkillInfoClient;
using BuffInfoClient = cvdata::BuffInfoClient;

// The key of a skill record.
constexpr uint32_t SkillKey(uint16_t id, uint8_t level) {
  return static_cast<uint32_t>(id) << 16 | level;
}

class SkillTables {
 public:
  SkillTables();

  // The record, or the default record; never null. The first lookup (or
  // the first after a failed load) loads the file.
  const SkillInfoClient* skill(uint16_t id, uint8_t level);
  const BuffInfoClient* buff(uint32_t id);
  // The record of (id, level + 1), level 255 wrapping to 0; null when the
  // lookup gives the default record.
  const SkillInfoClient* nextLevel(const SkillInfoClient& record);

  const SkillInfoClient& defaultSkill() const { return defaultSkill_; }
  const BuffInfoClient& defaultBuff() const { return defaultBuff_; }
  bool isDefault(const SkillInfoClient* record) const { return record == &defaultSkill_; }
  bool isDefault(const BuffInfoClient* record) const { return record == &defaultBuff_; }

  // Loads the skill table again over the present one (binary form, else
  // XML); true when a file was read.
  bool reloadSkills();
  bool reloadBuffs();

  // The loaders of one file, by full path; true when the file was opened
  // and read.
  bool loadSkillFromBin(const std::string& path);
  bool loadSkillFromXml(const std::string& path);
  bool loadBuffInfoFromBin(const std::string& path);
  bool loadBuffInfoFromXml(const std::string& path);

  // Stores a record under its key, replacing an older one.
  void storeSkill(const SkillInfoClient& record);
  void storeBuff(const BuffInfoClient& record);

  const std::map<uint32_t, SkillInfoClient>& skills() const { return skills_; }
  const std::map<uint32_t, BuffInfoClient>& buffs() const { return buffs_; }

 private:
  std::map<uint32_t, SkillInfoClient> skills_;
  std::map<uint32_t, BuffInfoClient> buffs_;
  SkillInfoClient defaultSkill_;
  BuffInfoClient defaultBuff_;
  // A load that found nothing is not tried again by lookups; only the
  // reloads try again.
  bool skillLoadTried_ = false;
  bool buffLoadTried_ = false;
};

}  // namespace client::dialogs
