// The user's battle start from the battle information: the copy it keeps,
// the stop and the NPC contact test, the battle-start effect, the pending
// battle action and the switch of the interface to battle; and the random
// monster template of the battle bonus.
#include <cstdint>
#include <iterator>

#include "client/characters/client_char_user.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/random.h"

namespace cvgame::world {

namespace {

constexpr uint32_t kPendingBattleStart = 2;
constexpr float kBattleStartDelay = 1.0f;
constexpr int32_t NPCTYPE_MOB = 211;
constexpr int64_t kBattleCursor = 1;

}  // namespace

int CGame::onA2CBattleInfo(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::BattleInfo record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  GamePoint* dialogs = services_.points != nullptr ? &services_.points->dialogs : nullptr;
  // 1. The user enters battle.
  if (m_pUser != nullptr) m_pUser->onBattleStart();
  // 2. The whole message, in place of the last one.
  m_pBattleInfo.assign(message, message + length);
  if (m_pUser != nullptr) {
    // 3. Outside a battle group the user stops, and its NPC contact holds
    // only within contact distance.
    if (dialogs == nullptr || dialogs->call("CClientCharUser", "battleGroup") == 0) {
      m_pUser->StopMove();
      if (dialogs != nullptr) dialogs->call("CClientCharUser", "testContactDistance");
    }
    // 4. The battle-start effect, once.
    if (m_nBattleStartEffect < 0 && services_.createEffect)
      m_nBattleStartEffect = services_.createEffect("battlestart0", m_pUser->_vPosition, 1.0f);
  }
  // 5. The battle starts when the pending action is due.
  m_nPendingAction = kPendingBattleStart;
  m_fPendingDelay = kBattleStartDelay;
  if (dialogs == nullptr) return 0;
  // 6. The dialog the game core kept pending goes.
  dialogs->call("PendingDialog", "destroy");
  // 7. The interface switches.
  enterBattleInterface();
  // 8. The action bars and the dialogs that show the battle.
  dialogs->call("CDlgSpeedBar", "updateAll");
  for (const char* name : {"CDlgMainToolbar", "CDlgEquip", "CDlgSystem", "CDlgPet"})
    dialogs->call(name, "onBattleStart");
  return 0;
}

void CGame::enterBattleInterface() {
  m_nMouseOperation = 0;
  clearRegionSelectEffects();
  if (services_.points == nullptr) return;
  GamePoint& dialogs = services_.points->dialogs;
  m_bMallWasOpen = dialogs.call("CItemMall", "shown") != 0 ? 1 : 0;
  if (m_bMallWasOpen != 0) {
    dialogs.call("CDlgInputBox", "hide");
    dialogs.call("CItemMall", "hide");
  }
  dialogs.call("SpeechBubbles", "clear");
  for (const char* name : {"Tooltip", "PopupMenu", "PlayerPopupMenu"}) dialogs.call(name, "hide");
  const int64_t chatShown = dialogs.call("CDlgChat", "shown");
  const int64_t chatLogShown = dialogs.call("CDlgChatLog", "shown");
  if (m_bLayoutSaved == 0) {
    dialogs.call("GuiLayout", "save");
    m_bLayoutSaved = 1;
  }
  dialogs.call("CDlgChat", "show", chatShown);
  dialogs.call("CDlgChatLog", "show", chatLogShown);
  for (const char* name : {"CDlgPortraitUser", "CDlgMainToolbar", "DlgBuffer"})
    dialogs.call(name, "show", 1);
  dialogs.call("Cursor", "set", kBattleCursor);
}

const zephrin::NPC_In_Map* CGame::getRandomMobTemplate() const {
  if (m_mapNPCInfo.empty()) return nullptr;
  auto chosen = m_mapNPCInfo.begin();
  std::advance(chosen, orvix::kernel::Random(static_cast<uint32_t>(m_mapNPCInfo.size())));
  return chosen->second.nNPCType == NPCTYPE_MOB ? &chosen->second : nullptr;
}

}  // namespace cvgame::world
