// The quest log's tracked tasks: ten slots, used ones first, kept in step
// with the server (1242 in, requests 1243 and 1244 out) and with the task
// scripts' tracking panel, and the progress hints of item and pet gains.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>

#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/game/messages/quest_messages.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

const QuestServices& services() { return InstalledQuestServices(); }

// The request type selects the message and needs a task field and a matching encode. The encoded
// bytes live only until this function returns, so send gets a pointer that is good for the call
// itself.
template <typename Request>
void sendTrackRequest(uint16_t task) {
  Request request;
  request.task = task;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  services().send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Task[function](args...) in a protected call; true only when the script
// answers the boolean true. The label is the error line's.
template <typename... Args>
bool callTask(const char* function, const char* label, const Args&... args) {
  return orvix::script::ScriptCallResult<bool>(label, false, [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object table = manager->getGlobals()["Task"];
    // Both checks come before the value is used, since indexing something that is no table, or
    // calling something that is no function, raises a Lua error.
    if (!manager->checkObjType(table, LUA_TTABLE, true, "Task")) return false;
    const luabind::object callee = table[function];
    const std::string tag = std::string("Task.") + function;
    if (!manager->checkObjType(callee, LUA_TFUNCTION, true, tag.c_str())) return false;
    const luabind::object answer = luabind::call_function<luabind::object>(callee, args...);
    // The type is tested before the cast, so a function that returns nothing, or a number, counts
    // as a refusal. That matters in updateAllTrack, where a refusal untracks the task.
    return luabind::type(answer) == LUA_TBOOLEAN && luabind::object_cast<bool>(answer);
  });
}

// These two match the kinds 1 and 2 that the text functions switch on, so progressText picks the
// fitting label and target name.
constexpr uint8_t kItemCondition = 1;
constexpr uint8_t kPetCondition = 2;

}  // namespace

// Asking for id 0 gives true while a slot is free, so callers exclude 0 themselves.
bool CQuestManage::isTracked(uint16_t task) const {
  return std::find(_TrackTasks.begin(), _TrackTasks.end(), task) != _TrackTasks.end();
}

// Takes the first free slot, which keeps the used ones in front. It doesn't look for the task
// among them; isTracked answers that. The script's answer is ignored here, so a task the panel
// refuses stays in the list until updateAllTrack drops it.
bool CQuestManage::addTrack(uint16_t task, bool send) {
  const auto slot = std::find(_TrackTasks.begin(), _TrackTasks.end(), uint16_t{0});
  // With all slots used nothing changes: the player gets the hint, and neither the server nor the
  // script hears of the task.
  if (slot == _TrackTasks.end()) {
    services().showHint("STRING_TRACK_TASKFULL", std::string());
    return false;
  }
  *slot = task;
  if (send) sendTrackRequest<cvgame::msg::QuestTrackRequest>(task);
  luaTrackTask(task);
  return true;
}

bool CQuestManage::unTrackTask(uint16_t task, bool send) {
  // Id 0 marks a free slot, never a tracked task.
  if (task == 0) return false;
  const auto slot = std::find(_TrackTasks.begin(), _TrackTasks.end(), task);
  if (slot == _TrackTasks.end()) return false;
  // Closing the gap keeps the used slots in front: 5, 7, 9, 0 without 7 becomes 5, 9, 0.
  std::move(slot + 1, _TrackTasks.end(), slot);
  // In a full list the move leaves the last id in its old slot as well, so that slot has to be
  // cleared or the task would stay tracked twice.
  _TrackTasks.back() = 0;
  if (send) sendTrackRequest<cvgame::msg::QuestUntrackRequest>(task);
  luaUnTrackTask(task);
  return true;
}

void CQuestManage::untrackAll() {
  // The loop needs a copy because unTrackTask shifts the slots. With 5, 7 in the live array,
  // removing 5 moves 7 to slot 0 while the loop goes on to slot 1, and 7 would be skipped.
  const std::array<uint16_t, kTrackSlots> tracked = _TrackTasks;
  for (uint16_t task : tracked)
    if (task != 0) unTrackTask(task, false);
}

// A task that is not in the log gives false without a script call, the same answer as a refusal by
// the script.
bool CQuestManage::luaTrackTask(uint16_t task) {
  const TaskRecord* record = getTask(task);
  if (record == nullptr) return false;
  // Copies: the packed record's fields are not aligned for a reference.
  const int32_t kind = record->timeKind;
  const int32_t time = record->time;
  return callTask("trackTask", "[CQuestManage::luaTrackTask]: Task.trackTask", int32_t{task}, kind,
                  time);
}

bool CQuestManage::luaUnTrackTask(uint16_t task) {
  return callTask("unTrackTask", "[CQuestManage::luaTrackTask]: Task.unTrackTask", int32_t{task});
}

bool CQuestManage::luaUpdateTrackTask(uint16_t task) {
  // Id 0 needs its own test, since isTracked finds it in any free slot.
  if (task == 0 || !isTracked(task)) return false;
  return callTask("updateTrackTask", "[CQuestManage::luaTrackTask]: Task.updateTrackTask",
                  int32_t{task});
}

bool CQuestManage::luaUpdateAllTrackTask() {
  return callTask("updatAllTrackTask", "[CQuestManage::luaTrackTask]: Task.updatAllTrackTask");
}

// Offers each tracked task to the panel again and drops those it refuses or the log no longer
// holds.
void CQuestManage::updateAllTrack() {
  // Refused ids are gathered first and untracked afterwards, since unTrackTask shifts the slots
  // the first loop is reading. The array has room for every slot, and its first 0 ends the second
  // loop.
  std::array<uint16_t, kTrackSlots> refused{};
  size_t count = 0;
  for (uint16_t task : _TrackTasks)
    if (task != 0 && !luaTrackTask(task)) refused[count++] = task;
  for (uint16_t task : refused) {
    if (task == 0) break;
    // The server is told as well, otherwise its list would keep a task this one has dropped.
    unTrackTask(task, true);
  }
}

// Finds the first condition in log order with this kind and target and settles the result there;
// later tasks with the same target are not looked at. Returns that task's log index when a hint
// was shown, otherwise -1.
int32_t CQuestManage::progressHint(uint8_t kind, uint32_t target, int32_t arriving,
                                   const char* key) {
  for (int32_t index = 0; index < _Tasks.count(); ++index) {
    const TaskRecord* task = _Tasks.getMemberPtr(index);
    for (const TaskCondition& condition : task->conditions) {
      if (condition.kind != kind || condition.target != target) continue;
      const int32_t count =
          kind == kItemCondition ? services().itemCount(target) : services().petCount(target);
      // The panel is refreshed before the tests below, so a tracked task is updated even when no
      // hint follows.
      luaUpdateTrackTask(task->id);
      // std::min needs two arguments of one type and takes them by reference, which a local
      // int32_t satisfies.
      const int32_t need = condition.need;
      std::string name;
      // The count is taken as the amount before the gain, so a need already met gives no further
      // hint.
      if (count >= need || !getTaskName(task->id, name)) return -1;
      // With 9 held, 5 arriving and a need of 10 the hint says 10/10, not 14/10. With 3 held and 2
      // arriving it says 5/10.
      services().showHint(key, progressText(name, condition, std::min(count + arriving, need)));
      return index;
    }
  }
  return -1;
}

int32_t CQuestManage::onItemCountChange(uint32_t itemId, int32_t arriving) {
  return progressHint(kItemCondition, itemId, arriving, "TASK_UPDATE_ITEM");
}

// One pet arrives at a time, and the condition's target is its monster id.
int32_t CQuestManage::onPetAdd(uint32_t monsterId) {
  return progressHint(kPetCondition, monsterId, 1, "TASK_UPDATE_PET");
}

// Replaces the slots in the order of the message and calls no script; updateAllTrack is what
// brings the panel in line. A null or undecodable message leaves the old list as it was.
bool CQuestManage::OnA2CTrackTasksMsg(const uint8_t* message, uint32_t length) {
  cvgame::msg::QuestTrackedTasks tracked;
  if (message == nullptr || cvgame::msg::decode(message, length, tracked) < 0) return false;
  std::copy(tracked.tasks.begin(), tracked.tasks.end(), _TrackTasks.begin());
  return true;
}

}  // namespace client::dialogs
