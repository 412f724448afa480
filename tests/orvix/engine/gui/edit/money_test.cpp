// The static text and the money entry: captions to fields and back, the
// 64-bit join with its clamp, captions past the 32-bit range, the layout
// measured from "88" at two scales, and input passed to the fields.
#include <limits>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "orvix/engine/gui/gui_money.h"
#include "orvix/engine/gui/gui_services.h"

namespace money_tests {

using orvix::engine::GUI_editgold;
using orvix::test::EditTest;

// "88" measures 14 pixels here, as in labelfont at its usual size.
int32_t fourteenPixels(const char*, const char16_t*) { return 14; }

// The widget tests here share one fixed text width of 14 pixels. Fields 0, 1 and 2 of a money
// entry hold gold, silver and copper, and the amount is gold * 10000 + silver * 100 + copper.
class Money : public EditTest {
 public:
  void SetUp() override {
    EditTest::SetUp();
    orvix::engine::SetGuiTextWidth(&fourteenPixels);
  }
  // The width function and the scale are set through free functions, not on the fixture, so they
  // outlast a test unless they are put back here.
  void TearDown() override {
    orvix::engine::SetGuiTextWidth(nullptr);
    orvix::engine::SetGUIScale(1.0f);
    EditTest::TearDown();
  }
  orvix::utils::AutoRef<GUI_editgold> makeMoney() {
    return make<GUI_editgold>("editgold", {10, 10, 200, 20});
  }
  // Gives the three field captions as "gold,silver,copper". Each field prepares its caption before
  // it is read, as the entry itself does in caption().
  static std::string fields(GUI_editgold* money) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
      money->field(i)->prepareCaption();
      out += money->field(i)->getCaption() + (i < 2 ? "," : "");
    }
    return out;
  }
  static std::string caption(GUI_editgold* money) {
    money->prepareCaption();
    return money->getCaption();
  }
};

// 1234567 splits into 123 gold, 45 silver and 67 copper. A negative amount puts the sign on each
// part, a fraction is cut off, and text without a leading number counts as 0. Values outside 32
// bits are clamped before the split, so 1e20 shows the parts of 2147483647.
TEST_F(Money, CaptionsSplitIntoFieldsAndJoinBack) {
  struct Case {
    std::u16string caption;
    std::string fields;
    std::string back;
  };
  const std::vector<Case> cases = {
      {u"1234567", "123,45,67", "1234567"},
      {u"12.9", "0,0,12", "12"},
      {u"  -12345", "-1,-23,-45", "-12345"},
      {u"gold", "0,0,0", "0"},
      {u"", "0,0,0", "0"},
      {u"3e4x", "3,0,0", "30000"},
      {u"1e20", "214748,36,47", "2147483647"},
      {u"-1e300", "-214748,-36,-48", "-2147483648"},
      {u"2147483648", "214748,36,47", "2147483647"},
  };
  auto money = makeMoney();
  // One entry serves all cases, so "gold" and the empty caption must also clear the parts left by
  // the case before them.
  for (const Case& c : cases) {
    money->setCaption(c.caption.c_str());
    EXPECT_EQ(fields(money.get()), c.fields) << std::string(c.caption.begin(), c.caption.end());
    EXPECT_EQ(caption(money.get()), c.back) << std::string(c.caption.begin(), c.caption.end());
  }
}

TEST_F(Money, TypedFieldsJoinIn64BitsAndClamp) {
  struct Case {
    const char16_t* gold;
    const char16_t* silver;
    const char16_t* copper;
    int32_t amount;
  };
  // Silver may pass 99: 1 * 10000 + 250 * 100 + 3 = 35003. 9999999 gold makes 99999990000, which
  // needs the 64-bit sum before the clamp. In the last row " 7x" reads as 7, the empty field as 0
  // and "+5" as 5.
  const std::vector<Case> cases = {
      {u"1", u"250", u"3", 35003},
      {u"9999999", u"0", u"0", std::numeric_limits<int32_t>::max()},
      {u"-9999999", u"0", u"0", std::numeric_limits<int32_t>::min()},
      {u"99999999999999999999", u"0", u"0", std::numeric_limits<int32_t>::max()},
      {u" 7x", u"", u"+5", 70005},
  };
  auto money = makeMoney();
  for (const Case& c : cases) {
    money->field(0)->setCaption(c.gold);
    money->field(1)->setCaption(c.silver);
    money->field(2)->setCaption(c.copper);
    EXPECT_EQ(money->getAmount(), c.amount);
  }
  money->field(0)->setCaption(u"1");
  money->field(1)->setCaption(u"250");
  money->field(2)->setCaption(u"3");
  EXPECT_EQ(caption(money.get()), "35003");
  // Splitting 35003 afresh would give 3,50,3, so this shows that reading the caption does not
  // write back to the fields.
  EXPECT_EQ(fields(money.get()), "1,250,3") << "the fields keep what was typed";
}

TEST_F(Money, LayoutFromTheMeasuredEightsAtTwoScales) {
  auto money = makeMoney();
  auto rects = [&] {
    std::string out;
    for (int i = 0; i < 3; ++i)
      for (orvix::engine::Widget* w :
           {static_cast<orvix::engine::Widget*>(money->field(i)), money->icon(i)}) {
        const int32_t* r = w->getRect();
        out += std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) +
               " " + std::to_string(r[3]) + "; ";
      }
    return out;
  };
  // Positions are relative to the entry. Silver and copper take 14 + 4 = 18 pixels, each icon
  // takes 20, and gold gets the rest: 200 - 3 * 20 - 2 * 18 = 104.
  EXPECT_EQ(rects(),
            "0 0 104 20; 104 0 20 20; 124 0 18 20; 142 0 20 20; 162 0 18 20; 180 0 20 20; ");
  orvix::engine::SetGUIScale(1.5f);
  // The same rect is set again after the scale change. The small fields become 18 * 1.5 = 27 wide,
  // the icons stay at 20, and gold shrinks to 200 - 60 - 54 = 86.
  const int32_t same[4] = {10, 10, 200, 20};
  money->setRect(same);
  EXPECT_EQ(rects(), "0 0 86 20; 86 0 20 20; 106 0 27 20; 133 0 20 20; 153 0 27 20; 180 0 20 20; ");
}

TEST_F(Money, ADisabledEntryStillPassesInputToItsFields) {
  auto money = makeMoney();
  money->setEnable(false);
  // The point 20, 20 is 10, 10 inside the entry, which falls in the gold field, so 42 typed there
  // is worth 42 * 10000.
  EXPECT_TRUE(manager_->inputButtonDown(orvix::engine::kButtonLeft, 20, 20));
  EXPECT_EQ(manager_->getFocus(), money->field(0));
  manager_->inputButtonUp(orvix::engine::kButtonLeft, 20, 20);
  EXPECT_TRUE(type(u"42"));
  EXPECT_EQ(money->getAmount(), 420000 + 0) << "the gold field held 0 before the typing";
}

TEST_F(Money, StaticTextIsDisabledAndLeftAligned) {
  auto text = make("statictext", {10, 10, 100, 20}, nullptr, 3, "static");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->getState(), orvix::engine::kStateDisabled);
  EXPECT_EQ(text->getCapAlignH(), 0);
  // Empties the queue first, so the last check sees only events raised by the click.
  drain();
  EXPECT_FALSE(manager_->inputButtonDown(orvix::engine::kButtonLeft, 20, 20));
  manager_->inputButtonUp(orvix::engine::kButtonLeft, 20, 20);
  EXPECT_EQ(text->getState(), orvix::engine::kStateDisabled);
  EXPECT_TRUE(drain().empty());
}

}  // namespace money_tests
