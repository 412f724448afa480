// The skill book's pages: the page list and count, the page label and
// buttons, the rows of skills not learned (shaded, no drag, no level
// buttons) and the cleared rows past the list; the controls bound by
// name, and a layout without each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skill_book_fixture.h"

namespace client::dialogs::test {
namespace {

using SkillBookPages = SkillBookTest;

// One list size and one page request, with the state expected after it. pageAsked goes to setPage
// as it is, so it may lie outside 1 to pageCount; page is where the book then stands.
struct PageCase {
  int skills;
  int pageAsked;
  int pageCount;
  int page;
  const char* label;
  int rows;
  bool previous;
  bool next;
};

TEST_F(SkillBookPages, TheListSizeAndThePageAskedGiveTheRowsAndButtons) {
  // Twelve rows fill a page: 25 skills give three pages, the last with 25 - 24 = 1 row, and an
  // empty list still counts as one page. Page 3 of two and page 0 end on page 1, which is also
  // where the book stood before the request.
  const std::vector<PageCase> cases = {
      {0, 1, 1, 1, "1/1", 0, false, false},   {1, 1, 1, 1, "1/1", 1, false, false},
      {12, 1, 1, 1, "1/1", 12, false, false}, {12, 2, 1, 1, "1/1", 12, false, false},
      {13, 1, 2, 1, "1/2", 12, false, true},  {13, 2, 2, 2, "2/2", 1, true, false},
      {13, 3, 2, 1, "1/2", 12, false, true},  {13, 0, 2, 1, "1/2", 12, false, true},
      {25, 3, 3, 3, "3/3", 1, true, false},   {25, 2, 3, 2, "2/3", 12, true, true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE("skills " + std::to_string(c.skills) + ", page " + std::to_string(c.pageAsked));
    // The page list and the current page are the book's own state, so each case drops the book and
    // starts from an empty list on page 1.
    CDlgSkill::destroy();
    for (int i = 1; i <= c.skills; ++i) {
      storeSkill(static_cast<uint16_t>(i), 1);
      book().addToPageList(static_cast<uint32_t>(i));
    }
    book().UpdatePage(luabind::object());
    // No UpdatePage follows, so setPage itself has to redraw the rows, the label and the buttons
    // for the checks below to hold.
    book().setPage(c.pageAsked);
    EXPECT_EQ(book().pageCount(), c.pageCount);
    EXPECT_EQ(book().currentPage(), c.page);
    EXPECT_EQ(control("skill.label.page")->getCaption(), c.label);
    EXPECT_EQ(rowsShown(), c.rows);
    EXPECT_EQ(control("skill.button.prevpage")->isEnabled(), c.previous);
    EXPECT_EQ(control("skill.button.nextpage")->isEnabled(), c.next);
    int32_t r = 0, g = 0, b = 0, a = 0;
    control("skill.label.prepage")->getColor(&r, &g, &b, &a);
    // The small label follows its button: full yellow while there is a previous page, dimmed to
    // 153 when there is none.
    EXPECT_EQ((std::vector<int32_t>{r, g, b, a}),
              (c.previous ? std::vector<int32_t>{255, 255, 0, 255}
                          : std::vector<int32_t>{153, 153, 0, 255}));
    // The variables are filled again for the other label. Red alone tells the two shades apart,
    // 255 against 153.
    control("skill.label.nextpage")->getColor(&r, &g, &b, &a);
    EXPECT_EQ(r, c.next ? 255 : 153);
  }
}

TEST_F(SkillBookPages, PageTwoOfThirteenShowsOneRowAndElevenClearedRows) {
  for (uint16_t id = 1; id <= 13; ++id) {
    storeSkill(id, 1);
    book().addToPageList(id);
  }
  book().UpdatePage(luabind::object());
  // Captions read id, dot, level. Row 11 holds list position 11, which is id 12; id 13 at position
  // 12 becomes row 0 of page 2.
  EXPECT_EQ(control(nameBox(11))->getCaption(), "skill12.1");
  // The book answers 2 for a click it takes as its own and 0 for one it leaves to others.
  ASSERT_EQ(click("skill.button.nextpage"), 2);
  EXPECT_EQ(book().currentPage(), 2);
  EXPECT_EQ(control(nameBox(0))->getCaption(), "skill13.1");
  ASSERT_NE(item(0), nullptr);
  // These rows held skills 2 to 12 on page 1, so the loop finds a row that keeps its old item,
  // name or level buttons when the page gets shorter.
  for (int32_t row = 1; row < kSkillRowsPerPage; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(item(row), nullptr);
    EXPECT_EQ(control(nameBox(row))->getCaption(), "");
    EXPECT_FALSE(shown(up(row)));
    EXPECT_FALSE(shown(down(row)));
  }
  ASSERT_EQ(click("skill.button.nextpage"), 2) << "the last page's button is still the book's";
  // The book is on its last page, so one more step forward must stay there and not wrap round to
  // page 1.
  EXPECT_EQ(book().currentPage(), 2);
  ASSERT_EQ(click("skill.button.prevpage"), 2);
  EXPECT_EQ(book().currentPage(), 1);
  EXPECT_EQ(rowsShown(), 12);
}

TEST_F(SkillBookPages, ASkillNotLearnedIsShadedCannotBeDraggedAndHasNoLevelButtons) {
  // Three levels are stored but none is learned, so the row has records to show and no entry of
  // the player behind it.
  storeLevels(7, 3);
  book().addToPageList(7);
  book().addToPageList(7);
  EXPECT_EQ(book().pageList(), std::vector<uint32_t>{7}) << "an id is listed once";
  book().UpdatePage(luabind::object());
  ASSERT_NE(item(0), nullptr);
  EXPECT_TRUE(shaded(0));
  EXPECT_FALSE(item(0)->canDrag());
  // The lock is a state apart from the shading: a skill not learned is shaded, while the cell's
  // lock and the item's lock image stay off.
  EXPECT_FALSE(book().getCell(0)->isLocked(0));
  EXPECT_FALSE(item(0)->getLockImage()->isShown());
  EXPECT_EQ(cornerText(0), "");
  EXPECT_FALSE(shown(up(0)));
  EXPECT_FALSE(shown(down(0)));
  EXPECT_EQ(control(nameBox(0))->getCaption(), "skill7.1") << "the first level's record";
  // A click on it uses nothing; a level button of the row does nothing.
  EXPECT_EQ(send(orvix::engine::kEventClick, book().getCell(0)), 2);
  EXPECT_EQ(click(up(0)), 2);
  EXPECT_TRUE(world_.hints.empty());
  client::hud::ActionBarInfo copied;
  // The two refusals have different reasons: row 0 lists a skill without a learned entry, row 1 is
  // past the end of the list.
  EXPECT_FALSE(book().copyPageSkill(0, copied));
  EXPECT_FALSE(book().copyPageSkill(1, copied));
}

TEST_F(SkillBookPages, AnIdWithoutARecordShowsTheDefaultRecordsName) {
  // No record is stored for 99, yet the id is listed and gets a row. The name is compared with the
  // default record's own, so the test does not depend on its text.
  book().addToPageList(99);
  book().UpdatePage(luabind::object());
  EXPECT_EQ(control(nameBox(0))->getCaption(), book().tables().defaultSkill().name);
  EXPECT_TRUE(shaded(0));
}

TEST_F(SkillBookPages, TheControlsAreBoundWithTheFirstTabCheckedAndTheButtonsRaised) {
  CDlgSkill& skills = book();
  for (int32_t row = 0; row < kSkillRowsPerPage; ++row) {
    ASSERT_NE(skills.getCell(row), nullptr);
    EXPECT_FALSE(skills.getCell(row)->isShowSelect());
    EXPECT_EQ(skills.getCell(row)->getItemCount(), 1);
    EXPECT_EQ(control(up(row))->getWindowZ(), 4);
    EXPECT_EQ(control(down(row))->getWindowZ(), 4);
  }
  // Rows run from 0 to 11. An index just outside either end gives null, so a caller with a
  // computed row must check the result.
  EXPECT_EQ(skills.getCell(-1), nullptr);
  EXPECT_EQ(skills.getCell(12), nullptr);
  EXPECT_EQ(control("skill.button.prevpage")->getWindowZ(), 4);
  EXPECT_EQ(control("skill.button.nextpage")->getWindowZ(), 4);
  for (int tab = 0; tab < 3; ++tab) {
    auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
        control("skill.checkbox." + std::to_string(tab)));
    ASSERT_NE(box, nullptr);
    // Each box is checked before its own click but after the clicks on the tabs before it, so box
    // 2 must still be unchecked once box 1 was clicked.
    EXPECT_EQ(box->isChecked(), tab == 0);
    // The tab group takes its tabs' clicks first.
    EXPECT_EQ(send(orvix::engine::kEventClick, box), 2);
  }
  EXPECT_EQ(send(orvix::engine::kEventClick, control("skill.label.page")), 0)
      << "a click elsewhere is not the book's";
  EXPECT_EQ(send(orvix::engine::kEventRightClick, skills.getCell(0)), 0);
  EXPECT_EQ(skills.ProcessMsg(nullptr), 0);
}

TEST_F(SkillBookPages, ALayoutWithoutAnyOneControlStillShowsTheRest) {
  const std::vector<std::string> missing = {
      "skill.cell.0",          "skill.editlog.0.name",  "skill.button.0.up", "skill.button.0.down",
      "skill.button.prevpage", "skill.button.nextpage", "skill.label.page",  "skill.label.prepage",
      "skill.label.nextpage",  "skill.checkbox.0",
  };
  for (const std::string& name : missing) {
    SCOPED_TRACE("without " + name);
    CDlgSkill::destroy();
    // The layout has to be replaced after the old book is gone and before the next book() call,
    // because the controls are bound by name when the book is built.
    writeLayout("skill.xml", SkillBookLayout({name}));
    for (uint16_t id = 1; id <= 13; ++id) {
      storeSkill(id, 1);
      book().addToPageList(id);
    }
    book().UpdatePage(luabind::object());
    // Going to page 2 and back redraws the rows, label and buttons twice with one control absent,
    // and ends on a full page for the counts below.
    book().setPage(2);
    book().setPage(1);
    EXPECT_EQ(control(name), nullptr);
    // Only a missing cell takes its row out of the count; a row without its name box or one level
    // button still counts as shown.
    EXPECT_EQ(rowsShown(), name == "skill.cell.0" ? 11 : 12);
    EXPECT_EQ(click(up(0)), name == "skill.button.0.up" ? 0 : 2);
    orvix::engine::SuPrompt prompt;
    // Row 1 loses no control in any of the cases, so its tooltip has to work in each pass.
    EXPECT_EQ(book().OnPrompt(book().getCell(1), &prompt), true);
    EXPECT_FALSE(prompt.lines.empty());
  }
}

}  // namespace
}  // namespace client::dialogs::test
