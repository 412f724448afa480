// The dialogs that live by time: the count-down message by its flags (the
// message read as a checked format with the count as its one integer), the
// fading message's alpha, the timer rows by the test's clock, and the
// scripts' functions over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/hud/common/timed_dialogs.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "support/gui_script_support.h"

namespace hud_tests {
namespace {

using client::hud::CDlgCount;
using client::hud::DlgMessageOnUser;
using client::hud::DlgTimer;

class TimedDialogsTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("dlgcount.xml", CountLayout());
    writeLayout("message_on_user.xml", MessageLayout());
    writeLayout("timer.xml", TimerLayout());
    client::hud::SetHudClock([this] { return now; });
  }
  void TearDown() override {
    client::hud::SetHudClock(nullptr);
    HudDialogTest::TearDown();
  }

  static std::string caption(orvix::engine::CDlgBase* dialog, const char* control) {
    orvix::engine::Widget* widget = dialog->findCtrl(control);
    return widget != nullptr ? widget->getCaption() : "<none>";
  }
  static bool visible(orvix::engine::CDlgBase* dialog, const char* control) {
    orvix::engine::Widget* widget = dialog->findCtrl(control);
    return widget != nullptr && widget->isVisible();
  }
  static int32_t alpha(DlgMessageOnUser* message) {
    int32_t r = 0, g = 0, b = 0, a = 0;
    message->getWindow()->getColor(&r, &g, &b, &a);
    return a;
  }

  uint32_t now = 0;
};

// (flags) -> what the message and the count label show as 10 seconds run
// down in half-second frames, and the hide at the end.
TEST_F(TimedDialogsTest, TheCountDownShowsItsWholeSecondsByItsFlagsAndHidesAtTheEnd) {
  const struct {
    int32_t flags;
    bool inMessage;
    bool label;
  } cases[] = {{3, true, true}, {1, true, false}, {2, false, true}, {0, false, false}};
  for (const auto& c : cases) {
    CDlgCount* count = CDlgCount::Instance();
    count->show("%d seconds left", 10, c.flags);
    EXPECT_TRUE(CDlgCount::isShow());
    for (int frame = 0; frame < 20; ++frame) {
      const int32_t n = static_cast<int32_t>(count->remaining());
      const std::string message =
          c.inMessage ? std::to_string(n) + " seconds left" : std::string("%d seconds left");
      EXPECT_EQ(caption(count, "dlgcount.label.message"), message)
          << "flags " << c.flags << " frame " << frame;
      EXPECT_EQ(visible(count, "dlgcount.label.count"), c.label) << "flags " << c.flags;
      if (c.label) EXPECT_EQ(caption(count, "dlgcount.label.count"), std::to_string(n));
      EXPECT_TRUE(CDlgCount::isShow()) << "flags " << c.flags << " frame " << frame;
      count->update(0.5f);
    }
    EXPECT_FALSE(CDlgCount::isShow()) << "flags " << c.flags;
    EXPECT_EQ(count->remaining(), 0.0f);
    EXPECT_EQ(count->flags(), 0);
  }
}

// The message is a script's text: with the count in it, only one integer
// conversion reads the count; nothing reads a second argument.
TEST_F(TimedDialogsTest, TheCountInTheMessageIsItsOnlyIntegerArgument) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"%d", "7"},
      {"%d%%", "7%"},
      {"%d %d", "7 %d"},
      {"%s", "%s"},
      {"%n%d", "%n7"},
      {"%x", "7"},
      {"%5d|", "    7|"},
      {"%.999999d", "%.999999d"},
      {"no count", "no count"},
      {"%%d %d", "%d 7"},
      {"%p %d", "%p 7"},
  };
  CDlgCount* count = CDlgCount::Instance();
  for (const auto& c : cases) {
    count->show(c.message, 7, CDlgCount::kCountInMessage);
    EXPECT_EQ(caption(count, "dlgcount.label.message"), c.shown) << c.message;
  }
}

TEST_F(TimedDialogsTest, ANewMessageWithTheSameCountIsWrittenAndCloseEmptiesTheDialog) {
  CDlgCount* count = CDlgCount::Instance();
  count->show("first %d", 5, 3);
  count->show("second %d", 5, 3);
  EXPECT_EQ(caption(count, "dlgcount.label.message"), "second 5");
  count->show("plain", 5, 0);
  EXPECT_EQ(caption(count, "dlgcount.label.message"), "plain");
  EXPECT_FALSE(visible(count, "dlgcount.label.count"));
  count->close();
  EXPECT_FALSE(CDlgCount::isShow());
  EXPECT_EQ(count->remaining(), 0.0f);
  // Zero seconds: over at the first frame.
  count->show("now %d", 0, 1);
  EXPECT_TRUE(CDlgCount::isShow());
  count->update(0.016f);
  EXPECT_FALSE(CDlgCount::isShow());
}

TEST_F(TimedDialogsTest, TheMessageOnTheUserFadesLinearlyAndHidesAtItsEnd) {
  DlgMessageOnUser* message = DlgMessageOnUser::Instance();
  message->getWindow()->setColor(10, 20, 30, 40);
  message->show("Welcome", 2.0f);
  EXPECT_TRUE(DlgMessageOnUser::isShow());
  EXPECT_EQ(message->getWindow()->getCaption(), "Welcome");
  EXPECT_EQ(alpha(message), 255);
  // (frame, alpha after it)
  const struct {
    float frame;
    int32_t alpha;
    bool shown;
  } frames[] = {{0.5f, 191, true}, {0.5f, 127, true}, {0.5f, 63, true}, {0.5f, 63, false}};
  for (const auto& f : frames) {
    message->update(f.frame);
    EXPECT_EQ(DlgMessageOnUser::isShow(), f.shown);
    EXPECT_NEAR(alpha(message), f.alpha, 1);
  }
  int32_t r = 0, g = 0, b = 0, a = 0;
  message->getWindow()->getColor(&r, &g, &b, &a);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  // Hidden by other code: the time stands.
  message->show("Again", 2.0f);
  message->Show(false, false);
  message->update(1.0f);
  EXPECT_EQ(message->remaining(), 2.0f);
}

TEST_F(TimedDialogsTest, ATimerRowCountsDownInStepsOfMoreThanASecondAndShowsHoursMinutesSeconds) {
  DlgTimer* timer = DlgTimer::Instance();
  EXPECT_FALSE(DlgTimer::isShow());
  timer->setRow(1, (3600 + 2 * 60 + 5) * 1000, 0);
  // (clock, time label of row 1, remaining)
  const struct {
    uint32_t clock;
    const char* label;
    uint32_t remaining;
  } steps[] = {
      {500, "1:2:5", 3725000},   // not more than a second: no step
      {1000, "1:2:5", 3725000},  // exactly a second: no step
      {1001, "1:2:3", 3723999},  // a step of the time passed
      {1500, "1:2:3", 3723999}, {3723998, "0:0:1", 1002},
  };
  for (const auto& s : steps) {
    now = s.clock;
    timer->update();
    EXPECT_TRUE(DlgTimer::isShow());
    EXPECT_EQ(caption(timer, "timer.lbl.time.1"), s.label) << s.clock;
    EXPECT_EQ(timer->rowRemaining(1), s.remaining) << s.clock;
  }
  EXPECT_EQ(caption(timer, "timer.lbl.time.0"), "");
  // The last step takes the row to zero: the label keeps its last text.
  now += 2000;
  timer->update();
  EXPECT_EQ(timer->rowRemaining(1), 0u);
  EXPECT_EQ(caption(timer, "timer.lbl.time.1"), "0:0:1");
}

TEST_F(TimedDialogsTest, TimerRowsCountAcrossTheClocksWrapAndKnowTheirControls) {
  DlgTimer* timer = DlgTimer::Instance();
  timer->setRow(2, 10000, UINT32_MAX - 499);
  now = 1000;  // 1500 ms later
  timer->update();
  EXPECT_EQ(timer->rowRemaining(2), 8500u);
  EXPECT_EQ(caption(timer, "timer.lbl.time.2"), "0:0:8");
  for (int row = 0; row < 3; ++row) {
    const std::string n = std::to_string(row);
    for (const std::string prefix : {"timer.cell.", "timer.lbl.time.", "timer.lbl.desc."}) {
      EXPECT_EQ(timer->rowOf(timer->findCtrl((prefix + n).c_str())), row + 1) << prefix << n;
      EXPECT_TRUE(visible(timer, (prefix + n).c_str()));
    }
  }
  EXPECT_EQ(timer->rowOf(timer->getWindow()), 0);
  // Hidden by its close button, consumed; other clicks pass.
  orvix::engine::GUIEvent event;
  event.type = orvix::engine::kEventClick;
  event.widget = timer->findCtrl("timer.lbl.time.0");
  EXPECT_EQ(timer->ProcessMsg(&event), 0);
  EXPECT_TRUE(DlgTimer::isShow());
  event.widget = timer->getWindow()->getCloseButton();
  ASSERT_TRUE(event.widget);
  EXPECT_EQ(timer->ProcessMsg(&event), 2);
  EXPECT_FALSE(DlgTimer::isShow());
}

TEST_F(TimedDialogsTest, TheScriptsShowAndHideTheCountAndShowTheMessage) {
  lua_State* L = orvix::test::GuiScriptState();
  ASSERT_NE(L, nullptr);
  client::hud::RegisterTimedDialogScripts(L);
  orvix::test::RunGuiScript("luaHideDlgCount()");
  EXPECT_FALSE(CDlgCount::hasInstance()) << "hiding creates nothing";
  orvix::test::RunGuiScript("luaShowDlgCount('%d to go', 10, 3)");
  ASSERT_TRUE(CDlgCount::isShow());
  EXPECT_EQ(caption(CDlgCount::existing(), "dlgcount.label.message"), "10 to go");
  EXPECT_EQ(caption(CDlgCount::existing(), "dlgcount.label.count"), "10");
  orvix::test::RunGuiScript("luaHideDlgCount()");
  EXPECT_FALSE(CDlgCount::isShow());
  // Numbers out of range or missing are clamped, never converted wildly.
  orvix::test::RunGuiScript("luaShowDlgCount('%d', 1e300, 3)");
  EXPECT_EQ(caption(CDlgCount::existing(), "dlgcount.label.count"), "2147483647");
  orvix::test::RunGuiScript("luaShowDlgCount(nil, nil, nil)");
  EXPECT_EQ(caption(CDlgCount::existing(), "dlgcount.label.message"), "");
  orvix::test::RunGuiScript("showMessageOnUser('Hello', 2)");
  ASSERT_TRUE(DlgMessageOnUser::isShow());
  EXPECT_EQ(DlgMessageOnUser::existing()->getWindow()->getCaption(), "Hello");
  EXPECT_EQ(DlgMessageOnUser::existing()->remaining(), 2.0f);
  orvix::test::RunGuiScript("showMessageOnUser('Odd', 0/0)");
  EXPECT_EQ(DlgMessageOnUser::existing()->remaining(), 0.0f);
}

}  // namespace
}  // namespace hud_tests
