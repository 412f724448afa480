// The dialog step's one registration list. Its order is fixed: the action
// bar's function "getDlgSpeedBar" first, then the classes: the NPC
// dialog's "CDlgNPC", the action bar's "CDlgSpeedBar", the quest dialog's
// "CDlgQuest" and the quest log's "CDlgQuestManage"; the dialogs still to
// come take their places in between. The globals follow the list in their
// own order: "DLG_QUESTMANAGE", "DLG_NPC", "DLG_QUEST".
#include "client/shell/dialog_bindings.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/hud/actionbar/action_bar_script.h"
#include "orvix/engine/gui/dialog.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::shell {

namespace {

using client::dialogs::CDlgNPC;
using client::dialogs::CDlgQuest;
using client::dialogs::CQuestManage;

// The quest log's members for the scripts; the class's base is the
// engine's "CDlgSingleton".
luabind::scope questLogClass() {
  return luabind::class_<CQuestManage, orvix::engine::CDlgSingleton>("CDlgQuestManage")
      .def("getTaskState", &CQuestManage::getTaskState)
      .def("getTaskStateByIndex", &CQuestManage::getTaskStateByIndex)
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

}  // namespace

void regDialogLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regDialogLua")) return;
  luabind::module(L)[client::hud::speedBarDialogFunction(), npcDialogClass(),
                     client::hud::speedBarDialogClass(), questDialogClass(), questLogClass()];
  luabind::globals(L)["DLG_QUESTMANAGE"] = CQuestManage::Instance();
  luabind::globals(L)["DLG_NPC"] = CDlgNPC::Instance();
  luabind::globals(L)["DLG_QUEST"] = CDlgQuest::Instance();
}

void InstallDialogBindings() {
  static const bool installed = cvbind::setBindingStep(kDialogBindingStep, &regDialogLua);
  (void)installed;
}

}  // namespace client::shell
