// Measuring and drawing: the advance rule with margin and effects, the
// measured height, right-to-left runs, oversized glyphs and measurements off
// the main thread.
#include <atomic>
#include <barrier>
#include <thread>

#include "font_fixture.h"

namespace orvix::test {
namespace {

using orvix::font::FontHandle;
using orvix::font::FontSubfamily;

using FontMeasureTest = FontTest;

// The -99 defaults mark values that were never written, so a result equal to ExtentResult{} shows
// that the measurement left its outputs alone.
struct ExtentResult {
  int x = -99, y = -99, width = -99, height = -99, direction = -99;
  bool operator==(const ExtentResult& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height &&
           direction == o.direction;
  }
};

ExtentResult MeasureText(FontHandle font, const std::u16string& text) {
  ExtentResult r;
  ovFont_GetTextExtent(font, text.data(), static_cast<int>(text.size()), &r.x, &r.y, &r.width,
                       &r.height, &r.direction, nullptr, 0, 0);
  return r;
}

// Draws three equal letters per case and checks the step between pens. Effect sizes are in 1/64
// pixel: bold 64 adds 1 pixel and outline 128 adds 2, while the last case adds 128/64 + 64/64 + 1
// = 4.
TEST_F(FontMeasureTest, PenMovesByTheAdvanceRulePlusMarginAndEffects) {
  struct Case {
    const char* what;
    uint32_t type;
    int bold, outline, margin;
    bool useAdvance;
    int extra;
  };
  const Case cases[] = {
      {"regular, bitmap width", 0, 0, 0, 0, false, 0},
      {"regular, advance", 0, 0, 0, 0, true, 0},
      {"character margin 2", 0, 0, 0, 2, true, 2},
      {"bold 64", orvix::font::FONT_BOLD, 64, 0, 0, true, 1},
      {"outline 128", orvix::font::FONT_OUTLINE, 0, 128, 0, true, 2},
      {"bold, outline and margin", orvix::font::FONT_BOLD | orvix::font::FONT_OUTLINE, 128, 64, 1,
       false, 4},
  };
  ReferenceFace reference(kDejaVuSansPath, 0, 24);
  const int advance = reference.advanceOf(U'H');
  for (const Case& c : cases) {
    FontSubfamily sub;
    sub.type = c.type;
    sub.boldSize = c.bold;
    sub.outlineSize = c.outline;
    const FontHandle font = create("DejaVuSans.ttf", 24, &sub);
    ASSERT_NE(font, nullptr);
    ovFont_SetUseAdvance(font, c.useAdvance);
    ovFont_SetCharMargin(c.margin);
    const std::vector<DrawnGlyph> glyphs = draw(font, u"HHH");
    ASSERT_EQ(glyphs.size(), 3u) << c.what;
    // The recorded x includes the glyph's left bearing. Taking it off gives the pen position,
    // which is what the advance rule moves.
    const int pen0 = glyphs[0].x - glyphs[0].left, pen1 = glyphs[1].x - glyphs[1].left;
    // Without the advance flag the pen moves by the width of the bitmap instead of the font's own
    // advance.
    const int used = c.useAdvance ? advance : glyphs[0].width;
    EXPECT_EQ(pen1 - pen0, used + c.extra) << c.what;
    // The string width counts the extra after the last letter too, unlike the measured extent
    // below. With an advance of 18 and a margin of 2, the width is 3 * 20 = 60 but the extent ends
    // at 2 * 20 + 18 = 58.
    EXPECT_EQ(glyphs[0].stringWidth, 3 * (used + c.extra)) << c.what;
    // The measurement's right end is the last pen plus the advance used.
    const ExtentResult extent = MeasureText(font, u"HHH");
    EXPECT_EQ(extent.x + extent.width, 2 * (used + c.extra) + used) << c.what;
    ovFont_ReleaseFont(font);
  }
}

TEST_F(FontMeasureTest, MeasuredHeightIsTheLineHeightAndYIsZero) {
  const FontHandle font = create("wqy-microhei.ttc", 18, nullptr, "DejaVuSans.ttf");
  // With both a replacement and a fallback set, the texts can draw on different faces, yet the
  // height has to stay that of the font itself, even for a lone space.
  set_fallback_font("DejaVuSans.ttf");
  const std::u16string texts[] = {u"Hello", u"\u4e2d\u6587", u"\u0633\u0644\u0627\u0645",
                                  u"gy\u4e2d \u0628\u064a\u062a!", u" "};
  for (const std::u16string& text : texts) {
    const ExtentResult extent = MeasureText(font, text);
    EXPECT_EQ(extent.height, ovFont_GetFontHeight(font));
    EXPECT_EQ(extent.y, 0);
    EXPECT_GE(extent.width, 0);
  }
  // Direction 1 is reported for text that is wholly Arabic. One leading Latin letter is enough to
  // make it 0.
  EXPECT_EQ(MeasureText(font, u"\u0633\u0644").direction, 1);
  EXPECT_EQ(MeasureText(font, u"a\u0633").direction, 0);
}

TEST_F(FontMeasureTest, RightToLeftRunsAreDrawnFromTheirRightEnd) {
  const FontHandle font = create("DejaVuSans.ttf", 20);
  const std::vector<DrawnGlyph> glyphs = draw(font, u"x\u0633\u0644\u0645y");
  ASSERT_EQ(glyphs.size(), 5u);
  // Logical order: x, the three Arabic letters from right to left, y.
  std::vector<int> pens;
  for (const DrawnGlyph& g : glyphs) pens.push_back(g.x - g.left);
  // Index 3 is the last Arabic letter and so the leftmost of the run, which must still start to
  // the right of x.
  EXPECT_LT(pens[0], pens[3]);
  EXPECT_GT(pens[1], pens[2]);
  EXPECT_GT(pens[2], pens[3]);
  // The y follows the whole run, so its pen lies beyond that of the first Arabic letter, the
  // rightmost of the three.
  EXPECT_GT(pens[4], pens[1]);
}

TEST_F(FontMeasureTest, GlyphsLargerThanAPageAreNotRendered) {
  // 65535 is the largest size that can be created, so the handle is valid and the failure comes
  // only when a glyph is needed.
  const FontHandle font = create("DejaVuSans.ttf", 65535);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(MeasureText(font, u"W"), ExtentResult{});
  EXPECT_TRUE(draw(font, u"W").empty());
  EXPECT_TRUE(log_.contains("[get_bglyf] Glyph"));
  FontSubfamily huge;
  huge.type = orvix::font::FONT_OUTLINE;
  // An outline of 4000 pixels makes a glyph of ordinary size too large as well, so the limit has
  // to cover the effects.
  huge.outlineSize = 64 * 4000;
  const FontHandle outlined = create("DejaVuSans.ttf", 20, &huge);
  EXPECT_TRUE(draw(outlined, u"W").empty());
}

TEST_F(FontMeasureTest, MeasurementsOffTheMainThreadDoNotDisturbEachOther) {
  const FontHandle small = create("DejaVuSans.ttf", 11);
  const FontHandle large = create("wqy-microhei.ttc", 31);
  const std::u16string text = u"Width \u4e2d\u6587 text";
  const ExtentResult smallExpected = MeasureText(small, text);
  const ExtentResult largeExpected = MeasureText(large, text);
  // If both fonts measured the same, a thread using the other's font would go unnoticed.
  ASSERT_NE(smallExpected, largeExpected);
  std::barrier start(2);
  std::atomic<int> mismatches{0};
  auto measureMany = [&](FontHandle font, const ExtentResult& expected) {
    // Both threads wait here so that their loops overlap instead of running one after the other.
    start.arrive_and_wait();
    for (int i = 0; i < 300; ++i)
      if (!(MeasureText(font, text) == expected)) ++mismatches;
  };
  std::thread other(measureMany, large, largeExpected);
  // The calling thread measures the small font while the other measures the large one, so each can
  // catch the other's current font leaking into its result.
  measureMany(small, smallExpected);
  other.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace orvix::test
