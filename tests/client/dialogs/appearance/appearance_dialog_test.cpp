// The appearance change window: the index steps with their wrap, the
// looks with two, one and no hair entries, a stored index beyond its list,
// the turn buttons held, left and released, the confirmation with its item
// check and request 748, and the portrait on the 3D control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance_fixture.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/gui/widget.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(AppearanceStep, TheIndexMovesByOneAndWrapsIntoTheList) {
  const struct {
    uint32_t index;
    size_t count;
    bool next;
    uint32_t expected;
  } cases[] = {
      {0, 2, false, 1},  // previous at 0: the last entry
      {1, 2, true, 0},   // next at the last: 0
      {0, 2, true, 1},   {1, 2, false, 0}, {0, 1, true, 0},
      {0, 1, false, 0},  {5, 2, true, 0},  // beyond the list: next comes into it
      {5, 3, false, 1},                    // and so does previous
      {255, 3, true, 1}, {3, 0, true, 3},  // an empty list keeps the index
      {0, 0, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDlgShellChange::stepIndex(c.index, c.count, c.next), c.expected)
        << c.index << " of " << c.count << (c.next ? " next" : " previous");
}

TEST(AppearanceShellViews, NoPortraitWithoutItsFunctionOrAControl) {
  cvgame::SetShellViews({});
  EXPECT_EQ(cvgame::MakePortrait(nullptr), nullptr);
  orvix::test::PortraitRecord record;
  cvgame::SetShellViews(orvix::test::RecordingPortraitViews(record));
  EXPECT_EQ(cvgame::MakePortrait(nullptr), nullptr);
  cvgame::SetShellViews({});
}

TEST_F(AppearanceTest, ThePortraitSitsOnTheWholeControlAndShowsThePreview) {
  CDlgShellChange& d = shown(kTwoStyles, 1, 2);
  ASSERT_NE(d.portrait(), nullptr);
  EXPECT_EQ(portrait.control, d.control("Shell3D"));
  ASSERT_FALSE(portrait.calls.empty());
  EXPECT_EQ(portrait.calls.front(), "size 0 0 160 220");
  EXPECT_EQ(portrait.calls.back(), "show");
  EXPECT_EQ(portrait.shown, &d.preview());
  EXPECT_TRUE(d.control("Shell3D")->isVisible());
  EXPECT_EQ(d.preview().getLook(), kTwoStyles);
  EXPECT_EQ(d.preview()._lookInfo[0], 1);
  EXPECT_EQ(d.preview()._lookInfo[1], 2);
  CDlgShellChange::destroy();
  EXPECT_FALSE(portrait.alive) << "the portrait goes with the dialog";
}

// Each look's texts after showing and after each button; an empty list
// keeps its index and text, and the preview's byte follows the index.
TEST_F(AppearanceTest, LooksWithTwoOneAndNoHairEntries) {
  struct Step {
    const char* button;
    uint32_t style, color;
    std::string styleText, colorText;
  };
  struct Case {
    const char* what;
    uint32_t look;
    std::string styleText, colorText;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"two styles, three colours",
       kTwoStyles,
       "short",
       "black",
       {{"hairstyleprev", 1, 0, "long", "black"},
        {"hairstylenext", 0, 0, "short", "black"},
        {"hairstylenext", 1, 0, "long", "black"},
        {"haircolorprev", 1, 2, "long", "white"},
        {"haircolornext", 1, 0, "long", "black"},
        {"haircolornext", 1, 1, "long", "red"}}},
      {"one of each",
       kOneStyle,
       "bald",
       "grey",
       {{"hairstylenext", 0, 0, "bald", "grey"}, {"haircolorprev", 0, 0, "bald", "grey"}}},
      {"no entries",
       kNoStyles,
       "",
       "",
       {{"hairstylenext", 0, 0, "", ""},
        {"hairstyleprev", 0, 0, "", ""},
        {"haircolorprev", 0, 0, "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgShellChange::destroy();
    CDlgShellChange& d = shown(c.look);
    ASSERT_NE(d.modelConfig(), nullptr);
    EXPECT_EQ(caption(d, "hairstyledesc"), c.styleText);
    EXPECT_EQ(caption(d, "haircolordesc"), c.colorText);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.button);
      click(d, step.button);
      EXPECT_EQ(d.hairStyle(), step.style);
      EXPECT_EQ(d.hairColor(), step.color);
      EXPECT_EQ(d.preview()._lookInfo[0], step.style);
      EXPECT_EQ(d.preview()._lookInfo[1], step.color);
      EXPECT_EQ(caption(d, "hairstyledesc"), step.styleText);
      EXPECT_EQ(caption(d, "haircolordesc"), step.colorText);
    }
  }
}

// A stored index beyond its list shows the empty text and is sent as the
// player had it; the first "next" brings it into the list.
TEST_F(AppearanceTest, AStoredIndexBeyondItsListShowsEmptyAndIsSentAsItWas) {
  kinds[kChangeSlot] = CDlgShellChange::kAppearanceItemKind;
  CDlgShellChange& d = shown(kTwoStyles, 5, 9);
  d.setItemSlot(kChangeSlot);
  EXPECT_EQ(caption(d, "hairstyledesc"), "");
  EXPECT_EQ(caption(d, "haircolordesc"), "");
  click(d, "ok");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Bytes{0xEC, 0x02, 7, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0}));

  CDlgShellChange& again = shown(kTwoStyles, 5, 9);
  click(again, "hairstylenext");
  EXPECT_EQ(again.hairStyle(), 0u);
  EXPECT_EQ(caption(again, "hairstyledesc"), "short");
  click(again, "haircolornext");
  EXPECT_EQ(again.hairColor(), 1u);
  EXPECT_EQ(caption(again, "haircolordesc"), "red");
}

TEST_F(AppearanceTest, TheTurnRunsWhileAButtonIsHeldAndLeftWins) {
  using orvix::engine::kEventLeftDown;
  using orvix::engine::kEventMouseLeave;
  CDlgShellChange& d = shown();
  d.update(0.5f);
  EXPECT_TRUE(portrait.turns.empty()) << "no button held";
  post(d, kEventLeftDown, "turnleft");
  d.update(0.5f);
  EXPECT_EQ(portrait.turns, std::vector<float>{-0.5f});
  // Leaving the button stops the turn.
  post(d, kEventMouseLeave, "turnleft");
  d.update(0.5f);
  EXPECT_EQ(portrait.turns.size(), 1u);
  post(d, kEventLeftDown, "turnright");
  d.update(0.25f);
  post(d, kEventLeftDown, "turnleft");
  d.update(0.125f);
  EXPECT_EQ(portrait.turns, (std::vector<float>{-0.5f, 0.25f, -0.125f})) << "left wins";
  // Releasing over a button stops its turn too.
  click(d, "turnleft");
  d.update(0.5f);
  click(d, "turnright");
  d.update(0.5f);
  EXPECT_EQ(portrait.turns, (std::vector<float>{-0.5f, 0.25f, -0.125f, 0.5f}));
  // Showing again clears both flags.
  post(d, kEventLeftDown, "turnright");
  d.Show(true, true);
  EXPECT_FALSE(d.turningLeft() || d.turningRight());
}

TEST_F(AppearanceTest, OkSendsTheRequestOnlyForAnAppearanceItemStillInTheSlot) {
  struct Case {
    const char* what;
    std::optional<uint32_t> kind;  // none: the item moved away
    bool sends;
  };
  const Case cases[] = {
      {"the item", CDlgShellChange::kAppearanceItemKind | 0x4, true},
      {"moved away", std::nullopt, false},
      {"another item", 0x4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    hints.clear();
    kinds.clear();
    if (c.kind.has_value()) kinds[kChangeSlot] = *c.kind;
    CDlgShellChange& d = shown(kTwoStyles, 1, 2);
    d.setItemSlot(0x100 | kChangeSlot);  // the slot's low byte names the item
    click(d, "haircolornext");
    click(d, "ok");
    if (c.sends) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], (Bytes{0xEC, 0x02, 7, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
      EXPECT_TRUE(hints.empty());
      EXPECT_EQ(d.itemSlot(), CDlgShellChange::kNoSlot);
      EXPECT_FALSE(CDlgShellChange::isShow());
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(hints, std::vector<std::string>{"SHELLCHANG_NOT_ITEM"});
      EXPECT_FALSE(d.control("ok")->isEnabled());
      EXPECT_TRUE(CDlgShellChange::isShow()) << "the dialog stays open";
      d.Show(true, true);
      EXPECT_TRUE(d.control("ok")->isEnabled()) << "enabled again by the next showing";
    }
  }
}

TEST_F(AppearanceTest, CancelHidesAndKeepsTheSlotAndTheFrameStepNeedsNoModel) {
  CDlgShellChange& d = shown();
  d.setItemSlot(3);
  click(d, "cancel");
  EXPECT_FALSE(CDlgShellChange::isShow());
  EXPECT_EQ(d.itemSlot(), 3u);
  EXPECT_TRUE(sent.empty());
  d.update(0.1f);
}

TEST_F(AppearanceTest, WithoutAPlayerTheTextsStayAndTheButtonsDoNothing) {
  CDlgShellChange& d = *CDlgShellChange::Instance();
  look.reset();
  d.Show(true, true);
  EXPECT_EQ(d.modelConfig(), nullptr);
  click(d, "hairstylenext");
  click(d, "haircolorprev");
  EXPECT_EQ(d.hairStyle(), 0u);
  EXPECT_EQ(d.hairColor(), 0u);
  EXPECT_EQ(caption(d, "hairstyledesc"), "");
}

// A layout without the 3D control makes no portrait; the turn, the texts
// and OK go without their controls.
class AppearanceWithoutControlsTest : public AppearanceTest {
 protected:
  std::set<std::string> without() const override {
    return {"shellchange.window.Shell3D", "shellchange.statictext.hairstyledesc",
            "shellchange.button.ok"};
  }
};

TEST_F(AppearanceWithoutControlsTest, MissingControlsAreSkipped) {
  CDlgShellChange& d = shown(kTwoStyles);
  EXPECT_EQ(d.portrait(), nullptr);
  EXPECT_EQ(portrait.control, nullptr);
  post(d, orvix::engine::kEventLeftDown, "turnleft");
  d.update(0.5f);
  click(d, "hairstylenext");
  EXPECT_EQ(d.hairStyle(), 1u);
  d.confirm();
  EXPECT_EQ(hints, std::vector<std::string>{"SHELLCHANG_NOT_ITEM"});
}

}  // namespace
}  // namespace client::dialogs::test
