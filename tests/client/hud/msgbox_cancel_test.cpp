// The count-down box: the label's whole seconds as the frames run it down,
// the time-out and the button each running their function once, the
// button's caption by index, and the message read as a checked format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/common/msgbox_cancel.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace hud_tests {
namespace {

using client::hud::Msgbox_Cancel;

// The box calls plain functions that have no access to the fixture, so their arguments are
// collected in function-local statics. These outlive a test and are cleared in SetUp.
std::vector<uint32_t>& buttonCalls() {
  static std::vector<uint32_t> calls;
  return calls;
}
std::vector<uint32_t>& timeoutCalls() {
  static std::vector<uint32_t> calls;
  return calls;
}
void OnButton(uint32_t argument) { buttonCalls().push_back(argument); }
void OnTimeout(uint32_t argument) { timeoutCalls().push_back(argument); }

// The expected time comes from the same string table as the label, so the tests do not depend on
// how the table words a time.
std::string TimeText(int32_t seconds) {
  return cvdata::StringRes::instance().getTimeString(seconds);
}

class MsgboxCancelTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    // The layout must exist before the first call of Instance(), since a box built without it has
    // no window.
    writeLayout("msgbox_cancel.xml", MsgboxCancelLayout());
    buttonCalls().clear();
    timeoutCalls().clear();
  }

  Msgbox_Cancel* open(const char* format, float seconds, int32_t caption = 0) {
    Msgbox_Cancel* box = Msgbox_Cancel::Instance();
    // The different arguments 7 and 9 show which function ran and that each got its own argument.
    box->show(format, seconds, OnButton, 7, OnTimeout, 9, caption);
    return box;
  }
  std::string label(Msgbox_Cancel* box) {
    orvix::engine::Widget* widget = box->findCtrl("msgbox_cancel.label.message");
    // A missing label gives a text that no case expects, so the comparison fails without a null
    // widget being read.
    return widget != nullptr ? widget->getCaption() : "<none>";
  }
  std::string caption(Msgbox_Cancel* box) {
    return box->findCtrl("msgbox_cancel.button.cancel")->getCaption();
  }
  // Hands the event straight to the box and returns its answer: 2 when the cancel button took a
  // left click, 0 when the event was not for it.
  int32_t click(Msgbox_Cancel* box, const char* control, int32_t type) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = box->findCtrl(control);
    return box->ProcessMsg(&event);
  }
};

TEST_F(MsgboxCancelTest, TheLabelShowsWholeSecondsRoundedUpAndTheTimeOutRunsOnce) {
  Msgbox_Cancel* box = open("Leaving in %s", 10.5f);
  EXPECT_TRUE(Msgbox_Cancel::isShow());
  EXPECT_TRUE(box->isTopMost());
  EXPECT_EQ(label(box), "Leaving in " + TimeText(10)) << "the seconds cut at the show";
  // (frame interval, seconds shown after it, shown after it)
  const struct {
    float frame;
    int32_t shown;
    bool open;
  } frames[] = {
      {0.3f, 10, true},  // 10.2 left
      {0.5f, 10, true},  // 9.7 left: rounded up
      {0.7f, 9, true},   // 9.0 left: the label changes at the whole second
      {0.25f, 9, true},  // 8.75 left
      {8.25f, 1, true},  // 0.5 left
      {0.5f, 1, false},  // the end: hidden, the label as it was
  };
  for (const auto& f : frames) {
    box->update(f.frame);
    EXPECT_EQ(label(box), "Leaving in " + TimeText(f.shown)) << "after " << f.frame;
    EXPECT_EQ(box->lastShown(), f.shown);
    EXPECT_EQ(Msgbox_Cancel::isShow(), f.open) << "after " << f.frame;
  }
  // The float steps may not add up to exactly 10.5, so the remaining time has to be set to zero at
  // the end, not just reduced.
  EXPECT_EQ(box->remaining(), 0.0f);
  EXPECT_EQ(timeoutCalls(), std::vector<uint32_t>{9});
  box->update(1.0f);
  // Show only makes the box visible again and sets no new time. The count-down is already used up,
  // so the time-out function must not run a second time.
  box->Show(true, false);
  box->update(1.0f);
  EXPECT_EQ(timeoutCalls(), std::vector<uint32_t>{9}) << "no time left: nothing runs again";
  EXPECT_TRUE(buttonCalls().empty());
}

TEST_F(MsgboxCancelTest, AnOverrunningFrameEndsTheCountDownAtOnce) {
  Msgbox_Cancel* box = open("%s", 3.0f);
  // The frame is far longer than the 3 seconds left. The box closes in this one step without going
  // through the seconds between, and the label keeps its first text.
  box->update(30.0f);
  EXPECT_FALSE(Msgbox_Cancel::isShow());
  EXPECT_EQ(timeoutCalls(), std::vector<uint32_t>{9});
  EXPECT_EQ(label(box), TimeText(3));
}

TEST_F(MsgboxCancelTest, TheButtonRunsItsFunctionAndClosesTheBoxWithoutTheTimeOut) {
  Msgbox_Cancel* box = open("%s", 5.0f);
  EXPECT_EQ(click(box, "msgbox_cancel.label.message", orvix::engine::kEventClick), 0);
  EXPECT_EQ(click(box, "msgbox_cancel.button.cancel", orvix::engine::kEventClick + 1), 0)
      << "not a left click";
  EXPECT_TRUE(buttonCalls().empty());
  EXPECT_EQ(click(box, "msgbox_cancel.button.cancel", orvix::engine::kEventClick), 2);
  EXPECT_EQ(buttonCalls(), std::vector<uint32_t>{7});
  EXPECT_FALSE(Msgbox_Cancel::isShow());
  // The 10 seconds would use up the 5 that were left when the button closed the box, so only its
  // being hidden keeps the time-out from running.
  box->update(10.0f);
  EXPECT_TRUE(timeoutCalls().empty()) << "a hidden box does not count down";

  // Without functions, the button only closes the box.
  box->show("%s", 5.0f, nullptr, 0, nullptr, 0, 0);
  EXPECT_EQ(click(box, "msgbox_cancel.button.cancel", orvix::engine::kEventClick), 2);
  EXPECT_FALSE(Msgbox_Cancel::isShow());
  // The button left the 5 seconds unspent, so the box shown again counts on from there and this
  // frame closes it, with no time-out function to call.
  box->Show(true, false);
  box->update(10.0f);
  EXPECT_FALSE(Msgbox_Cancel::isShow());
  EXPECT_EQ(buttonCalls().size(), 1u);
  EXPECT_TRUE(timeoutCalls().empty());
}

TEST_F(MsgboxCancelTest, TheCaptionComesByIndexAndAnUnknownIndexIsLoggedAndTakenAsCancel) {
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  const std::string cancel = strings.getString("STRING_CANCEL");
  const std::string ok = strings.getString("STRING_OK");
  // An index outside 0 and 1, on either side, falls back to the cancel caption and logs one error.
  // The log is not emptied between cases, so the count is cumulative.
  const struct {
    int32_t index;
    std::string caption;
    bool logged;
  } cases[] = {{0, cancel, false}, {1, ok, false}, {2, cancel, true}, {-1, cancel, true}};
  int logged = 0;
  for (const auto& c : cases) {
    Msgbox_Cancel* box = open("%s", 5.0f, c.index);
    EXPECT_EQ(caption(box), c.caption) << c.index;
    if (c.logged) ++logged;
    EXPECT_EQ(errorLines({"[Msgbox_Cancel::show] INVALID nButtonCaption. use default"}), logged)
        << c.index;
  }
}

// The message is a data text: only its one text conversion takes the time.
TEST_F(MsgboxCancelTest, TheMessageIsACheckedFormatWithTheTimeAsItsOnlyArgument) {
  const std::string time = TimeText(4);
  // The first conversion that does not suit the text argument ends the formatting, and the rest
  // stays as written: in "%d %s" even the later %s is not filled. In "%s %s %n" the first %s uses
  // up the only argument.
  const struct {
    const char* format;
    std::string shown;
  } cases[] = {
      {"wait %s", "wait " + time},   {"no time", "no time"},
      {"100%% %s", "100% " + time},  {"%d %s", "%d %s"},  // the one argument is not an integer
      {"%s %s %n", time + " %s %n"}, {"%x%p", "%x%p"},
  };
  for (const auto& c : cases) {
    Msgbox_Cancel* box = open(c.format, 4.0f);
    EXPECT_EQ(label(box), c.shown) << c.format;
  }
}

TEST_F(MsgboxCancelTest, NoTimeKeepsTheLabelAndAWindowlessBoxDoesNothing) {
  Msgbox_Cancel* box = open("first %s", 2.0f);
  // The first show left 2 seconds running, which the 5-second frame below would use up. That no
  // time-out runs shows that a show with zero seconds also stops the old count-down.
  box->show("second %s", 0.0f, OnButton, 1, OnTimeout, 2, 0);
  EXPECT_EQ(label(box), "first " + TimeText(2));
  box->update(5.0f);
  EXPECT_TRUE(timeoutCalls().empty());

  // Both steps are needed: the existing box already has its window, and a new one would load the
  // layout if the file were still there.
  Msgbox_Cancel::destroy();
  std::filesystem::remove(gui() + "/msgbox_cancel.xml");
  Msgbox_Cancel* windowless = open("%s", 1.0f);
  EXPECT_EQ(windowless->getWindow(), nullptr);
  EXPECT_FALSE(Msgbox_Cancel::isShow());
  windowless->update(5.0f);
  EXPECT_TRUE(timeoutCalls().empty());
  // Removes the windowless box so that the next test builds one from its own layout.
  Msgbox_Cancel::destroy();
}

}  // namespace
}  // namespace hud_tests
