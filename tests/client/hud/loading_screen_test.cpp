// The loading screen: the target and the bar while parts load, the bar's
// steps towards the end, when the screen hides itself, the sound muted and
// given back, the completion called once after the screen has ended, a new
// screen for every load, the tips of "tips.xml", a stalled load reported
// once and a screen without its layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace hud_tests {
namespace {

using client::hud::CLoading;

constexpr const char* kTwoTips =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<root>\n"
    "  <tip str=\"Rest to heal.\"/>\n"
    "  <tip/>\n"
    "  <tip str=\"Sell what you do not need.\"/>\n"
    "</root>\n";

class LoadingScreenTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("loading.xml", LoadingLayout());
    writeLayout("resloadstatus.xml", ResLoadStatusLayout());
  }

  // The loaders' sequence up to begin.
  CLoading* startLoad(int32_t mapId, float minimum = CLoading::kDefaultMinimumSeconds) {
    CLoading* screen = CLoading::Instance();
    screen->setCompletion([this, mapId] { completions.push_back(mapId); });
    screen->setMinimumTime(minimum);
    screen->Show(true, false);
    screen->begin(mapId);
    return screen;
  }

  // The resource status window's counters: all loads done or not.
  void setResources(bool ready) {
    requestedLoads = 30;
    finishedLoads = ready ? 30 : 29;
    client::hud::DlgResLoadStatus::Instance()->update(0.1f);
  }

  // Frame steps of the interval until the screen is gone; the number of
  // the step that hid it, 0 when it stayed for all of them.
  int framesUntilHidden(float interval, int most) {
    for (int frame = 1; frame <= most; ++frame) {
      CLoading::frameUpdate(interval);
      if (!CLoading::isShow()) return frame;
    }
    return 0;
  }

  orvix::engine::GUI_progressbar* bar(CLoading* screen) {
    return dynamic_cast<orvix::engine::GUI_progressbar*>(screen->findCtrl("loading.process"));
  }

  std::vector<int32_t> completions;
};

TEST_F(LoadingScreenTest, ReportsRaiseTheTargetAndTheBarAtOnceUpTo99UntilTheEnd) {
  CLoading* screen = startLoad(7);
  ASSERT_TRUE(CLoading::isShow());
  ASSERT_NE(bar(screen), nullptr);
  EXPECT_TRUE(screen->getAlwaysShow());
  EXPECT_EQ(bar(screen)->getMax(), 100);
  EXPECT_EQ(screen->barValue(), CLoading::kStartValue);
  EXPECT_EQ(screen->target(), 0);
  EXPECT_EQ(record.frames, 1) << "begin draws the screen";
  // The game's map load, then more than is left; 150 in all.
  const struct {
    int32_t report, target;
  } reports[] = {{5, 5}, {15, 20}, {40, 60}, {20, 80}, {10, 90}, {0, 90}, {60, 99}};
  int frames = 1;
  for (const auto& report : reports) {
    screen->addProgress(report.report);
    EXPECT_EQ(screen->target(), report.target) << report.report;
    EXPECT_EQ(screen->barValue(), report.target);
    EXPECT_EQ(bar(screen)->getValue(), report.target);
    EXPECT_EQ(record.frames, ++frames) << "every report draws the shown screen";
  }
  // Frames do not move a bar that has reached its target.
  for (int i = 0; i < 5; ++i) CLoading::frameUpdate(0.2f);
  EXPECT_EQ(screen->barValue(), 99);
  EXPECT_TRUE(CLoading::isShow());
  EXPECT_TRUE(completions.empty());
  // A hidden screen takes reports without drawing.
  CLoading::destroy();
  CLoading* hidden = CLoading::Instance();
  hidden->addProgress(30);
  EXPECT_EQ(hidden->target(), 30);
  EXPECT_EQ(record.frames, frames);
  EXPECT_TRUE(completions.empty()) << "destroy ends the screen without its completion";
}

TEST_F(LoadingScreenTest, AfterTheEndTheBarJumpsToTwentyShortThenStepsByTwoThenByOne) {
  setResources(false);
  CLoading* screen = startLoad(1);
  screen->addProgress(40);
  ASSERT_EQ(screen->barValue(), 40);
  screen->setFinished(true);
  EXPECT_EQ(screen->target(), 100);
  std::vector<int32_t> seen;
  while (CLoading::isShow() && screen->barValue() < 100) {
    CLoading::frameUpdate(0.2f);
    seen.push_back(screen->barValue());
  }
  const std::vector<int32_t> expected = {80, 82, 84, 86, 88, 90, 91, 92,
                                         93, 94, 95, 96, 97, 98, 99, 100};
  EXPECT_EQ(seen, expected);
  // A step waits for more than 0.1 s of frames.
  CLoading::destroy();
  CLoading* next = startLoad(2);
  next->addProgress(50);
  next->setFinished(true);
  CLoading::frameUpdate(0.05f);
  CLoading::frameUpdate(0.05f);
  EXPECT_EQ(next->barValue(), 50);
  CLoading::frameUpdate(0.05f);
  EXPECT_EQ(next->barValue(), 80);
}

TEST_F(LoadingScreenTest, TheScreenHidesAfterTwoSecondsWithTheResourcesReadyElseAfterTheMinimum) {
  // Frames of 0.5 s: elapsed passes 2 s at frame 5 and 10 s at frame 21.
  const struct {
    const char* name;
    bool ready;
    float minimum;
    bool cartoon;
    bool finish;
    int hiddenAt;
  } cases[] = {
      {"ready", true, 10.0f, false, true, 5},
      {"not ready", false, 10.0f, false, true, 21},
      {"not ready, short minimum", false, 1.0f, false, true, 5},
      {"cartoon play", true, 10.0f, true, true, 0},
      {"never finished", true, 10.0f, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    completions.clear();
    record.cartoon = c.cartoon;
    setResources(c.ready);
    CLoading* screen = startLoad(3, c.minimum);
    screen->addProgress(99);
    if (c.finish) screen->setFinished(true);
    EXPECT_EQ(framesUntilHidden(0.5f, 400), c.hiddenAt);
    EXPECT_EQ(completions.size(), c.hiddenAt != 0 ? 1u : 0u);
    EXPECT_EQ(CLoading::existing() == nullptr, c.hiddenAt != 0);
    CLoading::destroy();
  }
}

// A test build's start-up may hold every screen longer: the least time it
// gives counts instead of two seconds, and the usual one comes back.
TEST_F(LoadingScreenTest, TheLeastTimeAStartUpGivesHoldsTheScreenThatLong) {
  setResources(true);
  // Frames of 0.5 s: elapsed passes 8 s at frame 17, 2 s at frame 5.
  const std::pair<float, int> cases[] = {{8.0f, 17}, {CLoading::kLeastSeconds, 5}};
  for (const auto& [least, hiddenAt] : cases) {
    SCOPED_TRACE(least);
    CLoading::SetLeastSeconds(least);
    CLoading* screen = startLoad(3);
    screen->setFinished(true);
    EXPECT_EQ(framesUntilHidden(0.5f, 400), hiddenAt);
    CLoading::destroy();
  }
  EXPECT_EQ(CLoading::LeastSeconds(), CLoading::kLeastSeconds);
}

TEST_F(LoadingScreenTest, ShowingMutesHidingGivesTheSoundBackEndsTheScreenAndCompletesOnce) {
  setResources(true);
  record.volume = 0.75f;
  CLoading* screen = startLoad(4);
  EXPECT_EQ(record.volumesSet, (std::vector<float>{0.0f}));
  EXPECT_EQ(record.worldMapHides, 1);
  // Showing again changes nothing (the saved volume stays the player's).
  screen->Show(true, false);
  EXPECT_EQ(record.volumesSet.size(), 1u);
  screen->setFinished(true);
  EXPECT_NE(framesUntilHidden(0.5f, 10), 0);
  EXPECT_EQ(record.volumesSet, (std::vector<float>{0.0f, 0.75f}));
  EXPECT_EQ(completions, (std::vector<int32_t>{4}));
  EXPECT_EQ(CLoading::existing(), nullptr);
  // The next load is a fresh screen: nothing of the last one is left.
  CLoading* next = CLoading::Instance();
  EXPECT_FALSE(next->finished());
  EXPECT_EQ(next->target(), 0);
  next->Show(false, false);
  EXPECT_EQ(completions.size(), 1u) << "hiding a hidden screen ends nothing";
  // With the sound page's restore, hiding applies it instead.
  int restores = 0;
  client::hud::loadingServices().restoreSound = [&restores] { ++restores; };
  CLoading* third = startLoad(5);
  third->Show(false, false);
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(record.volumesSet.size(), 3u) << "muted once more, restored by the page";
  EXPECT_EQ(completions, (std::vector<int32_t>{4, 5}));
}

TEST_F(LoadingScreenTest, ACompletionThatStartsTheNextLoadGetsANewShownScreen) {
  setResources(true);
  CLoading* first = CLoading::Instance();
  std::vector<std::string> calls;
  CLoading* second = nullptr;
  first->setCompletion([&] {
    calls.push_back("entry");
    // The screen that ended is not handed out again.
    EXPECT_FALSE(CLoading::isShow());
    second = CLoading::Instance();
    second->setCompletion([&] { calls.push_back("teleport"); });
    second->Show(true, false);
    second->begin(9);
  });
  first->Show(true, false);
  first->begin(8);
  first->setFinished(true);
  for (int frame = 0; frame < 10 && calls.empty(); ++frame) CLoading::frameUpdate(0.5f);
  ASSERT_EQ(calls, (std::vector<std::string>{"entry"}));
  // The frame that ended the first screen left the second shown.
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(CLoading::existing(), second);
  EXPECT_TRUE(CLoading::isShow());
  EXPECT_EQ(second->mapId(), 9);
  second->setFinished(true);
  EXPECT_NE(framesUntilHidden(0.5f, 10), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"entry", "teleport"}));
}

TEST_F(LoadingScreenTest, TheTipIsOneOfTheFilesTipsAndAFileWithoutTipsIsReadAgainNextTime) {
  const struct {
    const char* name;
    const char* file;  // null: no file
    uint32_t pick;
    const char* shown;
    bool errorLine;
  } cases[] = {
      {"two tips, the first", kTwoTips, 0, "Rest to heal.", false},
      {"two tips, the second", kTwoTips, 1, "Sell what you do not need.", false},
      {"no file", nullptr, 0, "", false},
      {"no tip element", "<root><hint str=\"no\"/></root>", 0, "", false},
      {"other root", "<tips><tip str=\"no\"/></tips>", 0, "", false},
      {"malformed", "<root><tip str=\"open></root>", 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client::hud::ClearLoadingTips();
    std::filesystem::remove(config() + "/tips.xml");
    if (c.file != nullptr) writeData("tips.xml", c.file);
    record.nextRandom = c.pick;
    record.randomCounts.clear();
    const auto parseLines = [this] { return errorLines({"[LoadXML]", "tips.xml"}); };
    const int linesBefore = parseLines();
    CLoading* screen = startLoad(1);
    ASSERT_NE(screen->findCtrl("loading.text"), nullptr);
    EXPECT_EQ(screen->findCtrl("loading.text")->getCaption(), c.shown);
    const bool tips = *c.shown != '\0';
    EXPECT_EQ(record.randomCounts, tips ? std::vector<uint32_t>{2} : std::vector<uint32_t>{});
    EXPECT_EQ(parseLines() - linesBefore, c.errorLine ? 1 : 0);
    CLoading::destroy();
  }
  // The list is empty after the last case: the next screen reads the file
  // again and finds its tips.
  writeData("tips.xml", kTwoTips);
  record.nextRandom = 1;
  CLoading* screen = startLoad(1);
  EXPECT_EQ(screen->findCtrl("loading.text")->getCaption(), "Sell what you do not need.");
  // Once read, the list is kept: a changed file is not read again.
  CLoading::destroy();
  writeData("tips.xml", "<root><tip str=\"Other.\"/></root>");
  record.nextRandom = 0;
  screen = startLoad(1);
  EXPECT_EQ(screen->findCtrl("loading.text")->getCaption(), "Rest to heal.");
}

TEST_F(LoadingScreenTest, ALoadWithoutProgressOrEndForAMinuteIsReportedOnceAndTheScreenStays) {
  CLoading* screen = startLoad(12);
  screen->addProgress(30);
  const auto stallLines = [this] {
    return errorLines({"[CLoading::update] map 12: no progress for 60 s", "30%"});
  };
  // 59.5 s, a report (the minute starts again), 59.5 s more: no line.
  for (int i = 0; i < 119; ++i) CLoading::frameUpdate(0.5f);
  screen->addProgress(0);
  for (int i = 0; i < 119; ++i) CLoading::frameUpdate(0.5f);
  EXPECT_EQ(stallLines(), 0);
  for (int i = 0; i < 400; ++i) CLoading::frameUpdate(0.5f);
  EXPECT_EQ(stallLines(), 1);
  EXPECT_TRUE(CLoading::isShow());
  EXPECT_TRUE(completions.empty());
}

TEST_F(LoadingScreenTest, AScreenWithoutItsLayoutEndsItsLoadAtItsEndWithAnErrorLine) {
  std::filesystem::remove(gui() + "/loading.xml");
  record.volume = 0.5f;
  CLoading* screen = startLoad(6);
  EXPECT_EQ(screen->getWindow(), nullptr);
  EXPECT_FALSE(CLoading::isShow());
  EXPECT_TRUE(record.volumesSet.empty()) << "a screen that cannot show mutes nothing";
  screen->addProgress(40);
  EXPECT_TRUE(completions.empty());
  screen->setFinished(true);
  EXPECT_EQ(completions, (std::vector<int32_t>{6}));
  EXPECT_EQ(CLoading::existing(), nullptr);
  EXPECT_EQ(
      errorLines({"[CLoading::setFinished] no loading screen (/data/gui/loading.xml): map 6"}), 1);
}

}  // namespace
}  // namespace hud_tests
