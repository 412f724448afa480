// The game view's right button: the press starts the "RunWall" ability
// and its release stops it; a release without a drag is a right click on
// the hovered character (its menu, an attack, a contact, a vehicle to
// board, a corpse's loot) or, on nothing, closes the quest log or the NPC
// dialog. A window that loses the focus holds no button.
#include <lua.h>

#include "client/characters/actor_move.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_view_port.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "zephrin/ability_cache.h"

namespace cvgame::world {

namespace {

constexpr uint32_t kKeyRightShift = 115;
constexpr uint32_t kKeyLeftShift = 116;
// The auto attack's kind and flag.
constexpr int32_t kAutoAttackKind = 13;
// The state of a player that keeps a stall.
constexpr int32_t kStateStall = 10;

// The id is looked up by name at each call, so no ability number is fixed here. Without a user
// nothing is looked up or used, which lets the button handlers call it before a user exists.
void useNamedAbility(client::characters::CClientCharUser* user, const char* name) {
  if (user == nullptr) return;
  const int32_t id = zephrin::LuaAbilityCommon::getInstance().abilityName2ID(name);
  user->useAbility(id, 1, 0, 1);
}

}  // namespace

// The press point is shared with the left button: if that button is already down, pressButton
// keeps its first point and only adds the right flag. The held time and the drag mark start anew,
// because the release decides between drag and click by that mark.
void CGame::OnMouseRBDown(int32_t x, int32_t y) {
  pressButton(KEYFLAG_RB, x, y);
  m_fRightHeld = 0.0f;
  m_bRightDrag = 0;
  useNamedAbility(m_pUser, "RunWall");
}

void CGame::OnMouseRBUp(int32_t, int32_t) {
  // This runs before the level check, so the mode dialogs are hidden even by a release while a map
  // loads.
  hideModeDialogs();
  if (!m_bLevelLoaded) return;
  // Read before releaseButton clears the flag. It separates the two reasons for a false answer:
  // the left button still down, or no press on record, as after the window lost the focus. In the
  // second case there is no click, but the cursor, the drag mark and the wall run are still reset
  // below.
  const bool held = (m_nInputFlags & KEYFLAG_RB) != 0;
  if (releaseButton(KEYFLAG_RB, KEYFLAG_LB)) {
    const int32_t x = m_ptButtonDown[0], y = m_ptButtonDown[1];
    if (m_bRightDrag) {
      if (services_.view != nullptr) services_.view->endDrag();
    } else {
      OnMouseRBClick(x, y);
      // releaseButton has warped the cursor back to the press point, so the move is reported at
      // those same coordinates.
      onMouseMove(x, y, 0, 0, 0, 1);
    }
  } else if (held) {
    return;  // the left button still held keeps the press
  }
  resetMouseOpCursor();
  m_bRightDrag = 0;
  if (m_pUser != nullptr) {
    if (client::characters::ActorMove* move = m_pUser->getActorMove()) move->setTurnToCamera(false);
    useNamedAbility(m_pUser, "StopRunWall");
  }
}

// Only the loss of focus matters. With the flags cleared, a release that arrives later finds no
// press and makes no click, and the next press records its own first point.
void CGame::onWindowActivate(bool active) {
  if (active) return;
  m_nInputFlags = 0;
  m_fLeftHeld = m_fRightHeld = 0.0f;
  m_bLeftDrag = m_bRightDrag = 0;
  m_bInputFlag = 0;
  m_bFirstPressSet = 0;
}

// True means the click is used up; false lets OnMouseRBClick go on to the shift check and the loot
// list.
bool CGame::rightClickCharacter(CClientCharBase* hovered, int32_t x, int32_t y) {
  const int32_t mode = m_nMouseOperation;
  const int32_t type = hovered->GetCharType();
  if (type == client::characters::CHARTYPE_USER && m_pUser != nullptr &&
      m_pUser->_eState == kStateStall)
    dialogPort().lookSelfStallGoods();
  if (type == client::characters::CHARTYPE_PLAYER ||
      type == client::characters::CHARTYPE_MERCENARY ||
      type == client::characters::CHARTYPE_VEHICLE) {
    // Under a special mouse mode the click on these characters is swallowed: no attack, menu or
    // boarding.
    if (mode != 0) return true;
    // Hostility is tested before the vehicle case, so a hostile vehicle is attacked rather than
    // boarded.
    if (isHostile(hovered)) {
      if (m_pUser != nullptr)
        m_pUser->setTargetInfo(static_cast<uint8_t>(hovered->getType()),
                               client::characters::kNoTargetIndex, hovered->MPID);
      orvix::script::ScriptCall("[CGame::OnMouseRBClick] Ai.startAutoAttack", [&](lua_State* L) {
        if (!pushTableFunction(L, "Ai", "startAutoAttack")) return;
        pushUnit(L, hovered);
        lua_pushinteger(L, kAutoAttackKind);
        lua_pushinteger(L, 0);
        callPushed(L, 3);
      });
      return true;
    }
    if (type == client::characters::CHARTYPE_VEHICLE) {
      requestEnterVehicle(hovered);
      return true;
    }
    if (hovered->_eState == kStateStall)
      openPlayerStall(hovered);
    else
      dialogPort().showPlayerPopMenu(*hovered, x, y);
    return true;
  }
  if (type == client::characters::CHARTYPE_NPC && !m_bLeftDrag) {
    auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(hovered);
    if (npc == nullptr) {
      orvix::kernel::LogInfo(
          "[CGame::OnMouseLBClickChar]:dynamic_cast<CClientCharNPC*>(pChar) is NULL!");
      return true;
    }
    // The script has the first say. If the function is missing the answer is false, and the
    // contact below goes ahead.
    const bool taken =
        orvix::script::ScriptCallResult("CGame::OnMouseRBClick", false, [&](lua_State* L) {
          if (!pushTableFunction(L, "Common", "OnMouseRBClickNPC")) return false;
          pushUnit(L, npc);
          callPushedFor(L, 1, 1);
          return lua_toboolean(L, -1) != 0;
        });
    if (taken) return true;
    // Even after a contact the answer is false, so a click with shift held also asks for the loot
    // list.
    if (mode == 0 && m_pUser != nullptr && m_pUser->IsCanContactNPC(npc)) NPCContact(npc, false);
    return false;
  }
  if (type == client::characters::CHARTYPE_NPCCORPSE && mode == 0) {
    if (m_pUser != nullptr)
      m_pUser->setTargetInfo(static_cast<uint8_t>(hovered->getType()),
                             client::characters::kNoTargetIndex, hovered->MPID);
    lootTarget(hovered);
  }
  return false;
}

void CGame::OnMouseRBClick(int32_t x, int32_t y) {
  // Gates in order: locked input drops the click, modes 1 and 2 hand it to the building manager,
  // and any other mode but 0 ignores it.
  if (userInputLocked()) return;
  if (_nOperateMode == 1 || _nOperateMode == 2) {
    if (services_.points != nullptr)
      services_.points->freeBuilding.call("CFreeBuildingMgr", "rbClick");
    return;
  }
  if (_nOperateMode != 0 || m_nMouseOperation == 28) return;
  CClientCharBase* hovered = m_pHilightChar;
  if (hovered == nullptr) {
    // One click closes one window at most; the NPC dialog is asked only when the quest log is not
    // shown.
    if (dialogPort().questLogShown())
      dialogPort().showQuestLog(false);
    else if (services_.points != nullptr &&
             services_.points->dialogs.call("CDlgNPC", "isShow") != 0)
      dialogPort().closeNpcDialog();
    return;
  }
  if (rightClickCharacter(hovered, x, y)) return;
  const bool shift = services_.view != nullptr && (services_.view->keyHeld(kKeyRightShift) ||
                                                   services_.view->keyHeld(kKeyLeftShift));
  if (!shift) return;
  orvix::script::ScriptCall("CGame::OnMouseRBClick", [&](lua_State* L) {
    if (!pushTableFunction(L, "LOOT", "getLootsList")) return;
    pushUnit(L, hovered);
    callPushed(L, 1);
  });
}

}  // namespace cvgame::world
