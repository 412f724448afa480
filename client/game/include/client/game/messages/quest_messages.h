#pragma once
// The quest log's messages: the current tasks (100, 102, 103, 1265), the
// finished-task set (106, 107, 618, 964, 827), the execute-task answer
// (424), the tracked tasks (1242) and the delete, track and untrack
// requests (104, 1243, 1244). A task travels as its 36-byte
// record, kept here as bytes; the quest log reads the fields. Shared by
// the client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <array>
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum QuestMessageId : uint16_t {
  kQuestTaskList = 100,
  kQuestTaskUpdate = 102,
  kQuestTaskDelete = 103,
  kQuestTaskDeleteRequest = 104,
  kQuestFinishedList = 106,
  kQuestFinishedAdd = 107,
  kQuestTaskExecute = 424,
  kQuestFinishedDelete = 618,
  kQuestClearAll = 827,
  kQuestFinishedBatch = 964,
  kQuestTaskDefeat = 1265,
  kQuestTrackedTasks = 1242,
  kQuestTrackRequest = 1243,
  kQuestUntrackRequest = 1244,
};

inline constexpr uint32_t kTaskRecordBytes = 36;
using TaskRecordBytes = std::array<uint8_t, kTaskRecordBytes>;

// The current tasks: u8 n, then n records (exactly n x 36 + 3 bytes).
struct QuestTaskList {
  CVGAME_MESSAGE_HEAD(kQuestTaskList, "GMA2C_PLAYER_MISSIONLIST", true)
  std::vector<TaskRecordBytes> records;
};

// One task added or changed (at least 38 bytes).
struct QuestTaskUpdate {
  CVGAME_MESSAGE_HEAD(kQuestTaskUpdate, "GMA2C_PLAYER_MISSIONINFO", false)
  TaskRecordBytes record{};
};

// A task gone: completed non-zero when finished (at least 5 bytes).
struct QuestTaskDelete {
  CVGAME_MESSAGE_HEAD(kQuestTaskDelete, "GMA2C_PLAYER_MISSIONDELETE", false)
  uint16_t task = 0;
  uint8_t completed = 0;
};

// The player abandons a task (exactly 4 bytes).
struct QuestTaskDeleteRequest {
  CVGAME_MESSAGE_HEAD(kQuestTaskDeleteRequest, "GMC2A_PLAYER_MISSIONDELETE", true)
  uint16_t task = 0;
};

// The finished set's words: u8 n, then n words (exactly n x 4 + 3 bytes).
struct QuestFinishedList {
  CVGAME_MESSAGE_HEAD(kQuestFinishedList, "GMA2C_PLAYER_MISSIONFINISHLIST", true)
  std::vector<uint32_t> words;
};

// One id into (107) or out of (618) the finished set (at least 4 bytes).
struct QuestFinishedAdd {
  CVGAME_MESSAGE_HEAD(kQuestFinishedAdd, "GMA2C_PLAYER_MISSIONFINISHADD", false)
  uint16_t task = 0;
};
struct QuestFinishedDelete {
  CVGAME_MESSAGE_HEAD(kQuestFinishedDelete, "GMA2C_PLAYER_MISSIONFINISHDEL", false)
  uint16_t task = 0;
};

// The server's answer to an execute-task request (at least 8 bytes).
struct QuestTaskExecute {
  CVGAME_MESSAGE_HEAD(kQuestTaskExecute, "GMA2C_PLAYER_EXECUTE_TASK", false)
  uint16_t result = 0;
  uint16_t task = 0;
  uint16_t widget = 0;
};

// Every task and finished id cleared (the id alone).
struct QuestClearAll {
  CVGAME_MESSAGE_HEAD(kQuestClearAll, "GMA2C_CLEAR_ALL_QUEST", false)
};

// A batch change of the finished set: u32 operation; 1 and 3 a range
// (u16 first, u16 last), 2 and 4 a list (u8 n, n x u16); other operations
// carry nothing more.
struct QuestFinishedBatch {
  CVGAME_MESSAGE_HEAD(kQuestFinishedBatch, "GMA2C_PLAYER_DELETE_COMPLETE_TASK_BATCH", false)
  uint32_t operation = 0;
  uint16_t first = 0;
  uint16_t last = 0;
  std::vector<uint16_t> ids;
  bool isRange() const { return operation == 1 || operation == 3; }
  bool isList() const { return operation == 2 || operation == 4; }
};

// A task's defeated byte (at least 5 bytes).
struct QuestTaskDefeat {
  CVGAME_MESSAGE_HEAD(kQuestTaskDefeat, "GMA2C_TASK_DEFEAT", false)
  uint16_t task = 0;
  uint8_t defeated = 0;
};

// The server's ten tracked-task slots, gaps kept (exactly 22 bytes).
inline constexpr uint32_t kTrackSlots = 10;
struct QuestTrackedTasks {
  CVGAME_MESSAGE_HEAD(kQuestTrackedTasks, "GMA2C_PLAYER_TRACK_TASKS", true)
  std::array<uint16_t, kTrackSlots> tasks{};
};

// The player tracks (1243) or untracks (1244) a task (exactly 4 bytes).
struct QuestTrackRequest {
  CVGAME_MESSAGE_HEAD(kQuestTrackRequest, "GMC2A_PLAYER_TRACK_TASK", true)
  uint16_t task = 0;
};
struct QuestUntrackRequest {
  CVGAME_MESSAGE_HEAD(kQuestUntrackRequest, "GMC2A_PLAYER_UNTRACK_TASK", true)
  uint16_t task = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeQuest(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known);

}  // namespace cvgame::msg
