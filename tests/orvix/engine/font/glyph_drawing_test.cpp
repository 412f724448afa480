// A requested character drawn once and replayed to the page callbacks: the
// replay is the font system's own drawing, call for call and byte for byte,
// and it stays the same after the font is gone.
#include "orvix/engine/font/glyph_drawing.h"
#include "font_fixture.h"
#include "orvix/engine/font/text_map.h"

namespace orvix::test {
namespace {

using orvix::font::FontHandle;
using orvix::font::FontSubfamily;
using orvix::font::GlyphDrawing;
using orvix::font::GlyphRequest;

using GlyphDrawingTest = FontTest;

// What the font system draws for the request's pass when asked directly.
std::vector<DrawnGlyph> DirectGlyphDrawing(const GlyphRequest& request, int pass) {
  const char16_t character = request.character;
  const FontSubfamily regular;
  DrawRecorder recorder;
  ovFont_DrawText(request.font, &character, 1, &recorder, pass == 0 ? nullptr : &regular,
                  request.preceding, request.following);
  return recorder.glyphs;
}

std::vector<DrawnGlyph> ReplayedGlyphDrawing(GlyphDrawing& drawing, int pass) {
  DrawRecorder recorder;
  drawing.replay(pass, &recorder);
  return recorder.glyphs;
}

TEST_F(GlyphDrawingTest, ReplayIsTheFontSystemsOwnDrawing) {
  FontSubfamily outline;
  outline.type = orvix::font::FONT_OUTLINE;
  outline.outlineSize = 128;
  FontSubfamily bold;
  bold.type = orvix::font::FONT_BOLD;
  bold.boldSize = 64;
  struct Case {
    const char* what;
    FontHandle font;
    char16_t character, preceding, following;
    bool outlined;
    size_t glyphs;
  };
  const FontHandle plain = create("DejaVuSans.ttf", 20);
  const Case cases[] = {
      {"plain Latin", plain, u'A', 0, 0, false, 1},
      {"a space, no bitmap", plain, u' ', 0, 0, false, 1},
      {"mono", create("DejaVuSans.ttf", 24, nullptr, nullptr, 2), u'W', 0, 0, false, 1},
      {"emboldened", create("DejaVuSans.ttf", 22, &bold), u'K', 0, 0, false, 1},
      {"Arabic between its neighbours", plain, u'\u0628', u'\u0628', u'\u0628', false, 1},
      {"CJK", create("wqy-microhei.ttc", 16), u'\u4e2d', 0, 0, false, 1},
      {"outlined", create("DejaVuSans.ttf", 28, &outline), u'O', 0, 0, true, 1},
      {"no font", nullptr, u'A', 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphRequest request;
    request.font = c.font;
    request.character = c.character;
    request.preceding = c.preceding;
    request.following = c.following;
    GlyphDrawing drawing(&request);
    EXPECT_EQ(drawing.outlined(), c.outlined);
    for (int pass = 0; pass < GlyphDrawing::kPasses; ++pass) {
      const std::vector<DrawnGlyph> direct = DirectGlyphDrawing(request, pass);
      ASSERT_EQ(direct.size(), c.glyphs);
      EXPECT_EQ(ReplayedGlyphDrawing(drawing, pass), direct);
      // A second replay gives the same again.
      EXPECT_EQ(ReplayedGlyphDrawing(drawing, pass), direct);
    }
  }
}

TEST_F(GlyphDrawingTest, ADrawingOutlivesItsFont) {
  const FontHandle font = create("DejaVuSans.ttf", 20);
  GlyphRequest request;
  request.font = font;
  request.character = u'g';
  GlyphDrawing drawing(&request);
  const std::vector<DrawnGlyph> first = ReplayedGlyphDrawing(drawing, 0);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_FALSE(first[0].bytes.empty());
  // Drawn once: replays after the font is released need no font.
  ovFont_ReleaseFont(font);
  EXPECT_TRUE(DirectGlyphDrawing(request, 0).empty());
  EXPECT_EQ(ReplayedGlyphDrawing(drawing, 0), first);
  // A pass not drawn before is drawn on its first use, with the font as it
  // is then.
  EXPECT_TRUE(ReplayedGlyphDrawing(drawing, 1).empty());
  EXPECT_TRUE(ReplayedGlyphDrawing(drawing, GlyphDrawing::kPasses).empty());
}

}  // namespace
}  // namespace orvix::test
