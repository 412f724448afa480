// The emote book's messages from the game's message table: an emote
// added (1246), deleted (1248) and performed by a player (1250).
#include <cstdint>

#include "client/dialogs/social/emote_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "emote_wire.h"

namespace client::dialogs {

// Passes the three emote messages from the game's handler table to the open instance of the book
// and returns the book's own answer, or -1 when there is no book or the id is another one.
// LinkEmoteMessages installs or removes that route.
int HandleEmoteMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  // Looked up for each message, so the installed handler captures no pointer to the book.
  CDlgEmote* book = CDlgEmote::Instance();
  if (book == nullptr) return -1;
  switch (id) {
    case emote_wire::kAddEmote: return book->onA2CAddEmote(message, length);
    case emote_wire::kDelEmote: return book->onA2CDelEmote(message, length);
    case emote_wire::kDoEmote: return book->onA2CDoEmote(message, length);
    default: return -1;
  }
}

void LinkEmoteMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    // Assigning an empty handler is what unlinks the book.
    cvgame::handlers::setTargetHandler(Target::CDlgEmote, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgEmote, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                            uint32_t length) { return HandleEmoteMessage(id, message, length); });
}

}  // namespace client::dialogs
