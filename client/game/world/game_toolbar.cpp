// The main tool bar's script buttons and the dialog toggles.
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"

extern "C" {
#include <lua.h>
}

namespace cvgame::world {
namespace {

// Calls table.function() without arguments when both exist. With a
// missing-label, a missing table or function is logged under it; a script
// error is logged with the label.
void callButton(const char* table, const char* function, const char* label,
                const char* missingLabel) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  if (!lua_istable(L, -1)) {
    if (missingLabel != nullptr) orvix::kernel::LogInfo("%s - %s\r\n", missingLabel, table);
    lua_settop(L, top);
    return;
  }
  lua_getfield(L, -1, function);
  if (!lua_isfunction(L, -1)) {
    if (missingLabel != nullptr)
      orvix::kernel::LogInfo("%s - %s.%s\r\n", missingLabel, table, function);
    lua_settop(L, top);
    return;
  }
  if (lua_pcall(L, 0, 0, 0) != 0) {
    const char* error = lua_tostring(L, -1);
    orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label,
                            error != nullptr ? error : "?");
  }
  lua_settop(L, top);
}

}  // namespace

void CGame::OnDlgMainToolbarBtnBrellBird() {
  callButton("BeginnersGuide", "showHideBeginGuild", "[CGame::OnDlgMainToolbarBtnBrellBird]",
             "[CGame::OnDlgMainToolbarBtnBrellBird]");
}

void CGame::OnDlgMainToolbarBtnSoul() {
  callButton("soulsystem", "showSwap", "CGame::OnDlgMainToolbarBtnSoul", nullptr);
}

void CGame::OnDlgMainToolbarBtnCommunity() {
  callButton("Sociality", "ShowSocialityWindow", "CGame::OnDlgMainToolbarBtnCommunity", nullptr);
}

void CGame::OnDlgMainToolbarBtnGuild() {
  callButton("Sociality", "ShowGuildWindow", "CGame::OnDlgMainToolbarBtnGuild", nullptr);
}

namespace {
void toggle(GamePoints* points, const char* dialog) {
  if (points == nullptr) return;
  const bool shown = points->dialogs.call(dialog, "shown") != 0;
  points->dialogs.call(dialog, "show", shown ? 0 : 1);
}
}  // namespace

void CGame::toggleSkillDlg() { toggle(services_.points, "CDlgSkill"); }
void CGame::OpenItemDlg() { toggle(services_.points, "CDlgItem"); }
void CGame::toggleEquipDlg() { toggle(services_.points, "CDlgEquip"); }
void CGame::OpenPetDlg() { dialogPort().togglePetDialog(); }
// The world map: hidden when shown, else opened at the player's map.
void CGame::toggleWorldMap() {
  if (dialogPort().worldMapShown())
    dialogPort().hideWorldMap();
  else
    dialogPort().openWorldMapAtPlayer(1, 1);
}

}  // namespace cvgame::world
