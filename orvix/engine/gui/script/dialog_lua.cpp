// The script-driven dialog: its hooks call the script functions attached to
// it, and its layout names the script files that belong to it.
#include <tinyxml.h>
#include <luabind/luabind.hpp>

#include <stdexcept>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_script.h"
#include "script/lua_util.h"
#include "script/script_call.h"

namespace orvix::engine {

namespace {

using orvix::script::ScriptCall;
using orvix::script::ScriptCallResult;

// The hook's answer as a number; anything else fails the call.
int32_t numberAnswer(const luabind::object& answer) {
  if (luabind::type(answer) != LUA_TNUMBER) throw std::runtime_error("the hook answered no number");
  return static_cast<int32_t>(static_cast<int64_t>(luabind::object_cast<double>(answer)));
}

bool booleanAnswer(const luabind::object& answer) {
  if (luabind::type(answer) != LUA_TBOOLEAN)
    throw std::runtime_error("the hook answered no boolean");
  return luabind::object_cast<bool>(answer);
}

}  // namespace

luabind::object CDlgBase::getScriptObject(lua_State* L) {
  if (L == nullptr) return luabind::object();
  if (scriptObject_ && scriptObject_->is_valid() && scriptObject_->interpreter() == L)
    return *scriptObject_;
  luabind::object made;
  try {
    made = luabind::object(L, this);
  } catch (...) {
    return luabind::object();
  }
  scriptObject_ = std::make_unique<luabind::object>(made);
  return made;
}

CDlgLua::CDlgLua() = default;

CDlgLua::~CDlgLua() {
  for (luabind::object& value : hooks_) value = luabind::object();
  scriptFiles_.clear();
}

void CDlgLua::setHook(Hook which, const luabind::object& value) {
  if (which < 0 || which >= kHookCount) return;
  hooks_[which] = value;
}

const luabind::object* CDlgLua::function(Hook which) const {
  const luabind::object& value = hooks_[which];
  if (!value.is_valid() || luabind::type(value) != LUA_TFUNCTION) return nullptr;
  return &value;
}

int32_t CDlgLua::ProcessMsg(GUIEvent* event) {
  const luabind::object* fn = function(kOnGUIEvent);
  if (fn == nullptr) return 2;
  // The script may replace the hook while it runs: call a copy.
  const luabind::object hook = *fn;
  return ScriptCallResult<int32_t>("CDlgLua::ProcessMsg", 0, [&](lua_State*) {
    return numberAnswer(luabind::call_function<luabind::object>(hook, event));
  });
}

int32_t CDlgLua::ProcessKeyDown(uint32_t key) {
  const luabind::object* fn = function(kOnKeyDown);
  if (fn == nullptr) return 0;
  const luabind::object hook = *fn;
  return ScriptCallResult<int32_t>("CDlgLua::ProcessKeyDown", 0, [&](lua_State*) {
    return numberAnswer(luabind::call_function<luabind::object>(hook, key));
  });
}

int32_t CDlgLua::ProcessKeyUp(uint32_t key) {
  const luabind::object* fn = function(kOnKeyUp);
  if (fn == nullptr) return 0;
  const luabind::object hook = *fn;
  return ScriptCallResult<int32_t>("CDlgLua::ProcessKeyUp", 0, [&](lua_State*) {
    return numberAnswer(luabind::call_function<luabind::object>(hook, key));
  });
}

void CDlgLua::OnResize(bool applyPosition) {
  CDlgBase::OnResize(applyPosition);
  const luabind::object* fn = function(kOnResize);
  if (fn == nullptr) return;
  const luabind::object hook = *fn;
  ScriptCall("CDlgLua::OnResize", [&](lua_State*) { luabind::call_function<void>(hook); });
}

bool CDlgLua::onDragItemFromHere(Widget* source, Widget* target, uint16_t low, uint16_t high) {
  const luabind::object* fn = function(kOnDragItemFromHere);
  if (fn == nullptr) return true;
  const luabind::object hook = *fn;
  return ScriptCallResult<bool>("CDlgLua::onDragItemFromHere", true, [&](lua_State*) {
    return booleanAnswer(luabind::call_function<luabind::object>(
        hook, GUIWidget(source), GUIWidget(target), static_cast<uint32_t>(low),
        static_cast<uint32_t>(high)));
  });
}

void CDlgLua::onInitDlg() {
  const luabind::object* fn = function(kOnInitDlg);
  if (fn == nullptr) return;
  const luabind::object hook = *fn;
  ScriptCall("CDlgLua::onInitDlg", [&](lua_State*) { luabind::call_function<void>(hook); });
}

void CDlgLua::onXmlLoad(TiXmlElement* window) {
  CDlgMgr::instance().registerName(this);
  Show(false, false);
  if (window == nullptr) return;
  // Each load runs exactly the files its own layout names: a reload does
  // not run the files of an earlier load again.
  scriptFiles_.clear();
  for (TiXmlElement* element = window->FirstChildElement("lua"); element != nullptr;
       element = element->NextSiblingElement("lua")) {
    const char* file = element->Attribute("file");
    if (file != nullptr) scriptFiles_.push_back(file);
  }
  const std::vector<std::string> files = scriptFiles_;
  for (const std::string& file : files) LuaUtil::DoFile(file.c_str());
  const luabind::object* fn = function(kOnXmlLoad);
  if (fn == nullptr) return;
  const luabind::object hook = *fn;
  ScriptCall("CDlgLua::onXmlLoad", [&](lua_State*) { luabind::call_function<void>(hook, window); });
}

bool CDlgLua::OnPrompt(Widget* control, SuPrompt* content) {
  if (const luabind::object* fn = function(kOnPrompt)) {
    const luabind::object hook = *fn;
    const int32_t data1 = promptData1(), data2 = promptData2();
    const bool filled = ScriptCallResult<bool>("CDlgLua::OnPrompt", false, [&](lua_State*) {
      return booleanAnswer(
          luabind::call_function<luabind::object>(hook, GUIWidget(control), data1, data2, content));
    });
    if (filled) return true;
  }
  return CDlgBase::OnPrompt(control, content);
}

void CDlgLua::OnDestroy() {
  const luabind::object* fn = function(kOnDestroy);
  if (fn == nullptr) return;
  const luabind::object hook = *fn;
  ScriptCall("CDlgLua::OnDestroy", [&](lua_State*) { luabind::call_function<void>(hook); });
}

}  // namespace orvix::engine
