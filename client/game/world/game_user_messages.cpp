// The local player's message handlers, by message id.
#include "game_user_messages.h"

#include <cstdint>
#include <set>

#include "client/characters/client_char_user.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {
namespace {

using client::characters::CClientCharUser;
using Handler = int32_t (*)(CClientCharUser& user, const uint8_t* message, uint32_t length);

// The confirmed region (1192): a message that does not decode changes
// nothing.
int32_t changeRegion(CClientCharUser& user, const uint8_t* message, uint32_t length) {
  cvgame::msg::ChangeRegion change;
  if (cvgame::msg::decode(message, length, change) < 0) return -1;
  return user.onChangeRegion(change.regionIndex);
}

// Unlike changeRegion, this one passes the raw bytes and their length on undecoded, so nothing
// about the message is checked on this side of the call.
int32_t bufferList(CClientCharUser& user, const uint8_t* message, uint32_t length) {
  return user.onBufferList(message, length);
}

int32_t weaponChart(CClientCharUser& user, const uint8_t* message, uint32_t length) {
  return user.onSR2CWeaponRankChart(message, length);
}

// One row of the table: a message id and the function that answers it.
struct UserMessage {
  uint16_t id;
  Handler handler;
};

// GMA2C_PLAYER_LUA_BUFFER_LIST
constexpr uint16_t kBufferList = 833;

// handlerOf takes the first row with a matching id, so a second row for the same id would never be
// reached.
constexpr UserMessage kUserMessages[] = {
    {kBufferList, &bufferList},
    {cvgame::msg::kChangeRegion, &changeRegion},
    {1232, &weaponChart},
};

Handler handlerOf(uint16_t id) {
  for (const UserMessage& row : kUserMessages)
    if (row.id == id) return row.handler;
  return nullptr;
}

}  // namespace

void attachUserMessages(CGame& game) {
  // The stored handler keeps a reference to the game, so detachUserMessages must run before that
  // game is destroyed.
  cvgame::handlers::setTargetHandler(
      cvgame::handlers::Target::CClientCharUser,
      [&game](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        const Handler handler = handlerOf(id);
        if (handler == nullptr) {
          // The set is static and outlives a detach, so an unknown id is logged once per run of
          // the program, however often it arrives.
          static std::set<uint16_t> reported;
          if (reported.insert(id).second)
            orvix::kernel::LogInfo(
                "[CClientCharUser] message %d has no handler yet, not handled.\r\n", id);
          return -1;
        }
        // The user is asked for at each message, not at attach time, so a user created or replaced
        // later is still reached.
        CClientCharUser* user = game.getUser();
        return user != nullptr ? handler(*user, message, length) : -1;
      });
}

void detachUserMessages() {
  cvgame::handlers::setTargetHandler(cvgame::handlers::Target::CClientCharUser, {});
}

}  // namespace cvgame::world
