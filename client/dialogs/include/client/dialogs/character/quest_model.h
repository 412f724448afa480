#pragma once
// The quest log's model: the current task's record and conditions (the
// 36-byte wire form, also the stored form), the sorted array of at most 20
// current tasks, the finished-task set of 80 words and the deadlines of
// timed tasks. Main thread only.
#include <array>
#include <bit>
#include <cstdint>
#include <map>

namespace client::dialogs {

#pragma pack(push, 1)
// One counted condition: kind 0 unused, 1 item, 2 pet, 3 monster kill,
// 4 event, 5 extended event; the target's id, the count reached and the
// count needed.
struct TaskCondition {
  uint8_t kind;
  uint32_t target;
  uint8_t count;
  uint8_t need;
};

// One current task. Time kind 1: a time limit (fails at the deadline);
// 2: a waiting time (complete at the deadline); else no time. The time's
// magnitude is the deadline in server-clock seconds, negative for online
// time; 0 no deadline.
struct TaskRecord {
  uint16_t id;
  uint8_t timeKind;
  int32_t time;
  uint8_t defeated;
  TaskCondition conditions[4];
};
#pragma pack(pop)

static_assert(sizeof(TaskCondition) == 7, "a condition is 7 bytes on the wire");
static_assert(sizeof(TaskRecord) == 36, "a task record is 36 bytes on the wire");
static_assert(std::endian::native == std::endian::little, "the records are read in place");

inline constexpr int32_t kMaxTasks = 20;
inline constexpr int32_t kTaskConditions = 4;
inline constexpr uint8_t kTimeLimit = 1;
inline constexpr uint8_t kWaitingTime = 2;
// The computed task states.
inline constexpr uint8_t kTaskInProgress = 0;
inline constexpr uint8_t kTaskComplete = 1;
inline constexpr uint8_t kTaskFailed = 2;
inline constexpr uint8_t kNoTask = 255;

// The magnitude of a record's time, in 64 bits (so -2^31 stays positive).
inline int64_t TaskDeadline(int32_t time) { return time < 0 ? -int64_t{time} : int64_t{time}; }

// The current tasks in ascending id order without gaps.
class CompositorArray {
 public:
  static constexpr int32_t kSize = kMaxTasks;

  // The index of the id (binary search), or -1.
  int32_t findMember(uint16_t id) const;
  // Stores the record at its sorted place; an existing id is overwritten
  // (or -1 when noReplace). -1 for a new id when 20 are held. The index.
  int32_t addMember(const TaskRecord& record, bool noReplace);
  // Removes the id; false when not held.
  bool delMember(uint16_t id);
  TaskRecord* getMemberPtr(int32_t index);
  const TaskRecord* getMemberPtr(int32_t index) const;
  // The records in the order given: more than 20 are cut (with a line),
  // fewer than 1 empty the array.
  void initArray(const TaskRecord* records, int32_t count);
  void clear();
  int32_t count() const { return m_nCount; }

 private:
  std::array<TaskRecord, kSize> m_aMembers{};
  int32_t m_nCount = 0;
};

// The finished-task set: task id n is bit (n & 31) of word (n >> 5).
class FinishedTasks {
 public:
  static constexpr uint32_t kWords = 80;
  static constexpr uint32_t kIds = kWords * 32;

  bool has(uint32_t id) const { return id < kIds && (m_aWords[id >> 5] >> (id & 31) & 1u) != 0; }
  // False (nothing changed) for an id of 2560 or more.
  bool set(uint32_t id);
  bool clear(uint32_t id);
  void clearAll() { m_aWords.fill(0); }
  // The first words given (at most 80); the words past them cleared.
  void assign(const uint32_t* words, uint32_t count);
  const std::array<uint32_t, kWords>& words() const { return m_aWords; }

 private:
  std::array<uint32_t, kWords> m_aWords{};
};

// The deadlines of the timed tasks whose time has not run out.
using TaskTimeouts = std::map<uint32_t, uint32_t>;

}  // namespace client::dialogs
