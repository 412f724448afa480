// The game view's keys that reach the game object once the interface has
// passed them on: Escape cancels a cast in progress, hands the key to the
// focused chat input, closes the front dialog, or opens and closes the
// system menu; the other keys of the view zoom the mini-map, start the
// duel and give operations, cycle the PK mode and the targets, and on
// release end an operation, hide the interface or the other players and
// clear the movement bits. The modifiers are asked of the view.
#include <lua.h>

#include <array>
#include <cstdint>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_notices.h"
#include "client/game/world/game_view_port.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {
namespace {

constexpr uint32_t kKeyTab = 2;
constexpr uint32_t kKeyEscape = 6;
constexpr uint32_t kKeyA = 44, kKeyD = 47, kKeyJ = 53, kKeyL = 55, kKeyR = 61, kKeyS = 62;
constexpr uint32_t kKeyW = 66, kKeyX = 67, kKeyZ = 69;
constexpr uint32_t kKeyNumpadMinus = 84, kKeyNumpadPlus = 85, kKeyF10 = 106;
constexpr uint32_t kKeyRightShift = 115, kKeyLeftShift = 116;
constexpr uint32_t kKeyRightCtrl = 117, kKeyLeftCtrl = 118;
constexpr uint32_t kKeyRightAlt = 119, kKeyLeftAlt = 120;
// The mouse operations the keys start.
constexpr int32_t kModeGive = 8, kModeDuel = 19, kModeBattleAudience = 21;
// The mini-map's zoom steps and bounds.
constexpr float kZoomOut = 1.25f, kZoomIn = 0.8f, kLeastScale = 0.64f, kMostScale = 1.9531f;
// The movement bits of the input flags.
constexpr uint32_t kMoveLeft = 1, kMoveRight = 2, kMoveUp = 4, kMoveDown = 8;
// The user's state while it uses a skill.
constexpr int32_t kStateUsingSkill = 4;
// The main tool bar's system button in this state opens nothing.
constexpr int64_t kButtonDisabled = 3;

void putU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void CGame::sendCancelCast(uint32_t skillId) {
  std::array<uint8_t, kCancelCastBytes> request{};
  request[0] = static_cast<uint8_t>(kCancelCastRequest & 0xFF);
  request[1] = static_cast<uint8_t>(kCancelCastRequest >> 8);
  putU32(request.data() + 2, m_pUser->MPID.key);
  putU32(request.data() + 6, m_pUser->MPID.index);
  putU32(request.data() + 10, skillId);
  sendRequest(request.data(), static_cast<uint32_t>(request.size()));
}

void CGame::toggleSystemDlg() {
  if (services_.points == nullptr) return;
  GamePoint& dialogs = services_.points->dialogs;
  const bool shown = dialogs.call("CDlgSystem", "shown") != 0;
  dialogs.call("CDlgSystem", "show", shown ? 0 : 1);
}

bool CGame::keyHeld(uint32_t first, uint32_t second) const {
  return services_.view != nullptr &&
         (services_.view->keyHeld(first) || services_.view->keyHeld(second));
}

void CGame::OnKeyDown(uint32_t key) {
  if (userInputLocked()) return;
  if (key != kKeyEscape) {
    onViewKeyDown(key);
    return;
  }
  if (m_pUser->_eState == kStateUsingSkill) {
    const uint32_t skill = m_pUser->getSkillUsing();
    if (skill != 0) sendCancelCast(skill);
  }
  if (services_.points == nullptr) return;
  GamePoint& dialogs = services_.points->dialogs;
  if (dialogs.call("CDlgChat", "inputFocused") != 0) {
    dialogs.call("CDlgChat", "key", key);
    return;
  }
  // The front-most shown dialog that is not pinned, from the top layer down.
  if (dialogs.call("DialogLayers", "closeTop") != 0) return;
  if (dialogs.call("CDlgMainToolbar", "systemButtonState") == kButtonDisabled) return;
  dialogs.call("CDlgMainToolbar", "systemButtonSound");
  toggleSystemDlg();
}

void CGame::onViewKeyDown(uint32_t key) {
  const bool ctrl = keyHeld(kKeyRightCtrl, kKeyLeftCtrl);
  const bool alt = keyHeld(kKeyRightAlt, kKeyLeftAlt);
  const bool shift = keyHeld(kKeyRightShift, kKeyLeftShift);
  switch (key) {
    case kKeyNumpadMinus: dialogPort().zoomMiniMap(kZoomOut, kLeastScale, kMostScale); return;
    case kKeyNumpadPlus: dialogPort().zoomMiniMap(kZoomIn, kLeastScale, kMostScale); return;
    case kKeyR:
      if (alt) P2PchatShowNewMsg();
      return;
    case kKeyS:
      if (alt) P2PchatDoSend();
      return;
    case kKeyJ:
      if (!alt) return;
      if (m_nMouseOperation != kModeDuel) m_nMouseOperation = kModeDuel;
      resetMouseOpCursor();
      return;
    case kKeyA:
      if (alt && dialogPort().inventorySlotSelected()) {
        if (m_pUser->isDead()) {
          notices().hint("CAN_NOT_GIVE_WHEN_DEAD");
          return;
        }
        if (m_nMouseOperation != kModeGive) m_nMouseOperation = kModeGive;
        resetMouseOpCursor();
      } else if (ctrl) {
        orvix::script::ScriptCall("CGame::OnKeyDown", [](lua_State* L) {
          if (pushTableFunction(L, "PK", "nextPKMode")) callPushed(L, 0);
        });
      }
      return;
    case kKeyTab:
      if (alt) return;
      if (!ctrl && !shift)
        selectNextHostileTarget();
      else if (!ctrl)
        reselectTarget(m_pUser->_lastEnemyTarget);
      else if (!shift)
        selectNextTeamTarget();
      else
        reselectTarget(m_pUser->_lastTeamTarget);
      return;
    default: return;
  }
}

void CGame::reselectTarget(const client::characters::UserTargetMemory& memory) {
  if (m_pUser == nullptr || LookupChar(memory.kind, memory.id) == nullptr) return;
  m_pUser->setTargetInfo(memory.kind, memory.index, memory.id);
}

void CGame::OnKeyUp(uint32_t key) {
  if (userInputLocked()) return;
  const bool alt = keyHeld(kKeyRightAlt, kKeyLeftAlt);
  switch (key) {
    case kKeyRightCtrl:
    case kKeyLeftCtrl:
      if (m_nMouseOperation != 0) stopMouseOperation();
      return;
    case kKeyZ:
      if (alt && services_.view != nullptr)
        services_.view->showGuiRoot(!services_.view->guiRootShown());
      return;
    case kKeyL:
      if (alt) SetMouseOperation(kModeBattleAudience, true);
      return;
    case kKeyX:
      if (!alt) return;
      notices().hint(m_bShowOtherPlayer ? "TIP_HIDE_OTHERPLAYER" : "TIP_UNHIDE_OTHERPLAYER");
      setShowOtherPlayer(m_bShowOtherPlayer == 0);
      return;
    case kKeyF10: setShowOtherPet(m_bShowOtherPet == 0); return;
    default: break;
  }
  uint32_t bit = 0;
  if (key == kKeyW) bit = kMoveUp;
  if (key == kKeyS) bit = kMoveDown;
  if (key == kKeyA) bit = kMoveLeft;
  if (key == kKeyD) bit = kMoveRight;
  if (bit == 0) return;
  const bool focused = services_.points != nullptr &&
                       services_.points->dialogs.call("CDlgChat", "inputFocused") != 0;
  if (!focused) m_nInputFlags &= ~bit;
}

void CGame::toggleQuestDlg() { dialogPort().showQuestLog(!dialogPort().questLogShown()); }

void CGame::toggleProfessionDlg() { dialogPort().toggleProfession(); }

}  // namespace cvgame::world
