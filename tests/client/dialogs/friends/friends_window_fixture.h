/*
 * Writes the window's layout and string table to disk, loads the stub scripts and gives the window
 * a recording port, so that a test can drive it with hand-made GUI events and encoded friend
 * messages. A test usually puts friends into the list with hold, acts through click, chooseRow,
 * send or deliver, and then compares what was recorded. There are two records: script calls, read
 * and emptied by takeCalls, and port calls, read and emptied by takePort. SetUp and hold empty
 * both, so a later comparison sees only the test's own steps. The layout's control names, the
 * stubs' colours and the fixture's constants repeat each other and must change together.
 */
#pragma once
// The headless friends window: "soce_friend.xml" (optionally without some
// of its controls) beside the input box, the friend list speaking through
// the recording port of the list's tests, the string table's keys as
// texts that name them, and the scripts the window calls as stubs that
// record each call in "calls". A test sets its own answers through the
// globals the stubs read.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/friends/friend_list_fixture.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/friends_dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "support/gui_script_support.h"

namespace client::dialogs::test {

using friends_test::FriendValues;

// Every control's name, in the window's order.
inline constexpr const char* kFriendWindowControls[] = {
    "friend.listbox.sex",        "friend.listbox.name",         "friend.listbox.job",
    "friend.listbox.lvl",        "friend.listbox.favortoother", "friend.checkbox.friend",
    "friend.checkbox.temporary", "friend.checkbox.blacklist",   "friend.checkbox.enemylist",
    "friend.button.addfri",      "friend.button.delfri",        "friend.button.sendfri",
    "friend.button.summon",      "friend.button.teleport",      "friend.button.masssent",
    "friend.tatictext.favor",    "friend.checkbox.pal",         "friend.checkbox.family",
    "friend.checkbox.master",    "soce_friend_scrollbar_scr1"};

// Builds the layout as text, leaving out each child whose name is in the set. A name that matches
// no control is ignored, so a misspelt one removes nothing and the full window is written.
inline std::string FriendWindowLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "soce_friend", {20, 20, 420, 360}};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  // The columns stand edge to edge: 10 + 30 = 40, 40 + 120 = 160, 160 + 80 = 240, 240 + 40 = 280,
  // ending at 360. The third number is the width, and the rows test repeats these five widths, so
  // a change here needs one there.
  add("listbox", "friend.listbox.sex", {10, 60, 30, 200});
  add("listbox", "friend.listbox.name", {40, 60, 120, 200});
  add("listbox", "friend.listbox.job", {160, 60, 80, 200});
  add("listbox", "friend.listbox.lvl", {240, 60, 40, 200});
  add("listbox", "friend.listbox.favortoother", {280, 60, 80, 200});
  add("checkbox", "friend.checkbox.friend", {10, 30, 60, 20});
  add("checkbox", "friend.checkbox.temporary", {70, 30, 60, 20});
  add("checkbox", "friend.checkbox.blacklist", {130, 30, 60, 20});
  add("checkbox", "friend.checkbox.enemylist", {190, 30, 60, 20});
  add("button", "friend.button.addfri", {10, 280, 60, 24});
  add("button", "friend.button.delfri", {75, 280, 60, 24});
  add("button", "friend.button.sendfri", {140, 280, 60, 24});
  add("button", "friend.button.summon", {205, 280, 60, 24});
  add("button", "friend.button.teleport", {270, 280, 60, 24});
  add("button", "friend.button.masssent", {335, 280, 60, 24});
  // The id is matched letter for letter with the entry in kFriendWindowControls, so both must keep
  // this spelling even though the control's type is "statictext".
  add("statictext", "friend.tatictext.favor", {280, 40, 80, 16});
  add("checkbox", "friend.checkbox.pal", {10, 320, 60, 20});
  add("checkbox", "friend.checkbox.family", {70, 320, 60, 20});
  add("checkbox", "friend.checkbox.master", {130, 320, 60, 20});
  add("scrollbar", "soce_friend_scrollbar_scr1", {380, 60, 16, 200});
  return orvix::test::WriteAttributeLayout({window});
}

// The scripts the window reaches: each call one entry of "calls"; the
// answers are the globals summonAnswer, teleportAnswer, socAnswer and
// enemyLine.
inline constexpr const char* kFriendWindowStubs = R"(
summonAnswer = true
teleportAnswer = true
socAnswer = 7
enemyLine = "enemy line"
local function note(name, ...)
  local words = {name}
  for _, v in ipairs({...}) do table.insert(words, tostring(v)) end
  table.insert(calls, table.concat(words, " "))
end
FriendTemporary = {
  UpdataBtns = function(who) note("UpdataBtns", who) end,
  onSelectChange = function() note("onSelectChange") end,
}
CallBack = {
  canSummonFriend = function() note("canSummonFriend") return summonAnswer end,
  canTeleportFriend = function() note("canTeleportFriend") return teleportAnswer end,
}
EnchantItem = {checkCanSummon = function() note("checkCanSummon") end}
Sociality = {
  SocFriendColor = {colorOnline = {0, 200, 0, 255}, colorOffline = {120, 120, 120, 255},
                    colorSelectOnline = {255, 255, 0, 255}, colorSelectOffline = {0, 0, 255, 255}},
  ShowFamily = function() note("ShowFamily") end,
  ShowMaster = function() note("ShowMaster") end,
  processSocFriend = function(event) note("processSocFriend", event.Type) return socAnswer end,
  getEnemyPromptInfoString = function(name, row, extra)
    note("enemyPrompt", name, row, extra) return enemyLine
  end,
}
SocialMenu = {
  Hide = function() note("SocialMenu.Hide") end,
  CheckInviteBtnState = function(mode) note("CheckInviteBtnState", mode) return true end,
  CheckChatBtnState = function(mode) note("CheckChatBtnState", mode) return true end,
  CallBackOnPopMenu = function(id) note("CallBackOnPopMenu", id) end,
}
)";

// The globals TearDown sets to nil. A global added to the stubs belongs here too, or it stays set
// after the test; "note" is a Lua local and needs no entry.
inline constexpr const char* kFriendWindowGlobals[] = {
    "FriendTemporary", "CallBack",       "EnchantItem", "Sociality", "SocialMenu",
    "summonAnswer",    "teleportAnswer", "socAnswer",   "enemyLine"};

class FriendsWindowTest : public InventoryTest {
 protected:
  // The order matters: the layout, the strings and the stubs are in place before dialog() is first
  // used. The records are emptied last, so that calls made while the window is set up don't count
  // towards a test's expectations.
  void SetUp() override {
    InventoryTest::SetUp();
    orvix::test::GuiScriptState();
    // without() is virtual and is asked here rather than in a constructor, where a derived
    // fixture's override would not yet apply.
    writeLayout("soce_friend.xml", FriendWindowLayout(without()));
    writeData("stringres.xml", kStrings);
    cvdata::StringRes::instance().load();
    runScript(kFriendWindowStubs);
    dialog().setPort(&port);
    takeCalls();
    port.calls.clear();
    log_.clear();
  }
  // Destroys the windows first, while the port and the script globals they may use still exist,
  // and leaves the base fixture's cleanup for last.
  void TearDown() override {
    CDlgSoce_Friend::destroy();
    CDlgChat::destroy();
    std::string clear;
    // Joins one script such as "FriendTemporary = nil CallBack = nil ", which Lua accepts because
    // statements need no separator.
    for (const char* name : kFriendWindowGlobals) clear += std::string(name) + " = nil ";
    runScript(clear);
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }
  // The controls a test's layout leaves out.
  virtual std::set<std::string> without() const { return {}; }

  CDlgSoce_Friend& dialog() { return *CDlgSoce_Friend::Instance(); }
  FriendList& list() { return dialog().list(); }
  // Passes an encoded message to the list as if it had arrived. The type is read from the first
  // two bytes, low byte first, so 0x34 0x12 gives 0x1234; the buffer must hold at least those two.
  // The whole buffer, type included, goes to handle, whose result is returned.
  int32_t deliver(const cvgame::msg::Bytes& bytes) {
    return list().handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                         static_cast<uint32_t>(bytes.size()));
  }
  // The list holds the friends; the port and the scripts have seen nothing.
  void hold(const std::vector<FriendValues>& friends) {
    // Starts from an empty list, so that the friends replace those of an earlier call instead of
    // joining them. With no friends given, no message is sent.
    list().clearFriends();
    if (!friends.empty()) {
      // A failed ASSERT leaves only hold, not the test that called it, and the records are then
      // not emptied.
      ASSERT_EQ(deliver(friends_test::listMessage(friends)), 0);
    }
    port.calls.clear();
    takeCalls();
  }
  // Friends 5 (offline), 9 and 2 (online).
  void holdThree() {
    // The friends are given out of order on purpose: the window shows Bea in row 0, Ivo in row 1
    // and Eve in row 2. The second number from the left of the last four is unused by the columns'
    // tests; the first is the favour and the last the level.
    hold({{5, "Eve", false, 50, 0, 0, 12},
          {9, "Ivo", true, 90, 0, 0, 19},
          {2, "Bea", true, 20, 0, 0, 22}});
  }
  // Hands one event straight to the window and returns its result. The record is a local, so it is
  // valid only during the call.
  int32_t send(uint32_t type, orvix::engine::Widget* widget, uint32_t data1 = 0,
               uint32_t data2 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1, data2);
    return dialog().ProcessMsg(&record);
  }
  int32_t click(const char* name) { return send(orvix::engine::kEventClick, control(name)); }
  // Reports a selection on the name column without changing the list box itself. Row -1 travels as
  // 0xFFFFFFFF, which is how a test clears the selection.
  int32_t chooseRow(int32_t row) {
    return send(orvix::engine::kEventSelection, dialog().column(CDlgSoce_Friend::kName),
                static_cast<uint32_t>(row));
  }
  orvix::engine::Widget* control(const char* name) { return dialog().control(name); }
  // Like shown and checked, this dereferences the control, so the name must be in the test's
  // layout.
  bool enabled(const char* name) { return control(name)->isEnabled(); }
  bool shown(const char* name) { return control(name)->isVisible(); }
  bool checked(const char* name) {
    // The cast is unchecked, so only names of checkboxes may be passed.
    return static_cast<orvix::engine::GUI_checkbox*>(control(name))->isChecked();
  }
  // The texts of a column's rows.
  std::vector<std::string> texts(CDlgSoce_Friend::Column which) {
    std::vector<std::string> out;
    orvix::engine::GUI_listbox* list = dialog().column(which);
    for (int32_t row = 0; row < list->getItemCount(); ++row) out.push_back(list->getItemText(row));
    return out;
  }
  FriendRowColour colourOf(CDlgSoce_Friend::Column which, int32_t row) {
    // Starts at -1 in each part, which matches none of the expected colours, so a row whose colour
    // is not written cannot pass by chance.
    FriendRowColour colour{-1, -1, -1, -1};
    dialog().column(which)->getItemColor(row, &colour[0], &colour[1], &colour[2], &colour[3]);
    return colour;
  }
  // The port's lines since the last take.
  std::vector<std::string> takePort() {
    std::vector<std::string> out = port.calls;
    port.calls.clear();
    return out;
  }
  int countOf(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    // The comparison binds tighter than the addition, so each equal line adds 1: looking for "a"
    // in "a", "b", "a" gives 2.
    for (const std::string& each : lines) n += each == line;
    return n;
  }

  // These four repeat the SocFriendColor tables in kFriendWindowStubs.
  static constexpr FriendRowColour kOnline = {0, 200, 0, 255};
  static constexpr FriendRowColour kOffline = {120, 120, 120, 255};
  static constexpr FriendRowColour kSelectOnline = {255, 255, 0, 255};
  static constexpr FriendRowColour kSelectOffline = {0, 0, 255, 255};
  // The sex and job strings have short texts of their own, while the others use their key as text,
  // so that an expected value reads as the key.
  static constexpr const char* kStrings =
      "<root><string id=\"STRING_SEX_MALE_SIGN\" str=\"M\"/>"
      "<string id=\"STRING_SEX_FEMALE_SIGN\" str=\"F\"/>"
      "<string id=\"STRING_JOB_0\" str=\"Blade\"/>"
      "<string id=\"STRING_JOB_1\" str=\"Staff\"/>"
      "<string id=\"ADD_FRIEND_HINT\" str=\"ADD_FRIEND_HINT\"/>"
      "<string id=\"ADD_FRIEND_BUTTON_NAME\" str=\"ADD_FRIEND_BUTTON_NAME\"/>"
      "<string id=\"ADD_FRIEND_BUTTON_ID\" str=\"ADD_FRIEND_BUTTON_ID\"/>"
      "<string id=\"SEND_MSG\" str=\"SEND_MSG\"/>"
      "<string id=\"CHAT_FRIEND\" str=\"CHAT_FRIEND\"/>"
      "<string id=\"VISIT_HOME\" str=\"VISIT_HOME\"/>"
      "<string id=\"INVITE_PLAYER\" str=\"INVITE_PLAYER\"/></root>";

  // The window is given this member's address in SetUp, so TearDown must destroy the window before
  // the fixture goes away.
  friends_test::RecordingFriendPort port;
};

}  // namespace client::dialogs::test
