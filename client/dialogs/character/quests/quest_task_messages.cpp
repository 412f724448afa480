// The quest log's task messages: the current tasks (100, 102, 103, 1265),
// the finished set (106, 107, 618, 964, 827), the execute answer (424),
// the deadlines and the delete request (104). Each message is read
// through its decoder first: a refused one changes nothing.
#include <cstring>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/game/messages/quest_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Applies the server's task messages to the model and then tells the rest of the client. Each
// handler decodes its bytes, changes the current tasks or the finished set, and only then
// refreshes the window, the NPC marks, the hints and the script events, because these read the
// changed model. Timed tasks also enter a table of deadlines by task id, which updateTaskTimeouts
// empties as the clock passes them. Deleting starts with a request to the server; the record
// itself leaves when the delete message arrives.
const QuestServices& services() { return InstalledQuestServices(); }

TaskRecord recordOf(const cvgame::msg::TaskRecordBytes& bytes) {
  TaskRecord record{};
  // Copies the raw bytes over the record, so the fields of TaskRecord must lie exactly as they do
  // in the message.
  std::memcpy(&record, bytes.data(), sizeof(record));
  return record;
}

template <typename Message>
bool read(const uint8_t* message, uint32_t length, Message& out) {
  // A null message is refused before decoding, and a negative decoder result means the bytes were
  // not accepted.
  return message != nullptr && cvgame::msg::decode(message, length, out) >= 0;
}

// The hint key of a progress on a kill or event condition.
const char* progressKey(uint8_t kind) {
  // Called only for kinds 3 to 5, so the default stands for kind 5.
  switch (kind) {
    case 3: return "TASK_UPDATE_MONSTER";
    case 4: return "TASK_UPDATE_EVENTDONE";
    default: return "TASK_UPDATE_EVENTEXT";
  }
}

constexpr const char* kUpdateCaller = "[CQuestManage::OnA2CGetTaskUpdateMsg]";

}  // namespace

CQuestManage::~CQuestManage() = default;

bool CQuestManage::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Settles the time fields of a record just stored at this index and enters its deadline; it must
// run after the array has taken the record.
void CQuestManage::onA2CChangeTaskTick(int32_t index) {
  if (index < 0 || index >= kMaxTasks) {
    orvix::kernel::LogInfo("[CQuestManage::onA2CChangeTaskTick]: Task's Index(%d) is error! \r\n",
                           index);
    return;
  }
  TaskRecord* task = _Tasks.getMemberPtr(index);
  if (task == nullptr) {
    orvix::kernel::LogInfo(
        "[CQuestManage::onA2CChangeTaskTick]: _Tasks.getMemberPtr(%d) is NULL! \r\n", index);
    return;
  }
  // A kind without a time rule is reset together with its time, so later checks see an untimed
  // task.
  if (task->timeKind != kTimeLimit && task->timeKind != kWaitingTime) {
    task->timeKind = 0;
    task->time = 0;
    return;
  }
  const int64_t deadline = TaskDeadline(task->time);
  // A deadline still ahead is stored under the task id, replacing an earlier one. One already
  // reached is not stored, and the time becomes 0, which getTaskTimeSpare reports as nothing left.
  if (deadline > int64_t{services().serverTime()})
    _TaskTimeouts[task->id] = static_cast<uint32_t>(deadline);
  else
    task->time = 0;
}

void CQuestManage::updateTaskTimeouts() {
  const uint32_t now = services().serverTime();
  // Calls at an unchanged server time end here, so the table is walked once for each new clock
  // value.
  if (now == m_nLastTimeoutCheck) return;
  m_nLastTimeoutCheck = now;
  bool erased = false;
  for (auto entry = _TaskTimeouts.begin(); entry != _TaskTimeouts.end();) {
    if (now >= entry->second) {
      // erase returns the next entry; advancing the erased iterator would be undefined.
      entry = _TaskTimeouts.erase(entry);
      erased = true;
    } else {
      ++entry;
    }
  }
  // One refresh covers all the deadlines that passed in this walk.
  if (erased) services().refreshNpcQuestMarks();
}

bool CQuestManage::OnA2CGetTaskListMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestTaskList list;
  if (!read(message, length, list)) {
    orvix::kernel::LogInfo("[CQuestManage::OnA2CGetTaskListMsg]: pack length error! \r\n");
    return false;
  }
  std::vector<TaskRecord> records;
  records.reserve(list.records.size());
  for (const cvgame::msg::TaskRecordBytes& bytes : list.records) records.push_back(recordOf(bytes));
  // The lookups are binary searches: a list out of order or with id 0
  // would hide tasks, so it is refused.
  for (size_t index = 0; index < records.size(); ++index) {
    const uint16_t id = records[index].id;
    // The comparison is strict, so duplicates are refused as well: 4, 9, 9 fails at the third
    // record. Index 0 has no predecessor and is tested only for id 0.
    if (id == 0 || (index > 0 && id <= uint16_t{records[index - 1].id})) {
      orvix::kernel::LogInfo(
          "[CQuestManage::OnA2CGetTaskListMsg]: task %d out of ascending order! \r\n", id);
      return false;
    }
  }
  // Reached only once the whole list has passed, so a refused list leaves the held tasks
  // untouched.
  _Tasks.initArray(records.data(), static_cast<int32_t>(records.size()));
  for (int32_t index = 0; index < _Tasks.count(); ++index) onA2CChangeTaskTick(index);
  services().refreshNpcQuestMarks();
  return true;
}

bool CQuestManage::OnA2CGetTaskUpdateMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestTaskUpdate update;
  if (!read(message, length, update)) return false;
  const TaskRecord record = recordOf(update.record);
  if (record.id == 0) {
    orvix::kernel::LogInfo("[CQuestManage::OnA2CGetTaskUpdateMsg]: task id 0! \r\n");
    return false;
  }
  const TaskRecord* held = getTask(record.id);
  const bool known = held != nullptr;
  // Copied by value before addMember, which overwrites the very slot that held points to; the
  // comparison below needs the old counts.
  const TaskRecord old = known ? *held : TaskRecord{};
  const int32_t index = _Tasks.addMember(record, false);
  // Replacing is allowed, so this is negative only when a new task finds the array full.
  if (index < 0) return false;
  onA2CChangeTaskTick(index);
  services().refreshNpcQuestMarks();
  std::string name;
  const bool named = getTaskName(record.id, name);
  // A task not held before is announced as new and returns here; the progress comparison needs an
  // earlier record.
  if (!known) {
    if (isShow()) refreshCountLabel();
    services().showHint("STRING_QUEST_GET", name);
    services().postCustomEvent(kTaskEvent, record.id, 0);
    if (services().autoTrack()) addTrack(record.id, true);
    return true;
  }
  bool done = true;
  for (int32_t slot = 0; slot < kTaskConditions; ++slot) {
    const TaskCondition& now = record.conditions[slot];
    const TaskCondition& before = old.conditions[slot];
    // Progress means the same target with a higher count, such as 2 before and 3 now. A slot whose
    // target changed is not reported, since its old count belongs to something else.
    if (now.kind >= 3 && now.kind <= 5 && now.target == before.target && before.count < now.count) {
      luaUpdateTrackTask(record.id);
      if (named) {
        services().showHint(progressKey(now.kind), progressText(name, now, now.count));
        checkTaskAndLog(index);
      }
    }
    // Every slot is tested, whatever its kind. A slot with count 0 and need 0 does not stand in
    // the way, while one at 1 of 2 keeps the task open.
    if (now.count < now.need) done = false;
  }
  if (done) services().onTaskNeedComplete(kUpdateCaller, record.id);
  return true;
}

bool CQuestManage::OnA2CDeleteTaskMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestTaskDelete removed;
  if (!read(message, length, removed)) return false;
  // Done before the lookup, so tracking ends even for a task the log no longer holds. That case
  // still counts as handled.
  unTrackTask(removed.task, false);
  if (findTask(removed.task) < 0) return true;
  _Tasks.delMember(removed.task);
  // Comes after the deletion, because it rebuilds the rows from the model and then settles the
  // selection.
  if (isShow()) afterTaskDeleted();
  services().refreshNpcQuestMarks();
  std::string name;
  getTaskName(removed.task, name);
  if (removed.completed != 0) {
    services().showHint("STRING_QUEST_COMPLETE_HINT", name);
    // The third argument tells listeners what happened: 0 for a task received, 1 for completed, 2
    // for lost.
    services().postCustomEvent(kTaskEvent, removed.task, 1);
  } else {
    services().playSound(kTaskLostSound);
    services().postCustomEvent(kTaskEvent, removed.task, 2);
  }
  return true;
}

bool CQuestManage::OnA2CGetCompleteTaskListMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestFinishedList list;
  if (!read(message, length, list)) {
    orvix::kernel::LogInfo("[CQuestManage::OnA2CGetCompleteTaskListMsg]: pack length error! \r\n");
    return false;
  }
  // Fewer than 80 words: the rest are cleared; more: the first 80 count.
  _CompleteTasks.assign(list.words.data(), static_cast<uint32_t>(list.words.size()));
  services().refreshNpcQuestMarks();
  return true;
}

void CQuestManage::afterFinishedChange(uint16_t task, int32_t code) {
  services().refreshNpcQuestMarks();
  if (isShow()) refreshCountLabel();
  services().postCustomEvent(kTaskEvent, task, code);
}

bool CQuestManage::OnA2CAddCompleteTaskMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestFinishedAdd add;
  // The id is set only if decoding succeeded, and an id beyond the set's range is refused without
  // any refresh.
  if (!read(message, length, add) || !_CompleteTasks.set(add.task)) return false;
  afterFinishedChange(add.task, 1);
  return true;
}

bool CQuestManage::OnA2CDelCompleteTaskMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestFinishedDelete del;
  if (!read(message, length, del) || !_CompleteTasks.clear(del.task)) return false;
  afterFinishedChange(del.task, 2);
  return true;
}

bool CQuestManage::OnA2CDelCompleteTaskBatchMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestFinishedBatch batch;
  if (!read(message, length, batch)) return false;
  // Operations 1 and 2 replace the set: it is emptied and the given ids are set. Any other
  // operation removes the given ids from what is there.
  const bool setting = batch.operation == 1 || batch.operation == 2;
  if (setting) _CompleteTasks.clearAll();
  auto apply = [&](uint32_t id) {
    return setting ? _CompleteTasks.set(id) : _CompleteTasks.clear(id);
  };
  if (batch.isRange()) {
    for (uint32_t id = batch.first; id <= batch.last; ++id)
      if (!apply(id)) return false;
  } else if (batch.isList()) {
    for (uint16_t id : batch.ids)
      if (!apply(id)) return false;
  }
  services().refreshNpcQuestMarks();
  if (isShow()) refreshCountLabel();
  return true;
}

bool CQuestManage::OnA2CTaskExecute(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestTaskExecute execute;
  if (!read(message, length, execute)) return false;
  const uint16_t result = execute.result;
  // Result 5 closes the NPC dialog before the widget runs; contact is then requested again below
  // whether or not a dialog is open.
  if (result == 5 && services().npcDialogShown()) services().closeNpcDialog();
  if (result == 1 || result == 5 || result == 7) {
    services().showQuestDialog(false);
    // Result 7 is passed on as the last flag, the one that marks a repeated run.
    services().widgetDoExe(execute.task, execute.widget, true, result == 7);
    // The dialogs are asked again after the widget has run, because it may have opened one.
    if (result == 5 || services().npcDialogShown() || services().questDialogShown())
      services().contactNpcAgain();
    return true;
  }
  if (result == 2028) {
    services().showQuestDialog(false);
    const char* text = cvdata::StringRes::instance().getString("NOT_WEDDING_GUEST");
    // A missing text becomes an empty one, since a std::string must not be built from a null
    // pointer.
    services().npcDialogText(text != nullptr ? text : "");
    return true;
  }
  orvix::kernel::LogInfo("[CQuestManage::OnA2CTaskExecute]: Return not Succeed! ReturnID:%d \r\n",
                         result);
  // Any other result brings the quest dialog back. The message still counts as handled.
  services().showQuestDialog(true);
  return true;
}

bool CQuestManage::OnA2CTaskDefeatMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestTaskDefeat defeat;
  if (!read(message, length, defeat)) return false;
  // A task not held gives a negative index, for which getMemberPtr returns null, so only the NPC
  // marks are refreshed.
  if (TaskRecord* task = _Tasks.getMemberPtr(findTask(defeat.task))) {
    task->defeated = defeat.defeated;
    refreshAfterDefeat();
    luaUpdateTrackTask(defeat.task);
  }
  services().refreshNpcQuestMarks();
  return true;
}

void CQuestManage::clearAllTask() {
  // Runs first, while the task records are still there.
  untrackAll();
  _Tasks.clear();
  _CompleteTasks.clearAll();
  // No deadline of a cleared task may refresh the NPCs later.
  _TaskTimeouts.clear();
  clearWindowState();
}

// Changes nothing locally: the task stays in the log until OnA2CDeleteTaskMsg removes it.
void CQuestManage::sendDeleteRequest(uint16_t task) {
  cvgame::msg::QuestTaskDeleteRequest request;
  request.task = task;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  services().send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace client::dialogs
