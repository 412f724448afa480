// The local player's message handlers, by message id.
#include "game_user_messages.h"

#include <cstdint>

#include "client/characters/client_char_user.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {
namespace {

using client::characters::CClientCharUser;
using Handler = int32_t (CClientCharUser::*)(const uint8_t* message, uint32_t length);

struct UserMessage {
  uint16_t id;
  Handler handler;
};

constexpr UserMessage kUserMessages[] = {
    {1232, &CClientCharUser::onSR2CWeaponRankChart},
};

Handler handlerOf(uint16_t id) {
  for (const UserMessage& row : kUserMessages)
    if (row.id == id) return row.handler;
  return nullptr;
}

}  // namespace

void attachUserMessages(CGame& game) {
  cvgame::handlers::setTargetHandler(
      cvgame::handlers::Target::CClientCharUser,
      [&game](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        const Handler handler = handlerOf(id);
        if (handler == nullptr) {
          orvix::kernel::LogInfo("[CClientCharUser] message %d has no handler, not handled.\r\n",
                                 id);
          return -1;
        }
        CClientCharUser* user = game.getUser();
        return user != nullptr ? (user->*handler)(message, length) : -1;
      });
}

void detachUserMessages() {
  cvgame::handlers::setTargetHandler(cvgame::handlers::Target::CClientCharUser, {});
}

}  // namespace cvgame::world
