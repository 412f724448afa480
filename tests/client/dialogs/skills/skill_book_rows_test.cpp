// The skill book's rows of learned skills: the level text, the level
// buttons by used and learned level, passive and fixed-level skills, the
// clicks on the level buttons (hidden ones change nothing), the use of a
// learned skill by a click on its cell, the page list rebuilt from the
// learned entries, and the guide's events of drags and of showing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skill_book_fixture.h"

namespace client::dialogs::test {
namespace {

// A skill with this bit gets neither level buttons nor drag, whatever its levels are.
constexpr uint16_t kPassive = 0x0001;
// This bit takes away only the level buttons; the skill can still be dragged.
constexpr uint16_t kFixed = 0x0002;

class SkillBookRows : public SkillBookTest {
 public:
  void SetUp() override {
    SkillBookTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so without this check the
    // set-up would go on with a fixture that is half built.
    if (HasFatalFailure()) return;
    SKILL_BOOK_NEEDS_LEARNED_SKILLS();
  }
  // The skill with levels 1 to top learned in slot 0 and shown in row 0.
  void showLearned(uint8_t used, uint8_t learned, uint8_t top, uint16_t property = 0) {
    // The order matters: the rebuild reads the learned entries, so the entry must be there first,
    // and UpdatePage draws from the list that the rebuild leaves.
    storeLevels(5, top, property);
    learn(0, 5, used, learned);
    book().rebuildSkillList();
    book().UpdatePage(luabind::object());
  }
};

// One learned entry and the row expected for it. records is how many levels the skill has in the
// tables, which may be more than the player has learned.
struct RowCase {
  const char* what;
  uint16_t property;
  uint8_t used;
  uint8_t learned;
  uint8_t records;
  bool up;
  bool down;
  bool drag;
  const char* corner;
};

TEST_F(SkillBookRows, TheUsedAndLearnedLevelsGiveTheLevelTextButtonsAndDrag) {
  // Up needs a used level below the learned one, down a used level above 1. Used 2 of learned 2
  // has no up button although a third record exists, so the learned level is the limit. A skill
  // with a single level shows no level text.
  const std::vector<RowCase> cases = {
      {"first of three", 0, 1, 3, 3, true, false, true, "Lv1"},
      {"middle", 0, 2, 3, 3, true, true, true, "Lv2"},
      {"at the learned level", 0, 3, 3, 3, false, true, true, "Lv3"},
      {"learned below the records", 0, 2, 2, 3, false, true, true, "Lv2"},
      {"one level only", 0, 1, 1, 1, false, false, true, ""},
      {"passive", kPassive, 2, 3, 3, false, false, false, "Lv2"},
      {"fixed level", kFixed, 2, 3, 3, false, false, true, "Lv2"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgSkill::destroy();
    showLearned(c.used, c.learned, c.records, c.property);
    ASSERT_NE(item(0), nullptr);
    EXPECT_FALSE(shaded(0));
    EXPECT_EQ(shown(up(0)), c.up);
    EXPECT_EQ(shown(down(0)), c.down);
    EXPECT_EQ(item(0)->canDrag(), c.drag);
    // The permission to drag is kept on both the item and its cell, and the two have to agree.
    EXPECT_EQ(book().getCell(0)->getCanDrag(), c.drag);
    EXPECT_EQ(cornerText(0), c.corner);
    // The text drawn in the corner and the one getLevelString gives for the entry must be the
    // same.
    EXPECT_EQ(book().getLevelString(*book().learned().getSkill(0)), c.corner);
    EXPECT_EQ(control(nameBox(0))->getCaption(),
              "skill5." + std::to_string(static_cast<int>(c.used)))
        << "the used level's record";
  }
}

TEST_F(SkillBookRows, TheLevelButtonsStepTheUsedLevelAndHiddenOnesChangeNothing) {
  showLearned(2, 3, 3);
  // A reference into the learned entries, not a copy, so the checks below read the level that the
  // clicks change.
  client::hud::ActionBarInfo& entry = *book().learned().getSkill(0);
  ASSERT_EQ(click(down(0)), 2);
  EXPECT_EQ(entry._cSkillLvl, 1);
  EXPECT_EQ(cornerText(0), "Lv1") << "the row is drawn again";
  EXPECT_FALSE(shown(down(0)));
  EXPECT_EQ(click(down(0)), 2) << "a hidden button's click is still the book's";
  EXPECT_EQ(entry._cSkillLvl, 1);
  // Starts from used level 1, where the down click left it, and climbs one level for each click up
  // to the learned 3.
  for (uint8_t level : {2, 3}) {
    ASSERT_EQ(click(up(0)), 2);
    EXPECT_EQ(entry._cSkillLvl, level);
  }
  EXPECT_FALSE(shown(up(0)));
  EXPECT_EQ(click(up(0)), 2);
  EXPECT_EQ(entry._cSkillLvl, 3) << "not beyond the learned level";
  // The buttons move the used level only; the learned level stays as it was.
  EXPECT_EQ(entry._cSkillMaxLvl, 3);
  EXPECT_EQ(click(up(1)), 2) << "a row without a skill";
  EXPECT_EQ(click(down(1)), 2);
}

TEST_F(SkillBookRows, PassiveAndFixedLevelSkillsCannotBeLevelled) {
  for (uint16_t property : {kPassive, kFixed}) {
    SCOPED_TRACE("property " + std::to_string(property));
    CDlgSkill::destroy();
    // Used level 2 of 3 leaves room both ways, so an unchanged level means that neither click
    // worked, not that a limit was reached.
    showLearned(2, 3, 3, property);
    EXPECT_EQ(click(up(0)), 2);
    EXPECT_EQ(click(down(0)), 2);
    EXPECT_EQ(book().learned().getSkill(0)->_cSkillLvl, 2);
  }
}

TEST_F(SkillBookRows, AClickOnALearnedCellUsesTheSkill) {
  storeSkill(8, 1);
  // Listed before the rebuild to show that the rebuild drops ids put in by hand. It has to be
  // added again below to give row 1 a skill that is not learned.
  book().addToPageList(8);
  showLearned(1, 1, 1);
  ASSERT_EQ(book().pageList(), std::vector<uint32_t>{5}) << "the rebuild starts afresh";
  book().addToPageList(8);
  book().UpdatePage(luabind::object());
  // The click on the skill not learned comes first, while the hints are still empty; after the
  // other click a hint could not be told apart.
  EXPECT_EQ(send(orvix::engine::kEventClick, book().getCell(1)), 2);
  EXPECT_TRUE(world_.hints.empty()) << "a skill not learned is not used";
  EXPECT_EQ(send(orvix::engine::kEventClick, book().getCell(0)), 2);
  EXPECT_EQ(world_.hints, std::vector<std::string>{"SKILL_PASSIVE"})
      << "the use ran and the world refused it";
  client::hud::ActionBarInfo copied;
  ASSERT_TRUE(book().copyPageSkill(0, copied));
  EXPECT_EQ(copied._wSkillId, 5);
  // The copy carries the skill book as its origin.
  EXPECT_EQ(copied._cFrom, kFromSkillBook);
}

TEST_F(SkillBookRows, TheRebuildListsEachLearnedSkillOnceAndGoesBackToPageOne) {
  for (int32_t slot = 0; slot < 14; ++slot) {
    storeSkill(static_cast<uint16_t>(100 + slot), 1);
    learn(slot, static_cast<uint16_t>(100 + slot), 1, 1);
  }
  // Fifteen entries hold fourteen different skills: twelve on page 1 and two on page 2.
  learn(14, 100, 1, 1);  // the same skill twice
  book().rebuildSkillList();
  EXPECT_EQ(book().pageList().size(), 14u);
  EXPECT_EQ(book().pageCount(), 2);
  book().setPage(2);
  EXPECT_EQ(book().currentPage(), 2);
  // Lowering the count leaves the entries in their slots; only the rebuild after it shortens the
  // list.
  book().learned().setCount(3);
  book().rebuildSkillList();
  EXPECT_EQ(book().pageList(), (std::vector<uint32_t>{100, 101, 102}))
      << "only the first count entries";
  // The book stood on page 2 before, so this is a real return to the first page, needed because
  // the shorter list has no second one.
  EXPECT_EQ(book().currentPage(), 1);
  EXPECT_EQ(book().pageCount(), 1);
  book().learned().setCount(0);
  book().rebuildSkillList();
  EXPECT_TRUE(book().pageList().empty());
  EXPECT_EQ(book().pageCount(), 1);
}

// The server's slots leave gaps: the rebuild lists the skills of the
// entries that hold one (as many as the count), never an empty entry.
TEST_F(SkillBookRows, TheRebuildSkipsEmptyEntriesBetweenTheLearnedOnes) {
  const struct {
    int32_t slot;
    uint16_t id;
  } learned[] = {{0, 201}, {1, 202}, {5, 203}, {77, 204}};
  for (const auto& entry : learned) {
    storeSkill(entry.id, 1);
    learn(entry.slot, entry.id, 1, 1);
  }
  // The count is a number of filled entries, not a range of slots: 4 reaches slot 77 across the
  // gaps, and 3 stops after slot 5. A count of 78 is more than there are filled entries and simply
  // lists all four.
  const struct {
    int32_t count;
    std::vector<uint32_t> listed;
  } cases[] = {{4, {201, 202, 203, 204}}, {3, {201, 202, 203}}, {78, {201, 202, 203, 204}}};
  for (const auto& c : cases) {
    book().learned().setCount(c.count);
    book().rebuildSkillList();
    EXPECT_EQ(book().pageList(), c.listed) << "count " << c.count;
  }
}

TEST_F(SkillBookRows, TheGuideHearsOfDragsWithTheListPositionAndOfShowing) {
  for (uint16_t id = 1; id <= 13; ++id) {
    storeSkill(id, 1);
    learn(id - 1, id, 1, 1);
  }
  book().rebuildSkillList();
  book().Show(true, false);
  EXPECT_TRUE(CDlgSkill::isShow());
  EXPECT_EQ(rowsShown(), 12) << "showing draws the page";
  // On page 2 row 0 has the list position 12 + 0 = 12, the number the guide hears with the drag.
  // The drag from the label is not the book's and tells nothing.
  book().setPage(2);
  EXPECT_EQ(send(orvix::engine::kEventDragStart, book().getCell(0)), 2);
  EXPECT_EQ(send(orvix::engine::kEventDragStart, control("skill.label.page")), 0);
  book().Show(true, false);
  book().Show(false, false);
  EXPECT_FALSE(CDlgSkill::isShow());
  book().Show(false, false);
  // Each call of Show is told, also when the book is already shown or already hidden; turning the
  // page is not.
  EXPECT_EQ(takeGuideCalls(),
            "DLG_SKILL_SHOW, DLG_SKILL_DRAGE 12, DLG_SKILL_SHOW, DLG_SKILL_SHOWFALSE, "
            "DLG_SKILL_SHOWFALSE");
  book().Show(true, false);
  ASSERT_NE(book().getWindow(), nullptr);
  orvix::utils::AutoRef<orvix::engine::Widget> close = book().getWindow()->getCloseButton();
  // The window may come without a close button, so the last check below allows for both outcomes.
  if (close) {
    EXPECT_EQ(send(orvix::engine::kEventClick, close.get()), 2);
    EXPECT_FALSE(CDlgSkill::isShow()) << "the close button hides the book";
  }
  // Without the guide's function nothing is told.
  guide() = luabind::object();
  book().Show(true, false);
  // The calls expected here were made before the guide's function was taken away; the Show after
  // it adds none.
  EXPECT_EQ(takeGuideCalls(), close ? "DLG_SKILL_SHOW, DLG_SKILL_SHOWFALSE" : "DLG_SKILL_SHOW");
}

}  // namespace
}  // namespace client::dialogs::test
