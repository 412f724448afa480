// The dialog step's one registration list. Its order is fixed: the action
// bar's function "getDlgSpeedBar" first, then the classes, the action
// bar's "CDlgSpeedBar" before the quest log's "CDlgQuestManage"; the
// dialogs still to come take their places in between. The quest log's
// global follows the list.
#include "client/shell/dialog_bindings.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/dialogs/character/quest_log.h"
#include "client/hud/actionbar/action_bar_script.h"
#include "orvix/engine/gui/dialog.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::shell {

namespace {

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

}  // namespace

void regDialogLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regDialogLua")) return;
  luabind::module(L)[client::hud::speedBarDialogFunction(), client::hud::speedBarDialogClass(),
                     questLogClass()];
  luabind::globals(L)["DLG_QUESTMANAGE"] = CQuestManage::Instance();
}

void InstallDialogBindings() {
  static const bool installed = cvbind::setBindingStep(kDialogBindingStep, &regDialogLua);
  (void)installed;
}

}  // namespace client::shell
