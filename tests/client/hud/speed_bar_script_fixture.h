#pragma once
// The five action bars made from their layout files on a recording world,
// with the script classes the bars hand to their scripts (the entry, the
// widget handle, the byte buffer) registered; the bars, the table and the
// world set back after each test.
#include <string>

#include "client/hud/actionbar/action_bar_script.h"
#include "client/hud/actionbar/speed_bar.h"
#include "hud_fixture.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "recording_action_bar_world.h"
#include "script/lua_buffer_script.h"
#include "script/lua_manager.h"
#include "speed_bar_layouts.h"
#include "support/cell_style_fixture.h"
#include "support/gui_script_support.h"

namespace client::hud::test {

class SpeedBarScriptTest : public HudTest {
 public:
  static void SetUpTestSuite() {
    regActionBarLua();
    orvix::test::GuiScriptState();
    orvix::kernel::regLuaBuffer(LuaManager::getInstance()->getCurrentState());
  }
  void SetUp() override {
    HudTest::SetUp();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
    SetActionBarWorld(&world_);
    ActionBarTable::instance().clear();
    writeLayout("speedbarh.xml", SpeedBarLayout(40, 200, 200, 24, "", ""));
    writeLayout("speedbarh0.xml", SpeedBarLayout(0, 0, 120, 24, "", ""));
    writeLayout("speedbarv.xml", SpeedBarLayout(280, 40, 24, 200, "", ""));
    writeLayout("speedbarv0.xml", SpeedBarLayout(0, 0, 24, 100, "", ""));
    writeLayout("speedbarh_mirror.xml", SpeedBarLayout(40, 170, 200, 24, "", ""));
  }
  void TearDown() override {
    orvix::engine::CDlgMgr::instance().destroyAll();
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    ActionBarInfo::setHighlightRefresher(nullptr);
    HudTest::TearDown();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }

  RecordingActionBarWorld world_;
};

}  // namespace client::hud::test
