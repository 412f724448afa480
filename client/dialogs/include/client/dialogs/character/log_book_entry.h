#pragma once
// How far the player's quests unlock a log-book entry: 0 locked, 1
// unlocked, 2 complete. An entry names quest A, a threshold (0-3) and
// quest B; the stage reached by quest A is 3 when it is finished, 2 when
// it is current and complete, 1 when it is current, 0 otherwise, and the
// entry is unlocked when that stage is at least the threshold. A finished
// quest B completes the entry whatever quest A does. Main thread only.
#include <cstdint>

namespace cvdata {
struct LogBookEntry;
}  // namespace cvdata

namespace client::dialogs {

class CQuestManage;

// The state of an entry against the quest log; 0 for no entry.
int32_t LogBookEntryState(const cvdata::LogBookEntry* entry, const CQuestManage& log);
// The state of the log-book table's entry of the id against the quest log.
int32_t logBookEntryState(int32_t entryId);

}  // namespace client::dialogs
