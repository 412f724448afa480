// The manufacture window: its class boxes by profession, the list rows
// with their counts and colours, the count field's rule, the make and
// make-all buttons' boxes, Enter in the count field, and a layout without
// the make-all button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manufacture_window_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/manager.h"

namespace client::dialogs::test {
namespace {

using manufacture_test::makeRecipe;

// The class filter works for 201 and not for 202, so the two professions stand on either side of
// that rule.
constexpr uint16_t kSmith = 201;
constexpr uint16_t kCook = 202;

// Passed to setProfession to open the window with that recipe chosen; the tests pass 0 to open it
// without a choice.
uint32_t key(uint16_t id, uint16_t type) { return cvdata::RecipeKey(id, type); }

class ManufactureWindow : public ManufactureWindowTest {
 protected:
  // Recipes 1 (2 herbs, 1 potion) and 2 (3 herbs) of both professions.
  void learn() {
    // Exp is 2 for recipe 1 and 1 for recipe 2, so level order is the reverse of id order and a
    // list sorted by id would be noticed.
    for (const uint16_t type : {kSmith, kCook}) {
      work.addRecipe(makeRecipe(1, type, 2, {{kHerb, 2}, {kPotion, 1}}, kPotion));
      work.addRecipe(makeRecipe(2, type, 1, {{kHerb, 3}}, kPotion));
      work.addProfession(type, 40, {1, 2});
    }
    work.npcs[kSmith] = cvgame::msg::Mpid{};
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    // A missing list yields no rows, the same result as an empty one.
    const orvix::engine::GUI_listbox* list = window().recipeList();
    for (int32_t i = 0; list != nullptr && i < list->getItemCount(); ++i)
      out.emplace_back(list->getItemText(i));
    return out;
  }
  // The four values arrive as red, green, blue, alpha; 0xFFC80000 from the colour service reads
  // back as {200, 0, 0, 255}.
  std::array<int32_t, 4> rowColour(int32_t row) {
    std::array<int32_t, 4> c{};
    window().recipeList()->getItemColor(row, &c[0], &c[1], &c[2], &c[3]);
    return c;
  }
  // Inserts as typing does, adding to the text already there, whereas setCountFieldText replaces
  // it.
  void typeCount(const std::u16string& text) { window().countField()->insertText(text); }
  // Picks the message boxes out of everything shown: a line counts if it starts with "box ", and
  // those four characters are cut off, leaving the text key.
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const std::string& line : work.shown)
      if (line.rfind("box ", 0) == 0) out.push_back(line.substr(4));
    return out;
  }
};

TEST_F(ManufactureWindow, ClassBoxesAreEnabledOnlyForProfessions201And204) {
  const struct {
    uint16_t profession;
    bool enabled;
  } cases[] = {{201, true}, {204, true}, {202, false}, {203, false}, {205, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profession);
    work.addProfession(c.profession, 1, {});
    // The window stays open from one profession to the next, so each round also checks that
    // switching enables or disables boxes made earlier.
    CDlgManufacture::setProfession(0, c.profession);
    for (int32_t i = 0; i < CDlgManufacture::kClasses; ++i) {
      ASSERT_NE(window().classBox(i), nullptr);
      EXPECT_EQ(window().classBox(i)->isEnabled(), c.enabled) << i;
      EXPECT_EQ(window().classBox(i)->isChecked(), i == 0) << i;
    }
    // A click on a class box changes the filter only where it is enabled.
    EXPECT_EQ(click(window().classBox(3)), 2);
    // The click is answered with 2 even when the box is disabled; what differs is the filter,
    // which moves to 3 for 201 and 204 and stays 0 for the others.
    EXPECT_EQ(window().work().classFilter, c.enabled ? 3 : 0);
    // Puts the filter back to 0, so the next round does not start from class 3.
    click(window().classBox(0));
  }
}

TEST_F(ManufactureWindow, RowsShowNameAndMakeableCountInLevelOrderWithTheFormulasColours) {
  learn();
  // Seven herbs and two potions make both counts 2: recipe 1 gives min(7 / 2, 2 / 1) = min(3, 2),
  // and recipe 2 gives 7 / 3, rounded down.
  work.putSlot(0, kHerb, 7);
  work.putSlot(1, kPotion, 2);
  CDlgManufacture::setProfession(0, kSmith);
  // Recipe 2 rates level 1, recipe 1 level 2.
  EXPECT_EQ(rows(), (std::vector<std::string>{"recipe 2 (2)", "recipe 1 (2)"}));
  // Row 0 is recipe 2, whose exp of 1 gets the red answer; recipe 1 with exp 2 gets the green one.
  EXPECT_EQ(rowColour(0), (std::array<int32_t, 4>{200, 0, 0, 255}));
  EXPECT_EQ(rowColour(1), (std::array<int32_t, 4>{89, 160, 0, 255}));
  // A rarity filter that no recipe has empties the list; its box alone is checked.
  EXPECT_EQ(click(window().rarityBox(3)), 2);
  EXPECT_TRUE(rows().empty());
  for (int32_t i = 0; i < CDlgManufacture::kRarities; ++i)
    EXPECT_EQ(window().rarityBox(i)->isChecked(), i == 3) << i;
}

TEST_F(ManufactureWindow, ARowTextIsCutTo199Bytes) {
  cvdata::ManufactureRecipeInfo longName = makeRecipe(1, kSmith, 1, {{kHerb, 1}});
  // The name alone is past the limit, so the cut also takes the count that the format puts after
  // it.
  longName.name = std::string(300, 'x');
  work.addRecipe(longName);
  work.addProfession(kSmith, 1, {1});
  CDlgManufacture::setProfession(0, kSmith);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0], std::string(199, 'x'));
}

TEST_F(ManufactureWindow, ChoosingARowShowsMaterialsAndTheCountFieldFollowsItsRule) {
  learn();
  work.putSlot(0, kHerb, 7);
  work.putSlot(1, kPotion, 2);
  CDlgManufacture::setProfession(0, kSmith);
  EXPECT_EQ(click(window().recipeList(), 1), 2);  // recipe 1: herbs 7/2, potions 2/1
  // The potions decide: herbs would allow 3, potions allow 2.
  EXPECT_EQ(window().work().maxCount, 2);
  EXPECT_EQ(window().countFieldText(), "1");
  ASSERT_NE(window().materialCell(0)->getItemAt(0), nullptr);
  ASSERT_NE(window().materialCell(1)->getItemAt(0), nullptr);
  // The recipe has two materials, so the third cell has to stay empty.
  EXPECT_EQ(window().materialCell(2)->getItemAt(0), nullptr);
  ASSERT_NE(window().productCell()->getItemAt(0), nullptr);
  // The choice drew the field once already: typing caps at maxCount.
  typeCount(u"5");
  EXPECT_EQ(window().countFieldText(), "2");
  // Emptied first, because the typed 1 would otherwise join the 2 that the cap left behind.
  window().setCountFieldText("");
  typeCount(u"1");
  EXPECT_EQ(window().countFieldText(), "1");
  EXPECT_EQ(window().countField()->getEditMode(), orvix::engine::kEditModeNumber);
}

TEST_F(ManufactureWindow, MakeButtonsAnswerTheCountFieldWithBoxes) {
  // The cases share a maxCount of 2. A count of 0 is refused and stays in the field; 5 is refused
  // too, but the field is pulled down to 2; 2 is accepted, and make all fills in 2 by itself.
  const struct {
    const char* what;
    const char* field;  // null: make all
    std::vector<std::string> boxes;
    std::string fieldAfter;
    size_t sent;
  } cases[] = {
      {"count 0", "0", {"MAKE_NEED_MATERIAL"}, "0", 0},
      {"above maxCount", "5", {"MAKE_COUNT_EXCEED"}, "2", 0},
      {"within maxCount", "2", {}, "2", 1},
      {"make all", nullptr, {}, "2", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new window, and the recorded messages and boxes are emptied with it.
    // stallHides is left running and is checked as a total after the loop.
    CDlgManufacture::destroy();
    work.sent.clear();
    work.shown.clear();
    learn();
    work.putSlot(0, kHerb, 7);
    work.putSlot(1, kPotion, 2);
    // The recipe key chooses recipe 1 on opening, so no click on a list row is needed before the
    // make.
    CDlgManufacture::setProfession(key(1, kSmith), kSmith);
    ASSERT_EQ(window().work().maxCount, 2);
    if (c.field != nullptr) window().setCountFieldText(c.field);
    EXPECT_EQ(click(c.field != nullptr ? window().makeButton() : window().makeAllButton()), 2);
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_EQ(window().countFieldText(), c.fieldAfter);
    // One message goes out even though the count is 2.
    EXPECT_EQ(work.sent.size(), c.sent);
    if (c.sent == 1 && work.sent.size() == 1) {
      // The last four bytes match kSmith and recipe id 1, low byte first. The count of 2 does not
      // appear in the message.
      EXPECT_EQ(work.sent[0], (std::vector<uint8_t>{0x98, 0x01, 201, 0, 1, 0}));
    }
  }
  // One for each of the four cases, the refused ones included.
  EXPECT_EQ(stallHides, 4);
}

TEST_F(ManufactureWindow, WithNoMaterialTheFieldShowsOneAndTheMakeEndsInCountExceed) {
  learn();
  CDlgManufacture::setProfession(key(1, kSmith), kSmith);
  // With empty slots nothing can be made, yet maxCount has a floor of 1. The field's 1 therefore
  // passes the comparison with maxCount, the button stays enabled, and the refusal comes later in
  // the make, which also records a stop.
  EXPECT_EQ(window().work().maxCount, 1);
  EXPECT_EQ(window().countFieldText(), "1");
  EXPECT_TRUE(window().makeButton()->isEnabled());
  click(window().makeButton());
  EXPECT_EQ(boxes(), std::vector<std::string>{"MAKE_COUNT_EXCEED"});
  EXPECT_TRUE(work.sent.empty());
  EXPECT_EQ(work.stops, 1);
}

TEST_F(ManufactureWindow, EnterInTheCountFieldClearsTheFocusOtherKeysDoNothing) {
  learn();
  CDlgManufacture::setProfession(0, kSmith);
  orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
  root.setFocus(window().countField());
  // A key the window does not use returns 0 and must leave the focus where it is.
  EXPECT_EQ(window().ProcessKeyDown(CDlgManufacture::kEnterKey + 1), 0);
  EXPECT_EQ(root.getFocus(), window().countField());
  // Nonzero tells the caller the key was used up. The second Enter below returns 0 because this
  // one has already moved the focus out of the field.
  EXPECT_NE(window().ProcessKeyDown(CDlgManufacture::kEnterKey), 0);
  EXPECT_NE(root.getFocus(), window().countField());
  // Enter elsewhere is not the window's.
  EXPECT_EQ(window().ProcessKeyDown(CDlgManufacture::kEnterKey), 0);
}

TEST_F(ManufactureWindow, ProfessionShowsLevelAndExperienceBar) {
  learn();
  // Set after learn(), which adds the profession's entry, and before setProfession, which draws
  // the bar from it.
  work.professions[kSmith].expLimit = 100;
  CDlgManufacture::setProfession(0, kSmith);
  EXPECT_EQ(window().levelText()->getCaption(), "40");
  EXPECT_EQ(reinterpret_cast<orvix::engine::Widget*>(window().expBar())->getCaption(), "40/100");
}

// These static calls arrive whether or not the window is open. None of them may create it as a
// side effect or send a message, not even onMakeStart with a real profession.
TEST_F(ManufactureWindow, EntryPointsDoNothingBeforeTheWindowIsMade) {
  CDlgManufacture::updateProfession();
  CDlgManufacture::updateRecipe();
  CDlgManufacture::updateMaterials();
  CDlgManufacture::recolorRecipeList();
  CDlgManufacture::onMakeFinished();
  CDlgManufacture::cancelMake();
  CDlgManufacture::onMakeStart(kSmith, 1, 100);
  EXPECT_FALSE(CDlgManufacture::isCreated());
  EXPECT_TRUE(work.sent.empty());
}

class ManufactureWithoutMakeAll : public ManufactureWindow {
 protected:
  // SetUp calls this virtual after construction is complete, so the override is in force when the
  // layout file is written.
  std::set<std::string> without() const override { return {"manufacture.button.makeall"}; }
};

TEST_F(ManufactureWithoutMakeAll, LogsTheMissingButtonAndStillMakes) {
  learn();
  work.putSlot(0, kHerb, 7);
  work.putSlot(1, kPotion, 2);
  CDlgManufacture::setProfession(key(1, kSmith), kSmith);
  // The missing button costs one log line and leaves a null pointer; the plain make button still
  // sends its message.
  EXPECT_EQ(logLines("button 'manufacture.button.makeall' not found!"), 1);
  EXPECT_EQ(window().makeAllButton(), nullptr);
  click(window().makeButton());
  EXPECT_EQ(work.sent.size(), 1u);
}

}  // namespace
}  // namespace client::dialogs::test
