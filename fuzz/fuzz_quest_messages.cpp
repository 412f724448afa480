// The quest log's task messages in any sequence on a headless log: each
// step is a selector byte (the message), a length byte and that many bytes
// after the message's id. After every step at most 20 tasks are held, with
// strictly ascending non-zero ids; the finished set changes only through
// 106, 107, 618, 964 and 827; a message the log takes encodes again to its
// bytes, and one it refuses changes nothing. Reads stay within the
// message under ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/game/messages/quest_messages.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "quiet_log.h"

namespace {

using client::dialogs::CQuestManage;
namespace msg = cvgame::msg;

void fail(const char* what) {
  std::fprintf(stderr, "quest log invariant broken: %s\n", what);
  std::abort();
}

// Flattens the log into a string so that two states compare with one !=. Records go in as raw
// bytes with an explicit length, since they may contain zeros. The finished set is left out; the
// caller compares it separately, because other rules govern it.
std::string snapshot(const CQuestManage& log) {
  std::string out;
  for (int32_t index = 0; index < log.getTaskCount(); ++index) {
    const auto* bytes = reinterpret_cast<const char*>(log.getTaskByIndex(index));
    out.append(bytes, sizeof(client::dialogs::TaskRecord));
  }
  for (const auto& [id, deadline] : log.taskTimeouts())
    out += std::to_string(id) + ":" + std::to_string(deadline) + ";";
  for (uint16_t task : log.trackedTasks()) out += std::to_string(task) + ",";
  return out;
}

void checkTasks(const CQuestManage& log) {
  if (log.getTaskCount() < 0 || log.getTaskCount() > client::dialogs::kMaxTasks)
    fail("the task count");
  // Starting from 0 and demanding a larger id each time rules out zero, duplicates and wrong order
  // in one pass.
  uint16_t last = 0;
  for (int32_t index = 0; index < log.getTaskCount(); ++index) {
    const uint16_t id = log.getTaskIDByIndex(index);
    if (id == 0 || id <= last) fail("task ids not strictly ascending");
    last = id;
  }
}

// The selector byte is taken modulo these eleven entries, so 13 picks index 2, the task delete.
// Adding or reordering entries changes which messages saved inputs stand for.
constexpr uint16_t kIds[] = {
    msg::kQuestTaskList,      msg::kQuestTaskUpdate,  msg::kQuestTaskDelete,
    msg::kQuestFinishedList,  msg::kQuestFinishedAdd, msg::kQuestFinishedDelete,
    msg::kQuestFinishedBatch, msg::kQuestTaskExecute, msg::kQuestClearAll,
    msg::kQuestTaskDefeat,    msg::kQuestTrackedTasks};

// Must agree with the messages that may touch the finished set. An id missing here makes a
// legitimate change abort the run; one too many hides a wrong change.
bool changesFinished(uint16_t id) {
  return id == msg::kQuestFinishedList || id == msg::kQuestFinishedAdd ||
         id == msg::kQuestFinishedDelete || id == msg::kQuestFinishedBatch ||
         id == msg::kQuestClearAll;
}

// Answers whether the log took the message, which decides the check the caller applies:
// re-encoding for true, no change for false.
bool deliver(CQuestManage& log, uint16_t id, const uint8_t* bytes, uint32_t length) {
  switch (id) {
    case msg::kQuestTaskList: return log.OnA2CGetTaskListMsg(bytes, length);
    case msg::kQuestTaskUpdate: return log.OnA2CGetTaskUpdateMsg(bytes, length);
    case msg::kQuestTaskDelete: return log.OnA2CDeleteTaskMsg(bytes, length);
    case msg::kQuestFinishedList: return log.OnA2CGetCompleteTaskListMsg(bytes, length);
    case msg::kQuestFinishedAdd: return log.OnA2CAddCompleteTaskMsg(bytes, length);
    case msg::kQuestFinishedDelete: return log.OnA2CDelCompleteTaskMsg(bytes, length);
    case msg::kQuestFinishedBatch: return log.OnA2CDelCompleteTaskBatchMsg(bytes, length);
    case msg::kQuestTaskExecute: return log.OnA2CTaskExecute(bytes, length);
    case msg::kQuestTaskDefeat: return log.OnA2CTaskDefeatMsg(bytes, length);
    case msg::kQuestTrackedTasks: return log.OnA2CTrackTasksMsg(bytes, length);
    // Of the ids in kIds only the clear-all gets here. clearAllTask takes no bytes, so the message
    // is decoded first and a negative result counts as a refusal that leaves the log alone. An id
    // added to kIds without its own case would also land here.
    default: {
      msg::QuestClearAll clear;
      if (msg::decode(bytes, length, clear) < 0) return false;
      log.clearAllTask();
      return true;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the serverTime callback can read it without a capture and stays valid after this
  // call returns.
  static uint32_t clock = 0;
  static const bool ready = [] {
    silenceLogForFuzzing();
    startHeadlessGui();
    client::dialogs::QuestServices quiet;
    quiet.serverTime = [] { return clock; };
    quiet.send = [](const uint8_t*, uint32_t) {};
    quiet.showHint = [](const char*, const std::string&) {};
    quiet.postCustomEvent = [](uint32_t, int32_t, int32_t) {};
    quiet.playSound = [](int32_t) {};
    quiet.refreshNpcQuestMarks = [] {};
    // The name is filled in either way, but only even tasks report success. With checkComplete
    // true for multiples of 3, task 4 is named only, 9 complete only, 6 both and 5 neither.
    quiet.taskName = [](int32_t task, std::string& name) {
      name = std::to_string(task);
      return task % 2 == 0;
    };
    quiet.checkComplete = [](int32_t task) { return task % 3 == 0; };
    quiet.widgetDoExe = [](int32_t, int32_t, bool, bool) { return true; };
    quiet.onTaskNeedComplete = [](const char*, uint16_t) {};
    quiet.itemCount = [](uint32_t) { return 1; };
    quiet.itemName = [](uint32_t) { return std::string("item"); };
    quiet.activityName = [](uint32_t) { return std::string("activity"); };
    quiet.autoTrack = [] { return false; };
    quiet.npcDialogShown = [] { return false; };
    quiet.closeNpcDialog = [] {};
    quiet.questDialogShown = [] { return false; };
    quiet.showQuestDialog = [](bool) {};
    quiet.contactNpcAgain = [] {};
    quiet.npcDialogText = [](const std::string&) {};
    client::dialogs::SetQuestServices(quiet);
    return true;
  }();
  (void)ready;
  CQuestManage* log = CQuestManage::Instance();
  // The time seen by an input's steps must not depend on the inputs that ran before it, or a crash
  // might not replay.
  clock = 0;
  size_t at = 0;
  while (at + 2 <= size) {
    const uint16_t id = kIds[data[at] % std::size(kIds)];
    // A length byte of 200 with 5 bytes left gives 5, and the loop then ends. The subtraction
    // cannot wrap, as the loop condition guarantees at + 2 <= size.
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    // The id goes in low byte first: 618 becomes 0x6A, 0x02.
    std::vector<uint8_t> message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at + 2, data + at + 2 + length);
    at += 2 + length;
    // After the advance, this index is the step's length byte again. Its uncut value moves the
    // clock by 0 to 63 seconds' worth of units: 70 adds 6.
    clock += data[at - 1 - length] % 64;
    const std::string before = snapshot(*log);
    const auto finished = log->finishedTasks().words();
    const bool taken = deliver(*log, id, message.data(), static_cast<uint32_t>(message.size()));
    checkTasks(*log);
    if (!changesFinished(id) && log->finishedTasks().words() != finished)
      fail("the finished set changed by another message");
    if (taken) {
      msg::Bytes again;
      int read = 0;
      bool known = false;
      // read is the number of bytes the decoder used, and the new encoding must have exactly that
      // size. Bytes of the message after it are not compared.
      if (!msg::reencodeQuest(id, message.data(), static_cast<uint32_t>(message.size()), again,
                              read, known) ||
          !known || again.size() != static_cast<size_t>(read) ||
          std::memcmp(again.data(), message.data(), again.size()) != 0)
        fail("a message taken does not encode again to its bytes");
    } else if (id != msg::kQuestFinishedBatch &&
               (snapshot(*log) != before || log->finishedTasks().words() != finished)) {
      // A batch stopped by an id out of range keeps the ids before it.
      fail("a refused message changed the log");
    }
    // Runs after the comparisons, so that a change made by the passing of time is not blamed on
    // the message. The next step's snapshot already includes it.
    log->updateTaskTimeouts();
  }
  // The log goes away with its input, so tasks, deadlines and finished ids do not carry over into
  // the next one.
  CQuestManage::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
