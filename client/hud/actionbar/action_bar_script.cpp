// The action-bar records' script classes. The wire record is packed, so
// every field goes through a getter and a setter by value (no reference to
// a field is ever handed out).
#include "client/hud/actionbar/action_bar_script.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/script_action_bar.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/actionbar/speed_bar_list_script.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_script.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::hud {

namespace {

using zephrin::SpeedBarInfo;

// Named fields, not member pointers: an access through a member pointer
// would not know that the field may be misaligned.
uint32_t getPos(const SpeedBarInfo& record) { return record._cPos; }
void setPos(SpeedBarInfo& record, uint32_t value) { record._cPos = static_cast<uint8_t>(value); }
uint32_t getType(const SpeedBarInfo& record) { return record._cType; }
void setType(SpeedBarInfo& record, uint32_t value) { record._cType = static_cast<uint8_t>(value); }
uint32_t getSkill(const SpeedBarInfo& record) { return record._wSkillId; }
void setSkill(SpeedBarInfo& record, uint32_t value) {
  record._wSkillId = static_cast<uint16_t>(value);
}
uint32_t getLevel(const SpeedBarInfo& record) { return record._cSkillLvl; }
void setLevel(SpeedBarInfo& record, uint32_t value) {
  record._cSkillLvl = static_cast<uint8_t>(value);
}
uint32_t getFrom(const SpeedBarInfo& record) { return record._cFrom; }
void setFrom(SpeedBarInfo& record, uint32_t value) { record._cFrom = static_cast<uint8_t>(value); }
uint32_t getUid(const SpeedBarInfo& record) { return record._nItemUID; }
void setUid(SpeedBarInfo& record, uint32_t value) {
  record._nItemUID = static_cast<uint32_t>(value);
}

uint32_t getItemId(const SpeedBarInfo& record) { return record.itemId(); }
void setItemId(SpeedBarInfo& record, uint32_t value) { record.setItemId(value); }

// The script's check fires the pending skill it found usable once done.
// Scripts call it with no arguments or with nil for both cool-down
// outputs, which cannot reach a script anyway.
void scriptValidate(ActionBarInfo& entry) {
  entry.Validate(nullptr, nullptr);
  ActionBarTable::instance().fireDue();
}
void scriptValidateWithOutputs(ActionBarInfo& entry, const luabind::object& /*cooldownId*/,
                               const luabind::object& /*sharedCooldownId*/) {
  scriptValidate(entry);
}

// The tooltip content alone: the native flag is not a script argument.
// nil fills nothing (false).
bool scriptPrompt(ActionBarInfo& entry, orvix::engine::SuPrompt* content) {
  return entry.Prompt(0, content);
}

// The scripts' widget handle; nil, an empty handle or a widget that is no
// cell grid draws nothing.
void scriptUpdateToCell(ActionBarInfo& entry, const orvix::engine::GUIWidget* handle,
                        int32_t index) {
  const orvix::utils::AutoRef<orvix::engine::Widget> widget =
      handle != nullptr ? handle->widget() : nullptr;
  entry.UpdateToCell(dynamic_cast<orvix::engine::GUI_cell*>(widget.get()), index);
  ActionBarTable::instance().fireDue();
}

}  // namespace

luabind::scope actionBarScope() {
  using luabind::class_;
  return class_<SpeedBarInfo>("SpeedBarInfo")
             .def(luabind::constructor<>())
             .property("_cPos", &getPos, &setPos)
             .property("_cType", &getType, &setType)
             .property("_wSkillId", &getSkill, &setSkill)
             .property("_cSkillLvl", &getLevel, &setLevel)
             .property("_cFrom", &getFrom, &setFrom)
             .property("_nItemId", &getItemId, &setItemId)
             .property("_nItemUID", &getUid, &setUid),
         class_<ActionBarInfo, SpeedBarInfo>("ActionBarInfo")
             .def(luabind::constructor<>())
             .def_readwrite("_nRefPos", &ActionBarInfo::_nRefPos)
             .def_readwrite("_cSkillMaxLvl", &ActionBarInfo::_cSkillMaxLvl)
             .def("Validate", &scriptValidate)
             .def("Validate", &scriptValidateWithOutputs)
             .def("GetIcon", &ActionBarInfo::GetIcon)
             .def("Prompt", &scriptPrompt)
             .def("Use", &ActionBarInfo::Use)
             .def("UpdateToCell", &scriptUpdateToCell)
             .def("UpdateToSpeedBar", &scriptUpdateToSpeedBar),
         class_<ActionBarVehicleInfo, ActionBarInfo>("ActionBarVehicleInfo")
             .def(luabind::constructor<>());
}

void regActionBarLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regActionBarLua")) return;
  luabind::module(L)[actionBarScope()];
}

namespace {
CDlgSpeedBar* speedBar() { return CDlgSpeedBar::Instance(); }
// With a script object: refreshes the bars when this one is shown.
bool updateCD(CDlgSpeedBar& bar, const luabind::object& /*script*/) {
  if (bar.getWindow() != nullptr && bar.getWindow()->isShown()) bar.refreshAll();
  return true;
}
void updateAllBars(CDlgSpeedBar& /*bar*/) { CDlgSpeedBar::updateAll(); }
void updateSpeedBar() { CDlgSpeedBar::Instance()->refreshAll(); }
void updateSpeedbarShine() { CDlgSpeedBar::refreshAutoSkillHighlight(); }
}  // namespace

luabind::scope speedBarDialogClass() {
  return luabind::class_<CDlgSpeedBar>("CDlgSpeedBar")
      .def("updateCD", &updateCD)
      .def("updateAll", &updateAllBars)
      .def("getActionBarInfo", &scriptActionBarInfo)
      .def("updateActionBarInfoToServer", &scriptUpdateActionBarInfoToServer);
}

luabind::scope speedBarDialogFunction() { return luabind::def("getDlgSpeedBar", &speedBar); }

void regSpeedBarDialogLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regSpeedBarDialogLua")) return;
  luabind::module(L)[speedBarDialogClass(), speedBarDialogFunction()];
}

void regSpeedBarFunctionsLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regSpeedBarFunctionsLua")) return;
  luabind::module(
      L)[luabind::def("GetSpeedBar", &speedBar), luabind::def("UpdateSpeedBar", &updateSpeedBar),
         luabind::def("updateSpeedbarShine", &updateSpeedbarShine)];
}

void installActionBarLuaBinding() {
  static const bool installed =
      cvbind::setBindingStep(kSpeedBarFunctionStep, &regSpeedBarFunctionsLua);
  (void)installed;
  installScriptActionBarBinding();
}

}  // namespace client::hud
