// The skill book's messages from the game's message table: the learned
// skills' list (220) and one learned skill (386) reach the book.
#include <cstdint>

#include "client/dialogs/character/skill_book.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/skill_messages.h"

namespace client::dialogs {

namespace {

int handleSkillMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  if (id != cvgame::msg::kSkillList && id != cvgame::msg::kSkillLearn) return -1;
  CDlgSkill* book = CDlgSkill::Instance();
  if (book == nullptr) return -1;
  return id == cvgame::msg::kSkillList ? book->OnA2CSkillList(message, length)
                                       : book->OnA2CSkillLearn(message, length);
}

}  // namespace

void LinkSkillMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgSkill, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgSkill, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                            uint32_t length) { return handleSkillMessage(id, message, length); });
}

}  // namespace client::dialogs
