// The pet skill panel on "petskill.xml": the entries of a pet in their
// grids and slots, the level labels and buttons, lowering and raising
// within 1 .. learned, the use of a slot's entry, the tooltip, the copy
// for the action bar and the neighbour table's pet skill part.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_skill_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/game/messages/pet_messages.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {
namespace {

using orvix::test::LayoutControl;

// The first four ids have a record in skills_ from the start. kPanelUnknown has none, and
// SkillWorld::skillRecord refuses it as well, so a test that wants it drawn must add the panel's
// record itself.
constexpr uint16_t kPanelBite = 301, kPanelHowl = 302, kPanelGuard = 303, kPanelFixed = 304,
                   kPanelUnknown = 399;

// Writes the window with two grids of five cells and, for each entry, a name label, a level label
// and two level buttons. The entry number is part of each control's name, so a change to kEntries
// changes the layout with it, while the grids keep their fixed count of five.
std::string PetSkillLayout() {
  LayoutControl window{"window", "petskill", {100, 100, 400, 300}, {}, "", "default"};
  for (const char* side : {"left", "right"}) {
    // The first letter of the side picks the x position: "left" stands at 10, "right" at 200.
    LayoutControl grid{"cell",
                       std::string("petskill.cell.") + side,
                       {side[0] == 'l' ? 10 : 200, 10, 40, 200},
                       {},
                       "",
                       ""};
    grid.attributes.push_back({"count", "5"});
    window.children.push_back(grid);
  }
  for (int e = 0; e < CDlgPetSkill::kEntries; ++e) {
    // Two neighbouring entries share a row, the even one left and the odd one right. Entry 5 gets
    // x 250 and y 10 + 2 * 40 = 90.
    const int x = e % 2 == 0 ? 60 : 250, y = 10 + (e / 2) * 40;
    const std::string n = std::to_string(e);
    window.children.push_back(
        {"label", "petskill.label." + n + ".name", {x, y, 80, 16}, {}, "", ""});
    window.children.push_back(
        {"label", "petskill.label." + n + ".level", {x, y + 18, 40, 16}, {}, "", ""});
    window.children.push_back(
        {"button", "petskill.button." + n + ".left", {x + 44, y + 18, 16, 16}, {}, "", ""});
    window.children.push_back(
        {"button", "petskill.button." + n + ".right", {x + 64, y + 18, 16, 16}, {}, "", ""});
  }
  return orvix::test::WriteAttributeLayout({window});
}

// The action bar's world of these tests: every skill but the unknown one
// has a record usable anywhere, a battle pet at index 0 answers the use,
// and the use's area selection is recorded with its level.
class SkillWorld : public client::hud::ActionBarWorld {
 public:
  bool hasOwner(int32_t) override { return true; }
  // Only the id and the level are written to the record; its other fields stay as the caller
  // passed them. The level is handed back unchanged, so a level recorded later is the one the
  // panel asked with.
  bool skillRecord(uint16_t id, uint8_t level, client::hud::ActionBarSkill& out) override {
    if (id == kPanelUnknown) return false;
    out.id = id;
    out.level = level;
    return true;
  }
  // Each skill gets the same answer, so a cooldown cannot be the cause when one entry is locked
  // and another is not.
  client::hud::ScriptAnswer checkSkillCooldown(uint16_t) override {
    return client::hud::ScriptAnswer::kTrue;
  }
  bool hasSameSkillOnSoulEquip(uint8_t, uint16_t, uint8_t) override { return true; }
  bool isSoulSkillActive(uint8_t, uint16_t) override { return true; }
  int32_t battlePetIndex() override { return 0; }
  // Keeps the level alone, which is enough to tell the chosen level from the learned one.
  void beginRegionSelect(int32_t, int32_t, uint8_t level, uint32_t, int32_t, int32_t) override {
    used.push_back(level);
  }
  // Packs id and level into one number: skill 301 at level 3 gives 30103. The two stay readable as
  // long as levels are below 100.
  void createSkillPrompt(uint16_t id, uint8_t level, uint8_t, orvix::engine::SuPrompt&, bool,
                         int32_t, int32_t, int32_t) override {
    prompted.push_back(id * 100 + level);
  }
  std::vector<int> used;
  std::vector<int> prompted;
};

// Puts the panel on a written layout, a recording action bar world and two lookups over the
// fixture's own maps. The lookups read the maps at the time of the call, so a test may change
// skills_ or pets_ after SetUp and the next setPet sees it.
class PetSkillPanelTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("petskill.xml", PetSkillLayout());
    client::hud::SetActionBarWorld(&world_);
    // The skill lookup ignores the level it is asked for: one record serves all levels of a skill.
    // A missing id gives an empty optional.
    SetPetSkillServices({.skill = [this](uint16_t id, uint8_t) -> std::optional<PetSkillRecord> {
                           const auto found = skills_.find(id);
                           if (found == skills_.end()) return std::nullopt;
                           return found->second;
                         },
                         .pet = [this](int32_t index) -> const zephrin::PetData* {
                           // The panel gets a pointer into the map, not a copy. Map elements keep
                           // their address when others are added, and writing to pets_[index]
                           // changes the same object.
                           const auto found = pets_.find(index);
                           return found != pets_.end() ? &found->second : nullptr;
                         }});
  }
  // The order matters: the dialogs go first, while the services and the world they may call are
  // still set. Then the services are emptied, because their lambdas hold this fixture's address,
  // which is invalid for the next test.
  void TearDown() override {
    CDlgPetSkill::destroy();
    CDlgPet::destroy();
    CDlgSkill::destroy();
    SetPetDialogServices({});
    SetPetSkillServices({});
    client::hud::SetActionBarWorld(nullptr);
    DialogsTest::TearDown();
  }

  CDlgPetSkill& panel() { return *CDlgPetSkill::Instance(); }
  // A pet at the index with the skills and levels in its first slots.
  void pet(int32_t index, std::vector<std::pair<uint16_t, uint8_t>> skills) {
    // The record starts zeroed, so each slot after the given skills has id 0 and ends the list.
    // The mob id only has to be other than zero, as that marks the record as a pet. The loop has
    // no bound of its own; the record has ten slots.
    zephrin::PetData record{};
    record._nMobID = 500;
    for (size_t slot = 0; slot < skills.size(); ++slot) {
      record.learnedSkillId[slot] = skills[slot].first;
      record.learnedSkillLevel[slot] = skills[slot].second;
    }
    pets_[index] = record;
  }
  // Hands the event straight to the panel and returns its answer: in these tests 2 for an event it
  // took and 0 for one it left. For a grid, data1 is the slot. As no mouse position is involved, a
  // hidden button can be pressed too.
  int32_t click(orvix::engine::Widget* widget, uint32_t type = orvix::engine::kEventClick,
                uint32_t data1 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1);
    return panel().ProcessMsg(&record);
  }
  // A null widget counts as not shown, so callers can pass a lookup's result without a check.
  static bool shown(const orvix::engine::Widget* widget) {
    return widget != nullptr && widget->isShown();
  }

  // The flag behind the name marks a fixed level. Such an entry shows its level alone, "4" and not
  // "4/4", and neither level button.
  std::map<uint16_t, PetSkillRecord> skills_ = {{kPanelBite, {"Bite", false}},
                                                {kPanelHowl, {"Howl", false}},
                                                {kPanelGuard, {"Guard", false}},
                                                {kPanelFixed, {"Fixed", true}}};
  // The key is the index that setPet takes. An index without an element is a place with no pet.
  std::map<int32_t, zephrin::PetData> pets_;
  SkillWorld world_;
};

// Entry e belongs to slot e / 2 of the left grid when e is even and of the right grid when it is
// odd, so entry 2 is left slot 1. A newly set pet starts with each chosen level at the learned
// one, hence "2/2".
TEST_F(PetSkillPanelTest, EvenEntriesStandLeftAndOddRightAtHalfTheirNumber) {
  pet(3, {{kPanelBite, 2}, {kPanelHowl, 3}, {kPanelGuard, 1}});
  panel().setPet(3);
  EXPECT_EQ(panel().petIndex(), 3);
  orvix::engine::GUI_cell* left = panel().leftGrid();
  orvix::engine::GUI_cell* right = panel().rightGrid();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  struct Case {
    int32_t entry;
    orvix::engine::GUI_cell* grid;
    int32_t slot;
    uint16_t skill;
    const char* name;
    const char* level;
  } cases[] = {{0, left, 0, kPanelBite, "Bite", "2/2"},
               {1, right, 0, kPanelHowl, "Howl", "3/3"},
               {2, left, 1, kPanelGuard, "Guard", "1/1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_NE(c.grid->getItemAt(c.slot), nullptr);
    EXPECT_EQ(panel().entry(c.entry)._cType, client::hud::kBarPetSkill);
    EXPECT_EQ(panel().entry(c.entry)._wSkillId, c.skill);
    // The position is the entry's number in the pet, not its grid slot: entry 2 holds 2 although
    // it stands in slot 1.
    EXPECT_EQ(panel().entry(c.entry)._cPos, c.entry);
    EXPECT_EQ(panel().nameLabel(c.entry)->getCaption(), c.name);
    EXPECT_TRUE(shown(panel().nameLabel(c.entry)));
    EXPECT_EQ(panel().levelLabel(c.entry)->getCaption(), c.level);
    EXPECT_TRUE(shown(panel().levelLabel(c.entry)));
  }
  // Right slot 1 would be entry 3 and left slot 2 entry 4. The pet has three skills, so both stay
  // empty and the labels of entry 3 are hidden.
  EXPECT_EQ(right->getItemAt(1), nullptr);
  EXPECT_EQ(left->getItemAt(2), nullptr);
  EXPECT_FALSE(shown(panel().nameLabel(3)));
  EXPECT_EQ(panel().entry(3)._cType, client::hud::kBarEmpty);
}

// An id of 0 ends the list for good. Guard lies in slot 2 behind the empty slot 1 and must not
// appear, neither as an entry nor in left slot 1, its place in the grid.
TEST_F(PetSkillPanelTest, TheSkillsEndAtTheFirstEmptySlot) {
  pet(1, {{kPanelBite, 2}, {0, 0}, {kPanelGuard, 1}});
  panel().setPet(1);
  EXPECT_EQ(panel().entry(0)._wSkillId, kPanelBite);
  EXPECT_EQ(panel().entry(2)._cType, client::hud::kBarEmpty) << "after the empty slot 1";
  EXPECT_EQ(panel().leftGrid()->getItemAt(1), nullptr);
}

TEST_F(PetSkillPanelTest, AnEmptyPetLeavesBothGridsEmptyAndTheIndexAt255) {
  pet(2, {{kPanelBite, 2}, {kPanelHowl, 1}});
  panel().setPet(2);
  // The grid has to be filled first, otherwise the empty slots below would not prove that setPet
  // cleared them.
  ASSERT_NE(panel().leftGrid()->getItemAt(0), nullptr);
  panel().setPet(5);  // no pet there
  // The index falls back to kNoPet and does not keep the 5 that was asked for.
  EXPECT_EQ(panel().petIndex(), CDlgPetSkill::kNoPet);
  EXPECT_EQ(panel().leftGrid()->getItemAt(0), nullptr);
  EXPECT_EQ(panel().rightGrid()->getItemAt(0), nullptr);
  for (int32_t e = 0; e < CDlgPetSkill::kEntries; ++e) {
    EXPECT_EQ(panel().entry(e)._cType, client::hud::kBarEmpty) << e;
    EXPECT_FALSE(shown(panel().nameLabel(e))) << e;
    EXPECT_FALSE(shown(panel().lowerButton(e))) << e;
  }
}

// The steps build on each other and cannot be reordered: entry 0 starts at 3, stays there when
// raised, goes to 2 and 1, stays at 1 and returns to 2. A button is shown only while it could
// change the level, so both are hidden when the learned level is 1.
TEST_F(PetSkillPanelTest, TheButtonsKeepTheChosenLevelWithinOneAndTheLearnedLevel) {
  pet(0, {{kPanelBite, 3}, {kPanelHowl, 1}, {kPanelFixed, 4}});
  panel().setPet(0);
  struct Step {
    const char* what;
    int32_t entry;
    bool raise;
    int chosen;
    const char* label;
    bool lowerShown, raiseShown;
  } steps[] = {
      {"learned level 3 not raised", 0, true, 3, "3/3", true, false},
      {"lowered to 2", 0, false, 2, "2/3", true, true},
      {"lowered to 1", 0, false, 1, "1/3", false, true},
      {"level 1 not lowered", 0, false, 1, "1/3", false, true},
      {"raised to 2", 0, true, 2, "2/3", true, true},
      {"a learned level of 1 neither way", 1, false, 1, "1/1", false, false},
      {"a fixed level: only %d, no buttons to press", 2, false, 4, "4", false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The button is pressed whether it is shown or not. The limits therefore have to hold in the
    // panel's handling of the click, not only by hiding the button.
    orvix::engine::Widget* button =
        s.raise ? panel().raiseButton(s.entry) : panel().lowerButton(s.entry);
    ASSERT_NE(button, nullptr);
    // A press at the limit is still taken and answers 2, though the level stays.
    EXPECT_EQ(click(button), 2);
    EXPECT_EQ(panel().entry(s.entry)._cSkillLvl, s.chosen);
    // The learned level must not move with the chosen one: 3, 1 and 4 for entries 0, 1 and 2
    // throughout.
    EXPECT_EQ(panel().entry(s.entry)._cSkillMaxLvl, s.entry == 0 ? 3 : (s.entry == 1 ? 1 : 4));
    EXPECT_EQ(panel().levelLabel(s.entry)->getCaption(), s.label);
    EXPECT_EQ(shown(panel().lowerButton(s.entry)), s.lowerShown);
    EXPECT_EQ(shown(panel().raiseButton(s.entry)), s.raiseShown);
  }
}

TEST_F(PetSkillPanelTest, ASkillWithoutAClientRecordIsNotDrawn) {
  pet(0, {{kPanelBite, 1}, {kPanelUnknown, 1}});
  // This has to happen before setPet, which looks the record up while it fills the grids. Without
  // a record the slot and label stay empty, but the entry itself still carries the skill id.
  skills_.erase(kPanelBite);
  panel().setPet(0);
  EXPECT_EQ(panel().leftGrid()->getItemAt(0), nullptr);
  EXPECT_FALSE(shown(panel().nameLabel(0)));
  EXPECT_EQ(panel().entry(0)._wSkillId, kPanelBite) << "the entry is kept";
}

// Two sources decide here. The panel's skill lookup decides whether an entry is drawn, the action
// bar's world whether it can be used. The second skill is entry 1, so it is right slot 0 that is
// locked.
TEST_F(PetSkillPanelTest, AnEntryTheBarCannotUseNowIsLockedInItsSlot) {
  pet(0, {{kPanelBite, 1}, {kPanelUnknown, 1}});
  // Gives the panel a record to draw. Without it the slot would stay empty and there would be no
  // item to lock.
  skills_[kPanelUnknown] = {"Unknown", false};
  panel().setPet(0);
  ASSERT_NE(panel().rightGrid()->getItemAt(0), nullptr);
  EXPECT_TRUE(panel().rightGrid()->isLocked(0)) << "the bar's world has no record of it";
  EXPECT_FALSE(panel().leftGrid()->isLocked(0));
}

TEST_F(PetSkillPanelTest, AClickOnAGridSlotUsesItsEntryAtTheChosenLevel) {
  pet(0, {{kPanelBite, 3}, {kPanelHowl, 2}, {kPanelGuard, 1}});
  panel().setPet(0);
  // Lowers Bite from 3 to 2, so that a recorded 2 proves the chosen level was used and not the
  // learned one.
  click(panel().lowerButton(0));
  // A slot within the five is answered with 2 even when its entry is empty and nothing is used. A
  // slot outside them, or another kind of event, is answered with 0. Click, right click and double
  // click all count as a use.
  struct Case {
    const char* what;
    orvix::engine::Widget* grid;
    uint32_t type;
    uint32_t slot;
    int32_t answer;
    std::vector<int> used;
  } cases[] = {
      {"left slot 0: entry 0 at 2", panel().leftGrid(), orvix::engine::kEventClick, 0, 2, {2}},
      {"right slot 0: entry 1", panel().rightGrid(), orvix::engine::kEventRightClick, 0, 2, {2}},
      {"left slot 1: entry 2", panel().leftGrid(), orvix::engine::kEventDoubleClick, 1, 2, {1}},
      {"an empty entry", panel().rightGrid(), orvix::engine::kEventClick, 1, 2, {}},
      {"slot 5 is none of the five", panel().leftGrid(), orvix::engine::kEventClick, 5, 0, {}},
      {"no slot", panel().leftGrid(), orvix::engine::kEventClick, 0xFFFFFFFF, 0, {}},
      {"a drop is no use", panel().leftGrid(), orvix::engine::kEventDrop, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case compares the whole list, so the uses of the case before must be gone.
    world_.used.clear();
    EXPECT_EQ(click(c.grid, c.type, c.slot), c.answer);
    EXPECT_EQ(world_.used, c.used);
  }
}

TEST_F(PetSkillPanelTest, TheCloseButtonHides) {
  // The panel has to be visible first, or the hidden state at the end would say nothing about the
  // button.
  panel().Show(true, false);
  ASSERT_TRUE(CDlgPetSkill::isShow());
  const orvix::engine::GUI_window* window = panel().getWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(click(window->getCloseButton().get()), 2);
  EXPECT_FALSE(CDlgPetSkill::isShow());
}

// The copy takes widget and slot, finds the entry as the grids do, and fails without a skill.
// Right slot 0 is entry 1, so Howl arrives at level 2.
TEST_F(PetSkillPanelTest, TheActionBarCopiesAnEntryThatHoldsASkill) {
  pet(0, {{kPanelBite, 3}, {kPanelHowl, 2}});
  panel().setPet(0);
  client::hud::ActionBarInfo copy;
  EXPECT_TRUE(panel().acceptDragToSpeedBar(panel().rightGrid(), 0, copy));
  EXPECT_EQ(copy._cType, client::hud::kBarPetSkill);
  EXPECT_EQ(copy._wSkillId, kPanelHowl);
  EXPECT_EQ(copy._cSkillLvl, 2);
  EXPECT_FALSE(panel().acceptDragToSpeedBar(panel().leftGrid(), 1, copy)) << "empty";
  // Refused for other reasons than an empty entry: slot 7 is past the five, a label is not one of
  // the grids, and entry 10 is the first behind the ten entries 0 to 9.
  EXPECT_FALSE(panel().acceptDragToSpeedBar(panel().leftGrid(), 7, copy));
  EXPECT_FALSE(panel().acceptDragToSpeedBar(panel().nameLabel(0), 0, copy));
  EXPECT_FALSE(panel().copyEntry(10, copy));
}

TEST_F(PetSkillPanelTest, TheTooltipOfAGridSlotIsItsEntrys) {
  pet(0, {{kPanelBite, 3}});
  panel().setPet(0);
  orvix::engine::SuPrompt content;
  // OnPrompt is given the widget but no slot, so the slot has to be set beforehand with
  // setPromptTarget.
  panel().setPromptTarget(panel().leftGrid(), 0, 0);
  EXPECT_TRUE(panel().OnPrompt(panel().leftGrid(), &content));
  // One prompt was asked for, for skill 301 at its chosen level 3: 30103.
  EXPECT_EQ(world_.prompted, std::vector<int>{kPanelBite * 100 + 3});
  int32_t rect[4] = {};
  panel().leftGrid()->getItemAt(0)->getScreenRect(rect);
  EXPECT_EQ(std::vector<int32_t>(content.rect, content.rect + 4),
            std::vector<int32_t>(rect, rect + 4))
      << "placed at the slot";
  // Emptied so that the last check can show that none of the refused targets below, an empty
  // entry, slot 9 and a label, reached the action bar's world.
  world_.prompted.clear();
  panel().setPromptTarget(panel().rightGrid(), 0, 0);
  EXPECT_FALSE(panel().OnPrompt(panel().rightGrid(), &content)) << "entry 1 is empty";
  panel().setPromptTarget(panel().leftGrid(), 9, 0);
  EXPECT_FALSE(panel().OnPrompt(panel().leftGrid(), &content));
  panel().setPromptTarget(panel().nameLabel(0), 0, 0);
  EXPECT_FALSE(panel().OnPrompt(panel().nameLabel(0), &content));
  EXPECT_TRUE(world_.prompted.empty());
}

// The pet messages know the panel only through functions in the neighbour table. Until
// FillPetSkillNeighbours(true) sets them, asking whether the panel is shown answers false.
// Afterwards the answer is true only when the panel is visible and stands on the asked pet.
TEST_F(PetSkillPanelTest, ThePetMessagesReachThePanelThroughItsNeighbourPart) {
  pet(4, {{kPanelBite, 2}});
  EXPECT_FALSE(Neighbours().petSkillPanelShownFor(4)) << "empty part";
  FillPetSkillNeighbours(true);
  Neighbours().petSkillPanelSetPet(4);
  EXPECT_EQ(panel().petIndex(), 4);
  EXPECT_FALSE(Neighbours().petSkillPanelShownFor(4)) << "hidden";
  panel().Show(true, false);
  EXPECT_TRUE(Neighbours().petSkillPanelShownFor(4));
  EXPECT_FALSE(Neighbours().petSkillPanelShownFor(3));
  // Changes the record behind the panel. Setting the same index again must read it anew, and the
  // chosen level follows the learned one up to "3/3".
  pets_[4].learnedSkillLevel[0] = 3;
  Neighbours().petSkillPanelSetPet(4);
  EXPECT_EQ(panel().levelLabel(0)->getCaption(), "3/3");
  // The grid is emptied by hand, so an item in slot 0 afterwards can only come from the refresh.
  panel().leftGrid()->clearItems();
  Neighbours().refreshPetSkills();
  EXPECT_NE(panel().leftGrid()->getItemAt(0), nullptr);
  // Takes the functions out again. The panel is still visible on pet 4, yet the question is
  // answered with false as at the start.
  FillPetSkillNeighbours(false);
  EXPECT_FALSE(Neighbours().petSkillPanelShownFor(4));
}

// The pet dialog's own records behind the panel (its default pet source),
// and its message handlers pointing the panel through the neighbour part.
TEST_F(PetSkillPanelTest, ALearnedSkillOfTheShownPetRedrawsThePanelFromThePetDialog) {
  // Replaces the services of SetUp: the skill lookup stays, but the pet source is left empty, so
  // the panel reads from the pet dialog's table and pets_ plays no part.
  SetPetSkillServices({.skill = [this](uint16_t id, uint8_t) -> std::optional<PetSkillRecord> {
                         const auto found = skills_.find(id);
                         if (found == skills_.end()) return std::nullopt;
                         return found->second;
                       },
                       .pet = {}});
  FillPetSkillNeighbours(true);
  CDlgPet& pets = *CDlgPet::Instance();
  // A reference into the dialog's own table, so the message handler below changes the same record
  // the panel draws from.
  zephrin::PetData& record = pets.table().slot(2)->petData;
  record._nMobID = 500;
  record.learnedSkillId[0] = kPanelBite;
  record.learnedSkillLevel[0] = 1;
  panel().setPet(2);
  panel().Show(true, false);
  ASSERT_EQ(panel().levelLabel(0)->getCaption(), "1/1");
  // The cases run on one panel and their results add up. The first raises Bite from 1 to 3, the
  // second adds Howl as entry 1, and the third teaches pet 4, which must leave the labels of the
  // shown pet 2 as they were.
  struct Case {
    uint8_t index, slot, level;
    uint16_t skill;
    const char* first;   // entry 0's level label after
    const char* second;  // entry 1's, "" when hidden
  } cases[] = {{2, 0, 3, kPanelBite, "3/3", ""},
               {2, 1, 2, kPanelHowl, "3/3", "2/2"},
               {4, 0, 5, kPanelBite, "3/3", "2/2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index * 10 + c.slot);
    // Pet 4 needs a mob id to count as a pet. Pet 2 already has its record from above.
    if (c.index != 2) pets.table().slot(c.index)->petData._nMobID = 500;
    cvgame::msg::Bytes bytes;
    // The message is encoded to bytes and given to the dialog's handler, so decoding is tested
    // along with the redraw.
    cvgame::msg::encode(
        cvgame::msg::PetLearnSkill{
            .index = c.index, .skillId = c.skill, .level = c.level, .slot = c.slot},
        bytes);
    ASSERT_EQ(pets.handlers().handle(cvgame::msg::kPetLearnSkill, bytes.data(),
                                     static_cast<uint32_t>(bytes.size())),
              0);
    EXPECT_EQ(panel().petIndex(), 2);
    EXPECT_EQ(panel().levelLabel(0)->getCaption(), c.first);
    // Entry 1 has no skill until the second case. Before that its label has to be hidden, whatever
    // text it holds.
    if (*c.second != '\0')
      EXPECT_EQ(panel().levelLabel(1)->getCaption(), c.second);
    else
      EXPECT_FALSE(shown(panel().levelLabel(1)));
  }
}

}  // namespace
}  // namespace client::dialogs::test
