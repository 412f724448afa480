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
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "platform/fonts.h"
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

// The script dialog fixture on an 800 x 600 root with the DejaVu font as
// every GUI font and the node classes, so that captions and rich text logs
// are measured and laid out.
class FontDialogTest : public ScriptDialogTest {
 public:
  static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  void SetUp() override {
    ScriptDialogTest::SetUp();
    const int32_t screen[4] = {0, 0, 800, 600};
    root_->setRect(screen);
    ASSERT_TRUE(platform::useFontConfiguration(nullptr));
    ASSERT_TRUE(q5Font_Init());
    std::ifstream file(kDejaVuSans, std::ios::binary);
    ASSERT_TRUE(file) << "scripts/install-deps installs fonts-dejavu-core";
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_TRUE(
        ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), "DejaVuSans.ttf"));
    font() = ovFont_CreateFont("DejaVuSans.ttf", "Book", 12, 936, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(font(), nullptr);
    orvix::engine::SetGUIFontLookup([](const char*) { return font(); });
    orvix::engine::RegisterGUINodeClasses();
  }

  void TearDown() override {
    ScriptDialogTest::TearDown();
    orvix::engine::SetGUIFontLookup(nullptr);
    if (font() != nullptr) ovFont_ReleaseFont(font());
    font() = nullptr;
    ovFont_Shutdown();
  }

  static orvix::font::FontHandle& font() {
    static orvix::font::FontHandle handle = nullptr;
    return handle;
  }

  int32_t textWidth(const std::u16string& text) {
    int x = 0, y = 0, width = 0, height = 0, direction = 0;
    ovFont_GetTextExtent(font(), text.c_str(), static_cast<int>(text.size()), &x, &y, &width,
                         &height, &direction, nullptr, 0, 0);
    return width;
  }
};

}  // namespace orvix::test
