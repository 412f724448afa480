// The stand-in's Skills script: after the list of the user's skills (the
// world scripts send it), two more skills learned once kSkillLearnDelayMs
// have passed by the stand-in's clock; and the check of the client's
// action-bar set requests, which a level-up makes it send.
#include <cstdio>
#include <string>

#include "client/game/messages/skill_messages.h"
#include "encoded_message.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

std::vector<Bytes> LoginRoadPeer::skillLearnMessages() const {
  std::vector<Bytes> messages;
  for (const ScriptSkill& skill : kLearnedLater) {
    Bytes bytes;
    msg::encode(msg::SkillLearn{.slot = skill.slot, .skillId = skill.skill, .level = skill.level},
                bytes);
    messages.push_back(std::move(bytes));
  }
  return messages;
}

void LoginRoadPeer::startSkills() {
  if (!runs(WorldScript::Skills)) return;
  skillsPending_ = true;
  skillsDueMs_ = nowMs() + kSkillLearnDelayMs;
}

void LoginRoadPeer::sendDueSkills() {
  if (!skillsPending_ || nowMs() < skillsDueMs_) return;
  skillsPending_ = false;
  for (const Bytes& message : skillLearnMessages()) sendAnswer(message);
}

void LoginRoadPeer::checkSpeedBarSet(uint16_t inner, const Bytes& message) {
  if (inner != msg::kSpeedBarSet) return;
  msg::SpeedBarSet request;
  if (decoded(message, request)) return;
  problems_.push_back("an action-bar set request (241) of " + std::to_string(message.size()) +
                      " bytes that its decoder refuses");
}

}  // namespace orvix::testpeer
