// The figures of the other characters in view: made from the factory by
// kind when a character's look arrives, hung under the character's node
// group, kept at its place, facing and opacity every frame while it is
// shown, and taken off with the character.
#include <memory>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/math/vector4f.h"

namespace cvgame::world {

using client::characters::ClientCharFactory;
using client::characters::ClientCharFigure;
using client::characters::ClientCharKind;

namespace {

orvix::engine::Group* groupOf(orvix::engine::Node* node) {
  return dynamic_cast<orvix::engine::Group*>(node);
}

}  // namespace

void CGame::showCharFigure(CClientCharBase* character, ClientCharKind kind, uint32_t look,
                           const uint8_t* lookRecord) {
  if (character == nullptr || character == m_pUser) return;
  CharFigure& held = m_charFigures[character];
  if (held.figure == nullptr) {
    held.figure = ClientCharFactory::make(kind);
    if (held.figure == nullptr) {
      m_charFigures.erase(character);
      return;
    }
    // The character's actor scripts build the model, as the user's do.
    held.figure->setModelActor(character);
  }
  held.parent = character->_parentNode.get();
  held.figure->setLook(look, 1);
  // The character's look is its figure's, and the new model's metrics are
  // taken over the next frames.
  character->_pModelConfig = held.figure->GetModelConfig();
  character->_fModelRefreshTime = kModelRefreshSeconds;
  if (lookRecord != nullptr) held.figure->setLookInfo(lookRecord);
  held.figure->setName(character->Name);
  placeCharFigure(*character, held, 0.0f);
}

void CGame::placeCharFigure(CClientCharBase& character, CharFigure& held, float dt) {
  ClientCharFigure& figure = *held.figure;
  figure.setPosition(character._vPosition);
  figure.setDirection(character._vDirection);
  const NodeRef node(figure.node());
  // The character's opacity (its fades'); an opaque figure's colour is left
  // alone, so it draws without blending.
  const float opacity = character.getOpacity();
  if (node != nullptr && node->getNodeColor().w != opacity)
    node->setNodeColor(orvix::math::Vector4f(1, 1, 1, opacity));
  const bool shown = character._bVisible != 0;
  if (shown != held.hung) {
    if (orvix::engine::Group* group = groupOf(held.parent); group != nullptr && node != nullptr) {
      if (shown)
        group->append(node);
      else
        group->remove(node);
      held.hung = shown;
    }
  }
  figure.update(dt);
}

void CGame::placeCharFigures(float dt) {
  for (auto& [character, held] : m_charFigures) placeCharFigure(*character, held, dt);
}

void CGame::dropCharFigure(CClientCharBase* character) {
  const auto found = m_charFigures.find(character);
  if (found == m_charFigures.end()) return;
  if (found->second.hung)
    if (orvix::engine::Group* group = groupOf(found->second.parent))
      group->remove(NodeRef(found->second.figure->node()));
  m_charFigures.erase(found);
}

ClientCharFigure* CGame::charFigure(const CClientCharBase* character) const {
  const auto found = m_charFigures.find(const_cast<CClientCharBase*>(character));
  return found != m_charFigures.end() ? found->second.figure.get() : nullptr;
}

orvix::engine::Node* CGame::shownModelNode(const CClientCharBase& character) {
  ClientCharFigure* figure = &character == m_pUser ? m_pUserFigure.get() : charFigure(&character);
  return figure != nullptr ? figure->node() : nullptr;
}

}  // namespace cvgame::world
