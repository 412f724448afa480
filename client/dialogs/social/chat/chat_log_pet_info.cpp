// Message 197 from the game's message table: the public information of a
// pet that a chat link asked for, handed to the pet information window
// with its length.
#include <cstdint>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/game/handlers/message_handlers.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

constexpr uint16_t kPetPublicInfo = 197;
// The message id ahead of the payload.
constexpr uint32_t kIdBytes = 2;

int handlePetPublicInfo(uint16_t id, const uint8_t* message, uint32_t length) {
  if (id != kPetPublicInfo) return -1;
  if (message == nullptr || length <= kIdBytes) {
    orvix::kernel::LogError(
        "[CDlgChatLog::OnGMA2C_PET_PUBLIC_INFO] message of %u bytes carries no pet\r\n",
        static_cast<unsigned>(length));
    return -1;
  }
  Neighbours().showPetInfo(message + kIdBytes, length - kIdBytes);
  return 0;
}

}  // namespace

void LinkChatLogMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgChatLog, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgChatLog,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return handlePetPublicInfo(id, message, length);
      });
}

}  // namespace client::dialogs
