// The friends window's actions: the add box and its limit, the delete
// question, the private line, the summon and teleport hooks, the buttons
// without a selection, the tab boxes, the enemy view's scripts, the
// tooltips of each view, the social pop-up menu and the window's showing.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "client/dialogs/social/chat_input_fixture.h"
#include "client/hud/common/input_box.h"
#include "friends_window_fixture.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/popup_menu_dialog.h"

namespace client::dialogs::test {
namespace {

// Works the friends window through clicks and GUI events and checks what leaves it: requests in
// port.sent, questions in port.boxes, calls to the Lua stubs read by takeCalls, and positions
// given to the summon and teleport hooks. A test usually fills the list, selects a row, empties
// the recorders and then acts, so that only the action's own effects are compared. Much of it
// concerns refusals: rows that do not exist, a full list, and scripts that are missing, answer the
// wrong type or raise an error.
std::string bytesOf(const cvgame::msg::Bytes& bytes, size_t count) {
  std::string line;
  // Stops at the shorter of count and the message's length, so a short message gives a short line
  // and fails the comparison without reading past its end.
  for (size_t i = 0; i < count && i < bytes.size(); ++i)
    line += (line.empty() ? "" : " ") + std::to_string(bytes[i]);
  return line;
}

TEST_F(FriendsWindowTest, SixtyFriendsRefuseTheAddBox) {
  std::vector<FriendValues> sixty;
  // Sixty is the first count refused here; the click is still answered with 2, and the hint
  // carries the number.
  for (int32_t id = 1; id <= 60; ++id) sixty.push_back({id, "F" + std::to_string(id), true});
  hold(sixty);
  EXPECT_EQ(click("friend.button.addfri"), 2);
  EXPECT_EQ(takePort(), (std::vector<std::string>{"hint FRIENDLIST_FULL 60"}));
  EXPECT_FALSE(hud::CInputBox::isShow());
}

TEST_F(FriendsWindowTest, TheAddBoxAddsByNameAndASecondClickClosesIt) {
  holdThree();
  EXPECT_EQ(click("friend.button.addfri"), 2);
  hud::CInputBox* box = hud::CInputBox::existing();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(hud::CInputBox::isShow());
  EXPECT_EQ(box->limit(), -1);
  // The click that closes the box counts as neither OK nor cancel: nothing is sent.
  EXPECT_EQ(click("friend.button.addfri"), 2);
  EXPECT_FALSE(hud::CInputBox::isShow());
  EXPECT_TRUE(port.sent.empty());

  click("friend.button.addfri");
  // The box pointer from the first opening is used again, so the test relies on the input box
  // being kept and not rebuilt when it closes.
  auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(box->findCtrl("inputbox.edit.input"));
  ASSERT_NE(edit, nullptr);
  edit->setCaption("Zed");
  box->pressOk();
  ASSERT_EQ(port.sent.size(), 1u);
  // 110 0 is the message id, low byte first, then comes a byte 1, and the name starts at offset 3:
  // 90 101 100 is "Zed", closed by a 0.
  EXPECT_EQ(bytesOf(port.sent[0], 7), "110 0 1 90 101 100 0");
  EXPECT_EQ(port.sent[0].size(), 34u);
  EXPECT_FALSE(hud::CInputBox::isShow());
  // The second button only closes.
  click("friend.button.addfri");
  // The count stays at the one request sent by OK.
  box->pressCancel();
  EXPECT_EQ(port.sent.size(), 1u);
}

TEST_F(FriendsWindowTest, DeleteAsksAndOkSendsTheFriendsId) {
  holdThree();
  // Row 1 shows Ivo, whose id is 9; the request below carries that id and not the row.
  chooseRow(1);
  takePort();
  EXPECT_EQ(click("friend.button.delfri"), 2);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, "DEL_FRIEND Ivo");
  EXPECT_EQ(port.boxes[0].buttons, 3);
  // The second button has no callback, so declining needs no handling. The request is sent only
  // when the first callback runs.
  EXPECT_FALSE(port.boxes[0].second);
  EXPECT_TRUE(port.sent.empty());
  port.boxes[0].first();
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(bytesOf(port.sent[0], 6), "117 0 9 0 0 0");
  // With three rows, -1 and 3 lie just outside the range 0 to 2. Neither opens another question.
  dialog().askDeleteRow(-1);
  dialog().askDeleteRow(3);
  EXPECT_EQ(port.boxes.size(), 1u);
}

TEST_F(FriendsWindowTest, SendOpensAPrivateLineToTheSelectedFriend) {
  // The layout is written before the click that opens the chat dialog.
  writeLayout("chat.xml", ChatLayout());
  holdThree();
  // Row 3 is one past the last, and the refusal comes before any chat dialog is created.
  dialog().sendMsgToRow(3);
  EXPECT_EQ(CDlgChat::existing(), nullptr);
  chooseRow(0);
  EXPECT_EQ(click("friend.button.sendfri"), 2);
  CDlgChat* chat = CDlgChat::existing();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->chatType(), 3);
  EXPECT_EQ(chat->whisperTarget(), "Bea");
}

TEST_F(FriendsWindowTest, SummonAndTeleportHandTheSelectedPositionToTheirChains) {
  std::vector<std::string> chains;
  // The hook holds a reference to the local chains, so it may be called only while this test body
  // runs.
  dialog().summonFriend = [&](int32_t position) {
    chains.push_back("summon " + std::to_string(position));
  };
  dialog().teleportToFriend = [&](int32_t position) {
    chains.push_back("teleport " + std::to_string(position));
  };
  holdThree();
  // Row and list position differ: the window shows Ivo in row 1, but the chains receive his list
  // position, 2.
  chooseRow(1);
  takeCalls();
  EXPECT_EQ(click("friend.button.summon"), 2);
  // Only the summon button asks a script first; the teleport click leaves the calls empty.
  EXPECT_EQ(takeCalls(), "checkCanSummon");
  EXPECT_EQ(click("friend.button.teleport"), 2);
  EXPECT_EQ(takeCalls(), "");
  EXPECT_EQ(chains, (std::vector<std::string>{"summon 2", "teleport 2"}));
  dialog().disableSummonButton();
  dialog().disableTeleportButton();
  EXPECT_FALSE(enabled("friend.button.summon"));
  EXPECT_FALSE(enabled("friend.button.teleport"));
  // A missing or broken check still summons.
  for (const char* script : {"EnchantItem = nil", "EnchantItem = {checkCanSummon = 4}",
                             "EnchantItem = {checkCanSummon = function() error('x') end}"}) {
    runScript(script);
    click("friend.button.summon");
  }
  EXPECT_EQ(chains.size(), 5u);
  EXPECT_EQ(logLines("[LUA]error occurred when call CDlgSoce_Friend::ProcessMsg"), 1);
}

// The buttons that act on a friend do nothing without a selected row that
// still exists, even when a script has enabled them.
TEST_F(FriendsWindowTest, SelectionButtonsDoNothingWithoutASelectedRow) {
  int chains = 0;
  dialog().summonFriend = [&](int32_t) { ++chains; };
  dialog().teleportToFriend = [&](int32_t) { ++chains; };
  holdThree();
  const char* buttons[] = {"friend.button.delfri", "friend.button.sendfri", "friend.button.summon",
                           "friend.button.teleport"};
  // First without a selection, then with an index whose row has gone.
  for (const bool rowGone : {false, true}) {
    if (rowGone) {
      chooseRow(2);
      // The list loses its offline friend; the selection still names row 2.
      list().setSelectIndex(2);
      ASSERT_EQ(deliver(friends_test::deleteMessage(5)), 0);
      // Set again after the delete, so the index names row 2 whatever the delete did to it. Only
      // rows 0 and 1 are left by then.
      list().setSelectIndex(2);
    } else {
      list().resetSelectIndex();
    }
    takeCalls();
    for (const char* name : buttons) {
      // Enabling the button by hand shows that the refusal comes from the handler and not from the
      // button's state.
      control(name)->setEnable(true);
      EXPECT_EQ(click(name), 2) << name;
    }
    EXPECT_TRUE(port.boxes.empty()) << rowGone;
    EXPECT_EQ(chains, 0) << rowGone;
    // Not even checkCanSummon is called, so the selection is tested before the script.
    EXPECT_EQ(takeCalls(), "") << rowGone;
  }
}

TEST_F(FriendsWindowTest, TheTabBoxesKeepTheFriendViewOrOpenTheScriptsWindows) {
  struct Case {
    const char* box;
    int32_t answer;
    const char* calls;
    bool checkedAfter;
  };
  // Family and master open a script's window and lose their check mark, because the friend view
  // stays. The pal box keeps its mark and calls nothing. The friend box is the one answered with
  // 0.
  const Case cases[] = {
      {"friend.checkbox.family", 2, "ShowFamily", false},
      {"friend.checkbox.master", 2, "ShowMaster", false},
      {"friend.checkbox.pal", 2, "", true},
      {"friend.checkbox.friend", 0, "UpdataBtns 0", true},
  };
  holdThree();
  for (const Case& c : cases) {
    // Checked beforehand, so that an unchecked box afterwards can only be the handler's work.
    static_cast<orvix::engine::GUI_checkbox*>(control(c.box))->setChecked(true);
    EXPECT_EQ(click(c.box), c.answer) << c.box;
    EXPECT_EQ(takeCalls(), c.calls) << c.box;
    EXPECT_EQ(checked(c.box), c.checkedAfter) << c.box;
  }
  // Without the script function the click is still answered with 2.
  runScript("Sociality.ShowFamily = nil");
  EXPECT_EQ(click("friend.checkbox.family"), 2);
  // The enemy box is the one that changes the view, to 3.
  EXPECT_EQ(click("friend.checkbox.enemylist"), 2);
  EXPECT_EQ(dialog().view(), 3);
}

TEST_F(FriendsWindowTest, TheEnemyViewHandsOtherEventsToTheScripts) {
  struct Case {
    const char* script;
    int32_t answer;
  };
  // The plain stub's 7 is passed on as the event's answer; a string, a missing function and a
  // raised error each fall back to 2.
  const Case cases[] = {{"", 7},
                        {"socAnswer = 'seven'", 2},
                        {"Sociality.processSocFriend = nil", 2},
                        {"Sociality.processSocFriend = function() error('x') end", 2}};
  for (const Case& c : cases) {
    // The stubs are loaded afresh because the case before may have replaced processSocFriend or
    // its answer.
    runScript(kFriendWindowStubs);
    runScript(c.script);
    dialog().setSelectState(3);
    takeCalls();
    EXPECT_EQ(send(orvix::engine::kEventMouseEnter, control("friend.listbox.lvl")), c.answer)
        << c.script;
    // In the enemy view even the add button goes to the script, so no input box opens.
    EXPECT_EQ(click("friend.button.addfri"), c.answer) << c.script;
    EXPECT_FALSE(hud::CInputBox::isShow());
  }
  // Three broken cases with two events each make six fallbacks, but only four of them write this
  // line.
  EXPECT_EQ(logLines("[LUA]error occurred when call [CDlgSoce_Friend::ProcessMsg] "
                     "Sociality.processSocFriend"),
            4);
  runScript(kFriendWindowStubs);
  takeCalls();
  send(orvix::engine::kEventMouseEnter, control("friend.listbox.lvl"));
  EXPECT_EQ(takeCalls(), "processSocFriend 1");
  // Back in view 0 the same mouse event no longer reaches the script. A double click is answered
  // with 2 on the level column but 0 on the sex column.
  dialog().setSelectState(0);
  EXPECT_EQ(send(orvix::engine::kEventMouseEnter, control("friend.listbox.lvl")), 0);
  EXPECT_EQ(send(orvix::engine::kEventDoubleClick, control("friend.listbox.lvl")), 2);
  EXPECT_EQ(send(orvix::engine::kEventDoubleClick, control("friend.listbox.sex")), 0);
}

TEST_F(FriendsWindowTest, TooltipsFollowTheView) {
  struct Case {
    int32_t view;
    const char* control;
    int32_t row;
    const char* line;  // null: no tooltip
  };
  // The friend view has a tooltip on the name column only, view 1 none on the name, and view 2 on
  // level and sex but not on favortoother. Rows -1 and 3 check the two ends of the three rows. The
  // enemy view takes row 4 although only three friends are held, because its text comes from the
  // script.
  const Case cases[] = {
      {0, "friend.listbox.name", 0, "TO_START_CHAT Bea"},
      {0, "friend.listbox.name", 2, "TO_START_CHAT Eve"},
      {0, "friend.listbox.name", 3, nullptr},
      {0, "friend.listbox.name", -1, nullptr},
      {0, "friend.listbox.lvl", 0, nullptr},
      {1, "friend.listbox.name", 0, nullptr},
      {2, "friend.listbox.lvl", 0, "BLACKLIST_PROMPT Bea 22 "},
      {2, "friend.listbox.sex", 1, "BLACKLIST_PROMPT Ivo 19 "},
      {2, "friend.listbox.favortoother", 0, nullptr},
      {2, "friend.listbox.lvl", -1, nullptr},
      {3, "friend.listbox.job", 4, "enemy line"},
      {3, "friend.listbox.job", -1, nullptr},
  };
  holdThree();
  for (const Case& c : cases) {
    dialog().setSelectState(c.view);
    takeCalls();
    // OnPrompt gets only the control, so the row has to be set beforehand.
    dialog().setPromptTarget(control(c.control), c.row, 6);
    orvix::engine::SuPrompt prompt;
    const bool shown = dialog().OnPrompt(control(c.control), &prompt);
    EXPECT_EQ(shown, c.line != nullptr) << c.view << c.control << c.row;
    if (c.line == nullptr || prompt.lines.empty()) continue;
    const std::u16string& text = prompt.lines[0].text;
    // Copies each UTF-16 unit into one char, which fits only because the expected texts are ASCII.
    const std::string line(text.begin(), text.end());
    // The blacklist line goes on after the expected text, so only its start is compared.
    if (c.view == 2)
      EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
    else
      EXPECT_EQ(line, c.line);
  }
  dialog().setSelectState(3);
  takeCalls();
  dialog().setPromptTarget(control("friend.listbox.job"), 4, 6);
  orvix::engine::SuPrompt prompt;
  dialog().OnPrompt(control("friend.listbox.job"), &prompt);
  // Control, row and the third value of setPromptTarget reach the script unchanged.
  EXPECT_EQ(takeCalls(), "enemyPrompt friend.listbox.job 4 6");
  // A number instead of a text, or no function at all, means no tooltip.
  for (const char* script : {"enemyLine = 5", "Sociality.getEnemyPromptInfoString = nil"}) {
    runScript(script);
    orvix::engine::SuPrompt none;
    EXPECT_FALSE(dialog().OnPrompt(control("friend.listbox.job"), &none)) << script;
  }
}

TEST_F(FriendsWindowTest, TheSocialMenuHasTheItemsOfItsMode) {
  // An item left from an earlier menu shows that OnMenuCallBack empties the list even when it adds
  // nothing itself.
  orvix::engine::CDlgPopMenu::AddMenuItem("left over", 9, true, false, nullptr);
  orvix::engine::CDlgPopMenu::hide();
  // Mode 2 calls both state checks but ends with no items and no menu shown.
  dialog().OnMenuCallBack(10, 10, 2, "Ivo");
  EXPECT_TRUE(orvix::engine::CDlgPopMenu::instance()->items().empty());
  EXPECT_FALSE(orvix::engine::CDlgPopMenu::isShown());
  EXPECT_EQ(takeCalls(), "CheckInviteBtnState 2, CheckChatBtnState 2");
  struct Case {
    int32_t mode;
    std::vector<uint32_t> ids;
  };
  // Mode 0 has the fullest menu; mode 1 lacks item 3, and mode 4 lacks item 5 as well.
  const Case cases[] = {{0, {3, 5, 0, 6}}, {1, {5, 0, 6}}, {4, {0, 6}}};
  for (const Case& c : cases) {
    dialog().OnMenuCallBack(10, 10, c.mode, "Ivo");
    std::vector<uint32_t> ids;
    std::vector<std::string> captions;
    for (const auto& [key, item] : orvix::engine::CDlgPopMenu::instance()->items())
      ids.push_back(item.id), captions.push_back(item.button->getCaption());
    // Both lists are sorted, so the test pins which items exist and not their order.
    std::sort(ids.begin(), ids.end());
    std::vector<uint32_t> expected = c.ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << c.mode;
    const std::string mode = std::to_string(c.mode);
    EXPECT_EQ(takeCalls(), "CheckInviteBtnState " + mode + ", CheckChatBtnState " + mode);
    EXPECT_NE(std::find(captions.begin(), captions.end(), "INVITE_PLAYER"), captions.end());
  }
  // Once this hook is set, its text takes the place of the plain INVITE_PLAYER caption.
  dialog().teamCaption = [](const std::string& name) { return "team " + name; };
  dialog().OnMenuCallBack(10, 10, 1, "Ivo");
  orvix::engine::CDlgPopMenu* menu = orvix::engine::CDlgPopMenu::instance();
  // Plain pointers to buttons the menu owns, good only until its items are rebuilt.
  std::map<std::string, orvix::engine::Widget*> buttons;
  for (const auto& [key, item] : menu->items())
    buttons[item.button->getCaption()] = item.button.get();
  ASSERT_EQ(buttons.count("team Ivo"), 1u);
  ASSERT_EQ(buttons.count("CHAT_FRIEND"), 1u);
  takeCalls();
  orvix::engine::GUIEvent chosen = event(orvix::engine::kEventLeftDown, buttons["CHAT_FRIEND"]);
  menu->ProcessMsg(&chosen);
  // The script receives the item's id, 5 for the chat entry, and not its caption.
  EXPECT_EQ(takeCalls(), "CallBackOnPopMenu 5");
  // The menu is a shared instance, so it is hidden before the next test.
  orvix::engine::CDlgPopMenu::hide();
}

TEST_F(FriendsWindowTest, ShowFriendWindowShowsAndRefreshesOrHides) {
  holdThree();
  // The emptied name column makes the refresh visible: three names after showing can only have
  // been filled in again.
  dialog().column(CDlgSoce_Friend::kName)->clearItems();
  EXPECT_FALSE(dialog().isShow());
  dialog().toggleShown();
  EXPECT_TRUE(dialog().isShow());
  EXPECT_EQ(texts(CDlgSoce_Friend::kName).size(), 3u);
  dialog().toggleShown();
  EXPECT_FALSE(dialog().isShow());
}

TEST_F(FriendsWindowTest, TheCloseButtonHidesAndTellsTheSocialMenu) {
  dialog().toggleShown();
  takeCalls();
  orvix::engine::GUI_window* window = dialog().getWindow();
  ASSERT_NE(window, nullptr);
  orvix::engine::Widget* close = window->getCloseButton().get();
  // The button depends on the style in use, so its absence skips the test instead of failing it.
  if (close == nullptr) GTEST_SKIP() << "the test style gives the window no close button";
  EXPECT_EQ(send(orvix::engine::kEventClick, close), 2);
  EXPECT_FALSE(dialog().isShow());
  // Closing by the button also calls the script's SocialMenu.Hide, besides hiding the window.
  EXPECT_EQ(takeCalls(), "SocialMenu.Hide");
}

}  // namespace
}  // namespace client::dialogs::test
