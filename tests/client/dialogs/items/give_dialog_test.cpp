// The give dialog: its opening for a player in view with an item or none,
// the count box kept within the item's count as it is typed, OK's checks
// of both sides, the kept amounts and request 351, and closing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/dialogs/items/typed_number.h"
#include "give_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Opens the give dialog on a headless inventory, works its boxes and buttons, and reads the
// outcome from the captions shown, the recorded request bytes and the hints. The first two tests
// take the number readers alone; the rest share the GiveTest fixture. Its openWith places an item
// record, opens the dialog and then clears requests and hints, so later checks see only what
// followed the opening. Text reaches the count box either through typeCount, which fires the
// change callback, or through setBox, which leaves correction to OK. ProcessMsg answers 2 for an
// event the dialog took and 0 for one it left alone.
constexpr uint8_t kStackSlot = 6;
constexpr uint8_t kSwordSlot = 9;

// Leading spaces and a sign are accepted and reading stops at the first other character, so "+7x"
// gives 7. Text without digits gives 0 and still fits; only a number outside the signed 32-bit
// range clears fits. That flag is what tells an overflow from a typed zero, since both have the
// value 0.
TEST(TypedNumberTest, ReadsAsAtoiWithinTheRangeAndCountsTheRestAsZero) {
  struct Case {
    const char* text;
    int32_t value;
    bool fits;
  } cases[] = {
      {"10", 10, true},
      {"  -1", -1, true},
      {"+7x", 7, true},
      {"", 0, true},
      {"abc", 0, true},
      {"2147483647", 2147483647, true},
      {"-2147483648", -2147483648, true},
      {"2147483648", 0, false},
      {"-2147483649", 0, false},
      {"99999999999999999999999", 0, false},
      {"0004", 4, true},
  };
  for (const Case& c : cases) {
    const TypedNumber typed = ReadTypedNumber(c.text);
    EXPECT_EQ(typed.value, c.value) << c.text;
    EXPECT_EQ(typed.fits, c.fits) << c.text;
  }
}

// Unlike ReadTypedNumber, one stray character, a space or a sign rejects the whole text, and so
// does an empty one. The bound is inclusive: with most 10, "10" passes and "11" does not. The row
// 18446744073709551616 is one above UINT64_MAX; a sum that wrapped would become 0 and slip under
// the bound.
TEST(ReadDigitsTest, TakesOnlyWholeDigitTextsUpToTheirBound) {
  struct Case {
    const char* text;
    uint64_t most;
    std::optional<uint64_t> value;
  } cases[] = {
      {"0", 10, 0},
      {"10", 10, 10},
      {"11", 10, std::nullopt},
      {"", 10, std::nullopt},
      {" 5", 10, std::nullopt},
      {"5x", 10, std::nullopt},
      {"-1", 10, std::nullopt},
      {"7", 0, std::nullopt},
      {"4294967295", UINT32_MAX, UINT32_MAX},
      {"4294967296", UINT32_MAX, std::nullopt},
      {"18446744073709551615", UINT64_MAX, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, std::nullopt},
      {"99999999999999999999999", UINT64_MAX, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadDigits(c.text, c.most), c.value) << c.text << " " << c.most;
}

TEST_F(GiveTest, OpeningWithAStackShowsTheTargetTheItemAndItsCount) {
  const zephrin::Item stack = record(kPotion, kStackSlot, 4);
  CDlgGive& give = openWith(kStackSlot, &stack);
  EXPECT_TRUE(CDlgGive::isShow());
  EXPECT_TRUE(give.isOpen());
  EXPECT_EQ(give.targetKind(), CDlgGive::kPlayerTarget);
  EXPECT_EQ(give.targetId(), kGiveTarget);
  EXPECT_EQ(give.targetName(), kGiveTargetName);
  EXPECT_EQ(shown(give.titleLabel()), "Give to Rolf");
  EXPECT_EQ(give.itemSlot(), kStackSlot);
  EXPECT_EQ(give.itemTypeId(), kPotion);
  // The count starts at its maximum, so pressing OK straight away would offer the whole stack of
  // 4.
  EXPECT_EQ(give.count(), 4);
  EXPECT_EQ(give.maxCount(), 4);
  EXPECT_EQ(give.gold(), 0);
  EXPECT_EQ(shown(give.countBox()), "4");
  EXPECT_EQ(shown(give.goldBox()), "0");
  EXPECT_EQ(shown(give.itemLabel()), cvdata::ItemDBClient::instance().getItemInfo(kPotion)->sName);
  for (orvix::engine::Widget* control :
       {give.itemLabel(), give.countLabel(), static_cast<orvix::engine::Widget*>(give.countBox())})
    EXPECT_TRUE(control->isVisible());
}

TEST_F(GiveTest, ANonStackableItemOffersOneAndNoItemHidesItsControls) {
  // The 100 goes into wCountOrEndure, the same field that holds a potion's count. For an item that
  // does not stack it must not be read as a quantity, so the dialog offers 1.
  const zephrin::Item sword = record(kSword, kSwordSlot, 100);
  CDlgGive& give = openWith(kSwordSlot, &sword);
  EXPECT_EQ(give.count(), 1);
  EXPECT_EQ(give.maxCount(), 1);
  EXPECT_EQ(shown(give.countBox()), "1");
  // Gold alone: no slot, no count, the item's controls hidden.
  for (uint8_t slot : {CDlgGive::kNoItem, uint8_t{20}}) {
    // The same dialog is opened again over the sword, so its slot, count and visible controls must
    // all be reset. Slot 20 gets no record here, which shows that a slot without an item is turned
    // into kNoItem too.
    CDlgGive& alone = openWith(slot);
    EXPECT_EQ(alone.itemSlot(), CDlgGive::kNoItem) << int{slot};
    EXPECT_EQ(alone.itemTypeId(), 0u);
    EXPECT_EQ(alone.count(), 0);
    EXPECT_EQ(alone.maxCount(), 0);
    EXPECT_EQ(shown(alone.goldBox()), "0");
    for (orvix::engine::Widget* control : {alone.itemLabel(), alone.countLabel(),
                                           static_cast<orvix::engine::Widget*>(alone.countBox())})
      EXPECT_FALSE(control->isVisible()) << int{slot};
  }
}

TEST_F(GiveTest, OpeningForAPlayerNotInViewDoesNothing) {
  inventory();
  CDlgGive& give = *CDlgGive::Instance();
  // Passing kNoItem leaves the absent player as the only reason to refuse. The refusal must come
  // before the target is stored, as the empty name below shows.
  EXPECT_FALSE(give.open(kAbsentPlayer, CDlgGive::kNoItem));
  EXPECT_FALSE(CDlgGive::isShow());
  EXPECT_FALSE(give.isOpen());
  EXPECT_EQ(give.targetName(), "");
}

TEST_F(GiveTest, TheCountBoxKeepsItsNumberWithinTheItemsCountAsItIsTyped) {
  // Typing "10" sets the caption to "1" and then types "0"; the callback sees 10, above the 4
  // held, and writes 4 back. 4294967299 is 2^32 + 3: cut to 32 bits it would pass as a valid count
  // of 3, so it must count as 0 instead.
  struct Case {
    const char* typed;
    const char* shows;
    int32_t count;
  } cases[] = {
      {"10", "4", 4}, {"-1", "0", 0},          {"3", "3", 3},
      {"2x", "2", 2}, {"99999999999", "0", 0}, {"4294967299", "0", 0},
  };
  const zephrin::Item stack = record(kPotion, kStackSlot, 4);
  for (const Case& c : cases) {
    CDlgGive& give = openWith(kStackSlot, &stack);
    typeCount(give, c.typed);
    EXPECT_EQ(shown(give.countBox()), c.shows) << c.typed;
    EXPECT_EQ(give.count(), c.count) << c.typed;
  }
  // Out of range while the count is 0 already: the box still shows 0.
  CDlgGive& give = openWith(kStackSlot, &stack);
  // Brings the kept count to 0 first. The next text also reads as 0, so the number does not
  // change, yet the box must still be rewritten or the long text would stay in it.
  typeCount(give, "0");
  typeCount(give, "88888888888");
  EXPECT_EQ(shown(give.countBox()), "0");
}

// (typed count, gold, maximum, money) -> 351 or the kept boxes.
TEST_F(GiveTest, OkSendsTheAmountsWithinTheirRangesOrKeepsThemInTheBoxes) {
  // A row sends only if both amounts already stand within their ranges; one bad amount holds back
  // the other as well. With a stack of 4, count "7" and gold "10" send nothing and leave "4" and
  // "10" in the boxes. 4294967297 is 2^32 + 1 and must not wrap to a count of 1. In the last row
  // -1 stands for money above the signed range, so 2147483647 gold is still covered.
  struct Case {
    const char* name;
    uint16_t stack;  // 0: gold alone
    const char* count;
    const char* gold;
    int32_t money;
    Bytes sent;  // empty: nothing sent
    const char* countShows;
    const char* goldShows;
  } cases[] = {
      {"a part of the stack", 4, "3", "0", 1000, giveBytes(kStackSlot, 3, 0), "3", "0"},
      {"the stack and gold", 4, "4", "250", 1000, giveBytes(kStackSlot, 4, 250), "4", "250"},
      {"gold alone", 0, "0", "1000", 1000, giveBytes(CDlgGive::kNoItem, 0, 1000), "0", "1000"},
      {"gold above the money", 0, "0", "1500", 1000, {}, "0", "1000"},
      {"negative gold", 4, "2", "-5", 1000, {}, "2", "0"},
      {"a count above the stack", 4, "7", "10", 1000, {}, "4", "10"},
      {"a negative count", 4, "-3", "10", 1000, {}, "0", "10"},
      {"nothing at all", 4, "0", "0", 1000, {}, "0", "0"},
      {"gold beyond the range", 4, "1", "99999999999", 1000, {}, "1", "0"},
      {"a count beyond the range", 4, "4294967297", "5", 1000, {}, "0", "5"},
      {"money the record keeps above the signed range", 0, "0", "2147483647", -1,
       giveBytes(CDlgGive::kNoItem, 0, 2147483647), "0", "2147483647"},
  };
  for (const Case& c : cases) {
    setMoney(c.money);
    const zephrin::Item stack = record(kPotion, kStackSlot, c.stack);
    CDlgGive& give = c.stack != 0 ? openWith(kStackSlot, &stack) : openWith();
    // The boxes as they stand at OK, past the count box's callback.
    setBox(give.countBox(), c.count);
    setBox(give.goldBox(), c.gold);
    // The answer is 2 in both outcomes: it says the click was taken, not that a request went out.
    EXPECT_EQ(click(give, give.okButton()), 2) << c.name;
    if (c.sent.empty()) {
      // The dialog stays open with the corrected amounts, so the player sees what changed before
      // pressing OK again.
      EXPECT_TRUE(requests().empty()) << c.name;
      EXPECT_TRUE(CDlgGive::isShow()) << c.name;
      EXPECT_EQ(shown(give.countBox()), c.countShows) << c.name;
      EXPECT_EQ(shown(give.goldBox()), c.goldShows) << c.name;
      EXPECT_FALSE(hinted("GIVE_APPLY")) << c.name;
    } else {
      EXPECT_EQ(requests(), std::vector<Bytes>{c.sent}) << c.name;
      EXPECT_FALSE(CDlgGive::isShow()) << c.name;
      EXPECT_FALSE(give.isOpen()) << c.name;
      EXPECT_TRUE(hinted("GIVE_APPLY Rolf")) << c.name;
    }
    // Empties the inventory so that this row's stack is not left in slot 6 for the rows that
    // follow.
    CDlgItem::Instance()->clearItems();
  }
}

TEST_F(GiveTest, GoldAboveTheMoneyIsKeptAndASecondOkSendsIt) {
  setMoney(300);
  CDlgGive& give = openWith();
  setBox(give.goldBox(), "5000");
  // This press only lowers 5000 to the 300 owned; the corrected amount needs a press of its own.
  click(give, give.okButton());
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(shown(give.goldBox()), "300");
  click(give, give.okButton());
  EXPECT_EQ(requests(), std::vector<Bytes>{giveBytes(CDlgGive::kNoItem, 0, 300)});
  // The 21 bytes are 2 for the number 351, 1 zero, 8 for the target's key and index, 1 for the
  // slot, 4 each for count and gold, and a closing zero. The size is asserted because the next
  // line indexes the last byte.
  ASSERT_EQ(requests()[0].size(), 21u);
  EXPECT_EQ(requests()[0][20], 0);
}

TEST_F(GiveTest, TheUsersOwnStateClosesTheDialogWithItsHint) {
  // The rows with battling set fix the order of the checks: state 12 in battle gives the death
  // hint and praying in battle gives the prayer hint, so battle is tested last.
  struct Case {
    int32_t state;
    uint8_t battling;
    const char* hint;
  } cases[] = {
      {7, 0, "CAN_NOT_GIVE_WHEN_DEAD"},
      {12, 1, "CAN_NOT_GIVE_WHEN_DEAD"},
      {CDlgGive::kPrayState, 1, "CAN_NOT_GIVE_WHEN_PRAY"},
      {2, 1, "CAN_NOT_GIVE_WHEN_BATTLE"},
  };
  for (const Case& c : cases) {
    CDlgGive& give = openWith();
    setBox(give.goldBox(), "10");
    user_->_eState = c.state;
    user_->_bBattling = c.battling;
    // Sets the give mode so that the 0 read after the click proves that closing ended it.
    game_->SetMouseOperation(CDlgItem::kGiveMouseOperation, false);
    EXPECT_EQ(click(give, give.okButton()), 2) << c.hint;
    EXPECT_TRUE(hinted(c.hint)) << c.hint;
    EXPECT_TRUE(requests().empty()) << c.hint;
    EXPECT_FALSE(CDlgGive::isShow()) << c.hint;
    EXPECT_EQ(game_->getMouseOperation(), 0) << c.hint;
    user_->_eState = 2;
    user_->_bBattling = 0;
  }
}

TEST_F(GiveTest, TheTargetsStateKeepsTheDialogOpenWithItsHint) {
  // For the target, battle is tested before prayer, the reverse of the user's own checks: praying
  // in battle gives the battle hint.
  struct Case {
    int32_t state;
    uint8_t battling;
    const char* hint;
  } cases[] = {
      {2, 1, "CAN_NOT_GIVE_WHEN_TARGET_BATTLE"},
      {CDlgGive::kPrayState, 1, "CAN_NOT_GIVE_WHEN_TARGET_BATTLE"},
      {CDlgGive::kPrayState, 0, "CAN_NOT_GIVE_WHEN_TARGET_PRAY"},
  };
  for (const Case& c : cases) {
    CDlgGive& give = openWith();
    setBox(give.goldBox(), "10");
    target_->_eState = c.state;
    target_->_bBattling = c.battling;
    EXPECT_EQ(click(give, give.okButton()), 2) << c.hint;
    EXPECT_TRUE(hinted(c.hint)) << c.hint;
    EXPECT_TRUE(requests().empty()) << c.hint;
    EXPECT_TRUE(CDlgGive::isShow()) << c.hint;
    target_->_eState = 2;
    target_->_bBattling = 0;
  }
  // A target that left the area is no reason to stop.
  CDlgGive& give = openWith();
  setBox(give.goldBox(), "10");
  // The map holds a plain pointer, so the player is deleted and its entry erased before OK can
  // look it up, and target_ is cleared as it would dangle. The request still carries the target's
  // id, which the dialog keeps from its opening.
  delete game_->m_mapPlayer.at(kGiveTarget);
  game_->m_mapPlayer.erase(kGiveTarget);
  target_ = nullptr;
  click(give, give.okButton());
  EXPECT_EQ(requests(), std::vector<Bytes>{giveBytes(CDlgGive::kNoItem, 0, 10)});
}

TEST_F(GiveTest, CancelAndTheCloseButtonHideTheDialogAndEndTheGiveMode) {
  CDlgGive& give = openWith();
  ASSERT_NE(give.getWindow(), nullptr);
  for (orvix::engine::Widget* control :
       {give.cancelButton(),
        static_cast<orvix::engine::Widget*>(give.getWindow()->getCloseButton().get())}) {
    // The previous pass hid the dialog, so each control needs it shown again.
    give.Show(true, false);
    game_->SetMouseOperation(CDlgItem::kGiveMouseOperation, false);
    EXPECT_EQ(click(give, control), 2);
    EXPECT_FALSE(CDlgGive::isShow());
    EXPECT_EQ(game_->getMouseOperation(), 0);
  }
  EXPECT_TRUE(requests().empty());
  // Other events and controls are not the dialog's.
  EXPECT_EQ(click(give, give.titleLabel()), 0);
  // The right control with the wrong event is refused, and so is a null event.
  orvix::engine::GUIEvent right = event(orvix::engine::kEventRightClick, give.okButton());
  EXPECT_EQ(give.ProcessMsg(&right), 0);
  EXPECT_EQ(give.ProcessMsg(nullptr), 0);
}

TEST_F(GiveTest, WithoutAUserOkDoesNothing) {
  CDlgGive& give = openWith();
  setBox(give.goldBox(), "10");
  // The user is removed after the opening, so OK itself has to cope with a null user: the click is
  // taken, but nothing is sent and the dialog stays open.
  game_->setUser(nullptr);
  EXPECT_EQ(click(give, give.okButton()), 2);
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(CDlgGive::isShow());
}

// The sample set's layout binds every control, with the window's own
// close button.
TEST_F(GiveTest, TheSamplesGiveLayoutBindsEveryControl) {
  std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/give.xml");
  std::ostringstream text;
  text << in.rdbuf();
  // A file that failed to open leaves the text empty, so this stops the test before an empty
  // layout is written.
  ASSERT_FALSE(text.str().empty());
  // Replaces the layout written by SetUp and must come before openWith, which makes the dialog.
  writeLayout("give.xml", text.str());
  const zephrin::Item stack = record(kPotion, kStackSlot, 4);
  CDlgGive& give = openWith(kStackSlot, &stack);
  ASSERT_NE(give.getWindow(), nullptr);
  for (orvix::engine::Widget* control :
       {give.okButton(), give.cancelButton(), give.titleLabel(), give.itemLabel(),
        static_cast<orvix::engine::Widget*>(give.countBox()), give.countLabel(), give.goldBox()})
    EXPECT_NE(control, nullptr);
  EXPECT_NE(give.getWindow()->getCloseButton().get(), nullptr);
  // Checks that the change callback is attached with this layout too, not just that the box
  // exists.
  typeCount(give, "10");
  EXPECT_EQ(shown(give.countBox()), "4");
}

}  // namespace
}  // namespace client::dialogs::test
