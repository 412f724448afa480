// The characters' bodies in the world: each character hangs under the
// node the game keeps for its kind and shows its own look, built by its
// actor scripts; its own update places it, and it leaves the scene with
// the character.
#include <algorithm>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "orvix/engine/ntransform.h"

namespace cvgame::world {

void CGame::showCharLook(CClientCharBase* character, orvix::engine::Node* parent, uint32_t look,
                         const uint8_t* lookRecord) {
  if (character == nullptr) return;
  character->setParentNode(parent);
  character->setLook(look, 1);
  if (lookRecord != nullptr) {
    uint8_t record[7];
    std::copy_n(lookRecord, sizeof record, record);
    character->setLookInfo(record);
  }
}

void CGame::showUserLook(const uint8_t* lookRecord, uint8_t look) {
  if (m_pUser == nullptr) return;
  showCharLook(m_pUser, m_lpNodePlayer.get(), look, lookRecord);
  m_pUser->setModelVariant(0);
}

orvix::engine::Node* CGame::shownModelNode(const CClientCharBase& character) {
  return character._modelNode.get();
}

}  // namespace cvgame::world
