#pragma once
// Fixture of the script interface tests: the dialog fixture with the GUI
// script classes, functions and the message-box bindings registered once
// in the manager's state, and small helpers that run script text and read
// script globals.
#include <lua.h>
#include <luabind/luabind.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "dialog_fixture.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "platform/fonts.h"
#include "script/event_dispatcher.h"
#include "support/gui_font_support.h"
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

// The script dialog fixture on an 800 x 600 root with the DejaVu font as
// every GUI font and the node classes, so that captions and rich text logs
// are measured and laid out.
class FontDialogTest : public ScriptDialogTest {
 public:
  void SetUp() override {
    ScriptDialogTest::SetUp();
    const int32_t screen[4] = {0, 0, 800, 600};
    root_->setRect(screen);
    ASSERT_TRUE(platform::useFontConfiguration(nullptr));
    ASSERT_TRUE(StartGuiTestFont());
    orvix::engine::RegisterGUINodeClasses();
  }

  void TearDown() override {
    ScriptDialogTest::TearDown();
    StopGuiTestFont();
  }

  int32_t textWidth(const std::u16string& text) { return GuiTestTextWidth(text); }
};

}  // namespace orvix::test
