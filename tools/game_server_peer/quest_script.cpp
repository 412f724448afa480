// The stand-in's Quests script: the finished task 3 (106), the two current
// tasks (100: task 1 needs one sword, task 2 kills of a monster under a
// time limit), task 1 tracked (1242); by the clock, task 2's next kill
// (102) and task 1 completed (103). The client's task requests (104,
// 1243, 1244) are checked against their decoders and recorded by field.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/messages/quest_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// A task record's wire layout: id (u16), time kind (u8), time (i32),
// defeated (u8), then four conditions of 7 bytes each (kind u8, target
// u32, count u8, need u8).
constexpr size_t kTimeKindAt = 2, kTimeAt = 3, kConditionsAt = 8, kConditionBytes = 7;
constexpr uint8_t kItemCondition = 1, kMonsterCondition = 3, kTimeLimit = 1;

struct Condition {
  uint8_t kind;
  uint32_t target;
  uint8_t count;
  uint8_t need;
};

msg::TaskRecordBytes taskRecord(uint16_t id, Condition condition, uint8_t timeKind = 0,
                                int32_t time = 0) {
  msg::TaskRecordBytes bytes{};
  std::memcpy(&bytes[0], &id, 2);
  bytes[kTimeKindAt] = timeKind;
  std::memcpy(&bytes[kTimeAt], &time, 4);
  bytes[kConditionsAt] = condition.kind;
  std::memcpy(&bytes[kConditionsAt + 1], &condition.target, 4);
  bytes[kConditionsAt + 5] = condition.count;
  bytes[kConditionsAt + 6] = condition.need;
  static_assert(kConditionsAt + 4 * kConditionBytes == msg::kTaskRecordBytes);
  return bytes;
}

msg::TaskRecordBytes wolvesTask(uint8_t kills) {
  return taskRecord(kQuestWolves, {kMonsterCondition, kQuestMonster, kills, kQuestKills},
                    kTimeLimit, static_cast<int32_t>(kRoleListServerTime) + kQuestTimeLimitS);
}

template <typename Request>
bool decodesWhole(const Bytes& message, Request& request) {
  return decoded(message, request);
}

// The task of a task request that decodes whole; false for any other.
bool requestTask(uint16_t inner, const Bytes& message, uint16_t& task) {
  if (inner == msg::kQuestTaskDeleteRequest) {
    msg::QuestTaskDeleteRequest request;
    if (!decodesWhole(message, request)) return false;
    task = request.task;
    return true;
  }
  if (inner == msg::kQuestTrackRequest) {
    msg::QuestTrackRequest request;
    if (!decodesWhole(message, request)) return false;
    task = request.task;
    return true;
  }
  if (inner == msg::kQuestUntrackRequest) {
    msg::QuestUntrackRequest request;
    if (!decodesWhole(message, request)) return false;
    task = request.task;
    return true;
  }
  return false;
}

bool isTaskRequest(uint16_t inner) {
  return inner == msg::kQuestTaskDeleteRequest || inner == msg::kQuestTrackRequest ||
         inner == msg::kQuestUntrackRequest;
}

}  // namespace

msg::TaskRecordBytes SwordTaskRecord(uint16_t task) {
  return taskRecord(task, {kItemCondition, kSwordType.id, 0, 1});
}

std::vector<Bytes> LoginRoadPeer::questScriptMessages() const {
  msg::QuestFinishedList finished;
  // Task n is bit n mod 32 of word n / 32.
  finished.words.assign(kQuestFinished / 32 + 1, 0);
  finished.words[kQuestFinished / 32] = 1u << (kQuestFinished % 32);
  msg::QuestTaskList list;
  list.records = {SwordTaskRecord(kQuestSword), wolvesTask(kQuestKillsFirst)};
  msg::QuestTrackedTasks tracked;
  tracked.tasks[0] = kQuestSword;
  return {encoded(finished), encoded(list), encoded(tracked)};
}

Bytes LoginRoadPeer::questUpdate() const {
  return encoded(msg::QuestTaskUpdate{.record = wolvesTask(kQuestKillsLater)});
}

Bytes LoginRoadPeer::questDelete() const {
  return encoded(msg::QuestTaskDelete{.task = kQuestSword, .completed = 1});
}

void LoginRoadPeer::startQuests() {
  if (!runs(WorldScript::Quests) || questsSent_ != 0) return;
  questsSent_ = 1;
  questsStartMs_ = nowMs();
}

void LoginRoadPeer::sendDueQuests() {
  if (questsSent_ == 1 && nowMs() >= questsStartMs_ + kQuestUpdateDelayMs) {
    questsSent_ = 2;
    sendAnswer(questUpdate());
  }
  if (questsSent_ == 2 && nowMs() >= questsStartMs_ + kQuestDeleteDelayMs) {
    questsSent_ = 3;
    sendAnswer(questDelete());
  }
}

void LoginRoadPeer::checkQuestRequest(uint16_t inner, const Bytes& message) {
  uint16_t task = 0;
  if (!isTaskRequest(inner) || requestTask(inner, message, task)) return;
  problems_.push_back("a task request (" + std::to_string(inner) + ") of " +
                      std::to_string(message.size()) + " bytes that its decoder refuses");
}

std::string QuestRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  uint16_t task = 0;
  if (!requestTask(inner, message, task)) return {};
  char text[48];
  std::snprintf(text, sizeof text, ",\"fields\":{\"task\":%u}", task);
  return text;
}

}  // namespace orvix::testpeer
