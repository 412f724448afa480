// The view's "reportCharacter" reaches the characters' pool report once the
// characters' start-up hooks are installed, and the report the GUI
// installed stays in place beside it, whichever comes first.
#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/kernel/kernel_server.h"
#include "script/lua_manager.h"
#include "script/object_script.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

int g_guiReports = 0;
void CountGuiReport() { ++g_guiReports; }

TEST(CharacterReportHook, ReportCharacterReachesThePoolsBesideTheGuiReport) {
  q5Kernel_GetKernelServer()->Initialize();
  lua_State* L = LuaManager::getInstance()->getMainState();
  orvix::script::regObjectScript(L);
  orvix::engine::registerViewScripts(L);
  orvix::engine::View view;
  luabind::globals(L)["reportView"] = &view;
  auto reportBoth = [&](CaptureAppender& log) {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(
        "reportView:reportCharacter()\nreportView:reportGUI()"));
    EXPECT_TRUE(log.contains("Character RenderDatasPool total"));
  };

  // The GUI's report first, then the characters' hooks.
  orvix::engine::ViewReportHooks gui;
  gui.gui = &CountGuiReport;
  orvix::engine::SetViewReportHooks(gui);
  orvix::engine::InstallCharacterStartHooks();
  {
    CaptureAppender log;
    reportBoth(log);
    EXPECT_EQ(g_guiReports, 1) << "the GUI's report was kept";
  }
  // The GUI's report installed again leaves the characters' in place.
  orvix::engine::SetViewReportHooks(gui);
  {
    CaptureAppender log;
    reportBoth(log);
    EXPECT_EQ(g_guiReports, 2);
  }
  ASSERT_TRUE(LuaManager::getInstance()->DoString("reportView = nil"));
  lua_gc(L, LUA_GCCOLLECT, 0);
}

}  // namespace
}  // namespace orvix::test
