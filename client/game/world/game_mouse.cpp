// The game view's left button: the press and its release, the click that
// a release without a drag makes on the hovered character or on the
// ground, and the character under the mouse, picked along the pointer's
// ray against the characters' figures in front of the ground.
#include <cstdint>
#include <limits>

#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_view_port.h"
#include "orvix/math/vector3f.h"

namespace cvgame::world {

namespace {

constexpr int32_t kRegionSelectMode = 25;
// The cursor hidden while a button is held, and the arrow.
constexpr int32_t kCursorHidden = 0;
constexpr int32_t kCursorArrow = 1;

}  // namespace

void CGame::pressButton(uint32_t button, int32_t x, int32_t y) {
  if (!m_bFirstPressSet) {
    m_firstPress[0] = x;
    m_firstPress[1] = y;
    m_bFirstPressSet = 1;
    setCursor(kCursorHidden);
  }
  m_nInputFlags |= button;
  m_ptButtonDown[0] = m_firstPress[0];
  m_ptButtonDown[1] = m_firstPress[1];
}

bool CGame::releaseButton(uint32_t button, uint32_t other) {
  if ((m_nInputFlags & button) == 0) return false;
  m_nInputFlags &= ~button;
  // The other button still held keeps the press.
  if (m_bFirstPressSet && (m_nInputFlags & other) != 0) return false;
  setCursor(kCursorArrow);
  m_bFirstPressSet = 0;
  if (services_.view != nullptr) services_.view->warpCursor(m_ptButtonDown[0], m_ptButtonDown[1]);
  return true;
}

void CGame::OnMouseLBDown(int32_t x, int32_t y) {
  pressButton(KEYFLAG_LB, x, y);
  m_fLeftHeld = 0.0f;
  m_bLeftDrag = 0;
}

void CGame::OnMouseLBUp(int32_t, int32_t) {
  // A release while a map loads is not the game view's.
  if (!m_bLevelLoaded) return;
  if (releaseButton(KEYFLAG_LB, KEYFLAG_RB)) {
    const int32_t x = m_ptButtonDown[0], y = m_ptButtonDown[1];
    if (_nOperateMode == 0) {
      if (!m_bLeftDrag) OnMouseLBClick(x, y);
    } else if (_nOperateMode == 1 || _nOperateMode == 2) {
      // The manager answers whether an edit is still in progress.
      const bool editing =
          services_.points != nullptr &&
          services_.points->freeBuilding.call("CFreeBuildingMgr", "lbUp",
                                              (int64_t{x} << 32) | static_cast<uint32_t>(y)) != 0;
      if (!editing) OnMouseLBClick(x, y);
    }
  }
  m_bLeftDrag = 0;
}

void CGame::OnMouseLBClick(int32_t, int32_t) {
  dialogPort().hidePopMenus();
  if (userInputLocked()) return;
  if (m_pHilightChar != nullptr) {
    OnMouseLBClickChar(m_pHilightChar);
    return;
  }
  if (m_nMouseOperation == kRegionSelectMode) {
    confirmRegionSelect();
    return;
  }
  // The ground under the mouse: the "position" effect there and the walk.
  moveToEntity(nullptr, 0, true, 0, false);
}

CClientCharBase* CGame::pickCharUnderMouse() {
  orvix::math::Vector3f origin, direction;
  float length = 0.0f;
  if (services_.view == nullptr || !services_.view->pickRay(origin, direction, length))
    return nullptr;
  const float ground = services_.groundDistance
                           ? services_.groundDistance(origin, direction, length)
                           : std::numeric_limits<float>::max();
  const bool userPickable = MouseModeAimsAtUser(m_nMouseOperation);
  CClientCharBase* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  const auto test = [&](CClientCharBase* character) {
    if (character == nullptr) return;
    if (character == m_pUser && !userPickable) return;
    float distance = 0.0f;
    if (!character->pickTest(origin, direction, length, distance, true)) return;
    if (distance < nearestDistance) {
      nearest = character;
      nearestDistance = distance;
    }
  };
  for (const auto& [id, player] : m_mapPlayer) {
    test(player);
    test(player->GetPetShow());
    test(player->getSecondPet());
  }
  for (const CharMap<CClientCharBase>* map :
       {&m_mapNPC, &m_mapCorpse, &m_mapMercenary, &m_mapVehicle})
    for (const auto& [id, character] : *map) test(character);
  if (userPickable && m_pUser != nullptr && m_mapPlayer.count(m_pUser->MPID) == 0) test(m_pUser);
  // Nothing behind the ground is picked.
  if (nearest == nullptr || !(nearestDistance - ground < 0.0f)) return nullptr;
  return nearest;
}

}  // namespace cvgame::world
