// The character classes by kind.
#include <memory>

#include "client/characters/client_char_factory.h"
#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "orvix/kernel/logger.h"

namespace client::characters {

// Makes the character object for a kind and hands its ownership to the caller. The create kind is
// passed on only where the constructor takes it: Npc and Mercenary ignore it.
std::unique_ptr<CClientCharBase> ClientCharFactory::makeCharacter(ClientCharKind kind,
                                                                  int32_t createKind) {
  switch (kind) {
    case ClientCharKind::User: return std::make_unique<CClientCharUser>(createKind);
    case ClientCharKind::Npc: return std::make_unique<CClientCharNPC>();
    case ClientCharKind::Pet: return std::make_unique<CClientCharPet>(createKind, false);
    case ClientCharKind::Mercenary: return std::make_unique<CClientCharMercenary>();
    case ClientCharKind::Vehicle:
      orvix::kernel::LogError(
          "[ClientCharFactory::makeCharacter]the game makes its vehicles itself\r\n");
      return nullptr;
    // A kind without its own case becomes a player, so a new kind needs a case here. Vehicle alone
    // gives null, which callers must handle.
    default: return std::make_unique<CClientCharPlayer>(createKind);
  }
}

}  // namespace client::characters
