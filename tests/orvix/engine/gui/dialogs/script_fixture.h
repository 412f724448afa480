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
#include "script/event_dispatcher.h"
#include "support/gui_script_support.h"

namespace orvix::test {

class ScriptDialogTest : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(GuiScriptState(), nullptr);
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

  void run(const std::string& text) { RunGuiScript(text); }
  std::string global(const std::string& expression) { return GuiScriptValue(expression); }

  // Writes a file beside the layouts; its virtual path.
  std::string writeFile(const std::string& name, const std::string& text) {
    std::ofstream(folder_.root() + "/" + name, std::ios::binary) << text;
    return "/gui/" + name;
  }
};

}  // namespace orvix::test
