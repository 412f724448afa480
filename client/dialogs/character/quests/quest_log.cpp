// The quest log's messages from the game's message table, and the game's
// calls of the quest log through its dialogs point.
#include "client/dialogs/character/quest_log.h"

#include <cstdint>

#include "client/dialogs/character/quest_services.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/quest_messages.h"

namespace client::dialogs {

namespace {

using Handler = bool (CQuestManage::*)(const uint8_t*, uint32_t);

// Links the quest log to its two callers. LinkQuestMessages installs a handler that passes each
// message to handleQuestMessage, which picks a member function by id here and turns its yes or no
// into 0 or -1. QuestLogDialogCall serves the operations that are called by name.
Handler handlerOf(uint16_t id) {
  namespace msg = cvgame::msg;
  switch (id) {
    case msg::kQuestTaskList: return &CQuestManage::OnA2CGetTaskListMsg;
    case msg::kQuestTaskUpdate: return &CQuestManage::OnA2CGetTaskUpdateMsg;
    case msg::kQuestTaskDelete: return &CQuestManage::OnA2CDeleteTaskMsg;
    case msg::kQuestFinishedList: return &CQuestManage::OnA2CGetCompleteTaskListMsg;
    case msg::kQuestFinishedAdd: return &CQuestManage::OnA2CAddCompleteTaskMsg;
    case msg::kQuestFinishedDelete: return &CQuestManage::OnA2CDelCompleteTaskMsg;
    case msg::kQuestFinishedBatch: return &CQuestManage::OnA2CDelCompleteTaskBatchMsg;
    case msg::kQuestTaskExecute: return &CQuestManage::OnA2CTaskExecute;
    case msg::kQuestTaskDefeat: return &CQuestManage::OnA2CTaskDefeatMsg;
    case msg::kQuestTrackedTasks: return &CQuestManage::OnA2CTrackTasksMsg;
    default: return nullptr;
  }
}

bool clearAllMessage(CQuestManage& log, const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestClearAll clear;
  // Decoding comes first, so a null or malformed message leaves the log and the quest marks as
  // they were.
  if (message == nullptr || cvgame::msg::decode(message, length, clear) < 0) return false;
  log.clearAllTask();
  InstalledQuestServices().refreshNpcQuestMarks();
  return true;
}

int handleQuestMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  const Handler handler = handlerOf(id);
  // The clear-all message has no member function in handlerOf, so it is the one id let through
  // with a null handler. Past this line a null handler can only mean clear-all.
  if (handler == nullptr && id != cvgame::msg::kQuestClearAll) return -1;
  CQuestManage* log = CQuestManage::Instance();
  if (log == nullptr) return -1;
  const bool taken = handler != nullptr ? (log->*handler)(message, length)
                                        : clearAllMessage(*log, message, length);
  return taken ? 0 : -1;
}

}  // namespace

void LinkQuestMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    // Unlinking puts an empty handler in place of the lambda.
    cvgame::handlers::setTargetHandler(Target::CQuestManage, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CQuestManage,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return handleQuestMessage(id, message, length);
      });
}

// A known operation answers 0 and true even when there is no log to work on. An unknown name
// returns false and leaves answer untouched.
bool QuestLogDialogCall(std::string_view operation, int64_t& answer) {
  if (operation == "reset") {
    // A log not made yet holds nothing to clear.
    if (CQuestManage* log = CQuestManage::existing()) log->clearAllTask();
  } else if (operation == "update") {
    if (CQuestManage* log = CQuestManage::existing()) log->updateTaskTimeouts();
  } else {
    return false;
  }
  answer = 0;
  return true;
}

}  // namespace client::dialogs
