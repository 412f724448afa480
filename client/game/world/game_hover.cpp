// The hover of the game view: the mouse ray of the frame picks the nearest
// shown figure it meets, and that figure's character becomes the hovered
// one, which glows under the engine's highlight and shows its head text
// again; the character it leaves stops glowing.
#include <limits>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_factory.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/game/world/game_view_port.h"

namespace cvgame::world {

namespace {

// The area selection of a ground point: nothing is picked while it runs.
constexpr int32_t kRegionSelectMode = 25;
constexpr uint32_t kGatherNodeType = 4;
constexpr uint32_t kGatherNodeKind = 33;

}  // namespace

bool MouseModeAimsAtUser(int32_t mode) { return mode == 11 || mode == 18 || mode == 20; }

void CGame::onMouseMove(int32_t x, int32_t y, int32_t, int32_t, uint32_t, int32_t flag) {
  m_ptMouse[0] = x;
  m_ptMouse[1] = y;
  CClientCharBase* picked = m_nMouseOperation == kRegionSelectMode ? nullptr : pickCharacter();
  hoverCharacter(picked, flag != 0);
}

CClientCharBase* CGame::pickCharacter() {
  orvix::math::Vector3f origin, direction;
  float length = 0.0f;
  if (services_.view == nullptr || !services_.view->pickRay(origin, direction, length))
    return nullptr;
  CClientCharBase* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  const auto consider = [&](CClientCharBase* character,
                            client::characters::ClientCharFigure* figure) {
    float distance = 0.0f;
    if (figure == nullptr || !figure->checkPositionCollision(origin, direction, distance)) return;
    if (distance > length || distance >= nearestDistance) return;
    nearestDistance = distance;
    nearest = character;
  };
  for (auto& [character, held] : m_charFigures)
    if (character->_bVisible != 0) consider(character, held.figure.get());
  if (m_pUser != nullptr && MouseModeAimsAtUser(m_nMouseOperation))
    consider(m_pUser, m_pUserFigure.get());
  return nearest;
}

void CGame::hoverCharacter(CClientCharBase* character, bool force) {
  if (character == m_pHilightChar && !force) return;
  const auto figureOf = [this](CClientCharBase* one) {
    return one == m_pUser ? m_pUserFigure.get() : charFigure(one);
  };
  if (m_pHilightChar != nullptr) {
    if (client::characters::ClientCharFigure* figure = figureOf(m_pHilightChar))
      figure->setHighlight(false);
    client::characters::charKindPoints().refreshHeadText(*m_pHilightChar);
  }
  m_pHilightChar = character;
  if (character == nullptr || !canHighlight(character)) return;
  if (client::characters::ClientCharFigure* figure = figureOf(character))
    figure->setHighlight(true);
  client::characters::charKindPoints().refreshHeadText(*character);
}

bool CGame::canHighlight(CClientCharBase* character) {
  auto* node = dynamic_cast<client::characters::CClientCharNPC*>(character);
  if (node == nullptr || node->getNPCType() != kGatherNodeType) return true;
  const client::characters::NpcWorldInfo* info = npcInfo(node->getDBID());
  if (info == nullptr || info->kind != kGatherNodeKind) return true;
  return canGatherNode(*node);
}

}  // namespace cvgame::world
