// The quest log in the running client: the message link, the inventory's
// quest parts (the counting of items gained and lost, the gather check),
// the item texts' quest answers and the user dialogs' quest rows (the
// window shown on a task, the selected task among them).
#include "client/shell/quest_log_wiring.h"

#include "client/data/item_texts.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/shell/user_record_wiring.h"

namespace client::shell {

namespace {
using client::dialogs::CQuestManage;

// Task ids of the quest log are 16 bits; others are never held.
bool isTaskId(int64_t task) { return task > 0 && task <= 0xFFFF; }
}  // namespace

void WireQuestLog() {
  client::dialogs::LinkQuestMessages(true);
  client::dialogs::DialogNeighbours& neighbours = client::dialogs::Neighbours();
  neighbours.questCounting.count = [](uint32_t item, int32_t amount) {
    return CQuestManage::Instance()->onItemCountChange(item, amount);
  };
  neighbours.questCounting.checkTask = [](int32_t index) {
    CQuestManage::Instance()->checkTaskAndLog(index);
  };
  // The log counts the inventory's items itself: the held count is the
  // same number.
  neighbours.questChecks.gathers = [](uint32_t item, int32_t) {
    return CQuestManage::Instance()->isTaskNeedItem(item);
  };
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  texts.isTaskFinished = [](uint32_t task) {
    return CQuestManage::Instance()->isTaskFinished(task);
  };
  texts.hasTask = [](uint32_t task) {
    return isTaskId(task) && CQuestManage::Instance()->findTask(static_cast<uint16_t>(task)) >= 0;
  };
  texts.taskName = [](uint32_t task) {
    std::string name;
    CQuestManage::getTaskName(static_cast<int32_t>(task), name);
    return name;
  };
}

int32_t ClientUserDialogs::findTaskEntry(int32_t task) {
  return isTaskId(task) ? CQuestManage::Instance()->findTask(static_cast<uint16_t>(task)) : -1;
}

bool ClientUserDialogs::isTaskFinished(int32_t task) {
  return task >= 0 && CQuestManage::Instance()->isTaskFinished(static_cast<uint32_t>(task));
}

const client::characters::QuestTaskConditions* ClientUserDialogs::currentTask(int32_t task) {
  if (!isTaskId(task)) return nullptr;
  const client::dialogs::TaskRecord* record =
      CQuestManage::Instance()->getTask(static_cast<uint16_t>(task));
  if (record == nullptr) return nullptr;
  // The view of the record, valid until the next call.
  static client::characters::QuestTaskConditions view;
  view = {};
  for (int32_t slot = 0; slot < client::dialogs::kTaskConditions; ++slot) {
    const client::dialogs::TaskCondition condition = record->conditions[slot];
    view.conditions[slot] = {condition.kind, condition.target, condition.count};
  }
  view.failed = record->defeated != 0;
  return &view;
}

int32_t ClientUserDialogs::currentTaskCount() { return CQuestManage::Instance()->getTaskCount(); }

int32_t ClientUserDialogs::taskTimeSpare(int32_t task) {
  if (!isTaskId(task)) return 0;
  uint8_t kind = 0;
  return CQuestManage::Instance()->getTaskTimeSpare(static_cast<uint16_t>(task), kind);
}

bool ClientUserDialogs::checkTaskTime(int32_t task) {
  return isTaskId(task) && CQuestManage::Instance()->checkTaskTime(static_cast<uint16_t>(task));
}

// An id outside 16 bits names no task: the log shows with nothing selected.
void ClientUserDialogs::showTaskList(int32_t task) {
  CQuestManage::Instance()->showTaskList(isTaskId(task) ? static_cast<uint16_t>(task) : 0);
}

int32_t ClientUserDialogs::selectedTaskId() {
  return CQuestManage::Instance()->getSelectedTaskID();
}

}  // namespace client::shell
