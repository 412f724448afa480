#pragma once
// The monster tables: monster records of "mob.xml" with their book index,
// the log book of "logBook.xml", the pet compound pairs of
// "petCompound.xml", and the experience table of "exp.xml" that the skill
// table object holds. Each file is read when a lookup first needs it; a
// table that stays empty is tried again at its next lookup (the experience
// table is read once). Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "client/data/data_files.h"
#include "zephrin/game_records.h"

namespace cvdata {

struct MobInfoClient : zephrin::MobBaseInfo {
  uint16_t icon = 0;
  uint8_t strRank = 0;
  uint8_t vitRank = 0;
  uint8_t agiRank = 0;
  uint8_t intRank = 0;
  uint8_t staRank = 0;
  std::string desc;
};

struct LogBookEntry {
  uint16_t quest1 = 0;
  uint8_t condition1 = 0;
  uint16_t quest2 = 0;
  uint8_t flag = 0;
  std::string placeName, godSaid, geography, climate, species, boss, image;
  int32_t imageRect[4] = {};
  uint16_t mapId = 0;
};

class CMobDB {
 public:
  // Monster names fill a 31-byte field with its zero byte.
  static constexpr size_t kMaxNameBytes = 30;

  static CMobDB& instance();

  CMobDB();

  const MobInfoClient& getMobInfo(uint32_t id);
  const MobInfoClient* getMobInfoByBookId(uint32_t bookId);
  int32_t getBookCount();
  const LogBookEntry* getBookPoint(int32_t id);
  bool isPetCompoundPair(int32_t petA, int32_t petB);
  // The first log-book entry, in id order, that match accepts (the book is
  // read first when it is empty); null when none does.
  LogBookEntry* findBookPoint(const std::function<bool(int32_t id, const LogBookEntry&)>& match);

  void loadMobs();
  void loadLogBook();
  void loadPetCompound();

  const std::map<uint16_t, MobInfoClient>& mobs() const { return mobs_; }
  const std::unordered_map<uint16_t, uint16_t>& bookIndex() const { return bookIndex_; }
  const std::map<int32_t, LogBookEntry>& logs() const { return logs_; }

 private:
  std::map<uint16_t, MobInfoClient> mobs_;
  MobInfoClient default_{};
  std::unordered_map<uint16_t, uint16_t> bookIndex_;
  std::map<int32_t, LogBookEntry> logs_;
  std::set<uint64_t> petPairs_;
  FileFailureLog mobLog_;
  FileFailureLog logBookLog_;
  FileFailureLog petLog_;
};

// The name cut to at most kMaxNameBytes bytes, never inside a UTF-8
// character.
std::string CutMobName(const char* name);

// The rare value that marks a VIP pet's monster type (such a pet cannot be
// domesticated).
inline constexpr uint16_t kVipPetRare = 255;
// Whether the monster type of the shared table carries the VIP mark; false
// for an unknown type.
bool IsVipPetType(int32_t mobId);
// The player level that a pet of the monster type needs (the shared
// table's carry level); 0 for an unknown type.
uint16_t PetCarryLevel(int32_t mobId);

class SkillDBClient {
 public:
  static constexpr int kLevels = 257;
  static constexpr int kFallbackLevel = 31;

  static SkillDBClient& instance();

  // Row level for 0 to 255, row 31 for any other level; exp.xml is read on
  // the first call.
  const zephrin::ExpInfo& getExpInfo(int32_t level);
  void loadExpInfo();

 private:
  zephrin::ExpInfo rows_[kLevels] = {};
  bool loaded_ = false;
  FileFailureLog expLog_;
};

}  // namespace cvdata
