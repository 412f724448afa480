#pragma once
// The static table of professions: one display name and icon per
// (profession type, sub-type) pair, read once from "profession.xml" of the
// data folder, and the character action of each profession type. At most
// 50 records in one block, sorted by (signed sub-type, unsigned type).
// Main thread only.
#include <cstdint>

class TiXmlElement;

namespace client::dialogs {

struct ProfessionInfo {
  uint32_t id = 0;
  int32_t subid = 0;
  char name[32] = {};
  uint32_t icon = 0;
  uint32_t toolmodel = 0;
};

class ProfessionDB {
 public:
  static constexpr int32_t kCapacity = 50;

  // The process-wide table, loaded on the first call.
  static ProfessionDB& getInstance();
  // Replaces the process-wide table by a fresh one read from the data
  // folder now (the tests' way to change the file under it).
  static ProfessionDB& reloadInstance();

  // The record of the pair, or null with its Error line.
  const ProfessionInfo* GetProfessionInfo(uint32_t id, int32_t subid) const;
  // The record's name, or "Unknow Profession" with the same line.
  const char* getProfessionName(uint32_t id, int32_t subid) const;
  // The character action played while working at a profession type.
  static int32_t getAction(uint16_t professionType);

  // The index of the pair, or -1.
  int32_t find(uint32_t id, int32_t subid) const;
  // Stores the record in order; answers its index, or -1 when the pair is
  // present and keepExisting is set, or the table is full.
  int32_t insert(const ProfessionInfo& record, bool keepExisting);
  // Reads "profession.xml" of the data folder over the table. A file
  // without the root element leaves the table as it is, with an Info line.
  bool load();
  // One "skill" element: skipped with its line when "id", "subid" or
  // "name" is missing; a name longer than 31 bytes is cut at a character
  // boundary.
  void setProfessionInfo(const TiXmlElement& element);

  int32_t count() const { return count_; }
  const ProfessionInfo& at(int32_t index) const { return records_[index]; }

 private:
  ProfessionInfo records_[kCapacity] = {};
  int32_t count_ = 0;
};

}  // namespace client::dialogs
