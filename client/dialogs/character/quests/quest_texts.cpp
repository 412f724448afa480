// The quest log's texts: task names, the condition kinds' labels, their
// targets' names, the progress hint and a condition's progress.
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/dialogs/social/link_manager.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {
// A std::string can't be built from a null pointer, so a key without a string becomes an empty
// text here and the callers can join the results unchecked.
std::string text(const char* key) {
  const char* value = cvdata::StringRes::instance().getString(key);
  return value != nullptr ? value : "";
}
}  // namespace

// Fills name in both outcomes: with the task's own name and true, or with the QUEST_NAME_NULL text
// and false. A caller that only displays the name can ignore the result; one that must know
// whether the task has a name has to test it.
bool CQuestManage::getTaskName(int32_t id, std::string& name) {
  if (id <= 0)
    orvix::kernel::LogInfo("[CQuestManage::getTaskName]: nTaskID(%d) <= 0, error! \r\n", id);
  std::string found;
  // An id of 0 or less is logged above and never reaches the lookup. A lookup that succeeds with
  // an empty name counts as no name.
  if (id > 0 && InstalledQuestServices().taskName(id, found) && !found.empty()) {
    name = found;
    return true;
  }
  name = text("QUEST_NAME_NULL");
  return false;
}

// The colour text goes in front of every label, the NAME_NULL one of an unknown kind included. No
// closing text is added here.
std::string CQuestManage::getConditionTypeText(uint8_t kind, bool colour) {
  std::string out = colour ? text("STRING_TYPE_COLOR") : std::string();
  switch (kind) {
    case 1: return out + text("STRING_TYPE_ITEM");
    case 2: return out + text("STRING_TYPE_PET");
    case 3: return out + text("STRING_TYPE_MONSTER");
    case 4: return out + text("STRING_TYPE_ESCORT");
    case 5: return out + text("STRING_TYPE_EVENTEXT");
    default: return out + text("NAME_NULL");
  }
}

// The kind decides which table the target number belongs to, so the same number names an item for
// kind 1 and an NPC for kind 4. An unknown kind gives an empty string.
std::string CQuestManage::getConditionTargetName(uint8_t kind, uint32_t target) {
  const QuestServices& services = InstalledQuestServices();
  switch (kind) {
    case 1: return services.itemName(target);
    // A pet condition holds the monster id of the pet, the id onPetAdd matches against, so both
    // kinds share the monster names.
    case 2:
    case 3: return services.monsterName(target);
    case 4: return services.npcName(target);
    case 5: return services.activityName(target);
    default: return {};
  }
}

std::string CQuestManage::getConditionTargetLink(uint8_t kind, uint32_t target) {
  const char* link = nullptr;
  if (kind == 1) link = LinkManager::getMoveToItemLinkText(static_cast<int32_t>(target));
  if (kind == 3) link = LinkManager::getMoveToMobLinkText(static_cast<int32_t>(target));
  // For kinds 1 and 3 a null link gives an empty text, not the plain name. The other kinds have no
  // link and fall through to the name.
  if (kind == 1 || kind == 3) return link != nullptr ? link : "";
  return getConditionTargetName(kind, target);
}

// Escort and event conditions, like unknown kinds, have no icon and give 0.
int32_t CQuestManage::getConditionIconId(uint8_t kind, uint32_t target) {
  const QuestServices& services = InstalledQuestServices();
  if (kind == 1) return services.itemIcon(target);
  if (kind == 2 || kind == 3) return services.monsterIcon(target);
  return 0;
}

// With task name "Hunt", kind 1, progress 3 and need 5 the result is "[ Hunt] ", the item label,
// the item's name and " 3/5". The progress is printed as given; progressHint caps it at the need
// before it calls.
std::string CQuestManage::progressText(const std::string& taskName, const TaskCondition& condition,
                                       int32_t progress) {
  return "[ " + taskName + "] " + getConditionTypeText(condition.kind, false) +
         getConditionTargetName(condition.kind, condition.target) + " " + std::to_string(progress) +
         "/" + std::to_string(condition.need);
}

// Acts on a task that is complete and has a name; for any other it returns silently, apart from
// what getTaskName logs. The index is a position in the log, while the hint and the notice work
// with the task's name and id.
void CQuestManage::checkTaskAndLog(int32_t index) {
  const TaskRecord* task = _Tasks.getMemberPtr(index);
  if (task == nullptr) return;
  const uint16_t id = task->id;
  std::string name;
  if (!getTaskName(id, name) || getTaskStateByIndex(index) != kTaskComplete) return;
  const QuestServices& services = InstalledQuestServices();
  services.showHint("STRING_QUEST_COMPLETE", name);
  services.onTaskNeedComplete("[CQuestManage::checkTaskAndLog]", id);
}

// Gives how far a condition has come, not the amount it asks for. Items and pets are counted
// through the services and ignore the task; kinds 3 to 5 are counted per task in the quest log.
// Any other kind, or no log, gives 0.
int32_t QuestNeedCount(uint8_t kind, uint32_t target, uint16_t task) {
  const QuestServices& services = InstalledQuestServices();
  if (kind == 1) return services.itemCount(target);
  if (kind == 2) return services.petCount(target);
  if (kind < 3 || kind > 5) return 0;
  const CQuestManage* log = CQuestManage::Instance();
  if (log == nullptr) return 0;
  // Each branch below sets the count and the log line together. Every line must take two %d
  // values, task then target, because one shared call prints it.
  int32_t count = -1;
  const char* line = nullptr;
  if (kind == 3) {
    count = log->getMonsterKillCount(task, target);
    line =
        "[CDlgQuest::getNeedCount]: getMonsterKillCount() return < 0! Player have not the "
        "Task(%d) or no Kill the Monster(%d) \r\n";
  } else if (kind == 4) {
    count = log->getEventDoneCount(task, target);
    line =
        "[CDlgQuest::getNeedCount]: getEventDoneCount() return < 0! Player have not the "
        "Task(%d) or no done (%d) \r\n";
  } else {
    count = log->getEventExDoneCount(task, target);
    line =
        "[CDlgQuest::getNeedCount]: getEventExDoneCount() return < 0! Player have not the "
        "Task(%d) or no done (%d) \r\n";
  }
  // Zero is a valid count and passes without a log line. A negative one means the log has no such
  // count, and the caller gets 0.
  if (count >= 0) return count;
  orvix::kernel::LogInfo(line, task, target);
  return 0;
}

}  // namespace client::dialogs
