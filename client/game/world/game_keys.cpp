// The game view's keys that reach the game object once the interface has
// passed them on: Escape cancels a cast in progress, hands the key to the
// focused chat input, closes the front dialog, or opens and closes the
// system menu.
#include <array>
#include <cstdint>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"

namespace cvgame::world {
namespace {

constexpr uint32_t kKeyEscape = 6;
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

void CGame::OnKeyDown(uint32_t key) {
  if (m_pUser == nullptr || key != kKeyEscape) return;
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

}  // namespace cvgame::world
