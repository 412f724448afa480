#pragma once
// The client's skill table: the static description of every skill at each
// of its levels, from "skillbase.bin" (or "skillbase.xml" when there is no
// binary form) in the data folder. Filled on the first lookup and tried
// again at every lookup while it is empty; a skill or level the table
// lacks is answered with the default record, never with nothing. One
// object, made on first use; main thread only. Records are never removed
// (a reload overwrites a key's record in place), so the pointers handed
// out stay valid for the run.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "client/data/data_files.h"
#include "zephrin/skill_info.h"

namespace cvdata {

// One skill at one level: the shared record, its icon and its description.
struct SkillInfoClient : zephrin::SkillInfo {
  SkillInfoClient() : zephrin::SkillInfo{} {}

  int32_t _nIcon = 0;
  std::string _sDesc;

  // The fields the shared record carries as plain bytes.
  uint16_t resource() const;
  // Learning requirement 1 to 3: its kind (1 a minimum player level, 0
  // none) and parameter; 0 for any other index.
  uint8_t learnLimit(int index) const;
  uint32_t learnLimitParameter(int index) const;
  uint32_t needWeapon() const;
  void setResource(uint16_t value);
  void setLearnLimit(int index, uint8_t kind, uint32_t parameter);
  void setNeedWeapon(uint32_t mask);
};

class SkillTable {
 public:
  static constexpr const char* kBinaryFile = "skillbase.bin";
  static constexpr const char* kXmlFile = "skillbase.xml";
  // The bytes of a binary record between its name and its description.
  static constexpr size_t kFixedBlockBytes = 86;
  // The longest name kept, in bytes.
  static constexpr size_t kNameBytes = 30;

  static SkillTable& instance();
  SkillTable();

  // The record of the skill at the level, or the default record; never
  // null.
  const SkillInfoClient* GetSkillInfoClient(uint16_t skillId, uint8_t level);
  // True for the default record (the table lacks that skill or level).
  bool isDefault(const SkillInfoClient* record) const { return record == &default_; }
  const SkillInfoClient& defaultRecord() const { return default_; }
  // Loads the table again on top of the present one: the binary form,
  // else the XML form.
  void LoadSkillBaseInfo();
  size_t size() const { return skills_.size(); }
  const std::map<uint32_t, SkillInfoClient>& skills() const { return skills_; }

  // True when the file was opened and read (also when it held no whole
  // record). A record cut short ends the reading with an Error line; the
  // records before it stay.
  bool loadSkillFromBin();
  // True when the file was read with its root "skills"; a file that
  // cannot be opened or has no such root is an Error line and false.
  bool loadSkillFromXml();

 private:
  void store(const SkillInfoClient& record);

  std::map<uint32_t, SkillInfoClient> skills_;
  SkillInfoClient default_;
  FileFailureLog binLog_;
  FileFailureLog xmlLog_;
};

// Appends the record in skillbase.bin's form: the id, level, name and
// description with their lengths and the fixed block between them; false
// (nothing appended) for a description longer than 65,535 bytes.
bool EncodeSkillRecord(const SkillInfoClient& record, std::string& out);

// One skillbase.bin record at data, with size bytes left: false when the
// bytes end inside it (used is then left alone). The skill book's tables
// read their records with it.
bool DecodeSkillRecord(const uint8_t* data, size_t size, SkillInfoClient& record, size_t& used);
// One "skill" element of skillbase.xml read into a fresh record.
void ReadSkillElement(const TiXmlElement& element, SkillInfoClient& record);

// The key of a skill's level in the table.
constexpr uint32_t SkillKey(uint16_t skillId, uint8_t level) {
  return static_cast<uint32_t>(skillId) << 16 | level;
}

}  // namespace cvdata
