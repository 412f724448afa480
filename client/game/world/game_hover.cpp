// The hover of the game view: with a button held and the mouse-steered
// camera the movement turns the camera and counts towards a drag;
// otherwise the character under the mouse becomes the hovered one, which
// glows under the engine's highlight, shows its head text again and, for
// a lansquenet, stands a little higher; the character it leaves stops.
#include <lua.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/characters/actor_move.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/head_text_rules.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_view_port.h"
#include "orvix/engine/render_callback.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

namespace {

using orvix::math::Vector3f;

// The area selection of a ground point: nothing is picked while it runs.
constexpr int32_t kRegionSelectMode = 25;
constexpr uint32_t kGatherNodeType = 4;
constexpr uint32_t kGatherNodeKind = 33;
// The accumulated pixels that make a held button a drag.
constexpr int32_t kDragDistance = 50;
// Radians and offset height per pixel of a mouse-steered camera.
constexpr float kTurnPerPixel = 0.005f;
constexpr float kMostTilt = 0.95f;
// How much higher a hovered lansquenet stands.
constexpr float kHoverLift = 0.1f;
// The longest empty-hover script call that is not logged, in ms.
constexpr uint32_t kSlowEffectMs = 4;

bool namedOnHover(const CClientCharBase* character) {
  const auto* npc = dynamic_cast<const client::characters::CClientCharNPC*>(character);
  return npc != nullptr && character->GetCharType() == client::characters::CHARTYPE_NPC &&
         NpcTypeNamedOnHover(npc->getNPCType());
}

}  // namespace

bool MouseModeAimsAtUser(int32_t mode) { return mode == 11 || mode == 18 || mode == 20; }

bool NpcTypeNamedOnHover(uint32_t npcType) {
  return client::characters::isHoverNamedNpcType(npcType);
}

void CGame::onMouseMove(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t buttons,
                        int32_t flag) {
  if ((_nOperateMode == 1 || _nOperateMode == 2) && (m_nInputFlags & KEYFLAG_LB) != 0 &&
      m_bLeftDrag != 0) {
    if (services_.points != nullptr)
      services_.points->freeBuilding.call("CFreeBuildingMgr", "mouseMove",
                                          (int64_t{x} << 32) | static_cast<uint32_t>(y));
    return;
  }
  const uint8_t cameraOption = userProperty()[kUserPropertyZoom];
  if ((m_nInputFlags & (KEYFLAG_LB | KEYFLAG_RB)) != 0 && cameraOption != 0) {
    steerCameraByMouse(x, y, dx, dy, cameraOption);
    return;
  }
  (void)buttons;
  // The dialogs that follow the pointer hear it over the game view as over
  // the interface: the world map lies over the view.
  forwardMapMouse(x, y);
  m_nDragDistance = 0;
  m_ptMouse[0] = x;
  m_ptMouse[1] = y;
  CClientCharBase* picked = m_nMouseOperation == kRegionSelectMode ? nullptr : pickCharUnderMouse();
  if (picked == nullptr && m_nMouseOperation == 0) {
    setCursor(1);
    const uint32_t started = nowMs();
    orvix::script::ScriptCall("CGame:: OnMouseMove", [](lua_State* L) {
      if (pushGlobalFunction(L, "homeNpcDelEffect")) callPushed(L, 0);
    });
    const uint32_t took = nowMs() - started;
    if (took > kSlowEffectMs) orvix::kernel::LogInfo("[lua homeNpcDelEffect ticks = %d\r\n", took);
  }
  if (!namedOnHover(picked)) dialogPort().hidePrompt();
  hoverCharacter(picked, flag != 0);
  updateRegionSelectEffect();
  resetMouseOpCursor();
}

void CGame::forwardMapMouse(int32_t x, int32_t y) {
  pointBattleBonus(x, y);
  pointMaps(x, y);
}

// The screen point to the world map and the mini-map, each while shown.
void CGame::pointMaps(int32_t x, int32_t y) {
  if (services_.points == nullptr) return;
  GamePoint& dialogs = services_.points->dialogs;
  const int64_t point = (int64_t{x} << 32) | static_cast<uint32_t>(y);
  for (const char* map : {"CDlgMap", "CDlgSamllMap"})
    if (dialogs.call(map, "shown") != 0) dialogs.call(map, "mouse", point);
}

void CGame::pointBattleBonus(int32_t x, int32_t y) {
  if (services_.points == nullptr) return;
  GamePoint& dialogs = services_.points->dialogs;
  if (dialogs.call("CDlgBattleBonuds", "shown") == 0) return;
  dialogs.call("CDlgBattleBonuds", "point", (int64_t{x} << 32) | static_cast<uint32_t>(y));
}

void CGame::steerCameraByMouse(int32_t x, int32_t y, int32_t dx, int32_t dy, uint8_t cameraOption) {
  dialogPort().hidePrompt();
  const bool right = (m_nInputFlags & KEYFLAG_RB) != 0;
  if (cameraOption == 2) {
    Vector3f& offset = m_vCameraOffset;
    const float length = offset.length();
    // A camera on its target has no direction to tilt.
    if (length > 1e-6f && std::isfinite(length)) {
      Vector3f unit = offset * (1.0f / length);
      unit.y = std::clamp(unit.y - static_cast<float>(dy) * kTurnPerPixel, -kMostTilt, kMostTilt);
      const float unitLength = unit.length();
      if (unitLength > 1e-6f) offset = unit * (length / unitLength);
    }
  }
  m_vCameraOffset.Rotate(Vector3f(0.0f, 1.0f, 0.0f), static_cast<float>(dx) * -kTurnPerPixel);
  if (right && dx != 0 && m_pUser != nullptr)
    if (client::characters::ActorMove* move = m_pUser->getActorMove()) move->setTurnToCamera(true);
  if (services_.view != nullptr) services_.view->warpCursor(m_ptButtonDown[0], m_ptButtonDown[1]);
  if (m_nDragDistance < kDragDistance)
    m_nDragDistance += std::abs(x - m_firstPress[0]) + std::abs(y - m_firstPress[1]);
  if (m_nDragDistance >= kDragDistance) {
    if ((m_nInputFlags & KEYFLAG_LB) != 0) m_bLeftDrag = 1;
    if (right) m_bRightDrag = 1;
  }
}

void CGame::hoverCharacter(CClientCharBase* character, bool force) {
  if (character == m_pHilightChar && !force) return;
  orvix::engine::RenderCallback* glow = &orvix::engine::DefaultHilightCallback::instance();
  const auto lift = [](CClientCharBase* one, float by) {
    if (one->GetCharType() != client::characters::CHARTYPE_LANSQUENET) return;
    Vector3f place = one->_vPosition;
    place.y += by;
    one->setPosition(place);
  };
  if (m_pHilightChar != nullptr) {
    m_pHilightChar->applyToModelPartsB(glow);
    m_pHilightChar->refreshHeadText();
    if (m_bHilightLifted) lift(m_pHilightChar, -kHoverLift);
    m_bHilightLifted = 0;
  }
  m_pHilightChar = character;
  if (character == nullptr || !canHighlight(character)) return;
  character->applyToModelPartsA(glow);
  character->refreshHeadText();
  lift(character, kHoverLift);
  m_bHilightLifted = character->GetCharType() == client::characters::CHARTYPE_LANSQUENET ? 1 : 0;
}

bool CGame::canHighlight(CClientCharBase* character) {
  auto* node = dynamic_cast<client::characters::CClientCharNPC*>(character);
  if (node == nullptr || node->getNPCType() != kGatherNodeType) return true;
  const client::characters::NpcWorldInfo* info = npcInfo(node->getDBID());
  if (info == nullptr || info->kind != kGatherNodeKind) return true;
  return canGatherNode(*node);
}

}  // namespace cvgame::world
