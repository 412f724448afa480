// The character classes by kind.
#include <memory>

#include "client/characters/client_char_factory.h"
#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"

namespace client::characters {

std::unique_ptr<CClientCharBase> ClientCharFactory::makeCharacter(ClientCharKind kind,
                                                                  int32_t createKind) {
  switch (kind) {
    case ClientCharKind::User: return std::make_unique<CClientCharUser>(createKind);
    case ClientCharKind::Npc: return std::make_unique<CClientCharNPC>();
    case ClientCharKind::Pet: return std::make_unique<CClientCharPet>(createKind, false);
    case ClientCharKind::Mercenary: return std::make_unique<CClientCharMercenary>();
    default: return std::make_unique<CClientCharPlayer>(createKind);
  }
}

}  // namespace client::characters
