// The character panel's cell tooltips (the scripts' enchant lines for the
// record, the item's tooltip, the repair price while repairing at the NPC
// shop; the base tooltip for empty cells and other widgets) and the total
// equipment score against script stubs in four forms: good, missing, of
// the wrong type, raising.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "panel_fixture.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::SuPrompt;

// Each char16_t is cut down to one char, so the comparison works for ASCII text; a unit above 0xFF
// would lose its high byte.
std::vector<std::string> linesOf(const SuPrompt& prompt) {
  std::vector<std::string> lines;
  for (const SuPrompt::Line& line : prompt.lines) {
    std::string text;
    for (char16_t unit : line.text) text += static_cast<char>(unit);
    lines.push_back(text);
  }
  return lines;
}

std::string tokens(int32_t amount) {
  std::string out;
  cvdata::StringRes::instance().getTokenMoneyString(amount, out, 14);
  return out;
}

class PanelPromptTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    runScript(
        "theUser = {}\n"
        "ItemManager.setEquipItemEnchantPrompt = function(user, index)\n"
        "  table.insert(calls, (user == theUser and 'enchant ' or 'enchant of another ') .. "
        "index)\n"
        "end\n");
    // The price is ten times the last three digits of the item id, so an id ending in 008 costs
    // 80, the amount the repair case expects.
    Neighbours().npcShop.fixPrice = [](const zephrin::Item& item) {
      return static_cast<uint32_t>(item.nID % 1000) * 10;
    };
    takeCalls();
  }
  void TearDown() override {
    // The last repair case leaves its mouse operation set, so it goes back to 0 before the base
    // class tears down.
    game_->SetMouseOperation(0, false);
    PanelTest::TearDown();
  }
};

TEST_F(PanelPromptTest, AWornCellOfTheShownSetShowsItsItem) {
  struct Case {
    const char* name;
    int32_t mouseOperation;
    bool priced;
  };
  const Case cases[] = {{"repairing at the shop", CDlgEquip::kMouseRepairAtShop, true},
                        {"not repairing", 0, false},
                        {"repairing with an item", CDlgEquip::kMouseRepairWithItem, false}};
  // Set 1 follows the fourteen cells of set 0, so its cell 10 is record 24. The test asks for
  // widget 10 and expects the script to get 24.
  wear(kRing, 14 + 10);
  equip().switchEquipSet(1);
  takeCalls();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_->SetMouseOperation(c.mouseOperation, false);
    SuPrompt prompt;
    EXPECT_TRUE(equip().OnPrompt(equip().equipCell(10), &prompt));
    EXPECT_EQ(takeCalls(), "enchant 24");
    const std::vector<std::string> lines = linesOf(prompt);
    // This has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // One comparison covers both outcomes: the last line must be the price when repairing at the
    // shop and must not be it otherwise.
    EXPECT_EQ(lines.back() == "PRICE_TO_FIX " + tokens(80), c.priced) << lines.back();
  }
}

TEST_F(PanelPromptTest, EmptyCellsAndOtherWidgetsGetTheBaseTooltip) {
  wear(kRing, 10);  // worn in set 0, while set 1 is shown
  equip().switchEquipSet(1);
  takeCalls();
  SuPrompt prompt;
  // Cell 10 now stands for the empty record 24; the ring in record 10 must not show through.
  EXPECT_FALSE(equip().OnPrompt(equip().equipCell(10), &prompt));
  EXPECT_FALSE(equip().OnPrompt(equip().equipCell(3), &prompt));
  orvix::engine::Widget* name = label(CDlgEquip::PanelLabel::Name);
  name->setPrompt("the name");
  EXPECT_TRUE(equip().OnPrompt(name, &prompt));
  EXPECT_EQ(linesOf(prompt), std::vector<std::string>{"the name"});
  EXPECT_EQ(takeCalls(), "");
}

struct ScoreCase {
  const char* name;
  const char* script;
  int32_t total;
  const char* logged;  // a text some line holds, or null
};

// The cases build on each other and must keep their order: getEquipItem is defined by the first
// alone, and the later ones replace calcItemScore. The helm at 0 scores 10 and the blade at 7
// scores 80. A string result adds nothing, which leaves 80; when the blade's call raises, the
// helm's 10.9 is left and comes out as 10.
TEST_F(PanelPromptTest, TheTotalScoreSumsTheScriptsScoresOfSetZero) {
  const ScoreCase cases[] = {
      {"good",
       "ItemManager.getEquipItem = function(user, position)\n"
       "  if user ~= theUser then return nil end\n"
       "  return { score = (position + 1) * 10 }\n"
       "end\n"
       "ItemManager.calcItemScore = function(item) return item.score end",
       10 + 80, nullptr},
      {"missing", "ItemManager.calcItemScore = nil", 0, "ItemManager.calcItemScore"},
      {"of the wrong type",
       "ItemManager.calcItemScore = function(item)\n"
       "  if item.score == 10 then return 'high' end\n"
       "  return item.score\n"
       "end",
       80, nullptr},
      {"raising",
       "ItemManager.calcItemScore = function(item)\n"
       "  if item.score == 80 then error('no score') end\n"
       "  return item.score + 0.9\n"
       "end",
       10, "CDlgEquip::calcTotalEquipScore"},
  };
  wear(kHelm, 0);
  wear(kBlade, 7);
  // Counted by mistake, record 24 would add (24 + 1) * 10 = 250 to the good case.
  wear(kRing, 14 + 10);  // set 1: not counted
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a line logged by an earlier case could satisfy the check below.
    log_.clear();
    runScript(c.script);
    EXPECT_EQ(equip().calcTotalEquipScore(), c.total);
    if (c.logged != nullptr) {
      EXPECT_GE(logLines(c.logged), 1);
    }
  }
}

}  // namespace
}  // namespace client::dialogs::test
