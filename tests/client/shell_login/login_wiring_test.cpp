// The pieces that wire the screens into the client: the script calls of
// the login screen against a real script state, the links' child processes
// started without a shell and reaped, and the role list's rows against the
// toolkit's dialogs, with its keys handed to the selection object.
#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "client/bindings/item_functions.h"
#include "client/data/string_res.h"
#include "client/game/messages/login_messages.h"
#include "client/shell/login_wiring.h"
#include "client/shell/role_rows.h"
#include "client/shell/select_screen.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script_global.h"
#include "selection_fixtures.h"
#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace login_wiring_tests {

using client::shell::CDlgSelect_Operate;
using orvix::test::CaptureAppender;

bool loggedLine(const CaptureAppender& log, const std::string& text) {
  for (const std::string& line : log.lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class LoginWiringScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address function gives one result of each kind, depending on the key: a text, a number,
    // a raised error, or nil for anything else.
    ASSERT_TRUE(LuaManager::getInstance()->DoString(
        "got = nil\n"
        "mibaoX = { begin = function(text) got = text end }\n"
        "Global_Config_GameUrl = { getGameUrl = function(key)\n"
        "  if key == 'LOGIN_REGISTER_URL' then return 'https://example.test/register' end\n"
        "  if key == 'NUMBER' then return 12 end\n"
        "  if key == 'FAILS' then error('no address') end\n"
        "  return nil end }\n"));
  }
  void TearDown() override {
    LuaManager::getInstance()->DoString("got = nil mibaoX = nil Global_Config_GameUrl = nil");
  }
  static std::string global(const char* name) { return selection_fixtures::ScriptGlobalText(name); }
  CaptureAppender log_;
};

TEST_F(LoginWiringScriptTest, TheGameUrlIsTheTextTheScriptReturnsAndNothingElse) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The helpers must leave the stack as they found it, also after an error or a missing function.
  // Values left behind would pile up with each press of a link.
  const int top = lua_gettop(L);
  // Lua turns numbers into text readily, so a check with lua_isstring alone would let 12 pass as
  // the address "12".
  const struct {
    const char* key;
    const char* address;
  } cases[] = {{"LOGIN_REGISTER_URL", "https://example.test/register"},
               {"LOGIN_BACKPASS_URL", ""},  // nil
               {"NUMBER", ""},              // a number is no text
               {"FAILS", ""}};
  for (const auto& c : cases) EXPECT_EQ(client::shell::ScriptGameUrl(c.key), c.address) << c.key;
  EXPECT_TRUE(loggedLine(log_, "Global_Config_GameUrl.getGameUrl. bug: "));
  EXPECT_EQ(lua_gettop(L), top);

  // Now the global is no table at all, so even looking up the function has to be guarded.
  LuaManager::getInstance()->DoString("Global_Config_GameUrl = 3");
  EXPECT_EQ(client::shell::ScriptGameUrl("LOGIN_REGISTER_URL"), "");
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LoginWiringScriptTest, TheChallengeTextReachesTheScriptFunctionWhenItIsThere) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const int top = lua_gettop(L);
  client::shell::CallScriptWithText("mibaoX", "begin", "A1");
  EXPECT_EQ(global("got"), "A1");
  // A function or a table that does not exist is passed over without an effect, so the global
  // keeps the text of the first call.
  client::shell::CallScriptWithText("mibaoX", "missing", "B2");
  client::shell::CallScriptWithText("nowhere", "begin", "B2");
  EXPECT_EQ(global("got"), "A1");
  // An error raised by the script ends in the log with the name of the function and does not reach
  // the caller.
  LuaManager::getInstance()->DoString("mibaoX.begin = function() error('broken card') end");
  client::shell::CallScriptWithText("mibaoX", "begin", "C3");
  EXPECT_TRUE(loggedLine(log_, "[LUA]error occurred when call mibaoX.begin. bug: "));
  EXPECT_EQ(lua_gettop(L), top);
}

TEST(LoginWiringProcesses, AProgramStartsFromPathWithoutAShellAndAMissingOneIsRefused) {
  CaptureAppender log;
  orvix::test::TempDir folder;
  const std::string marker = folder.file("started");
  // Found in PATH; its argument is one word, not a command line for a shell.
  EXPECT_TRUE(client::shell::SpawnAndReap({"touch", marker}));
  // Handed to a shell, this word would split at the semicolon and create a second file. As one
  // argument it is only an odd path in a folder that does not exist, so touch fails, yet the
  // result is true because it reports the start and not the outcome.
  EXPECT_TRUE(client::shell::SpawnAndReap({"touch", marker + "; touch " + marker + "-shell"}));
  // The child runs beside the test, so the file is awaited for at most 200 turns of 10 ms, about 2
  // seconds.
  for (int turn = 0; turn < 200 && !std::ifstream(marker); ++turn)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::ifstream(marker).good());
  EXPECT_FALSE(std::ifstream(marker + "-shell").good());

  // Three ways to have nothing to start: a name that PATH does not lead to, a full path that does
  // not exist, and an empty argument list.
  EXPECT_FALSE(client::shell::SpawnAndReap({"no-such-program-of-ours"}));
  EXPECT_TRUE(loggedLine(log, "[SpawnAndReap] no-such-program-of-ours is not found."));
  EXPECT_FALSE(client::shell::SpawnAndReap({"/nonexistent/folder/program"}));
  EXPECT_FALSE(client::shell::SpawnAndReap({}));
}

// The recharge page through the real wiring: the desktop's "xdg-open",
// here a recording stand-in first on PATH, is started with the web address
// alone; an address that is no web address starts nothing.
TEST(LoginWiringProcesses, TheRechargePageReachesTheDesktopOnlyAsAWebAddress) {
  CaptureAppender log;
  orvix::test::TempDir folder;
  const std::string record = folder.file("opened");
  {
    std::ofstream script(folder.file("xdg-open"));
    script << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << record << "'\nprintf '\\n' >> '" << record
           << "'\n";
  }
  std::filesystem::permissions(folder.file("xdg-open"), std::filesystem::perms::owner_all);
  // PATH has the stand-in first until the test ends.
  struct PathFirst {
    explicit PathFirst(const std::string& folder) {
      const char* path = std::getenv("PATH");
      kept = path != nullptr ? path : "";
      ::setenv("PATH", (folder + ":" + kept).c_str(), 1);
    }
    ~PathFirst() { ::setenv("PATH", kept.c_str(), 1); }
    std::string kept;
  } pathFirst(folder.root());
  orvix::test::DataConfigMount config(folder.root());
  ASSERT_TRUE(config.mounted());
  // The Lua state outlives the test, so the functions are registered only once per process, even
  // when the test is repeated.
  static const bool registered = [] {
    luabind::module(LuaManager::getInstance()->getCurrentState())[cvbind::itemFunctions()];
    return true;
  }();
  (void)registered;
  client::shell::WireItemProcesses();
  const std::string address = "https://pay.example/recharge?a=1";
  // The refused address goes first. If it started anything, its line would stand in the same
  // record and the comparison at the end would fail.
  for (const std::string& text : {std::string("file:///etc/passwd"), address}) {
    std::ofstream(folder.file("stringres.xml"), std::ios::trunc)
        << "<root><string id=\"MALL_RECHARGE_URL\" str=\"" << text << "\"/></root>";
    // Drops the strings already read, so that the next request takes the address from the file
    // just rewritten.
    cvdata::StringRes::instance().clearStrings();
    ASSERT_TRUE(LuaManager::getInstance()->DoString("requestMallRecharge()"));
  }
  std::string opened;
  for (int turn = 0; turn < 500 && opened.find('\n') == std::string::npos; ++turn) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The script points and the string table are shared by the process, so both are put back before
  // the checks, and a failed check cannot leave them changed.
  cvbind::itemScriptPoints() = cvbind::ItemScriptPoints{};
  std::remove(folder.file("stringres.xml").c_str());
  cvdata::StringRes::instance().clearStrings();
  EXPECT_EQ(opened, address + "|\n");
  EXPECT_TRUE(loggedLine(log, "[requestMallRecharge] the recharge address is not a web address"));
}

// ---- the role list's rows ----

class RoleRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvix::test::StartGuiKernel();
    const int32_t screen[4] = {0, 0, 640, 480};
    orvix::engine::GUIManager::instance().setRect(screen);
    q5Kernel_CreateDirectory("/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    std::ofstream(folder_.root() + "/select_operate.xml", std::ios::binary)
        << orvix::test::WriteAttributeLayout(selection_fixtures::RoleListLayout());
  }
  // The selection object is unhooked before the dialog goes, and the dialog before the GUI
  // managers, so that no part is called through one already gone.
  void TearDown() override {
    CDlgSelect_Operate::SetSelect(nullptr);
    CDlgSelect_Operate::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    orvix::engine::GUIManager::destroyInstance();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/gui");
  }
  static cvgame::msg::RoleRecord role(const char* name, int16_t level) {
    cvgame::msg::RoleRecord record;
    cvgame::msg::setFieldText(record.name, sizeof record.name, name);
    record.roleId = 7;
    record.level = level;
    return record;
  }
  orvix::engine::Widget* control(const std::string& name) {
    return CDlgSelect_Operate::Instance()->findCtrl(name.c_str());
  }
  // A control that the layout does not have counts as hidden.
  bool rowShown(int row) {
    orvix::engine::Widget* window = control("select_operate.window" + std::to_string(row));
    return window != nullptr && window->isVisible();
  }
  orvix::test::TempDir folder_;
};

TEST_F(RoleRowsTest, RowsShowTheirRoleAndOnlyTheChosenBoxIsChecked) {
  CDlgSelect_Operate* rows = CDlgSelect_Operate::Instance();
  rows->Show(true, false);
  for (int row = 0; row < CDlgSelect_Operate::kRows; ++row) EXPECT_FALSE(rowShown(row)) << row;

  // The level goes through the format given, so 12 becomes "Level 12". Without a format the
  // built-in one applies, and 3 becomes "Lv 3".
  rows->setRow(0, role("Ayla", 12), "Level %d");
  rows->setRow(2, role("Brann", 3), nullptr);
  // Rows outside the list, on either side, are ignored without touching a control.
  rows->setRow(5, role("Nobody", 1), nullptr);  // past the last row: ignored
  rows->setRow(-1, role("Nobody", 1), nullptr);
  EXPECT_TRUE(rowShown(0));
  EXPECT_FALSE(rowShown(1));
  EXPECT_TRUE(rowShown(2));
  EXPECT_EQ(rows->rowName(0), "Ayla");
  EXPECT_EQ(control("select_operate.labellvl0")->getCaption(), "Level 12");
  EXPECT_EQ(control("select_operate.labellvl2")->getCaption(), "Lv 3");

  // A name that fills its 31 bytes without an end is cut there.
  cvgame::msg::RoleRecord full = role("", 1);
  // Fills the whole field and leaves no terminating zero, so the row has to stop at the field's
  // size and not read on into the next one.
  std::fill(std::begin(full.name), std::end(full.name), 'x');
  rows->setRow(1, full, "%d%%");
  EXPECT_EQ(rows->rowName(1), std::string(31, 'x'));

  rows->selectRow(2);
  for (int row = 0; row < CDlgSelect_Operate::kRows; ++row) {
    auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
        control("select_operate.select" + std::to_string(row)));
    // The cast gives null both for a control that is not there and for one of another type.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), row == 2) << row;
  }
  EXPECT_EQ(rows->selectedRow(), 2);

  rows->hideRows();
  for (int row = 0; row < CDlgSelect_Operate::kRows; ++row) EXPECT_FALSE(rowShown(row)) << row;
}

TEST_F(RoleRowsTest, KeysGoToTheSelectionObjectAndNowhereWithoutOne) {
  CDlgSelect_Operate* rows = CDlgSelect_Operate::Instance();
  // With no selection object set, even a key of the list is reported as not handled.
  EXPECT_EQ(rows->ProcessKeyDown(client::shell::kSelectKeyDown), 0);
  std::vector<int32_t> events;
  client::shell::SelectServices services;
  services.postClientEvent = [&events](int32_t type) { events.push_back(type); };
  client::shell::CSelect::SetServices(services);
  client::shell::CSelect select;
  // The list is given a function and not a pointer, so it asks for the object when a key arrives.
  CDlgSelect_Operate::SetSelect([&select] { return &select; });
  EXPECT_NE(rows->ProcessKeyDown(6), 0);  // Escape: back to the login
  EXPECT_EQ(events, std::vector<int32_t>{1});
  EXPECT_EQ(rows->ProcessKeyDown(44), 0);  // a letter: not the list's
  // The services hold a reference to the local events, so they are cleared before it goes out of
  // scope.
  client::shell::CSelect::SetServices({});
}

}  // namespace login_wiring_tests
