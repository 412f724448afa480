// The wait bar by the test's clock: its captions at most ten times a
// second, the full bar and the completion once at the end, no times
// without a text, stop, the outcome by mode while shown, and the input it
// takes (Escape cancelling a crafting only after the state change).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"

namespace hud_tests {
namespace {

using client::hud::DlgWait;

// Drives the dialog by a clock that stands still until a test moves now, and records what the
// dialog asks of its services, so times and calls can be compared exactly.
class WaitDialogTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("wait.xml", WaitLayout());
    client::hud::SetHudClock([this] { return now; });
    client::hud::WaitServices s;
    s.playSound = [this](int32_t id) { sounds.push_back(id); };
    s.showHint = [this](const char* key) { hints.emplace_back(key); };
    s.makeResult = [this](bool success) { makeResults.push_back(success); };
    s.cancelMaking = [this] { ++cancels; };
    s.changeStateByAction = [this](int32_t action) {
      actions.push_back(action);
      // The answer is the test's to choose; with false the state change is refused.
      return stateChanges;
    };
    client::hud::SetWaitServices(std::move(s));
  }
  void TearDown() override {
    // The services and the clock capture this fixture, so they are taken back before it is
    // destroyed.
    client::hud::SetWaitServices({});
    client::hud::SetHudClock(nullptr);
    HudDialogTest::TearDown();
  }

  // The completion is set after the start. That is early enough even for a wait of no time,
  // because start() itself completes nothing and the first update does.
  DlgWait* begin(const char* text, int32_t duration, int32_t mode = DlgWait::kModeCast) {
    DlgWait* wait = DlgWait::Instance();
    wait->setMode(mode);
    wait->setKind(5);
    wait->setText(text);
    wait->start(duration);
    wait->setCompletion([this] { ++completions; });
    return wait;
  }
  orvix::engine::GUI_progressbar* bar(DlgWait* wait) {
    return dynamic_cast<orvix::engine::GUI_progressbar*>(wait->findCtrl("wait.bar"));
  }

  // Starts away from zero, so a dialog that took the clock's value for the time passed would fail.
  uint32_t now = 1000;
  int completions = 0;
  std::vector<int32_t> sounds;
  std::vector<std::string> hints;
  std::vector<bool> makeResults;
  int cancels = 0;
  std::vector<int32_t> actions;
  bool stateChanges = true;
};

// The bar is the time passed * 256 / 3000, rounded down: 50 ms gives 4 and 2999 ms gives 255, so
// 256 is kept for the end. The caption is written once in each tenth of a second, so 1599 still
// shows the 1.5 of 1500. At 2999 a new tenth is written, and 2.999 rounds to 3.0.
TEST_F(WaitDialogTest, AThreeSecondWaitShowsItsTimesFillsTheBarAndCompletesOnce) {
  DlgWait* wait = begin("Casting", 3000);
  ASSERT_NE(bar(wait), nullptr);
  EXPECT_TRUE(DlgWait::isShow());
  EXPECT_EQ(bar(wait)->getMax(), 256);
  // (ms since the start, caption, bar, completions)
  const struct {
    uint32_t at;
    const char* caption;
    int32_t bar;
    int completions;
  } steps[] = {
      {0, "Casting 0.0/3.0", 0, 0},      {50, "Casting 0.0/3.0", 4, 0},
      {1500, "Casting 1.5/3.0", 128, 0}, {1599, "Casting 1.5/3.0", 136, 0},
      {1600, "Casting 1.6/3.0", 136, 0}, {2999, "Casting 3.0/3.0", 255, 0},
      {3000, "Casting 3.0/3.0", 256, 1}, {9000, "Casting 3.0/3.0", 256, 1},
  };
  for (const auto& s : steps) {
    now = 1000 + s.at;
    wait->update();
    EXPECT_EQ(bar(wait)->getCaption(), s.caption) << s.at;
    EXPECT_EQ(bar(wait)->getValue(), s.bar) << s.at;
    EXPECT_EQ(completions, s.completions) << s.at;
  }
  EXPECT_FALSE(wait->running());
  EXPECT_TRUE(DlgWait::isShow()) << "the caller hides it";
}

// Thirty changes are the tenths from 0.0 to 2.9, each written once. The frames of 7 ms do not fall
// on the tenths, so a limit counted from the last write would drift to 105 ms and give fewer.
TEST_F(WaitDialogTest, TheCaptionChangesAtMostTenTimesASecondAndNeverWithoutAText) {
  const struct {
    const char* text;
    int changes;
  } cases[] = {{"Gathering", 30}, {"", 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    now = 5000;
    // The counter belongs to the fixture and the loop reuses it, so it starts again for each case.
    completions = 0;
    DlgWait* wait = begin(c.text, 3000, DlgWait::kModeGather);
    std::string last = bar(wait)->getCaption();
    int changes = 0;
    for (uint32_t ms = 0; ms < 3000; ms += 7) {
      now = 5000 + ms;
      wait->update();
      if (bar(wait)->getCaption() != last) ++changes;
      last = bar(wait)->getCaption();
    }
    EXPECT_EQ(changes, c.changes) << (c.text ? c.text : "null");
    // The last frame is at 2996 ms, which gives 255.
    EXPECT_GT(bar(wait)->getValue(), 250) << "the bar fills all the same";
    now = 8000;
    wait->update();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bar(wait)->getValue(), 256);
  }
}

TEST_F(WaitDialogTest, StopAndRestartAndAWaitOfNoTime) {
  DlgWait* wait = begin("Using", 2000);
  // Stops the wait at a quarter of its time, then lets far more than the rest pass.
  now += 500;
  wait->update();
  wait->stop();
  EXPECT_FALSE(DlgWait::isShow());
  EXPECT_FALSE(wait->running());
  now += 5000;
  wait->update();
  EXPECT_EQ(completions, 0) << "a stopped wait never completes";

  // A restart while running keeps the completion and starts the bar at 0.
  begin("Using", 2000);
  now += 1000;
  wait->update();
  // The new time counts from this moment: 2000 of 4000 ms is half the bar, 128. The single
  // completion shows that the one set before the restart was kept and that the first end was
  // dropped.
  wait->start(4000);
  EXPECT_EQ(bar(wait)->getValue(), 0);
  now += 2000;
  wait->update();
  EXPECT_EQ(bar(wait)->getValue(), 128);
  now += 2000;
  wait->update();
  EXPECT_EQ(completions, 1);

  // No time, or a negative one: over at the first update.
  for (int32_t duration : {0, -5}) {
    completions = 0;
    begin("Now", duration);
    // The clock has not moved since the start, so the wait must end with no time passed, and the
    // bar must be full without dividing by a zero duration.
    wait->update();
    EXPECT_EQ(completions, 1) << duration;
    EXPECT_EQ(bar(wait)->getValue(), 256);
  }
  // Across the clock's wrap.
  now = UINT32_MAX - 99;
  begin("Wrap", 1000);
  // The unsigned difference stays right over the wrap: 100 ms up to it and 400 after it make 500
  // of 1000, half the bar.
  now = 400;  // 500 ms later
  wait->update();
  EXPECT_EQ(bar(wait)->getValue(), 128);
}

// Crafting and disenchanting share their sounds, but crafting alone passes its result on to
// makeResult. Gathering and casting have no outcome to show, so their rows expect empty lists.
TEST_F(WaitDialogTest, TheOutcomeByModeShowsItsHintAndSoundOnlyWhileShown) {
  const struct {
    int32_t mode;
    bool success;
    const char* hint;
    int32_t sound;
    bool toManufacture;
  } cases[] = {
      {DlgWait::kModeCraft, true, "STRING_MAKE_SUCCESS", 1205, true},
      {DlgWait::kModeCraft, false, "STRING_MAKE_FAIL", 1405, true},
      {DlgWait::kModeDisenchant, true, "STRING_DISENCHANT_SUCCESS", 1205, false},
      {DlgWait::kModeDisenchant, false, "STRING_DISENCHANT_FAIL", 1405, false},
      {DlgWait::kModeEnchant, true, "STRING_ENCHANT_SUCCESS", 3, false},
      {DlgWait::kModeEnchant, false, "STRING_ENCHANT_FAIL", 4, false},
      {DlgWait::kModeGather, true, nullptr, 0, false},
      {DlgWait::kModeCast, false, nullptr, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.success ? " success" : " failure"));
    hints.clear();
    sounds.clear();
    makeResults.clear();
    DlgWait* wait = begin("Working", 1000, c.mode);
    wait->onResult(c.success);
    EXPECT_EQ(hints, c.hint ? std::vector<std::string>{c.hint} : std::vector<std::string>{});
    EXPECT_EQ(sounds, c.hint ? std::vector<int32_t>{c.sound} : std::vector<int32_t>{});
    EXPECT_EQ(makeResults, c.toManufacture ? std::vector<bool>{c.success} : std::vector<bool>{});
    // Hidden: nothing at all.
    wait->stop();
    // The lists are not cleared before this second result, so unchanged sizes prove that the
    // hidden dialog added nothing.
    wait->onResult(c.success);
    EXPECT_EQ(hints.size(), c.hint ? 1u : 0u);
    EXPECT_EQ(sounds.size(), c.hint ? 1u : 0u);
  }
}

// Crafting asks for the state change once and cancels when it is granted. The other modes take the
// key as well but ask for nothing, so Escape does not reach whatever lies behind the bar.
TEST_F(WaitDialogTest, EscapeIsTakenInEveryModeAndCancelsACraftingOnlyAfterTheStateChange) {
  const struct {
    int32_t mode;
    bool stateChanges;
    size_t asked;
    int cancels;
  } cases[] = {
      {DlgWait::kModeCraft, true, 1, 1},   {DlgWait::kModeCraft, false, 1, 0},
      {DlgWait::kModeCast, true, 0, 0},    {DlgWait::kModeDisenchant, true, 0, 0},
      {DlgWait::kModeEnchant, true, 0, 0}, {DlgWait::kModeGather, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    actions.clear();
    cancels = 0;
    stateChanges = c.stateChanges;
    DlgWait* wait = begin("Working", 1000, c.mode);
    EXPECT_EQ(wait->ProcessKeyDown(DlgWait::kKeyEscape), 2);
    EXPECT_EQ(actions.size(), c.asked);
    // The list is empty in the modes that do not ask, so its first element is read only when a
    // call is expected.
    if (c.asked != 0) EXPECT_EQ(actions[0], DlgWait::kCancelAction);
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(wait->ProcessKeyDown(DlgWait::kKeyEscape + 1), 0);
  }
  // Left and right clicks are taken; other events pass.
  DlgWait* wait = DlgWait::Instance();
  orvix::engine::GUIEvent event;
  event.widget = wait->findCtrl("wait.bar");
  // A result of 2 means taken and 0 means passed on. A right press passes although the right click
  // is taken.
  for (const auto& [type, taken] :
       {std::pair{orvix::engine::kEventClick, 2}, std::pair{orvix::engine::kEventRightClick, 2},
        std::pair{orvix::engine::kEventRightDown, 0}}) {
    event.type = type;
    EXPECT_EQ(wait->ProcessMsg(&event), taken) << type;
  }
}

}  // namespace
}  // namespace hud_tests
