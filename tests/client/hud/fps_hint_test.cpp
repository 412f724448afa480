// The frame-rate hint: its text from the view's statistics, the delays and
// the rate, without a rate source or a text control, and "FPS" toggling
// it from the scripts with "getAverageDelay" answering the delays.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/game/messages/network_delay_messages.h"
#include "client/hud/common/fps_hint.h"
#include "client/hud/common/network_delay.h"
#include "client/hud/common/network_delay_scripts.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "script/lua_manager.h"

namespace hud_tests {
namespace {

using client::hud::CFpsHit;
using client::hud::NetworkDelay;

// The kind can be changed while the name stays the same, which lets a test place a control of the
// wrong type where the hint looks for its text.
std::string FpsHintLayout(const char* kind = "editlog") {
  LayoutControl window{"window", "fpshint", {4, 4, 320, 90}, {}, "", "default"};
  window.children.push_back({kind, CFpsHit::kTextControl, {0, 0, 320, 90}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class FpsHintTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    NetworkDelay::Instance().resetForTest();
    // The clock is replaced by the fixture's counter, so a delay is an exact difference of two
    // chosen numbers. The lambda holds this and is taken out again in TearDown.
    NetworkDelay::Instance().setTick([this] { return now; });
  }
  void TearDown() override {
    CFpsHit::destroy();
    // The statistics, the rate source and the delays are set through static calls or a shared
    // instance, so they would carry over into the next test if they were not reset here.
    CFpsHit::setFrameStatistics({});
    CFpsHit::setRateText({});
    NetworkDelay::Instance().setTick({});
    NetworkDelay::Instance().resetForTest();
    HudDialogTest::TearDown();
  }
  // A ping of 120 ms, a gateway delay of 45 ms and the check's 7, 16, 33.
  void measure() {
    // Both delays are measured against this time: 10000 - 9955 gives the gateway's 45 ms, and
    // 10000 - 9880 gives the ping of 120 ms. The clock has to be set before either call.
    now = 10000;
    NetworkDelay::Instance().onGatewayConnect(9955);
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(
        cvgame::msg::NetworkDelayCheck{
            .tick = 9880, .serverRoundTrip = 7, .serverFrame = 16, .gatewayFrame = 33},
        bytes);
    // A failed ASSERT leaves only this helper; the calling test goes on and would then fail on its
    // own expectations.
    ASSERT_EQ(NetworkDelay::Instance().resiveCheckMessage(bytes.data(), 18), 0);
  }
  // The result of DoString is handed back, so a Lua assert inside the chunk can serve as a check
  // of the test.
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }

  uint32_t now = 0;
};

TEST_F(FpsHintTest, TheTextHoldsTheRateTheTimingsTheDelaysAndTheDownloadRate) {
  writeLayout("fpsHint.xml", FpsHintLayout());
  measure();
  CFpsHit::setFrameStatistics({59.9f, 5, 3, 8, 17});
  CFpsHit* hint = CFpsHit::Instance();
  EXPECT_FALSE(hint->isShow()) << "created hidden";
  EXPECT_TRUE(hint->getAlwaysShow());
  // The rate of 59.9 is cut to 59, not rounded. The last figure of the third line is derived: the
  // ping of 120 less the server round trip of 7 gives 113.
  const std::string head =
      "FPS=59,LOG=5,Update=3,Cull=8,SLP=17\nC2GW2C=45ms,C2SA2C=120ms\n"
      "GW2A2GW=7ms,C2SA2C-GW2A2GW=113ms\nSAFrame = 16ms, GWFrame = 33ms\n";
  // No rate source: the rate text is empty.
  EXPECT_EQ(CFpsHit::statisticsText(), head);
  // The rate source is asked when the text is built, so setting it changes the next text without
  // new statistics. Its answer is appended after the last line break.
  CFpsHit::setRateText([] { return std::string("1.5 MBps"); });
  EXPECT_EQ(CFpsHit::statisticsText(), head + "1.5 MBps");
  hint->update();
  auto* text = dynamic_cast<orvix::engine::GUI_editlog*>(hint->findCtrl(CFpsHit::kTextControl));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getCaption(), head + "1.5 MBps");
}

TEST_F(FpsHintTest, WithoutItsTextControlTheUpdateStillRunsAndShowsNothing) {
  for (const char* kind : {"label", ""}) {
    SCOPED_TRACE(kind);
    // The first pass puts a label under the text control's name; the second writes no layout file
    // at all.
    if (*kind != '\0') writeLayout("fpsHint.xml", FpsHintLayout(kind));
    CFpsHit* hint = CFpsHit::Instance();
    hint->update();
    if (orvix::engine::Widget* label = hint->findCtrl(CFpsHit::kTextControl))
      EXPECT_EQ(label->getCaption(), "") << "a control of another kind counts as missing";
    CFpsHit::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    // The file of the first pass has to go, or the second pass would still find a layout. Removing
    // a file that does not exist is no error for this call.
    std::filesystem::remove(gui() + "/fpsHint.xml");
  }
}

TEST_F(FpsHintTest, FpsTogglesTheHintAndGetAverageDelayAnswersThePing) {
  writeLayout("fpsHint.xml", FpsHintLayout());
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  ASSERT_NE(L, nullptr);
  // The functions are registered by the test itself, so this has to come before the first chunk
  // that calls them. Until measure() runs, the average delay is 0.
  luabind::module(L)[client::hud::networkDelayFunctions()];
  ASSERT_TRUE(run("assert(getAverageDelay() == 0)"));
  ASSERT_TRUE(run("FPS()"));
  EXPECT_TRUE(CFpsHit::isShow());
  ASSERT_TRUE(run("FPS()"));
  EXPECT_FALSE(CFpsHit::isShow());
  ASSERT_TRUE(run("FPS()"));
  EXPECT_TRUE(CFpsHit::isShow());
  measure();
  ASSERT_TRUE(run("assert(getAverageDelay() == 120)"));
  // The Lua state belongs to a shared manager and not to this fixture, so the two globals are
  // cleared for whatever uses the state next.
  run("FPS = nil getAverageDelay = nil");
}

}  // namespace
}  // namespace hud_tests
