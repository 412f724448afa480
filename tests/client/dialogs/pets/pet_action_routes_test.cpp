// Where the pet page's events go: the widgets' drop kinds, the drag and
// drop table between the list, the stall, the mail and the home, the
// right click's order of the open windows, the drag out of the list, and
// the slots of events checked before they index anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/gui/gui_window.h"
#include "pet_actions_fixture.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::kEventClick;
using orvix::engine::kEventDoubleClick;
using orvix::engine::kEventDragNowhere;
using orvix::engine::kEventDrop;
using orvix::engine::kEventLeftDown;
using orvix::engine::kEventRightClick;

// The stall's goods cell, the mail's attachment cell and a home pet cell
// stand in as three labels of the page.
class PetActionRoutesTest : public PetActionsFixture {
 protected:
  void SetUp() override {
    PetActionsFixture::SetUp();
    stall = widget("pet.statictext.str");
    mail = widget("pet.statictext.vit");
    home = widget("pet.statictext.agi");
    DialogNeighbours& n = Neighbours();
    // Each locate stub claims its own label and hands the event's cell back as the place; for
    // other widgets it returns false and leaves the outputs alone. The codes 12, 16 and 23 come
    // back as the drop kinds in the classification test.
    n.stall.locate = [this](orvix::engine::Widget* w, int32_t cell, uint8_t& code, int32_t& place) {
      if (w != stall) return false;
      code = 12;
      place = cell;
      return true;
    };
    n.mailWriting.locate = [this](orvix::engine::Widget* w, int32_t cell, uint8_t& code,
                                  int32_t& place) {
      if (w != mail) return false;
      code = 16;
      place = cell;
      return true;
    };
    n.home.locatePet = [this](orvix::engine::Widget* w, int32_t cell, uint8_t& code,
                              int32_t& slot) {
      if (w != home) return false;
      code = 23;
      slot = cell;
      return true;
    };
    // The shown and mode stubs read the fixture's members when they are called, so a test switches
    // a window by setting a flag, without installing the stub again.
    n.mailWriting.shown = [this] { return mailShown; };
    n.mailWriting.addPetAttachment = [this](int32_t index, int32_t place) {
      calls.push_back("mail add " + std::to_string(index) + " " + std::to_string(place));
    };
    n.mailWriting.removePetAttachment = [this](uint8_t place) {
      // to_string promotes the uint8_t to int, so the log holds a number and not a character.
      calls.push_back("mail remove " + std::to_string(place));
    };
    n.stall.returnPetEntry = [this](uint8_t place) {
      calls.push_back("stall remove " + std::to_string(place));
    };
    n.home.movePet = [this](int32_t from, int32_t to) {
      calls.push_back("home move " + std::to_string(from) + " " + std::to_string(to));
    };
    n.home.petsShown = [this] { return homeShown; };
    n.compositeBox.shown = [this] { return compositeShown; };
    n.compositeBox.mode = [this] { return compositeMode; };
    n.compositeBox.addPet = [this](int32_t index, uint8_t place) {
      calls.push_back("composite add " + std::to_string(index) + " " + std::to_string(place));
    };
    // Drops what the set-up logged, so each test starts with an empty list.
    takeCalls();
  }

  orvix::engine::Widget* stall = nullptr;
  orvix::engine::Widget* mail = nullptr;
  orvix::engine::Widget* home = nullptr;
  // All windows start closed; a test that opens one sets its flag before it posts the event.
  bool mailShown = false, homeShown = false, compositeShown = false;
  int32_t compositeMode = 0;
};

TEST_F(PetActionRoutesTest, WidgetsClassifyAsRowsAndTheOtherWindowsCells) {
  struct Case {
    std::string name;
    int32_t scroll;
    int32_t cell;
    bool found;
    uint8_t kind;
    int32_t slot;
  };
  const Case cases[] = {
      {row(1), 0, 0, true, 10, 0},
      {"petlist.win03", 0, 0, true, 10, 2},
      {row(2), 18, 0, true, 10, 19},
      // Lansquenet blocks from 20: row 4 of the block at 38 is past 40.
      {row(3), 38, 0, true, 10, 40},
      {row(4), 38, 0, false, 0, 0},
      {"pet.statictext.str", 0, 4, true, 12, 4},
      {"pet.statictext.vit", 0, 2, true, 16, 2},
      {"pet.statictext.agi", 0, 7, true, 23, 7},
      {"pet.button.show", 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.scroll));
    // The scroll position stays in the table between cases, so each one sets its own.
    dialog().table().scrollTo(c.scroll);
    uint8_t kind = 0;
    int32_t slot = 0;
    EXPECT_EQ(dialog().classifyDropWidget(widget(c.name), c.cell, kind, slot), c.found);
    // The outputs are compared for found widgets alone; a refused widget makes no promise about
    // them.
    if (!c.found) continue;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(slot, c.slot);
  }
  uint8_t kind = 0;
  int32_t slot = 0;
  EXPECT_FALSE(dialog().classifyDropWidget(nullptr, 0, kind, slot));
}

// The source's kind picks the window to take the pet from and the target's kind the one to give it
// to. A lock stops a pet whatever the target: the stall-locked one is dropped on the mail and the
// mail-locked one on the home, and each gives a hint in place of the move. An open stall likewise
// keeps its goods from being dragged back to the list.
TEST_F(PetActionRoutesTest, DragAndDropFollowsTheSourceAndTargetKinds) {
  struct Case {
    const char* note;
    std::string source;
    uint8_t sourceCell;
    std::string target;
    uint8_t targetCell;
    bool stallLocked, mailLocked, stallOpen;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"row to stall",
       row(1),
       0,
       "pet.statictext.str",
       3,
       false,
       false,
       false,
       {"stall place 0 3", "number Can't find string: STRING_STALL_INPUT 1 100000000"}},
      {"row to mail", row(1), 0, "pet.statictext.vit", 2, false, false, false, {"mail add 0 2"}},
      {"row to home",
       row(1),
       0,
       "pet.statictext.agi",
       4,
       false,
       false,
       false,
       {"home deposit 0 4"}},
      {"stall to row", "pet.statictext.str", 5, row(2), 0, false, false, false, {"stall remove 5"}},
      {"mail to row", "pet.statictext.vit", 1, row(2), 0, false, false, false, {"mail remove 1"}},
      {"home to home",
       "pet.statictext.agi",
       2,
       "pet.statictext.agi",
       6,
       false,
       false,
       false,
       {"home move 2 6"}},
      {"home to row", "pet.statictext.agi", 2, row(1), 0, false, false, false, {"home move 2 0"}},
      {"a stall-locked pet",
       row(1),
       0,
       "pet.statictext.vit",
       2,
       true,
       false,
       false,
       {"hint STRING_STALL_PET_USING"}},
      {"a mail-locked pet",
       row(1),
       0,
       "pet.statictext.agi",
       2,
       false,
       true,
       false,
       {"hint STRING_MAILSEND_PET_USING"}},
      {"the stall is open",
       "pet.statictext.str",
       5,
       row(2),
       0,
       false,
       false,
       true,
       {"hint STRING_STALL_STATE_CANNOT_CHANGE"}},
      {"row to row", row(1), 0, row(2), 0, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Slot 0 is the pet of the first row, the source in both lock cases. The flags are written for
    // each case, false too, because a lock left over would turn the next drag into a hint.
    dialog().table().setStallLock(0, c.stallLocked);
    dialog().table().setMailLock(0, c.mailLocked);
    player.stallOpen = c.stallOpen;
    // The two cells travel in one 32-bit value, the source in the low half and the target in the
    // high half. Home cell 2 to 6 is 2 | 6 << 16, which is 0x00060002.
    post(kEventDrop, c.target, 0,
         static_cast<uint32_t>(c.sourceCell) | static_cast<uint32_t>(c.targetCell) << 16, c.source);
    EXPECT_EQ(takeCalls(), c.calls);
    // None of these drags sends a message by itself; they end in calls to the other windows or in
    // a hint.
    EXPECT_TRUE(takeSent().empty());
  }
}

// The order is composite box, mail, home. In the first case all three are open and the composite
// box alone is called. A refusal ends the search too: a mail-locked pet gives its hint and is not
// passed on to the open home. No place is named by a right click, so the mail and the home get -1
// and the composite box, whose place is a uint8_t, gets 255.
TEST_F(PetActionRoutesTest, ARightClickOnARowGoesToTheFirstOpenWindowThatTakesIt) {
  struct Case {
    const char* note;
    bool composite;
    int32_t mode;
    uint8_t rebirth;
    bool mail, mailLocked, home;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"composite box", true, 2, 1, true, false, true, {"composite add 1 255"}},
      {"composite mode 6 and a reborn pet",
       true,
       6,
       1,
       false,
       false,
       false,
       {"hint ERROR_COMPOSITE_PETREBIRTHMISMATCH"}},
      {"composite mode 6", true, 6, 0, false, false, false, {"composite add 1 255"}},
      {"mail", false, 0, 0, true, false, true, {"mail add 1 -1"}},
      {"mail-locked", false, 0, 0, true, true, true, {"hint STRING_MAILSEND_PET_USING"}},
      {"home", false, 0, 0, false, false, true, {"home deposit 1 -1"}},
      {"nothing open", false, 0, 0, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    compositeShown = c.composite;
    compositeMode = c.mode;
    // A reborn pet is refused in composite mode 6 alone: the first case has the same value in mode
    // 2 and goes through.
    dialog().table().slot(1)->petData._nRebirth = c.rebirth;
    mailShown = c.mail;
    dialog().table().setMailLock(1, c.mailLocked);
    homeShown = c.home;
    // The second row is slot 1, the index in the expected calls. The click counts as handled even
    // when no window is open or the pet is refused.
    EXPECT_EQ(post(kEventRightClick, row(2)), 2);
    EXPECT_EQ(dialog().table().selected(), 1);
    EXPECT_EQ(takeCalls(), c.calls);
  }
}

TEST_F(PetActionRoutesTest, EventSlotsAreCheckedBeforeTheyIndexAnything) {
  ClientPetData* cat = dialog().table().slot(0);
  // Two slots are open and just the first has a skill. The click on slot 1 still goes through, so
  // the check is against the open slots and not against what was learned.
  cat->petData.openSkillSlots = 2;
  cat->petData.learnedSkillId[0] = 55;
  cat->petData.learnedSkillLevel[0] = 1;
  struct Case {
    uint32_t type;
    std::string name;
    // Kept as wide as the event carries it: UINT32_MAX becomes -1 when read as a signed number,
    // which an upper bound alone would let through.
    uint32_t slot;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {kEventClick, "pet.cell.skill", 1, {"use skill 1"}},
      {kEventClick, "pet.cell.skill", 2, {}},   // not open
      {kEventClick, "pet.cell.skill", 10, {}},  // no slot
      {kEventClick, "pet.cell.skill", UINT32_MAX, {}},
      {kEventRightClick, "pet.cell.skill", 0, {"use skill 0"}},
      {kEventRightClick, "pet.cell.skill", 200, {}},
      // Rows without a pet take nothing.
      {kEventClick, row(3), 0, {}},
      {kEventRightClick, row(6), 0, {}},
      {kEventDoubleClick, row(4), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.slot));
    post(c.type, c.name, c.slot);
    EXPECT_EQ(takeCalls(), c.calls);
    // The selection stays on slot 0, so clicks on rows without a pet must not move it.
    EXPECT_EQ(dialog().table().selected(), 0);
  }
  // A drop on a home slot past the home's ten, from a row, is refused.
  post(kEventDrop, "pet.statictext.agi", 0, 12u << 16, row(1));
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(PetActionRoutesTest, TheReleaseWaitsWhileAMailIsWrittenAndNeedsItsButton) {
  // The stub logs the index it is given, so "ensure 0" means the question was asked for the
  // selected pet in slot 0. ASSERT is used because without the stub the later script checks would
  // mean nothing.
  ASSERT_TRUE(RunChunk(
      L, "Ensure = {showDropPetEnsure = function(b, i) table.insert(calls, 'ensure ' .. i) end}"));
  struct Case {
    const char* note;
    uint32_t type;
    bool mail, buttonEnabled;
    // What post returns. With a mail being written the button's click is still handled (2), while
    // the drag returns 0, though both give the same hint.
    int32_t handled;
    std::vector<std::string> calls;
    const char* script;
  };
  const Case cases[] = {
      {"button with a mail", kEventClick, true, true, 2, {"hint STRING_PET_PROBID_ABANDON"}, ""},
      {"button", kEventClick, false, true, 2, {}, "ensure 0"},
      {"dragged out with a mail",
       kEventDragNowhere,
       true,
       true,
       0,
       {"hint STRING_PET_PROBID_ABANDON"},
       ""},
      {"dragged out, release off", kEventDragNowhere, false, false, 0, {}, ""},
      {"dragged out", kEventDragNowhere, false, true, 2, {}, "ensure 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    mailShown = c.mail;
    // The drag out does not touch this button, yet it obeys its state: with the button off,
    // dragging does nothing and gives no hint.
    widget("pet.button.discard")->setEnable(c.buttonEnabled);
    // A click lands on the button itself, but a drag out of the list is reported for the row that
    // was dragged.
    const std::string target = c.type == kEventClick ? "pet.button.discard" : row(1);
    EXPECT_EQ(post(c.type, target), c.handled);
    EXPECT_EQ(takeCalls(), c.calls);
    // The script's calls have a log of their own, so a refused release must show the hint in one
    // and nothing in the other.
    EXPECT_EQ(TakeScriptCalls(L), c.script);
  }
}

TEST_F(PetActionRoutesTest, TheCloseStageEditAndDoubleClickDoWhatTheirWidgetsSay) {
  dialog().Show(true, false);
  ASSERT_TRUE(CDlgPet::isShow());
  orvix::engine::Widget* stage = widget("pet.detailwindow.stage");
  // Hidden first, so that finding it visible afterwards proves the double click opened it. The
  // rename button below is switched off for the same reason.
  stage->setVisible(false);
  EXPECT_EQ(post(kEventDoubleClick, row(2)), 2);
  EXPECT_EQ(dialog().table().selected(), 1);
  EXPECT_TRUE(stage->isVisible());

  orvix::engine::Widget* rename = widget("pet.button.namechange");
  rename->setEnable(false);
  EXPECT_EQ(post(kEventLeftDown, "pet.edit.petname"), 2);
  EXPECT_TRUE(rename->isEnabled());

  // The close button is reached through the window and not by a widget name, so the event is built
  // by hand instead of going through post.
  orvix::engine::GUIEvent close;
  close.type = kEventClick;
  close.widget = dialog().getWindow()->getCloseButton();
  ASSERT_TRUE(close.widget);
  EXPECT_EQ(dialog().ProcessMsg(&close), 2);
  EXPECT_FALSE(CDlgPet::isShow());
}

}  // namespace
}  // namespace client::dialogs::test
