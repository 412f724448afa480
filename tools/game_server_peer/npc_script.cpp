// The stand-in's Npc script: the sample's NPC 1001 beside the user (243);
// the client's execute-task request (423) gets the execute answer (424,
// result 1, its task and widget) and then the task's record (102). The
// execute-task request, the contact request (246) and the contact's end
// (254) are recorded by field; an execute-task request that is not whole
// is a problem line.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/messages/npc_messages.h"
#include "client/game/messages/quest_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// 423: id, mode (u8), task (u16), widget (u16), choice (u8), pet slot
// (u8), slot count (u8), then the slots.
constexpr size_t kExecuteHeadBytes = 10;
// 254: id, then the NPC.
constexpr size_t kContactOverBytes = 10;

struct ExecuteTask {
  uint8_t mode = 0;
  uint16_t task = 0;
  uint16_t widget = 0;
  uint8_t choice = 0;
  uint8_t pet = 0;
  std::string slots;  // as a JSON list's members
};

uint32_t wordAt(const Bytes& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

// The request's fields when it is whole: its head and exactly the slots
// its count gives.
bool executeTaskOf(const Bytes& message, ExecuteTask& request) {
  if (message.size() < kExecuteHeadBytes ||
      message.size() != kExecuteHeadBytes + message[kExecuteHeadBytes - 1])
    return false;
  request.mode = message[2];
  request.task = static_cast<uint16_t>(wordAt(message, 3, 2));
  request.widget = static_cast<uint16_t>(wordAt(message, 5, 2));
  request.choice = message[7];
  request.pet = message[8];
  for (size_t at = kExecuteHeadBytes; at < message.size(); ++at)
    request.slots += (at == kExecuteHeadBytes ? "" : ",") + std::to_string(message[at]);
  return true;
}

}  // namespace

Bytes LoginRoadPeer::npcScriptAppear() const {
  const float beside[3] = {config_.position[0] + kDialogNpcOffset, config_.position[1],
                           config_.position[2]};
  return npcAppearAs(kDialogNpc, kDialogNpcId, beside, 2);
}

std::vector<Bytes> LoginRoadPeer::npcExecuteAnswers(const Bytes& message) const {
  ExecuteTask request;
  if (!executeTaskOf(message, request)) return {};
  msg::QuestTaskExecute answer;
  answer.result = 1;
  answer.task = request.task;
  answer.widget = request.widget;
  return {encoded(answer), encoded(msg::QuestTaskUpdate{.record = SwordTaskRecord(request.task)})};
}

void LoginRoadPeer::checkNpcRequest(uint16_t inner, const Bytes& message) {
  ExecuteTask request;
  if (inner != kExecuteTaskRequest || !runs(WorldScript::Npc) || executeTaskOf(message, request))
    return;
  problems_.push_back("an execute-task request (423) of " + std::to_string(message.size()) +
                      " bytes that is not whole");
}

std::string NpcRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[160];
  if (inner == kExecuteTaskRequest) {
    ExecuteTask r;
    if (!executeTaskOf(message, r)) return {};
    std::snprintf(text, sizeof text,
                  ",\"fields\":{\"mode\":%u,\"task\":%u,\"widget\":%u,\"choice\":%u,\"pet\":%u,"
                  "\"slots\":[",
                  r.mode, r.task, r.widget, r.choice, r.pet);
    return text + r.slots + "]}";
  }
  if (inner == kContactOverRequest) {
    if (message.size() != kContactOverBytes) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"npc\":[%u,%u]}", wordAt(message, 2, 4),
                  wordAt(message, 6, 4));
    return text;
  }
  if (inner == msg::kNpcConversation) {
    msg::NpcConversation r;
    if (!decoded(message, r)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"npc\":[%u,%u],\"renew\":%u}", r.npc.words[0],
                  r.npc.words[1], r.renew);
    return text;
  }
  return {};
}

}  // namespace orvix::testpeer
