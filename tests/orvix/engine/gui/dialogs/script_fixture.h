#pragma once
// Fixture of the script interface tests: the dialog fixture with the GUI
// script classes, functions and the message-box bindings registered once
// in the manager's state, and small helpers that run script text and read
// script globals.
#include <lua.h>
#include <luabind/luabind.hpp>

#include <fstream>
#include <string>

#include "dialog_fixture.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/msgbox.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "script/xml_script.h"

namespace orvix::test {

class ScriptDialogTest : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(L, nullptr);
    static lua_State* registered = nullptr;
    if (registered != L) {
      orvix::script::regTinyXml(L);
      orvix::engine::registerGUIWidgetScripts(L);
      orvix::engine::registerGUIDialogScripts(L);
      orvix::engine::registerMsgBoxScripts(L);
      registered = L;
    }
    // Handlers of the dispatcher are called through the toolkit's routine.
    orvix::kernel::getScriptListenerRegistry().setGUIEventCaller(
        &orvix::engine::CallGUIEventHandler);
  }

  void TearDown() override {
    orvix::engine::CDlgMgr::instance().destroyAll();
    while (!orvix::engine::CMsgBox::templateStack().empty()) orvix::engine::CMsgBox::PopTemplate();
    orvix::engine::CMsgBox::SetCaptionProvider(nullptr);
    orvix::engine::CMsgBox::SetShownHook(nullptr);
    run("collectgarbage('collect')");
    DialogTest::TearDown();
  }

  lua_State* state() { return LuaManager::getInstance()->getCurrentState(); }

  void run(const std::string& text) {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
  }

  // The global's value turned into text by tostring().
  std::string global(const std::string& name) {
    run("__probe = tostring(" + name + ")");
    luabind::object value;
    if (!LuaManager::getInstance()->getLuaObj(value, "__probe", LUA_TSTRING)) return "<none>";
    return luabind::object_cast<std::string>(value);
  }

  // Writes a file beside the layouts; its virtual path.
  std::string writeFile(const std::string& name, const std::string& text) {
    std::ofstream(folder_.root() + "/" + name, std::ios::binary) << text;
    return "/gui/" + name;
  }
};

}  // namespace orvix::test
