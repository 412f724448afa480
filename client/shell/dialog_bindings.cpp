// The dialog step's one registration list. Its order is fixed: the action
// bar's function "getDlgSpeedBar" first, the soul orb's "setSoulOrb", then
// the classes: the NPC dialog's "CDlgNPC", the action bar's
// "CDlgSpeedBar", the friends dialog's "CDlgSoceFriend", the emote book's
// "CDlgEmote", the quest
// dialog's "CDlgQuest", the quest log's
// "CDlgQuestManage" and the tool bars' "MainToolbar"; the dialogs still to
// come take their places in between. The globals follow the list in their
// own order: "DLG_SOCE_FRI", "DLG_EMOTE", "DLG_QUESTMANAGE", "DLG_NPC",
// "DLG_QUEST".
#include "client/shell/dialog_bindings.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include <string>

#include "client/bindings/binding_steps.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/friend_scripts.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/hud/actionbar/action_bar_script.h"
#include "client/hud/hints/beginner_guide_scripts.h"
#include "client/hud/portraits/team_head_icon.h"
#include "client/hud/toolbars/toolbar_scripts.h"
#include "client/hud/toolbars/vehicle_toolbar.h"
#include "client/shell/friends_wiring.h"
#include "orvix/engine/gui/dialog.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::shell {

namespace {

using client::dialogs::CDlgNPC;
using client::dialogs::CDlgQuest;
using client::dialogs::CQuestManage;

// The script's value as text when it is a string; empty otherwise.
std::string stringOrEmpty(const luabind::object& value) {
  return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value)
                                             : std::string();
}

// luaGetConditionString(task, first, next, format): each prefix and the
// count format counts only when the script gave a string; else it is
// missing.
const char* conditionString(CQuestManage& log, int32_t task, const luabind::object& first,
                            const luabind::object& next, const luabind::object& format) {
  const std::string texts[3] = {stringOrEmpty(first), stringOrEmpty(next), stringOrEmpty(format)};
  auto given = [&](const luabind::object& value, const std::string& text) {
    return luabind::type(value) == LUA_TSTRING ? text.c_str() : nullptr;
  };
  return log.luaGetConditionString(task, given(first, texts[0]), given(next, texts[1]),
                                   given(format, texts[2]));
}

// The quest log's members for the scripts; the class's base is the
// engine's "CDlgSingleton".
luabind::scope questLogClass() {
  return luabind::class_<CQuestManage, orvix::engine::CDlgSingleton>("CDlgQuestManage")
      .def("getTaskState", &CQuestManage::getTaskState)
      .def("getTaskStateByIndex", &CQuestManage::getTaskStateByIndex)
      .def("luaGetConditionString", &conditionString)
      .def("checkTaskTimeEnd", &CQuestManage::checkTaskTimeEnd)
      .def("listClear", &CQuestManage::listClear)
      .def("listAdd", &CQuestManage::listAdd)
      .def("getTaskCount", &CQuestManage::getTaskCount)
      .def("getTaskIDByIndex", &CQuestManage::getTaskIDByIndex)
      .def("unTrackTask", &CQuestManage::unTrackTask)
      .def("isShowCurRegion", &CQuestManage::isShowCurRegion);
}

// The NPC and quest dialogs have no members of their own: their classes
// make the globals typed dialogs.
luabind::scope npcDialogClass() {
  return luabind::class_<CDlgNPC, orvix::engine::CDlgSingleton>("CDlgNPC");
}
luabind::scope questDialogClass() {
  return luabind::class_<CDlgQuest, orvix::engine::CDlgSingleton>("CDlgQuest");
}

// The team head icons' dialog: a typed dialog global.
luabind::scope teamHeadIconClass() {
  return luabind::class_<client::hud::DlgTeamHeadIcon, orvix::engine::CDlgSingleton>(
      "DlgTeamHeadIcon");
}

}  // namespace

void regDialogLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regDialogLua")) return;
  luabind::module(L)[client::hud::speedBarDialogFunction(), client::hud::soulOrbFunction(),
                     npcDialogClass(), client::hud::speedBarDialogClass(),
                     // the friends dialog and the emote book
                     client::dialogs::friendsDialogClass(), client::dialogs::emoteDialogClass(),
                     questDialogClass(), questLogClass(), client::hud::mainToolbarClass(),
                     client::hud::vehicleToolbarClass(),
                     // the team head icons
                     teamHeadIconClass(),
                     // the beginner guide's hint buttons
                     client::hud::beginnerGuideHintClass()];
  // the friends dialog and the emote book
  client::dialogs::SetFriendsDialogGlobal(L, FriendWindow());
  client::dialogs::SetEmoteDialogGlobal(L);
  luabind::globals(L)["DLG_QUESTMANAGE"] = CQuestManage::Instance();
  luabind::globals(L)["DLG_NPC"] = CDlgNPC::Instance();
  luabind::globals(L)["DLG_QUEST"] = CDlgQuest::Instance();
  // the vehicle tool bar
  luabind::globals(L)["DLG_VEHICLEMAINTOOLBAR"] = client::hud::CDlgVehicleMainToolbar::Instance();
  // the team head icons
  luabind::globals(L)["DLG_TEAM_HEAD_ICON"] = client::hud::DlgTeamHeadIcon::Instance();
  client::hud::SetBeginnerGuideHintGlobal(L);
}

void InstallDialogBindings() {
  static const bool installed = cvbind::setBindingStep(kDialogBindingStep, &regDialogLua);
  (void)installed;
}

}  // namespace client::shell
