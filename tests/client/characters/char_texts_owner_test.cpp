// Floating combat texts never outlive their character: its destruction
// removes them in every style, so that the styles that follow the owner
// never read a character that is gone (an address sanitizer run reports
// the read otherwise), and leaves the texts of the others.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "char_texts_fixture.h"

namespace cvchars::test {
namespace effect_text_owner_test {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;

class EffectTextOwnerTest : public EffectTextWorldTest {};

TEST_F(EffectTextOwnerTest, ATextFollowingADestroyedCharacterEndsWithIt) {
  auto gone = std::make_unique<CClientCharPlayer>(0);
  placeOnScreen(*gone);
  gone->AddEffectText("13", -1, 3);
  CClientCharBase::layoutHeadTexts(0.1f);
  gone.reset();
  CClientCharBase::layoutHeadTexts(0.1f);
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
  EXPECT_TRUE(overlay_->children().empty());
}

TEST_F(EffectTextOwnerTest, DestructionRemovesTheCharactersTextsOfEveryStyleOnly) {
  for (int32_t style = 0; style <= 5; ++style) {
    SCOPED_TRACE(style);
    auto gone = std::make_unique<CClientCharPlayer>(0);
    placeOnScreen(*gone);
    owner_->AddEffectText("stays", -1, style);
    gone->AddEffectText("goes", -1, style);
    gone->AddEffectText("goes", -1, style);
    gone.reset();
    CClientCharBase::layoutHeadTexts(0.05f);
    const auto now = texts();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].node->getText(), "stays");
    EXPECT_EQ(now[0].ownerIndex, owner_->_nCharIndex);
    EXPECT_EQ(overlay_->children().size(), 1u);
    CClientCharBase::clearEffectTexts();
  }
}

TEST_F(EffectTextOwnerTest, ACharacterMadeLaterDoesNotTakeOverTheTextsOfOneGone) {
  auto gone = std::make_unique<CClientCharPlayer>(0);
  placeOnScreen(*gone);
  gone->AddEffectText("1", -1, 0);
  gone.reset();
  // A new character stacks its first text in column 0 as if alone.
  CClientCharPlayer next(0);
  placeOnScreen(next);
  next.AddEffectText("2", -1, 0);
  const auto now = texts();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].ownerIndex, next._nCharIndex);
  EXPECT_EQ(now[0].top, 290);
}

}  // namespace effect_text_owner_test
}  // namespace cvchars::test
