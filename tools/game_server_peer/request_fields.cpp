// The record-line fields of the decoded client requests, read with the
// client's own decoders.
#include "request_fields.h"

#include <cstdio>

#include "ability_reports.h"
#include "chat_fields.h"
#include "client/game/messages/skill_messages.h"

namespace orvix::testpeer {

namespace {

namespace msg = cvgame::msg;

std::string floats(const float (&values)[3]) {
  char text[96];
  std::snprintf(text, sizeof text, "[%g,%g,%g]", static_cast<double>(values[0]),
                static_cast<double>(values[1]), static_cast<double>(values[2]));
  return text;
}

std::string skillUseFields(const msg::SkillUseRequest& r) {
  char text[256];
  std::snprintf(text, sizeof text,
                ",\"fields\":{\"caster\":%u,\"skill\":%u,\"parameter\":%u,\"level\":%u,"
                "\"targetType\":%u,\"target\":[%u,%u],\"a\":%u,\"b\":%u,",
                r.casterKind, r.skillId, r.parameter, r.level, r.targetType, r.target.words[0],
                r.target.words[1], r.valueA, r.valueB);
  return text + ("\"position\":" + floats(r.position) + ",\"facing\":" + floats(r.facing) +
                 ",\"point\":" + floats(r.point) + "}");
}

}  // namespace

std::string requestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  const auto length = static_cast<uint32_t>(message.size());
  if (inner == msg::kSkillUseRequest) {
    msg::SkillUseRequest request;
    if (msg::decode(message.data(), length, request) < 0) return {};
    return skillUseFields(request);
  }
  if (std::string chat = ChatRequestFields(inner, message); !chat.empty()) return chat;
  return AbilityReportFields(inner, message);
}

}  // namespace orvix::testpeer
