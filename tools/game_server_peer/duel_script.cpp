// The stand-in's duel script: once the client asked for the other role's
// detail (which then carries the role's name), the role challenges the
// user to a duel (276 of kind 4); the client's answer (277) is recorded
// by field.
#include <cstdio>

#include "client/game/messages/duel_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The kind of a plain duel.
constexpr uint32_t kDuelKind = 4;

}  // namespace

std::vector<Bytes> LoginRoadPeer::duelScriptMessages() const {
  Bytes bytes;
  msg::encode(msg::DuelAsked{.challenger = msg::Mpid{{kOtherRole, 1}}, .kind = kDuelKind}, bytes);
  return {bytes};
}

void LoginRoadPeer::askDuel() {
  if (duelAsked_) return;
  duelAsked_ = true;
  for (const Bytes& ask : scriptMessages(WorldScript::Duel)) sendAnswer(ask);
}

std::string DuelAnswerFields(uint16_t inner, const std::vector<uint8_t>& message) {
  if (inner != msg::kDuelAnswer) return {};
  msg::DuelAnswer answer;
  if (!decoded(message, answer)) return {};
  char text[96];
  std::snprintf(text, sizeof text, ",\"fields\":{\"challenger\":[%u,%u],\"answer\":%u}",
                answer.challenger.words[0], answer.challenger.words[1], answer.answer);
  return text;
}

}  // namespace orvix::testpeer
