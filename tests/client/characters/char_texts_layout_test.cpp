// The motion of floating combat texts by style: scale and top-left corner
// of a 40 x 20 text that appeared centred on (400, 300), over a character
// with feet at (400, 340) and head at (400, 260), at given ages; the end
// of a text's life; frame times that are no time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "char_texts_fixture.h"

namespace cvchars::test {
namespace effect_text_layout_test {

using client::characters::CClientCharBase;
using client::characters::EffectTextView;

struct AgeRow {
  float age;
  float scale;
  int32_t left, top;
};

class EffectTextLayoutTest : public EffectTextWorldTest {
 protected:
  // A fresh text of the style laid out once, its first frame lasting the
  // age.
  EffectTextView placedAt(int32_t style, float age) {
    CClientCharBase::clearEffectTexts();
    owner_->AddEffectText("42", -1, style);
    CClientCharBase::layoutHeadTexts(age);
    return onlyText();
  }
  void expectRows(int32_t style, std::initializer_list<AgeRow> rows) {
    for (const AgeRow& row : rows) {
      SCOPED_TRACE("style " + std::to_string(style) + " age " + std::to_string(row.age));
      const EffectTextView text = placedAt(style, row.age);
      EXPECT_NEAR(text.scale, row.scale, 1e-5f);
      EXPECT_EQ(text.left, row.left);
      EXPECT_EQ(text.top, row.top);
    }
  }
};

TEST_F(EffectTextLayoutTest, TheDefaultStyleRisesAtTheConfiguredSpeed) {
  expectRows(0, {{0.0f, 1, 380, 290},
                 {0.15f, 1, 380, 267},
                 {0.2f, 1, 380, 260},
                 {0.55f, 1, 380, 207},
                 {0.7f, 1, 380, 185},
                 {1.0f, 1, 380, 140}});
  expectRows(7, {{0.2f, 1, 380, 260}});  // an unknown style moves as the default
}

TEST_F(EffectTextLayoutTest, PopAndFlyGrowsToThreeHoldsShrinksAndFliesOff) {
  // Centred while it grows, holds and shrinks; the shrink ends at
  // 0.70000005, so at 0.7 the scale is a hair above 1 and the corner a
  // pixel left of where it started. Then it flies right in an arc.
  expectRows(1, {{0.0f, 1.0f, 380, 290},
                 {0.15f, 3.0f, 340, 270},
                 {0.2f, 3.0f, 340, 270},
                 {0.55f, 3.0f, 340, 270},
                 {0.7f, 1.0f, 379, 290},
                 {1.0f, 1.0f, 440, 170}});
}

TEST_F(EffectTextLayoutTest, BurstReachesFourAtTwoTenthsAndFallsAway) {
  expectRows(2, {{0.0f, 0.0f, 400, 300},
                 {0.15f, 3.0f, 340, 270},
                 {0.2f, 4.0f, 320, 260},
                 {0.55f, 2.6f, 400, 104},
                 {0.7f, 2.0f, 435, 105},
                 {1.0f, 1.0f, 500, 226}});
}

TEST_F(EffectTextLayoutTest, BurstShrinksToOneAQuarterSecondBeforeItsEnd) {
  const float duration = client::characters::magicEffectTuning().duration;
  EXPECT_NEAR(placedAt(2, duration - 0.25f).scale, 1.0f, 1e-5f);
  EXPECT_GT(placedAt(2, duration - 0.3f).scale, 1.1f);
  EXPECT_FLOAT_EQ(placedAt(2, duration - 0.1f).scale, 1.0f);
}

TEST_F(EffectTextLayoutTest, TheFollowingStylesRiseAsideOrFromTheMiddle) {
  // From the head, 150 pixels a second aside, slowing as it rises.
  expectRows(3, {{0.0f, 1, 380, 250},
                 {0.15f, 1, 357, 229},
                 {0.2f, 1, 350, 224},
                 {0.55f, 1, 297, 197},
                 {0.7f, 1, 275, 194},
                 {1.0f, 1, 230, 200}});
  expectRows(4, {{0.0f, 1, 380, 250},
                 {0.15f, 1, 402, 229},
                 {0.2f, 1, 410, 224},
                 {0.55f, 1, 462, 197},
                 {0.7f, 1, 485, 194},
                 {1.0f, 1, 530, 200}});
  // From the feet lifted by half the height on the first frame.
  expectRows(5, {{0.0f, 1, 380, 300},
                 {0.15f, 1, 380, 277},
                 {0.2f, 1, 380, 270},
                 {0.55f, 1, 380, 217},
                 {0.7f, 1, 380, 195},
                 {1.0f, 1, 380, 150}});
}

TEST_F(EffectTextLayoutTest, TheFollowingStylesFollowTheOwnerEachFrame) {
  for (int32_t style : {3, 4, 5}) {
    SCOPED_TRACE(style);
    const EffectTextView before = placedAt(style, 0.1f);
    placeOnScreen(*owner_, 500);
    CClientCharBase::layoutHeadTexts(0.0f);
    const EffectTextView after = onlyText();
    EXPECT_EQ(after.left, before.left + 100);
    // The middle style is lifted once only, also after a frame of no time.
    EXPECT_EQ(after.top, before.top);
    placeOnScreen(*owner_);
  }
}

TEST_F(EffectTextLayoutTest, AFirstFrameOfNoTimeLiftsTheMiddleStyleOnce) {
  owner_->AddEffectText("5", -1, 5);
  for (int i = 0; i < 3; ++i) CClientCharBase::layoutHeadTexts(0.0f);
  EXPECT_EQ(onlyText().yOffset, -40);
  EXPECT_EQ(onlyText().top, 300);
}

TEST_F(EffectTextLayoutTest, ATextEndsAfterItsDurationAndLeavesTheOverlay) {
  for (int32_t style = 0; style <= 5; ++style) {
    SCOPED_TRACE(style);
    owner_->AddEffectText("9", -1, style);
    CClientCharBase::layoutHeadTexts(1.2f);
    EXPECT_EQ(client::characters::effectTextCount(), 1u);  // not past it yet
    CClientCharBase::layoutHeadTexts(0.01f);
    EXPECT_EQ(client::characters::effectTextCount(), 0u);
    EXPECT_TRUE(overlay_->children().empty());
  }
}

TEST_F(EffectTextLayoutTest, FrameTimesThatAreNoTimeAgeNothing) {
  owner_->AddEffectText("1", -1, 0);
  for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                   -0.5f, -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(dt);
    CClientCharBase::layoutHeadTexts(dt);
    EXPECT_FLOAT_EQ(onlyText().age, 0.0f);
  }
  CClientCharBase::layoutHeadTexts(0.25f);
  EXPECT_FLOAT_EQ(onlyText().age, 0.25f);
}

TEST_F(EffectTextLayoutTest, TheListKeepsItsOrderAsTextsEnd) {
  owner_->AddEffectText("old", -1, 1);
  CClientCharBase::layoutHeadTexts(0.6f);
  owner_->AddEffectText("mid", -1, 1);
  owner_->AddEffectText("new", -1, 1);
  CClientCharBase::layoutHeadTexts(0.7f);  // "old" at 1.3 ends
  const auto now = texts();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].node->getText(), "mid");
  EXPECT_EQ(now[1].node->getText(), "new");
  EXPECT_EQ(overlay_->children().size(), 2u);
}

TEST_F(EffectTextLayoutTest, ScreenPointsAtTheEndsOfTheRangeOverflowNothing) {
  owner_->_nScreenX = owner_->_nHeadScreenX = std::numeric_limits<int32_t>::max();
  owner_->_nScreenY = std::numeric_limits<int32_t>::min();
  owner_->_nHeadScreenY = std::numeric_limits<int32_t>::max();
  for (int32_t style = 0; style <= 5; ++style) owner_->AddEffectText("x", -1, style);
  CClientCharBase::layoutHeadTexts(0.5f);
  const auto now = texts();
  ASSERT_EQ(now.size(), 6u);
  EXPECT_EQ(now[0].x, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(now[0].y, 0);  // -1 / 2, truncated toward zero
  for (const EffectTextView& text : now) {
    SCOPED_TRACE(text.style);
    EXPECT_GE(text.left, -2000000000);
    EXPECT_LE(text.left, 2000000000);
    EXPECT_GE(text.top, -2000000000);
    EXPECT_LE(text.top, 2000000000);
  }
}

}  // namespace effect_text_layout_test
}  // namespace cvchars::test
