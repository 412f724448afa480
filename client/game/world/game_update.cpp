// The frame update of the game object: the keep-alive, the dialogs, the
// script frame calls, the hold timers, the characters and their fades, the
// delayed node removal, the pending action and the camera; and the wheel.
#include <cmath>

#include "client/characters/client_char_user.h"
#include "client/game/level/level_env_link.h"
#include "client/game/net/client_net_io.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/world/game.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/group.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"

extern "C" {
#include <lua.h>
}

namespace cvgame::world {
namespace {

using Row = CGame::DialogRow;

// Calls table.function() when both exist; a script error is logged.
void callScriptFrame(lua_State* L, const char* table, const char* function) {
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, function);
    if (lua_isfunction(L, -1) && lua_pcall(L, 0, 0, 0) != 0)
      orvix::kernel::LogError("[LUA]error occurred when call %s.%s. bug: %s !\r\n", table, function,
                              lua_tostring(L, -1));
  }
  lua_settop(L, top);
}

}  // namespace

void CGame::updateScriptFrames(uint32_t tickMs, float /*frameSeconds*/) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  callScriptFrame(L, "SkillCD", "onTimeCountDown");
  callScriptFrame(L, "SPELLBAR_BASE", "updateFrame");
  callScriptFrame(L, "FrameManager", "UpdateFrame");
  if (tickMs - m_nLastSlowScriptTick > 1000) {
    m_nLastSlowScriptTick = tickMs;
    callScriptFrame(L, "Title", "updateFrame");
    callScriptFrame(L, "lua_buffer", "updateFrame");
  }
}

namespace {

constexpr float kHoldSeconds = 0.5f;
constexpr int32_t kDragPixels = 10;
constexpr float kFadeInSeconds = 0.3f;
constexpr int32_t kCorpseType = 6;

}  // namespace

const std::array<CGame::DialogRow, 38>& CGame::dialogRows() {
  static const std::array<DialogRow, 38> rows = {{
      {"DlgTimer", Row::Created, Row::None},
      {"DlgWait", Row::Shown, Row::None},
      {"ChatBleb", Row::Always, Row::FrameTime},
      {"CDlgInfoCard", Row::Shown, Row::FrameTime},
      {"DlgBuffer", Row::Shown, Row::Zero},
      {"CDlgMailInbox", Row::Shown, Row::Zero},
      {"CDlgHomeItem", Row::Shown, Row::Zero},
      {"CDlgItem", Row::Always, Row::Zero},
      {"CDlgEquip", Row::Always, Row::Zero},
      {"CDlgBank", Row::Always, Row::Zero},
      {"CDlgPet", Row::Always, Row::Zero},
      {"CDlgStall", Row::Created, Row::Zero},
      {"CDlgStallBuy", Row::Created, Row::Zero},
      {"CDlgTradePlayer", Row::Created, Row::Zero},
      {"CDlgTradeNPC", Row::Created, Row::None},
      {"CDlgChatLog", Row::Always, Row::FrameTime},
      {"DlgBugleChatLog", Row::Always, Row::FrameTime},
      {"CDlgPortraitUser", Row::Always, Row::None},
      {"CDlgMobBook", Row::Shown, Row::FrameTime},
      {"CDlgBattleBonuds", Row::Shown, Row::FrameTime},
      {"CItemMall", Row::Shown, Row::FrameTime},
      {"CFpsHit", Row::Shown, Row::FrameTime},
      {"DlgPlayerPopMenu", Row::Always, Row::FrameTime},
      {"CDlgMap", Row::Always, Row::FrameTime},
      {"CDlgSamllMap", Row::Always, Row::FrameTime},
      {"CDlgWeddingGuest", Row::Shown, Row::None},
      {"CDlgShellChange", Row::Shown, Row::FrameTime},
      {"DlgResurrentSelect", Row::Always, Row::FrameTime},
      {"DlgReturnResurrentPoint", Row::Shown, Row::FrameTime},
      {"Msgbox_Cancel", Row::Always, Row::FrameTime},
      {"DlgItemInfo", Row::Shown, Row::None},
      {"DlgMessageOnUser", Row::Always, Row::FrameTime},
      {"CDlgCount", Row::Shown, Row::FrameTime},
      {"CQuestManage", Row::Always, Row::FrameTime},
      {"CDlgBeginnerGuideHint", Row::Always, Row::FrameTime},
      {"CDlgVehicleMainToolbar", Row::Always, Row::FrameTime},
      {"CDlgChat", Row::Always, Row::None},
      {"CLoading", Row::Shown, Row::FrameTime},
  }};
  return rows;
}

void CGame::update(uint32_t tickMs, float dt) {
  m_fLastFrameSeconds = dt;
  auto step = [this](int number) {
    if (services_.onUpdateStep) services_.onUpdateStep(number);
  };
  GamePoints* points = services_.points;
  // 1. The keep-alive.
  step(1);
  if (auto* connection = dynamic_cast<cvgame::net::CClientNetIO_M*>(services_.connection))
    connection->KeepAlive(dt);
  // 2. The level configuration, until found. A level whose scene loads in
  // the background gets it when its nodes come: the view is handed the
  // level again then, and takes its music and ambient sounds.
  step(2);
  const bool configFound = m_pLevelEnv->levelConfig() != nullptr;
  m_pLevelEnv->attachIfNone(m_lpNodeLevel.get());
  if (!configFound && m_pLevelEnv->levelConfig() != nullptr && services_.view != nullptr) {
    services_.view->setLevel(m_lpNodeLevel.get());
    if (m_bStartViewPending && m_pUser != nullptr) pointStartCamera(m_pUser->_vPosition);
  }
  // 3. The area selection's ground effect.
  step(3);
  if (m_nMouseOperation == 28) updateRegionSelectEffect();
  // The frame time in thousandths of a second for the point's integer.
  const int64_t frame = static_cast<int64_t>(std::lround(dt * 1000.0f));
  // 4. The dialogs: "created" and "shown" ask the dialog registry first.
  step(4);
  if (points != nullptr) {
    for (const DialogRow& row : dialogRows()) {
      if (row.when == Row::Created && points->dialogs.call(row.name, "created") == 0) continue;
      if (row.when == Row::Shown && points->dialogs.call(row.name, "shown") == 0) continue;
      points->dialogs.call(row.name, "update", row.argument == Row::FrameTime ? frame : 0);
    }
  }
  // 5. The timed message box that ran out first.
  step(5);
  if (points != nullptr) points->dialogs.call("MessageBoxes", "expire", frame);
  // 6. The script frame calls.
  step(6);
  updateScriptFrames(tickMs, dt);
  // 7. The hold timers of the two buttons.
  step(7);
  if ((m_nInputFlags & 16) != 0 && !m_bLeftDrag) {
    m_fLeftHeld += dt;
    if (m_fLeftHeld > kHoldSeconds) m_bLeftDrag = 1;
  }
  if ((m_nInputFlags & 32) != 0 && !m_bRightDrag) {
    m_fRightHeld += dt;
    const int32_t moved =
        std::abs(m_ptMouse[0] - m_ptButtonDown[0]) + std::abs(m_ptMouse[1] - m_ptButtonDown[1]);
    if (m_fRightHeld > kHoldSeconds || moved > kDragPixels) m_bRightDrag = 1;
  }
  // 8. The move-event triggers and the head texts.
  step(8);
  if (points != nullptr) points->dialogs.call("MoveEventTriggers", "update");
  // 9. The characters and their fades.
  step(9);
  updateVehicles(dt);
  updatePlayers(dt);
  updateNPCs(dt);
  updateMercenaries(dt);
  updateCorpses(dt);
  updateFadeOut(dt);
  updateFadeIn(dt);
  // 10. The delayed node removal.
  step(10);
  if (m_bNodeDetachPending) {
    m_fNodeDetachDelay -= dt;
    if (m_fNodeDetachDelay <= 0.0f) {
      if (auto* level = dynamic_cast<orvix::engine::Group*>(m_lpNodeLevel.get());
          level != nullptr && m_refNodeDetach != nullptr)
        level->remove(m_refNodeDetach);
      m_refNodeDetach = nullptr;
      m_bNodeDetachPending = 0;
    }
  }
  // 11. The team manager.
  step(11);
  if (services_.teams != nullptr)
    services_.teams->update(dt > 0.0f ? static_cast<uint32_t>(dt * 1000.0) : 0);
  // 12. The pending action holds the rest of the frame.
  step(12);
  if (updatePendingAction(dt)) return;
  // 13. The camera.
  step(13);
  if (m_pUser != nullptr && !m_bCameraHold) updateViewTransform();
  // 14. The fatigue check.
  step(14);
  if (points != nullptr) points->dialogs.call("CDlgEquip", "fatigue");
  // 15. Free building.
  step(15);
  if ((_nOperateMode == 1 || _nOperateMode == 2) && points != nullptr)
    points->freeBuilding.call("CFreeBuildingMgr", "update");
  // 16. The user's automatic contact counts down.
  step(16);
  if (m_pUser != nullptr) m_pUser->updateAutoContact();
}

void CGame::updateVehicles(float dt) {
  for (auto& [id, vehicle] : m_mapVehicle)
    if (vehicle->_bModelCreated && vehicle->getRootVehicle() == vehicle) vehicle->update(dt, 0, 0);
}

void CGame::updatePlayers(float dt) {
  for (auto& [id, player] : m_mapPlayer)
    if (player->_eState != 1) player->update(dt, 0, 0);
}

void CGame::updateNPCs(float dt) {
  for (auto& [id, npc] : m_mapNPC)
    if (npc->_bModelCreated) npc->update(dt, 0, 0);
}

void CGame::updateMercenaries(float dt) {
  for (auto& [id, mercenary] : m_mapMercenary) mercenary->update(dt, 0, 0);
}

void CGame::updateCorpses(float dt) {
  for (auto& [id, corpse] : m_mapCorpse)
    if (corpse->_bModelCreated) corpse->update(dt, 0, 0);
}

void CGame::updateFadeOut(float dt) {
  for (auto entry = m_listFadeOut.begin(); entry != m_listFadeOut.end();) {
    CClientCharBase* character = entry->first;
    entry->second += dt;
    const bool corpse = character->getType() == kCorpseType;
    const float duration = m_fFadeOutTime * (corpse ? 1.5f : 1.0f);
    if (entry->second >= duration) {
      if (m_pUser != nullptr && m_pUser->getTargetObj() == character)
        m_pUser->setTargetInfo(0, client::characters::kNoTargetIndex, bxMPID{});
      if (m_pHilightChar == character) m_pHilightChar = nullptr;
      character->luaCharRelease();
      delete character;
      entry = m_listFadeOut.erase(entry);
      continue;
    }
    const float opacity = std::max(0.0f, 1.0f - entry->second / duration);
    setOpacityWithPets(character, opacity);
    if (corpse) {
      // Down by the base speed plus the corpse's own sink value / 120 a
      // frame; corpses carry no sink value of their own yet. (The base
      // alone divided by 120 would stay under the 0.001 that a position
      // must change by, and a corpse would never sink.)
      orvix::math::Vector3f at = character->_vPosition;
      at.y -= m_fSinkSpeed;
      character->setPosition(at);
      character->update(dt, 0, 0);
    }
    ++entry;
  }
}

void CGame::updateFadeIn(float dt) {
  for (auto entry = m_mapFadeIn.begin(); entry != m_mapFadeIn.end();) {
    CClientCharBase* character = entry->first;
    if (!character->_bModelCreated) {
      ++entry;
      continue;
    }
    entry->second += dt;
    const float opacity = std::clamp(entry->second / kFadeInSeconds, 0.0f, 1.0f);
    setOpacityWithPets(character, opacity);
    entry = entry->second > kFadeInSeconds ? m_mapFadeIn.erase(entry) : std::next(entry);
  }
}

void CGame::clearPendingAction() {
  if (m_nPendingAction == 3 && services_.points != nullptr)
    services_.points->dialogs.call("PendingMessageBox", "close");
  m_nPendingAction = 0;
}

void CGame::quitGame() {
  m_nPendingAction = 4;
  m_fPendingDelay = 999999.0f;
  if (services_.points != nullptr) {
    services_.points->dialogs.call("PendingMessageBox", "close");
    services_.points->dialogs.call("CDlgSystem", "hide");
  }
  if (services_.view != nullptr) services_.view->quit();
}

void CGame::onMouseWheel(int32_t, int32_t, int32_t amount, uint32_t, bool, bool) {
  if (userProperty()[kUserPropertyZoom] == 0) return;
  if ((_nOperateMode == 1 || _nOperateMode == 2) && services_.points != nullptr &&
      services_.points->freeBuilding.call("CFreeBuildingMgr", "wheel", amount) != 0)
    return;
  if (m_nViewMode == 1) return;
  const orvix::math::Vector3f& offset = m_vCameraOffset;
  const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  // A camera on its target has no direction to move along.
  if (!(d > 0.0f)) return;
  const client::scripts::ScriptConfigValues& values = client::scripts::scriptConfigValues();
  const float step =
      static_cast<float>(amount) * 0.1f * (d >= values.sightLengthMin ? d : values.sightLengthMin);
  if (d < values.sightLengthMin && step > 0.0f) return;
  float distance = d - step;
  if (distance > values.sightLengthMax) distance = values.sightLengthMax;
  m_vCameraOffset = offset * (distance / d);
  if (m_pUser != nullptr) updateViewTransform();
}

}  // namespace cvgame::world
