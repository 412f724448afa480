// Run splitting, shaping with HarfBuzz read by cluster, and the fallback
// face.
#include "font_fixture.h"

namespace orvix::test {
namespace {

using orvix::font::FontHandle;
using orvix::font::FontRun;

using FontShapingTest = FontTest;

// Each expected run is a length in UTF-16 units and a class: 0 for Latin, 1 for the main face and
// 2 for Arabic. The lengths add up to the text, as in the second case, where 2 + 6 + 1 = 9 units.
// Spaces, digits and punctuation have no class of their own and take one from their neighbours or
// from the context units.
TEST_F(FontShapingTest, SplitsRunsByClassWithNeutralRules) {
  struct Case {
    const char* what;
    std::u16string text;
    // The units just outside the text, with 0 for none. They settle the class of neutral units
    // that have nothing to lean on inside it.
    char16_t preceding, following;
    // Without a replacement face, Latin has no face of its own, so no split is made and the whole
    // text is one run of class 1.
    bool replacement;
    std::vector<FontRun> runs;
  };
  const std::u16string arabic = u"\u0633\u0644\u0627\u0645";
  const Case cases[] = {
      {"Latin, space and digits are one run", u"abc 123", 0, 0, true, {{7, 0}}},
      {"CJK around Latin", u"\u4e2d\u6587abc 12\u4e2d", 0, 0, true, {{2, 1}, {6, 0}, {1, 1}}},
      {"no replacement face: one run", u"\u4e2d\u6587abc 12\u4e2d", 0, 0, false, {{9, 1}}},
      {"leading spaces join the Arabic run", u"  " + arabic, 0, 0, true, {{6, 2}}},
      {"leading neutral takes the preceding class", u", abc", u'\u4e2d', 0, true, {{2, 1}, {3, 0}}},
      {"neutral only: class of the following unit", u"...", 0, u'a', true, {{3, 0}}},
      {"neutral only, no context: main", u"...", 0, 0, true, {{3, 1}}},
      {"neutral only, neutral following: main", u"...", 0, u' ', true, {{3, 1}}},
      {"trailing space after Arabic does not join it",
       arabic.substr(0, 2) + u" ",
       0,
       0,
       true,
       {{2, 2}, {1, 1}}},
      {"one unit", u"a", 0, 0, false, {{1, 1}}},
  };
  const FontHandle withReplacement = create("wqy-microhei.ttc", 16, nullptr, "DejaVuSans.ttf");
  // Another size: the replacement face is no part of a font's identity.
  const FontHandle plain = create("wqy-microhei.ttc", 17);
  for (const Case& c : cases) {
    // splitRuns takes no font argument and works on the current one, so choosing the font and
    // splitting happen under one lock.
    std::lock_guard<std::recursive_mutex> guard(orvix::font::fontLock());
    ASSERT_TRUE(set_curr_font(c.replacement ? withReplacement : plain));
    EXPECT_EQ(orvix::font::splitRuns(c.text.data(), static_cast<int>(c.text.size()), c.preceding,
                                     c.following),
              c.runs)
        << c.what;
  }
}

TEST_F(FontShapingTest, ArabicTakesTheContextualFormsOfHarfBuzz) {
  const std::u16string text = u"\u0633\u0644\u0627\u0645 \u0628\u064a\u062a";
  const FontHandle font = create("DejaVuSans.ttf", 20);
  const auto units = shaped(font, text);
  ReferenceFace reference(kDejaVuSansPath, 0, 20);
  const std::vector<uint32_t> expected = reference.shape(text, true);
  std::vector<uint32_t> got;
  for (const auto& unit : units) {
    EXPECT_EQ(unit.rightToLeft, 1u);
    // Units that produced no glyph are left out, because HarfBuzz's list holds only real glyphs.
    if (!unit.empty) got.push_back(unit.glyph);
  }
  EXPECT_EQ(got, expected);
  // Contextual forms differ from the characters' nominal glyphs.
  EXPECT_NE(units[0].glyph, reference.glyphOf(U'\u0633'));
}

TEST_F(FontShapingTest, UnitsInsideAClusterBecomeEmptyGlyphs) {
  // A surrogate pair and the lam-alef ligature give fewer glyphs than
  // units; the units after them keep their own glyphs.
  const FontHandle font = create("DejaVuSans.ttf", 20);
  ReferenceFace reference(kDejaVuSansPath, 0, 20);
  // U+1D400 takes two UTF-16 units, so the text has four: the glyph sits on the first half of the
  // pair and the second half is empty.
  const auto pair = shaped(font, u"a\U0001D400b");
  ASSERT_EQ(pair.size(), 4u);
  EXPECT_FALSE(pair[1].empty);
  EXPECT_TRUE(pair[2].empty);
  EXPECT_EQ(pair[3].glyph, reference.glyphOf(U'b'));
  const std::u16string lamAlef = u"\u0644\u0627\u0628";
  const auto ligature = shaped(font, lamAlef);
  ASSERT_EQ(ligature.size(), 3u);
  const std::vector<uint32_t> expected = reference.shape(lamAlef, true);
  // The test depends on the font having this ligature: three letters must give two glyphs, or
  // there would be no empty unit to check.
  ASSERT_EQ(expected.size(), 2u) << "the face joins lam and alef";
  EXPECT_EQ(ligature[0].glyph, expected[0]);
  EXPECT_TRUE(ligature[1].empty);
  // Unit 2 pairs with glyph 1 because the empty unit takes a place in the units but not in
  // HarfBuzz's list.
  EXPECT_EQ(ligature[2].glyph, expected[1]);
  // Drawing an empty glyph draws nothing and moves nothing.
  EXPECT_EQ(draw(font, lamAlef).size(), 2u);
}

// A unit's kind tells which face its glyph index belongs to: 0 is the font's own, 1 the
// replacement and 2 the fallback. An index means nothing without it, and the numbering is not that
// of the run classes.
TEST_F(FontShapingTest, MissingCharactersUseTheFallbackFaceThenTheReplacement) {
  const FontHandle font = create("DejaVuSans.ttf", 20);
  ReferenceFace dejavu(kDejaVuSansPath, 0, 20), wqy(kWqyPath, 0, 20);
  const std::u16string text = u"a\u4e2d\ue000";
  auto units = shaped(font, text);
  ASSERT_EQ(units.size(), 3u);
  // With no fallback set, a character the font lacks becomes the font's own question mark.
  EXPECT_EQ(units[1].glyph, dejavu.glyphOf(U'?'));
  EXPECT_EQ(units[1].kind, 0);
  // The name differs in case from the installed one and still has to find it.
  set_fallback_font("WQY-MicroHei.ttc");
  units = shaped(font, text);
  EXPECT_EQ(units[0].glyph, dejavu.glyphOf(U'a'));
  EXPECT_EQ(units[1].glyph, wqy.glyphOf(U'\u4e2d'));
  EXPECT_EQ(units[1].kind, 2);
  // U+E000 is a private-use character that neither face supplies, so the question mark now comes
  // from the fallback face.
  EXPECT_EQ(units[2].glyph, wqy.glyphOf(U'?'));
  EXPECT_EQ(units[2].kind, 2);
  EXPECT_EQ(draw(font, text).size(), 3u);
}

TEST_F(FontShapingTest, LatinRunsUseTheReplacementFace) {
  const FontHandle font = create("wqy-microhei.ttc", 20, nullptr, "DejaVuSans.ttf");
  ReferenceFace dejavu(kDejaVuSansPath, 0, 20), wqy(kWqyPath, 0, 20);
  const auto units = shaped(font, u"\u4e2dA");
  ASSERT_EQ(units.size(), 2u);
  // The Chinese character stays with the font's own face and only the Latin letter moves to the
  // replacement.
  EXPECT_EQ(units[0].kind, 0);
  EXPECT_EQ(units[0].glyph, wqy.glyphOf(U'\u4e2d'));
  EXPECT_EQ(units[1].kind, 1);
  EXPECT_EQ(units[1].glyph, dejavu.glyphOf(U'A'));
}

}  // namespace
}  // namespace orvix::test
