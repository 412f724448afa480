// The log book's entry state from the quest log's current and finished
// tasks.
#include "client/dialogs/character/log_book_entry.h"

#include <cstdint>

#include "client/data/mob_db.h"
#include "client/dialogs/character/quest_log.h"

namespace client::dialogs {

namespace {

// The stage quest A has reached: 3 finished, 2 current and complete, 1
// current, 0 not taken (or current in a state the log cannot tell).
int32_t stageOf(uint16_t quest, const CQuestManage& log) {
  if (log.isTaskFinished(quest)) return 3;
  const int32_t index = log.findTask(quest);
  if (index < 0) return 0;
  uint8_t state = 0;
  if (!log.calcTaskState(index, state)) return 0;
  if (state == 1) return 2;
  if (state == 0) return 1;
  return 0;
}

}  // namespace

int32_t LogBookEntryState(const cvdata::LogBookEntry* entry, const CQuestManage& log) {
  if (entry == nullptr) return 0;
  if (log.isTaskFinished(entry->quest2)) return 2;
  return stageOf(entry->quest1, log) >= entry->condition1 ? 1 : 0;
}

int32_t logBookEntryState(int32_t entryId) {
  const cvdata::LogBookEntry* entry = cvdata::CMobDB::instance().getBookPoint(entryId);
  if (entry == nullptr) return 0;
  const CQuestManage* log = CQuestManage::Instance();
  return log != nullptr ? LogBookEntryState(entry, *log) : 0;
}

}  // namespace client::dialogs
