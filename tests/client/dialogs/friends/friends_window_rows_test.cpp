// The friends window's rows: the five columns filled online first in the
// scripts' colours, the selection with its buttons and event 8, the
// views' buttons, the columns scrolled as one, the name list pop-up, and a
// layout without each control.
#include <string>
#include <vector>

#include "friends_window_fixture.h"

namespace client::dialogs::test {
namespace {

using Column = CDlgSoce_Friend::Column;

// The friends come in two messages, which shows that a later arrival takes its place among the
// earlier ones instead of being appended. The scripts are told once, after the second message.
TEST_F(FriendsWindowTest, ThreeFriendsShowOnlineFirstEachGroupInIdOrder) {
  hold({{5, "Eve", false, 50, 0, 0, 12}, {9, "Ivo", true, 90, 0, 0, 19}});
  // The sex and job are set by overwriting bytes of the encoded message, so these offsets must
  // follow any change to the friend record's layout.
  cvgame::msg::Bytes third = friends_test::listMessage({{2, "Bea", true, 20, 0, 0, 22}});
  // The third friend is a man of both classes.
  third[3 + 36] = 3;
  third[3 + 38] = 1;
  ASSERT_EQ(deliver(third), 0);
  // Each entry is a position in the list, not an id. The list holds ids 2, 5, 9 at positions 0, 1,
  // 2; the online ones, 2 and 9, come first as 0 and 2, then the offline 5 as 1.
  EXPECT_EQ(list().rows(), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(texts(CDlgSoce_Friend::kName), (std::vector<std::string>{"Bea", "Ivo", "Eve"}));
  EXPECT_EQ(texts(CDlgSoce_Friend::kSex), (std::vector<std::string>{"M", "F", "F"}));
  EXPECT_EQ(texts(CDlgSoce_Friend::kLevel), (std::vector<std::string>{"22", "19", "12"}));
  EXPECT_EQ(texts(CDlgSoce_Friend::kFavour), (std::vector<std::string>{"20", "90", "50"}));
  EXPECT_EQ(texts(CDlgSoce_Friend::kJob)[0], cvdata::StringRes::instance().getJobString(3));
  // Without this check the line above would also pass if both sides were empty.
  EXPECT_NE(texts(CDlgSoce_Friend::kJob)[0], "");
  for (int32_t i = 0; i < CDlgSoce_Friend::kColumns; ++i) {
    const auto which = static_cast<Column>(i);
    EXPECT_EQ(colourOf(which, 0), kOnline) << i;
    EXPECT_EQ(colourOf(which, 1), kOnline) << i;
    EXPECT_EQ(colourOf(which, 2), kOffline) << i;
  }
  // With no row selected the script gets 0 in place of a name. hold emptied the record, so this
  // one call belongs to the third friend's message.
  EXPECT_EQ(takeCalls(), "UpdataBtns 0");
}

// The widths are those of FriendWindowLayout, so the rows are 26, 116, 76, 36 and 76 wide. Nothing
// is selected yet, which is why the four buttons that act on a friend are off while the add button
// is on.
TEST_F(FriendsWindowTest, EveryColumnHasRowsOfItsWidthLessFourAndSixteenHigh) {
  const int32_t widths[] = {30, 120, 80, 40, 80};
  for (int32_t i = 0; i < CDlgSoce_Friend::kColumns; ++i) {
    orvix::engine::GUI_listbox* column = dialog().column(static_cast<Column>(i));
    ASSERT_NE(column, nullptr) << i;
    EXPECT_EQ(column->getItemWidth(), widths[i] - 4) << i;
    EXPECT_EQ(column->getItemHeight(), 16) << i;
    EXPECT_FALSE(column->getAutoChangeSelColor()) << i;
    // Only the favour column shows its own scroll bar; the other columns follow it.
    EXPECT_EQ(column->isScrollBarShown(), i == CDlgSoce_Friend::kFavour) << i;
  }
  for (const char* name : {"friend.button.delfri", "friend.button.sendfri", "friend.button.summon",
                           "friend.button.teleport"})
    EXPECT_FALSE(enabled(name)) << name;
  EXPECT_TRUE(enabled("friend.button.addfri"));
  EXPECT_TRUE(checked("friend.checkbox.friend"));
  EXPECT_TRUE(checked("friend.checkbox.pal"));
  EXPECT_FALSE(checked("friend.checkbox.family"));
}

// The scripts' colours: good, missing, of the wrong type, short.
TEST_F(FriendsWindowTest, RowColoursComeFromTheScriptsOrBlack) {
  struct Case {
    const char* script;
    FriendRowColour online;
  };
  // The empty script keeps the stubs' good colour. A colour with three parts counts as unusable,
  // not as one with a default fourth part, and a wrong type at any level of the tables ends in the
  // default colour.
  const Case cases[] = {
      {"", kOnline},
      {"Sociality.SocFriendColor.colorOnline = nil", CDlgSoce_Friend::kDefaultColour},
      {"Sociality.SocFriendColor.colorOnline = 'green'", CDlgSoce_Friend::kDefaultColour},
      {"Sociality.SocFriendColor.colorOnline = {1, 2, 3}", CDlgSoce_Friend::kDefaultColour},
      {"Sociality.SocFriendColor = 5", CDlgSoce_Friend::kDefaultColour},
      {"Sociality = nil", CDlgSoce_Friend::kDefaultColour},
  };
  for (const Case& c : cases) {
    // Restores the tables that the previous case damaged. The friends are then held again, so that
    // the rows are filled with the colours now in force.
    runScript(kFriendWindowStubs);
    runScript(c.script);
    holdThree();
    EXPECT_EQ(colourOf(CDlgSoce_Friend::kName, 0), c.online) << c.script;
  }
}

// Only an answer of false turns a button off. A function that is nil, a CallBack that is no table,
// a string answer and a function that raises an error all leave the button on.
TEST_F(FriendsWindowTest, SelectingAnOnlineRowAsksTheScriptsForSummonAndTeleport) {
  struct Case {
    const char* script;
    bool summon;
    bool teleport;
  };
  const Case cases[] = {
      {"", true, true},
      {"summonAnswer = false", false, true},
      {"teleportAnswer = false", true, false},
      {"CallBack.canSummonFriend = nil", true, true},
      {"CallBack = 3", true, true},
      {"summonAnswer = 'yes'", true, true},
      {"CallBack.canTeleportFriend = function() error('broken') end", true, true},
  };
  for (const Case& c : cases) {
    runScript(kFriendWindowStubs);
    runScript(c.script);
    holdThree();
    // Clears the selection kept from the previous case, so that choosing row 1 is a change and the
    // scripts are asked again.
    list().resetSelectIndex();
    EXPECT_EQ(chooseRow(1), 2) << c.script;
    EXPECT_TRUE(enabled("friend.button.delfri")) << c.script;
    EXPECT_TRUE(enabled("friend.button.sendfri")) << c.script;
    EXPECT_EQ(enabled("friend.button.summon"), c.summon) << c.script;
    EXPECT_EQ(enabled("friend.button.teleport"), c.teleport) << c.script;
    // The selection is applied to all columns although the event came from the name column: the
    // level column is recoloured and the favour column's own selection moves.
    EXPECT_EQ(colourOf(CDlgSoce_Friend::kLevel, 1), kSelectOnline) << c.script;
    EXPECT_EQ(colourOf(CDlgSoce_Friend::kLevel, 0), kOnline) << c.script;
    EXPECT_EQ(dialog().column(CDlgSoce_Friend::kFavour)->getSelect(), 1) << c.script;
  }
  // Errors in the scripts are logged but do not stop the selection. The count is a lower bound, so
  // further log lines do not fail the test.
  EXPECT_GE(logLines("[LUA]error occurred when call CDlgSoce_Friend::selectIndex"), 2);
}

// An online row is chosen first, so that the buttons are on and must be switched off. An offline
// friend is settled without asking the scripts, hence the empty record, and row 0 gets its
// unselected colour back.
TEST_F(FriendsWindowTest, AnOfflineSelectionEnablesOnlyDelete) {
  holdThree();
  chooseRow(0);
  EXPECT_TRUE(enabled("friend.button.summon"));
  takeCalls();
  chooseRow(2);
  EXPECT_TRUE(enabled("friend.button.delfri"));
  EXPECT_FALSE(enabled("friend.button.sendfri"));
  EXPECT_FALSE(enabled("friend.button.summon"));
  EXPECT_FALSE(enabled("friend.button.teleport"));
  EXPECT_EQ(takeCalls(), "");
  EXPECT_EQ(colourOf(CDlgSoce_Friend::kName, 2), kSelectOffline);
  EXPECT_EQ(colourOf(CDlgSoce_Friend::kName, 0), kOnline);
}

// Each change of selection posts one event, whether it picks a row or clears it.
TEST_F(FriendsWindowTest, RowMinusOneClearsTheSelectionOnceWithOneEvent) {
  holdThree();
  chooseRow(1);
  EXPECT_EQ(takePort(), (std::vector<std::string>{"event 8 0 0"}));
  chooseRow(-1);
  EXPECT_EQ(dialog().selectedRow(), -1);
  for (const char* name : {"friend.button.delfri", "friend.button.sendfri", "friend.button.summon",
                           "friend.button.teleport"})
    EXPECT_FALSE(enabled(name)) << name;
  EXPECT_EQ(takePort(), (std::vector<std::string>{"event 8 0 0"}));
  // Nothing is selected any more, so clearing again is no change. Row 3 is one past the last of
  // the three rows and is ignored too; neither posts an event.
  chooseRow(-1);
  chooseRow(3);
  EXPECT_EQ(takePort(), (std::vector<std::string>{}));
}

// A refresh asks the scripts about the selected friend again before it passes on the name.
TEST_F(FriendsWindowTest, TheRefreshTellsTheTemporaryListTheSelectedName) {
  holdThree();
  chooseRow(0);
  takeCalls();
  dialog().RefreshFriListBox();
  EXPECT_EQ(takeCalls(), "canSummonFriend, canTeleportFriend, UpdataBtns Bea");
  // Friend 2 goes offline: the selected row is now friend 9's.
  ASSERT_EQ(deliver(friends_test::stateMessage(2, 0, 0)), 0);
  EXPECT_EQ(takeCalls(), "canSummonFriend, canTeleportFriend, UpdataBtns Ivo");
  for (const char* script : {"FriendTemporary.UpdataBtns = function() error('x') end",
                             "FriendTemporary.UpdataBtns = nil", "FriendTemporary = 1"}) {
    // The rows must be filled whatever the script does, so each broken form is followed by a
    // refresh and a count of the rows.
    runScript(script);
    dialog().RefreshFriListBox();
    EXPECT_EQ(dialog().column(CDlgSoce_Friend::kName)->getItemCount(), 3) << script;
  }
  // The three broken forms together log a single line of this text.
  EXPECT_EQ(logLines("[LUA]error occurred when call CDlgSoce_Friend::RefreshFriListBox"), 1);
}

TEST_F(FriendsWindowTest, EachViewShowsItsButtons) {
  struct Case {
    int32_t view;
    std::vector<bool> shown;  // add, send, summon, mass send, teleport
  };
  // The flags follow the order of the buttons array below, not the order of the layout. View 7
  // stands for a number without buttons of its own.
  const Case cases[] = {{0, {true, true, true, true, true}},
                        {1, {false, false, false, false, false}},
                        {2, {true, false, false, false, false}},
                        {3, {true, false, false, false, false}},
                        {7, {false, false, false, false, false}}};
  const char* buttons[] = {"friend.button.addfri", "friend.button.sendfri", "friend.button.summon",
                           "friend.button.masssent", "friend.button.teleport"};
  dialog().Show(true, false);
  for (const Case& c : cases) {
    // Checks a box beforehand, so that finding all four unchecked afterwards shows that the switch
    // cleared them.
    static_cast<orvix::engine::GUI_checkbox*>(control("friend.checkbox.enemylist"))
        ->setChecked(true);
    dialog().setSelectState(c.view);
    EXPECT_EQ(dialog().view(), c.view);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(shown(buttons[i]), c.shown[i]) << c.view << buttons[i];
    for (const char* box : {"friend.checkbox.friend", "friend.checkbox.temporary",
                            "friend.checkbox.blacklist", "friend.checkbox.enemylist"})
      EXPECT_FALSE(checked(box)) << c.view << box;
    EXPECT_EQ(takeCalls(), "onSelectChange") << c.view;
  }
  // Without the script's table the view still switches, and the lack is logged once.
  runScript("FriendTemporary = nil");
  dialog().setSelectState(0);
  EXPECT_EQ(logLines("[FriendTemporary]"), 1);
}

// Outside view 0 a refresh neither refills the columns nor calls the scripts, so rows the scripts
// put there survive. A selection event is also left alone: it returns 0, where choosing a row in
// view 0 gives 2, and no row becomes selected.
TEST_F(FriendsWindowTest, OtherViewsLeaveTheColumnsToTheScripts) {
  holdThree();
  dialog().setSelectState(2);
  dialog().column(CDlgSoce_Friend::kName)->clearItems();
  dialog().column(CDlgSoce_Friend::kName)->addItem("scripted");
  takeCalls();
  dialog().RefreshFriListBox();
  EXPECT_EQ(texts(CDlgSoce_Friend::kName), (std::vector<std::string>{"scripted"}));
  EXPECT_EQ(takeCalls(), "");
  EXPECT_EQ(send(orvix::engine::kEventSelection, dialog().column(CDlgSoce_Friend::kName), 0), 0);
  EXPECT_EQ(dialog().selectedRow(), -1);
}

TEST_F(FriendsWindowTest, TheColumnsScrollAsOne) {
  std::vector<FriendValues> many;
  // Thirty rows of 16 need 480 in a column 200 high, which leaves room to scroll past position 5.
  for (int32_t id = 1; id <= 30; ++id) many.push_back({id, "F" + std::to_string(id), true});
  hold(many);
  auto* favourBar = dynamic_cast<orvix::engine::GUI_scrollbar*>(
      dialog().column(CDlgSoce_Friend::kFavour)->getScrollBar());
  ASSERT_NE(favourBar, nullptr);
  orvix::engine::GUI_scrollbar* list = dialog().scrollList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isEnabled());
  EXPECT_GT(list->getMax(), 5);
  // The bar is moved and the event is sent as two separate steps, because the test calls the
  // window directly. The first event comes from the favour column's bar, the second from the
  // window's own bar, so both directions are covered.
  favourBar->setPosition(5, false, false);
  EXPECT_EQ(send(orvix::engine::kEventScroll, favourBar, 5, 0), 0);
  for (int32_t i = 0; i < CDlgSoce_Friend::kColumns; ++i)
    EXPECT_EQ(dialog().column(static_cast<Column>(i))->getFirstVisible(), 5) << i;
  EXPECT_EQ(list->getPosition(), 5);
  list->setPosition(3, false, false);
  send(orvix::engine::kEventScroll, list, 3, 5);
  for (int32_t i = 0; i < CDlgSoce_Friend::kColumns; ++i)
    EXPECT_EQ(dialog().column(static_cast<Column>(i))->getFirstVisible(), 3) << i;
}

TEST_F(FriendsWindowTest, TheNameListPopUpGetsTheRowsAndItsChoice) {
  // The callbacks write into this local in the order they are called, so the expected lists check
  // the order as well as the calls.
  std::vector<std::string> seen;
  DialogNeighbours& neighbours = Neighbours();
  neighbours.nameList.clear = [&] { seen.push_back("clear"); };
  neighbours.nameList.addRow = [&](const std::string& name) { seen.push_back("add " + name); };
  neighbours.nameList.colourRow = [&](int32_t row, int32_t r, int32_t g, int32_t b, int32_t) {
    seen.push_back("colour " + std::to_string(row) + " " + std::to_string(r) + "," +
                   std::to_string(g) + "," + std::to_string(b));
  };
  neighbours.nameList.select = [&](int32_t row) {
    seen.push_back("select " + std::to_string(row));
  };
  holdThree();
  // Drops the lines written while holdThree filled the rows, leaving those of one refresh.
  seen.clear();
  dialog().RefreshFriListBox();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"clear", "add Bea", "colour 0 0,200,0", "add Ivo",
                                      "colour 1 0,200,0", "add Eve", "colour 2 120,120,120"}));
  seen.clear();
  // Selects the row first and then recolours all rows. Eve is offline, so row 2 gets the offline
  // selection colour 0,0,255.
  EXPECT_EQ(dialog().pickNameListRow(2), "Eve");
  EXPECT_EQ(seen, (std::vector<std::string>{"select 2", "colour 0 0,200,0", "colour 1 0,200,0",
                                            "colour 2 0,0,255"}));
  seen.clear();
  // Rows 3 and -1 lie on either side of the valid 0 to 2. Both give no name and touch nothing in
  // the pop-up.
  EXPECT_EQ(dialog().pickNameListRow(3), std::nullopt);
  EXPECT_EQ(dialog().pickNameListRow(-1), std::nullopt);
  EXPECT_TRUE(seen.empty());
}

// A layout without one control: the window binds the rest, fills its
// rows, switches views and takes clicks on the rest.
class FriendsWindowWithoutTest : public FriendsWindowTest,
                                 public ::testing::WithParamInterface<const char*> {
 protected:
  // SetUp calls this, so the parameter decides which control is absent before the layout is
  // written.
  std::set<std::string> without() const override { return {GetParam()}; }
};

// Mostly checks that nothing dereferences the absent control while rows are chosen, views switched
// and buttons clicked.
TEST_P(FriendsWindowWithoutTest, TheOtherControlsStillWork) {
  holdThree();
  chooseRow(1);
  // The selection event is sent through the name column, so without that column nothing gets
  // selected. The conversion to std::string makes this compare the text, not the pointers.
  EXPECT_EQ(dialog().selectedRow(), GetParam() == std::string("friend.listbox.name") ? -1 : 1);
  dialog().setSelectState(3);
  dialog().setSelectState(0);
  for (const char* name : kFriendWindowControls)
    if (name != std::string(GetParam())) send(orvix::engine::kEventClick, control(name));
  hud::CInputBox::Instance()->Show(false, false);
  dialog().RefreshFriListBox();
  // The clicks include the delete button, yet the list still holds all three friends.
  EXPECT_EQ(list().friendCount(), 3);
}

// Takes its cases from the array of names, so a control added there is tested without a change
// here.
INSTANTIATE_TEST_SUITE_P(EachControl, FriendsWindowWithoutTest,
                         ::testing::ValuesIn(kFriendWindowControls));

}  // namespace
}  // namespace client::dialogs::test
