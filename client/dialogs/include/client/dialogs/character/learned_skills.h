#pragma once
// The player's learned skills as the server reports them: 78 action-bar
// entries (the slot number is the server's) and the number of occupied
// ones, with the queries the rest of the client asks of them. Main thread
// only.
#include <array>
#include <cstdint>

#include "client/hud/actionbar/action_bar_info.h"
#include "zephrin/skill_info.h"

namespace client::dialogs {

inline constexpr int32_t kLearnedSkillSlots = 78;
// The entry's source: the skill book.
inline constexpr uint8_t kFromSkillBook = 7;

// Where a walk over the learned skills stands; each walk has its own.
struct SkillWalk {
  int32_t next = 0;
  zephrin::SkillData_Ver0 current{};
};

class LearnedSkills {
 public:
  LearnedSkills();

  // Every entry empty, count 0.
  void reset();
  int32_t count() const { return count_; }
  void setCount(int32_t count) { count_ = count; }

  // The entry 0..77; null for other indexes.
  client::hud::ActionBarInfo* getSkill(int32_t index);
  const client::hud::ActionBarInfo* getSkill(int32_t index) const;
  // The first occupied entry with the id; null when not learned.
  const client::hud::ActionBarInfo* findSkill(uint16_t id) const;
  client::hud::ActionBarInfo* findSkill(uint16_t id);

  // The learned level of the skill; -1 when not learned.
  int32_t GetSkillMaxLevel(uint16_t id) const;
  bool hasSkillLevel(uint16_t id, uint8_t level) const;
  // The entry with the id when level is 0 or its learned level reaches
  // level; -1 otherwise.
  int32_t findSkillIndex(uint16_t id, uint8_t level) const;
  bool setSkillEnchant(int32_t index, uint16_t enchantId, uint16_t rate);
  bool clearSkillEnchant(int32_t index);
  bool copySkillEntry(int32_t index, client::hud::ActionBarInfo& destination) const;
  // An action-bar entry of the book's skill at the old level follows to
  // the new one.
  static bool relevelActionBarEntry(client::hud::ActionBarInfo& entry, uint16_t id,
                                    uint8_t oldLevel, uint8_t newLevel);
  // The next occupied entry after the walk's place, or null at the end
  // (the walk then starts over).
  const zephrin::SkillData_Ver0* nextSkillData(SkillWalk& walk) const;

  // ---- the entries' enchant values and the server's records ----
  // The enchant skill id and rate of the entry 0..77; 0 for other indexes.
  uint16_t enchantSkillId(int32_t index) const;
  uint16_t enchantRate(int32_t index) const;
  // The server's record into the entry of its slot: a skill of the book
  // at both levels, with the record's enchant values; false (nothing
  // changed) for a slot of 78 or more.
  bool storeRecord(const zephrin::SkillData& record);
  // The entry as the shared record: slot, id, the level in use and the
  // enchant values; false for other indexes.
  bool skillData(int32_t index, zephrin::SkillData& out) const;
  // The entries that hold a skill (id not 0).
  int32_t occupiedEntries() const;

 private:
  struct Enchant {
    uint16_t skillId = 0;
    uint16_t rate = 0;
  };
  std::array<Enchant, kLearnedSkillSlots> enchants_{};

  std::array<client::hud::ActionBarInfo, kLearnedSkillSlots> entries_;
  int32_t count_ = 0;
};

}  // namespace client::dialogs
