// The quest log's model: the sorted current tasks, the finished-task set,
// and the queries and time rules of CQuestManage.
#include "client/dialogs/character/quest_model.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

// Holds the current tasks in a fixed array sorted by ascending id without duplicates, which this
// binary search relies on, and the finished tasks as one bit per id. Adding and deleting shift the
// entries to keep that order, so an index is good only until the next change. The CQuestManage
// queries look a task up there and compare its time with the server clock, taken from the
// installed services. Queries for a task that is not held return a neutral value instead of
// failing.
int32_t CompositorArray::findMember(uint16_t id) const {
  int32_t low = 0;
  int32_t high = m_nCount - 1;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const uint16_t here = m_aMembers[static_cast<size_t>(middle)].id;
    if (here == id) return middle;
    if (here < id)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

// Returns the index where the record now stands, or -1 if it was refused. With ids 3, 7, 9, adding
// 5 stops at index 1, moves 9 and 7 up one place and returns 1.
int32_t CompositorArray::addMember(const TaskRecord& record, bool noReplace) {
  const int32_t found = findMember(record.id);
  if (found >= 0) {
    if (noReplace) return -1;
    m_aMembers[static_cast<size_t>(found)] = record;
    return found;
  }
  // Checked after the search, so a full array still accepts a new record for a task it already
  // holds.
  if (m_nCount >= kSize) return -1;
  int32_t at = 0;
  while (at < m_nCount && m_aMembers[static_cast<size_t>(at)].id < record.id) ++at;
  // Runs from the top down so that each entry is copied before its slot is overwritten.
  for (int32_t i = m_nCount; i > at; --i)
    m_aMembers[static_cast<size_t>(i)] = m_aMembers[static_cast<size_t>(i - 1)];
  m_aMembers[static_cast<size_t>(at)] = record;
  ++m_nCount;
  return at;
}

bool CompositorArray::delMember(uint16_t id) {
  const int32_t found = findMember(id);
  if (found < 0) return false;
  for (int32_t i = found; i + 1 < m_nCount; ++i)
    m_aMembers[static_cast<size_t>(i)] = m_aMembers[static_cast<size_t>(i + 1)];
  --m_nCount;
  // The vacated last slot is blanked, so no old record stays beyond the count.
  m_aMembers[static_cast<size_t>(m_nCount)] = TaskRecord{};
  return true;
}

// The pointer refers to a slot, not to a task: after an add or a delete the same slot may hold
// another task.
TaskRecord* CompositorArray::getMemberPtr(int32_t index) {
  return index >= 0 && index < m_nCount ? &m_aMembers[static_cast<size_t>(index)] : nullptr;
}
const TaskRecord* CompositorArray::getMemberPtr(int32_t index) const {
  return index >= 0 && index < m_nCount ? &m_aMembers[static_cast<size_t>(index)] : nullptr;
}

// Copies the records as they come and does not sort them; the caller must pass ascending, unique
// ids or findMember will miss tasks.
void CompositorArray::initArray(const TaskRecord* records, int32_t count) {
  if (count > kSize) {
    orvix::kernel::LogInfo("[CompositorArray::initArray]nMemberNum:%d > Size\r\n", count);
    count = kSize;
  }
  clear();
  if (count < 1 || records == nullptr) return;
  std::copy(records, records + count, m_aMembers.begin());
  m_nCount = count;
}

void CompositorArray::clear() {
  m_aMembers.fill(TaskRecord{});
  m_nCount = 0;
}

bool FinishedTasks::set(uint32_t id) {
  if (id >= kIds) return false;
  // The upper bits choose the word and the low five the bit: id 70 is bit 6 of word 2.
  m_aWords[id >> 5] |= 1u << (id & 31);
  return true;
}

bool FinishedTasks::clear(uint32_t id) {
  if (id >= kIds) return false;
  m_aWords[id >> 5] &= ~(1u << (id & 31));
  return true;
}

void FinishedTasks::assign(const uint32_t* words, uint32_t count) {
  m_aWords.fill(0);
  if (words != nullptr) std::copy(words, words + std::min(count, kWords), m_aWords.begin());
}

namespace {
uint32_t now() { return InstalledQuestServices().serverTime(); }

// The spare time is computed in 64 bits and cut to the int32 range here, so extreme values
// saturate instead of wrapping.
int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t conditionCount(const TaskRecord* task, uint8_t kind, uint32_t target) {
  if (task == nullptr) return -1;
  // The first match wins. The -1 below tells a missing condition apart from one whose count is
  // still 0.
  for (const TaskCondition& condition : task->conditions)
    if (condition.kind == kind && condition.target == target) return condition.count;
  return -1;
}
}  // namespace

uint16_t CQuestManage::getTaskIDByIndex(int32_t index) const {
  const TaskRecord* task = _Tasks.getMemberPtr(index);
  return task != nullptr ? task->id : 0;
}

int32_t CQuestManage::getTaskTimeSpare(uint16_t id, uint8_t& kind) const {
  const TaskRecord* task = getTask(id);
  if (task == nullptr) {
    kind = kNoTask;
    return 0;
  }
  if (task->timeKind != kTimeLimit && task->timeKind != kWaitingTime) {
    kind = 0;
    return 0;
  }
  kind = task->timeKind;
  const int64_t clock = now();
  // The sign of the stored time is kept in the result. At clock 940, a time of 1000 gives 60 and a
  // time of -1000 gives -60; once the clock reaches 1000 both give 0.
  if (task->time > 0) {
    const int64_t left = int64_t{task->time} - clock;
    return left < 1 ? 0 : clampToInt32(left);
  }
  if (task->time < 0) {
    const int64_t left = int64_t{task->time} + clock;
    return left >= 0 ? 0 : clampToInt32(left);
  }
  return 0;
}

bool CQuestManage::checkTaskTime(uint16_t id) const {
  const TaskRecord* task = getTask(id);
  if (task == nullptr) {
    orvix::kernel::LogInfo("[CQuestManage::checkTaskTime]: player not have taskID(%d)\r\n", id);
    return false;
  }
  const int64_t deadline = TaskDeadline(task->time);
  const int64_t clock = now();
  // The two kinds are opposites at the same deadline. With deadline 500 and clock 500 a time limit
  // no longer holds, while a waiting time is already over and passes.
  if (task->timeKind == kTimeLimit) return deadline > clock;
  if (task->timeKind == kWaitingTime) return deadline <= clock;
  return true;
}

// A spare time of 0 also stands for a task not held or without a timed kind, so this returns true
// for those as well.
bool CQuestManage::checkTaskTimeEnd(uint16_t id) const {
  uint8_t kind = 0;
  return getTaskTimeSpare(id, kind) == 0;
}

// The tests run in order of precedence: a defeat outranks everything, then a passed limit, then a
// wait still running. The completion check of the services is asked only when none of these
// decides.
bool CQuestManage::calcTaskState(int32_t index, uint8_t& state) const {
  const TaskRecord* task = _Tasks.getMemberPtr(index);
  if (task == nullptr) {
    state = kNoTask;
    return false;
  }
  if (task->defeated != 0) {
    state = kTaskFailed;
    return true;
  }
  const int64_t deadline = TaskDeadline(task->time);
  const int64_t clock = now();
  if (task->timeKind == kTimeLimit && deadline < clock) {
    state = kTaskFailed;
    return true;
  }
  if (task->timeKind == kWaitingTime && deadline > clock) {
    state = kTaskInProgress;
    return true;
  }
  state = InstalledQuestServices().checkComplete(task->id) ? kTaskComplete : kTaskInProgress;
  return true;
}

// An index outside the list yields kNoTask.
uint8_t CQuestManage::getTaskStateByIndex(int32_t index) const {
  uint8_t state = kNoTask;
  calcTaskState(index, state);
  return state;
}

uint8_t CQuestManage::isTaskDefeat(uint16_t id) const {
  const TaskRecord* task = getTask(id);
  return task != nullptr ? task->defeated : 0;
}

int32_t CQuestManage::getMonsterKillCount(uint16_t task, uint32_t target) const {
  return conditionCount(getTask(task), 3, target);
}
int32_t CQuestManage::getEventDoneCount(uint16_t task, uint32_t target) const {
  return conditionCount(getTask(task), 4, target);
}
int32_t CQuestManage::getEventExDoneCount(uint16_t task, uint32_t target) const {
  return conditionCount(getTask(task), 5, target);
}

bool CQuestManage::hasLogBookTask() const {
  return findTask(kLogBookTask) >= 0 || isTaskFinished(kLogBookTask);
}
bool CQuestManage::hasMobBookTask() const {
  return findTask(kMobBookTask) >= 0 || isTaskFinished(kMobBookTask);
}

bool CQuestManage::isTaskNeedItem(uint32_t itemId) const {
  for (int32_t index = 0; index < _Tasks.count(); ++index)
    for (const TaskCondition& condition : _Tasks.getMemberPtr(index)->conditions)
      if (condition.kind == 1 && condition.target == itemId &&
          condition.need > InstalledQuestServices().itemCount(itemId))
        return true;
  return false;
}

}  // namespace client::dialogs
