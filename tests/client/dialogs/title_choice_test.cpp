// The titles the user owns and the choice of the one to wear: the bit test
// with its range, the two use conditions through the inventory's test and
// request 388, three bytes, sent only for an owned title other than the
// worn one whose conditions pass, or 255 to take the worn one off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "title_fixture.h"

namespace client::dialogs::test {
namespace {

using TitleChoiceTest = TitleTest;

TEST_F(TitleChoiceTest, CheckTitleTellsOwnedTitlesAndRefusesIdsOutOfRange) {
  // Ids 0 and 254 are the two ends of the range. own() sets bit 0 of byte 329 for the first and,
  // as 254 / 8 is 31 and 254 % 8 is 6, bit 6 of byte 360 for the other, the last byte of the
  // field.
  own({0, kHero, kLast});
  struct Case {
    int32_t id;
    bool invert;
    bool answer;
    bool logged;
  } cases[] = {
      {kHero, false, true, false}, {kHero, true, false, false}, {4, false, false, false},
      {4, true, true, false},      {0, false, true, false},     {kLast, false, true, false},
      {255, false, false, true},   {255, true, false, true},    {-1, true, false, true},
      {300, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.invert ? " inverted" : ""));
    log_.clear();
    // Within 0 to 254, inverting turns the answer round: unowned title 4 gives false, and true
    // when inverted. Outside it the answer is false both ways, so a caller asking for "not owned"
    // gets no yes for 255 or -1.
    EXPECT_EQ(equip().checkTitle(c.id, c.invert), c.answer);
    const std::string line = "[CDlgEquip::checkTitle]: cTitleID(" + std::to_string(c.id) + ")";
    EXPECT_EQ(errorLines(line), c.logged ? 1u : 0u);
  }
}

TEST_F(TitleChoiceTest, TheConditionsAreTheInventorysAndShowTheirHint) {
  struct Case {
    uint32_t title;
    int16_t level;
    bool passes;
    std::vector<std::string> hints;
  } cases[] = {
      {kHero, kHeroLevel, true, {}},
      {kHero, kHeroLevel - 1, false, {"STRING_NEED_LVL"}},
      {kSage, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The user owns nothing here, and Hero still passes at level 10, so the condition test does
    // not look at ownership. Level 9 fails, which makes the needed level inclusive.
    own({}, CDlgEquip::kNoTitle, c.level);
    EXPECT_EQ(equip().checkTitleCondition(c.title), c.passes);
    EXPECT_EQ(takeHints(), c.hints);
  }
  // Title 9 has no row in the title table, which counts as a failed condition and is logged,
  // unlike Sage, whose row simply has no condition.
  EXPECT_FALSE(equip().checkTitleCondition(9));
  EXPECT_EQ(errorLines("[CDlgEquip::checkTitleCondition] no title 9"), 1u);
}

TEST_F(TitleChoiceTest, SelectingSendsThreeBytesOnlyForAnOwnedTitleNotWorn) {
  struct Case {
    const char* label;
    std::initializer_list<uint8_t> owned;
    uint8_t worn;
    int16_t level;
    uint8_t chosen;
    std::vector<Bytes> requests;
    std::vector<std::string> hints;
  } cases[] = {
      {"an owned title",
       {kHero, kSage},
       CDlgEquip::kNoTitle,
       kHeroLevel,
       kHero,
       {{0x84, 1, 3}},
       {}},
      {"another one", {kHero, kSage}, kHero, kHeroLevel, kSage, {{0x84, 1, 5}}, {}},
      {"the worn one", {kHero}, kHero, kHeroLevel, kHero, {}, {}},
      {"one not owned", {kSage}, CDlgEquip::kNoTitle, kHeroLevel, kHero, {}, {}},
      {"below its level", {kHero}, CDlgEquip::kNoTitle, 2, kHero, {}, {"STRING_NEED_LVL"}},
      {"taking off", {kHero}, kHero, kHeroLevel, CDlgEquip::kNoTitle, {{0x84, 1, 255}}, {}},
      {"taking off none", {kHero}, CDlgEquip::kNoTitle, kHeroLevel, CDlgEquip::kNoTitle, {}, {}},
      // Taking off needs only a worn title, owned or not.
      {"taking off one not owned", {}, kSage, 1, CDlgEquip::kNoTitle, {{0x84, 1, 255}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    own(c.owned, c.worn, c.level);
    // A request is the id, low byte first, then the title: 0x84, 1 is 0x184 = 388.
    equip().selectTitle(c.chosen);
    EXPECT_EQ(takeRequests(), c.requests);
    EXPECT_EQ(takeHints(), c.hints);
    EXPECT_EQ(record().cTitle, c.worn) << "the server's answer changes the worn title";
  }
}

TEST_F(TitleChoiceTest, ApplyingTheWornTitleAddsItsAttributesToTheUser) {
  own({kHero}, kHero);
  equip().applyTitle();
  // The table packs the attribute pair into valuex1: 131079 is 2 * 65536 + 7, so the script gets
  // high 2 and low 7, then the value 5.
  EXPECT_EQ(takeCalls(), "pro true 3 2 7 5");
  own({}, CDlgEquip::kNoTitle);
  equip().applyTitle();
  EXPECT_EQ(takeCalls(), "");
}

}  // namespace
}  // namespace client::dialogs::test
