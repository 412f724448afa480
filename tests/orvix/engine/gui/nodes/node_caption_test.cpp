// Cutting captions with "...", and the synchronous reload that gives up.
#include <random>

#include "gui_node_fixture.h"
#include "support/capture_appender.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiNodeTest;

// The cut as the caption's units are taken away one by one from the end,
// measuring each time: the reference the halving must agree with.
std::u16string cutOneByOne(const std::u16string& caption, int32_t area,
                           const std::function<int32_t(const std::u16string&)>& measure) {
  std::u16string text = caption;
  size_t n = caption.size();
  while (measure(text) > area) {
    // With four units left "abc..." is still tried; after that the loop gives up, so no prefix
    // shorter than three units comes back. The bare dots are returned unmeasured, even when they
    // are wider than the area.
    if (n < 4) return u"...";
    --n;
    text = caption.substr(0, n) + u"...";
  }
  return text;
}

TEST(CaptionCut, KeepsTheLongestFittingPrefixWithFewMeasurements) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const size_t length = 1 + random() % 200;
    std::u16string caption;
    std::vector<int32_t> advance;
    for (size_t i = 0; i < length; ++i) {
      caption.push_back(static_cast<char16_t>(u'a' + random() % 26));
      advance.push_back(static_cast<int32_t>(random() % 12));  // zero-width marks too
    }
    int calls = 0;
    auto measure = [&](const std::u16string& text) {
      ++calls;
      int32_t width = 0;
      // The letters run from a to z, so three trailing dots can only come from the cut. They are
      // left out of the per-position advances and count 9 together.
      const bool cut = text.size() >= 3 && text.compare(text.size() - 3, 3, u"...") == 0;
      const size_t units = cut ? text.size() - 3 : text.size();
      for (size_t i = 0; i < units; ++i) width += advance[i];
      return width + (cut ? 9 : 0);
    };
    int32_t full = measure(caption);
    // The area lies between 0 and full + 1, so it can be too narrow for anything but the dots, and
    // only its two largest values let the caption fit.
    const int32_t area = static_cast<int32_t>(random() % (full + 2));
    if (full <= area) continue;  // only captions that do not fit are cut
    calls = 0;
    const std::u16string fast = cutCaption(caption, area, measure);
    // Saved before the reference runs, since that counts through the same measure. For 200 units
    // the limit is 2 * 7 + 3 = 17 calls.
    const int fastCalls = calls;
    EXPECT_EQ(fast, cutOneByOne(caption, area, measure));
    EXPECT_LE(fastCalls, 2 * static_cast<int>(std::log2(length + 1)) + 3);
  }
}

TEST(CaptionCut, ShortCaptionsBecomeDotsAndFourUnitsTryThreeFirst) {
  std::vector<std::u16string> measured;
  auto measure = [&](const std::u16string& text) {
    measured.push_back(text);
    return static_cast<int32_t>(text.size() * 10);
  };
  EXPECT_EQ(cutCaption(u"abc", 5, measure), u"...");
  EXPECT_TRUE(measured.empty()) << "three units are not measured";
  // Each unit is 10 wide, so "abc..." needs exactly 60; at 59 it fails and the bare dots are next.
  EXPECT_EQ(cutCaption(u"abcd", 60, measure), u"abc...");
  EXPECT_EQ(measured, std::vector<std::u16string>{u"abc..."}) << "measured once";
  EXPECT_EQ(cutCaption(u"abcd", 59, measure), u"...");
}

TEST(CaptionAlign, CentredEndAndStart) {
  // Centring gives half the spare width, truncated, plus one: 60 / 2 + 1 = 31, 59 / 2 + 1 = 30 and
  // -30 / 2 + 1 = -14.
  EXPECT_EQ(captionAlignOffset(2, 100, 40), 31);
  EXPECT_EQ(captionAlignOffset(2, 100, 41), 30);
  EXPECT_EQ(captionAlignOffset(1, 100, 40), 60);
  EXPECT_EQ(captionAlignOffset(0, 100, 40), 0);
  EXPECT_EQ(captionAlignOffset(2, 10, 40), -14) << "a wider text starts before the area";
}

// A skin that never finishes loading.
class EndlessSkin : public GUISkin {
 public:
  uint32_t updateLoadState() override { return 1; }
};

class WaitingNode : public NodeContainerV {
 public:
  void hang(GUISkin* skin) { skin_ = skin; }
};

uint32_t g_fakeNow = 0;
int g_pauses = 0;

TEST_F(GuiNodeTest, ReloadAndWaitGivesUpAfterTenSecondsWithAnErrorLine) {
  WidgetRef label = make("label", {0, 0, 10, 10});
  // Made here, not by the factory: the test owns them.
  EndlessSkin skin;
  WaitingNode waiting;
  WaitingNode* node = &waiting;
  node->setWidget(label.get());
  node->hang(&skin);
  g_fakeNow = 5000;
  g_pauses = 0;
  // The pause moves the fake clock on, so the ten seconds pass without real waiting. The 100
  // pauses expected below make 100 ms each.
  SetReloadClock({[] { return g_fakeNow; },
                  [](uint32_t ms) {
                    ++g_pauses;
                    g_fakeNow += ms;
                  }});
  label->setDirty(false);
  orvix::test::CaptureAppender capture;
  EXPECT_FALSE(node->reloadAndWait(&device_));
  SetReloadClock({});
  EXPECT_EQ(g_pauses, 100);
  EXPECT_TRUE(capture.contains("given up"));
  // The label stays in widgets_ until TearDown while the node and the skin end with this test, so
  // both links are cut first.
  label->releaseNode();
  node->hang(nullptr);
}

TEST_F(GuiNodeTest, ReloadAndWaitLoadsADirtyWidgetAtOnce) {
  WidgetRef label = make("label", {0, 0, 10, 10});
  EXPECT_TRUE(nodeOf(label.get())->reloadAndWait(&device_));
  ASSERT_NE(nodeOf(label.get())->skin(), nullptr);
  EXPECT_FALSE(label->isDirty());
}

}  // namespace
