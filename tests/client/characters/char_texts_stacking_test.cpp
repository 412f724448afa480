// Making floating combat texts: the node's colour, text and overlay root,
// the stacking of a character's default-style texts in columns, the
// magic effect table's numbers and the removal of every text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "char_texts_fixture.h"

namespace cvchars::test {
namespace effect_text_stacking_test {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::EffectTextView;

// Every test adds texts through the fixture's owner_ and reads them back as views straight away,
// because a text has its anchor, corner and column as soon as it is added. layoutHeadTexts is
// called only where a test needs time to pass.
class EffectTextStackingTest : public EffectTextWorldTest {
 protected:
  // The column of each text in list order, which is the order of adding, so entry i belongs to the
  // i-th text still alive.
  static std::vector<int32_t> columns() {
    std::vector<int32_t> out;
    for (const EffectTextView& t : texts()) out.push_back(t.column);
    return out;
  }
  static std::vector<int32_t> lefts() {
    std::vector<int32_t> out;
    for (const EffectTextView& t : texts()) out.push_back(t.left);
    return out;
  }
};

// The colour is read as 0xRRGGBB with full alpha: 0xFF8000 gives red 255/255, green 128/255 and
// blue 0. With -1 every bit is set, so all three channels are 1 and the text is white.
TEST_F(EffectTextStackingTest, TheNodeShowsTheTextInItsColourUnderTheOverlayRoot) {
  struct ColourCase {
    int32_t color;
    float r, g, b;
  } cases[] = {{-1, 1.0f, 1.0f, 1.0f},
               {0xFF8000, 1.0f, 128.0f / 255.0f, 0.0f},
               {0x0000FF, 0.0f, 0.0f, 1.0f},
               {0x123456, 0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f}};
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.color);
    // onlyText expects exactly one text, so the one from the previous case has to go first.
    CClientCharBase::clearEffectTexts();
    owner_->AddEffectText("123", c.color, 1);
    const EffectTextView text = onlyText();
    ASSERT_NE(text.node, nullptr);
    EXPECT_EQ(text.node->getText(), "123");
    const orvix::kernel::AttribVec4 colour = text.node->getTextColour();
    EXPECT_FLOAT_EQ(colour.v[0], c.r);
    EXPECT_FLOAT_EQ(colour.v[1], c.g);
    EXPECT_FLOAT_EQ(colour.v[2], c.b);
    EXPECT_FLOAT_EQ(colour.v[3], 1.0f);
    // All four components are zero, alpha included, so the outline does not take the text's
    // colour.
    for (float component : text.node->getOutlineColour().v) EXPECT_EQ(component, 0.0f);
    EXPECT_EQ(text.node->getParent(), overlay_.get());
    // Centred on the middle between feet and head.
    EXPECT_EQ(text.x, 400);
    EXPECT_EQ(text.y, 300);
    // The corner is the anchor less half the 40 x 20 extent: 400 - 20 and 300 - 10.
    EXPECT_EQ(text.left, 380);
    EXPECT_EQ(text.top, 290);
    EXPECT_EQ(text.ownerIndex, owner_->_nCharIndex);
  }
}

// A column is passed over when the push it needs is too large. At height 100 a text spans 250 to
// 350, so the next one in its column would have to start at 360. When no column has room, the text
// goes to column 0 unpushed and overlaps the first.
TEST_F(EffectTextStackingTest, ThreeTallNumbersSpreadOverTheColumnsAndAFourthFallsBackToTheFirst) {
  // Each would have to move 100 + 10 pixels down, more than nMaxOffsetY.
  fixedTextExtent().height = 100;
  for (int i = 0; i < 4; ++i) owner_->AddEffectText(std::to_string(i).c_str(), -1, 0);
  EXPECT_EQ(columns(), (std::vector<int32_t>{0, 1, 2, 0}));
  // Shifted by offsetX 0, 50, -50; the fourth stays where it appeared.
  EXPECT_EQ(lefts(), (std::vector<int32_t>{380, 430, 330, 380}));
  const auto now = texts();
  // x is the shifted anchor, 400 + 50 here, while left is that anchor less half the width, 430.
  EXPECT_EQ(now[1].x, 450);
  EXPECT_EQ(now[2].x, 350);
  for (const EffectTextView& t : now) {
    EXPECT_EQ(t.top, 250);
    EXPECT_FLOAT_EQ(t.delay, 0.0f);
  }
}

// The push is paid back as extra life: 30 pixels at 150 a second is 0.2 seconds on top of the
// usual 1.2.
TEST_F(EffectTextStackingTest, APushedNumberLivesLongerByItsPushOverTheSpeed) {
  owner_->AddEffectText("1", -1, 0);
  owner_->AddEffectText("2", -1, 0);
  auto now = texts();
  ASSERT_EQ(now.size(), 2u);
  // Under the first one's bottom (290 + 20) plus nLineHeight: 30 down.
  EXPECT_EQ(now[1].column, 0);
  EXPECT_EQ(now[1].top, 320);
  EXPECT_EQ(now[1].y, 330);
  EXPECT_FLOAT_EQ(now[1].delay, 30.0f / 150.0f);
  // At 1.3 the first text is past 1.2, while the second lasts until 1.4. The next 0.15 takes the
  // second to 1.45 and ends it.
  CClientCharBase::layoutHeadTexts(1.3f);
  now = texts();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].node->getText(), "2");
  CClientCharBase::layoutHeadTexts(0.15f);
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
  EXPECT_TRUE(overlay_->children().empty());
}

// The stacking looks at where the earlier text is now, not where it appeared. Bottom 235 plus a
// line height of 10 is 245, above the new text's top at 290, so no push is needed.
TEST_F(EffectTextStackingTest, ANumberClearOfTheRisenOneKeepsItsPlace) {
  owner_->AddEffectText("1", -1, 0);
  CClientCharBase::layoutHeadTexts(0.5f);  // risen 75 pixels, bottom at 235
  owner_->AddEffectText("2", -1, 0);
  const auto now = texts();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[1].column, 0);
  EXPECT_EQ(now[1].left, 380);
  EXPECT_EQ(now[1].top, 290);
  EXPECT_FLOAT_EQ(now[1].delay, 0.0f);
}

// Style 9 is unknown and moves as the default does, but takes no part in the stacking. "d" has the
// default style at the same screen point, yet finds column 0 empty because columns are counted per
// character.
TEST_F(EffectTextStackingTest, OtherStylesAndOtherCharactersDoNotStack) {
  CClientCharPlayer other(0);
  placeOnScreen(other);
  owner_->AddEffectText("a", -1, 1);
  owner_->AddEffectText("b", -1, 2);
  owner_->AddEffectText("c", -1, 9);
  other.AddEffectText("d", -1, 0);
  for (const EffectTextView& t : texts()) {
    SCOPED_TRACE(t.node->getText());
    EXPECT_EQ(t.column, 0);
    EXPECT_EQ(t.left, 380);
    EXPECT_EQ(t.top, 290);
    EXPECT_FLOAT_EQ(t.delay, 0.0f);
  }
  EXPECT_EQ(texts().back().ownerIndex, other._nCharIndex);
}

// With four columns but two offsets, columns 2 and 3 keep the unshifted left of 380. The fifth
// text finds all four full and falls back to column 0.
TEST_F(EffectTextStackingTest, ColumnsBeyondTheOffsetsLoadedAreNotShifted) {
  ASSERT_TRUE(run("Global_Config = { EffectMode_0 = { nMaxColumn = 4, offsetX = { 0, 20 } } }"));
  client::characters::g_LoadMagicEffect_Mode_0_Config();
  fixedTextExtent().height = 100;
  for (int i = 0; i < 5; ++i) owner_->AddEffectText("n", -1, 0);
  EXPECT_EQ(columns(), (std::vector<int32_t>{0, 1, 2, 3, 0}));
  EXPECT_EQ(lefts(), (std::vector<int32_t>{380, 400, 380, 380, 380}));
}

TEST_F(EffectTextStackingTest, NoTextGivenMakesNoText) {
  owner_->AddEffectText(nullptr, -1, 0);
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
  EXPECT_EQ(linesWith("[CClientCharBase::AddEffectText] no text given."), 1);
}

TEST_F(EffectTextStackingTest, WithoutTheMeasurementTheNodeMeasuresItsOwnText) {
  // No font is found here: the node measures nothing and its corner is
  // the anchor itself.
  client::characters::setEffectTextMeasure(nullptr);
  // With an extent of zero nothing is taken off the anchor, so the corner is not the usual (380,
  // 290).
  owner_->AddEffectText("77", -1, 0);
  const EffectTextView text = onlyText();
  EXPECT_EQ(text.left, 400);
  EXPECT_EQ(text.top, 300);
}

// A record without a format shows the bare number, and modetext picks the style. Record 30 sets no
// colour and still shows full green. Values of zero or below, and a func without a record such as
// 99, show nothing.
TEST_F(EffectTextStackingTest, MagicNumbersTakeTheLookOfTheirRecord) {
  auto& table = client::characters::magicEffectTable();
  table[18].func = 18;
  table[18].color = 0x00FF00;
  table[151].func = 151;
  table[151].effecttext = "Dodge %d";
  table[151].color = 0xFF0000;
  table[151].modetext = 1;
  table[30].func = 30;
  table[30].effecttext = "%s%n%d";
  struct NumberCase {
    int32_t func, value;
    const char* text;  // null: none shown
    float green;
    int32_t style;
  } cases[] = {{18, 25, "25", 1.0f, 0}, {151, 3, "Dodge 3", 0.0f, 1}, {30, 7, "%s%n7", 1.0f, 0},
               {18, 0, nullptr, 0, 0},  {18, -3, nullptr, 0, 0},      {99, 5, nullptr, 0, 0}};
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.func) + " " + std::to_string(c.value));
    CClientCharBase::clearEffectTexts();
    owner_->showMagicNumber(c.func, c.value);
    if (c.text == nullptr) {
      EXPECT_EQ(client::characters::effectTextCount(), 0u);
      continue;
    }
    const EffectTextView text = onlyText();
    ASSERT_NE(text.node, nullptr);
    EXPECT_EQ(text.node->getText(), c.text);
    EXPECT_FLOAT_EQ(text.node->getTextColour().v[1], c.green);
    EXPECT_EQ(text.style, c.style);
  }
}

// The two texts differ in owner and style, so the clearing is shown to depend on neither.
TEST_F(EffectTextStackingTest, ClearingRemovesEveryTextOfEveryCharacter) {
  CClientCharPlayer other(0);
  placeOnScreen(other);
  owner_->AddEffectText("a", -1, 0);
  other.AddEffectText("b", -1, 3);
  ASSERT_EQ(overlay_->children().size(), 2u);
  CClientCharBase::clearEffectTexts();
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
  EXPECT_TRUE(overlay_->children().empty());
  // The list starts again as before.
  owner_->AddEffectText("c", -1, 0);
  EXPECT_EQ(onlyText().column, 0);
}

// 0xFFFFFFFF does not fit a signed 32-bit colour and 0/0 is NaN in Lua. Both must still give a
// text, with red and green at full, instead of failing the script.
TEST_F(EffectTextStackingTest, TheScriptMethodShowsTheTextInTheScriptsColour) {
  define(*owner_, "");
  ASSERT_TRUE(
      run("A._pUnit:AddEffectText('Miss', 0xFF0000, 1)\n"
          "A._pUnit:AddEffectText('Block', 0xFFFFFFFF, 2)\n"
          "A._pUnit:AddEffectText('Odd', 0/0, 0)"));
  const auto now = texts();
  ASSERT_EQ(now.size(), 3u);
  const struct {
    const char* text;
    float green;
    int32_t style;
  } expected[] = {{"Miss", 0.0f, 1}, {"Block", 1.0f, 2}, {"Odd", 1.0f, 0}};
  for (size_t i = 0; i < now.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(now[i].node->getText(), expected[i].text);
    EXPECT_FLOAT_EQ(now[i].node->getTextColour().v[0], 1.0f);
    EXPECT_FLOAT_EQ(now[i].node->getTextColour().v[1], expected[i].green);
    EXPECT_EQ(now[i].style, expected[i].style);
  }
}

}  // namespace effect_text_stacking_test
}  // namespace cvchars::test
