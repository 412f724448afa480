#pragma once
// Script helpers of the toolkit's tests: the GUI script classes, functions
// and message-box bindings registered once in the manager's state, script
// text run with a check, and a script global read as text.
#include <gtest/gtest.h>
#include <lua.h>
#include <luabind/luabind.hpp>

#include <string>

#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/popup_menu_dialog.h"
#include "script/lua_manager.h"
#include "script/xml_script.h"

namespace orvix::test {

// The manager's current state, with the toolkit's scripts registered once.
inline lua_State* GuiScriptState() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  static lua_State* registered = nullptr;
  if (L != nullptr && registered != L) {
    orvix::script::regTinyXml(L);
    orvix::engine::registerGUIWidgetScripts(L);
    orvix::engine::registerGUIDialogScripts(L);
    orvix::engine::registerPopMenuScripts(L);
    orvix::engine::registerMsgBoxScripts(L);
    registered = L;
  }
  return L;
}

inline void RunGuiScript(const std::string& text) {
  EXPECT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
}

// The expression's value turned into text by tostring().
inline std::string GuiScriptValue(const std::string& expression) {
  RunGuiScript("__probe = tostring(" + expression + ")");
  luabind::object value;
  if (!LuaManager::getInstance()->getLuaObj(value, "__probe", LUA_TSTRING)) return "<none>";
  return luabind::object_cast<std::string>(value);
}

}  // namespace orvix::test
