// The friends window in the client: it shows the client's one list, so
// friend messages through the game's message table, the scripts'
// functions and "DLG_SOCE_FRI", and the user dialogs all reach the rows it
// draws; "showFriendWindow" shows it; its summon button sends through the
// game's connection; its social menu's team entry is the player pop-up
// menu's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/bindings/client_function_groups.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/equip_fixture.h"
#include "client/dialogs/friends/friend_scene_fixture.h"
#include "client/dialogs/friends/friends_window_fixture.h"
#include "client/dialogs/social/friend_client.h"
#include "client/dialogs/social/friend_scripts.h"
#include "client/dialogs/social/friends_dialog.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/friend_messages.h"
#include "client/hud/portraits/team_head_icon.h"
#include "client/hud/toolbars/vehicle_toolbar.h"
#include "client/shell/dialog_bindings.h"
#include "client/shell/friends_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "support/gui_script_support.h"

namespace client::shell {
namespace {

namespace msg = cvgame::msg;
namespace friends_test = client::dialogs::friends_test;
using client::dialogs::CDlgSoce_Friend;
using client::dialogs::ClientFriendList;
using Strings = std::vector<std::string>;

constexpr const char* kStrings =
    "<root><string id=\"STRING_SEX_MALE_SIGN\" str=\"M\"/>"
    "<string id=\"STRING_SEX_FEMALE_SIGN\" str=\"F\"/>"
    "<string id=\"INVITE_PLAYER\" str=\"Invite\"/></root>";

class FriendsWindowWiringTest : public client::dialogs::test::InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    orvix::test::GuiScriptState();
    // The dialog step registers the window's class; its first run makes
    // the window before this test's layout is there.
    regDialogLua();
    client::dialogs::SetFriendsDialogGlobal(lua_, nullptr);
    CDlgSoce_Friend::destroy();
    cvbind::registerClientFunctionsOnce(lua_, &client::dialogs::friendFunctions);
    writeLayout("soce_friend.xml", client::dialogs::test::FriendWindowLayout());
    writeLayout("equip.xml", client::dialogs::test::EquipLayout());
    writeData("stringres.xml", kStrings);
    cvdata::StringRes::instance().load();
    runScript(client::dialogs::test::kFriendWindowStubs);
    auto* user = new cvgame::world::test::NotedUser(recorder_, "Me", {1, 1});
    user->DBID = 1000;
    game_->setUser(user);
    writeData("level.xml", friends_test::FriendsLevelXml());
    cvdata::CLevelRes::instance().forgetLevels();
    game_->setLevelId(friends_test::kFriendsMap);
    actions_.emplace(lua_);
    ClientFriendList().clearFriends();
    WireFriends();
    takeCalls();
    connection_.requests.clear();
    log_.clear();
  }
  void TearDown() override {
    ClientFriendList().clearFriends();
    ClientFriendList().setState(0);
    ClientFriendList().resetSelectIndex();
    client::dialogs::SetFriendWindowHooks({});
    client::dialogs::LinkFriendMessages(nullptr);
    client::dialogs::SetFriendsDialogGlobal(lua_, nullptr);
    CDlgSoce_Friend::destroy();
    client::dialogs::CDlgEquip::destroy();
    // The dialog step made the dialogs it binds as globals; a later test
    // must not meet them.
    for (const char* global : {"DLG_QUESTMANAGE", "DLG_NPC", "DLG_QUEST", "DLG_VEHICLEMAINTOOLBAR",
                               "DLG_TEAM_HEAD_ICON"})
      luabind::globals(lua_)[global] = luabind::object();
    client::dialogs::CQuestManage::destroy();
    client::dialogs::CDlgNPC::destroy();
    client::dialogs::CDlgQuest::destroy();
    client::hud::CDlgVehicleMainToolbar::destroy();
    client::hud::DlgTeamHeadIcon::destroy();
    actions_.reset();
    cvdata::CLevelRes::instance().forgetLevels();
    std::string clear;
    for (const char* name : client::dialogs::test::kFriendWindowGlobals)
      clear += std::string(name) + " = nil ";
    runScript(clear);
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  // A message as the connection delivers it, through the game's table.
  static void arrive(const msg::Bytes& bytes) {
    const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    ASSERT_NE(row, nullptr) << id;
    cvgame::handlers::processRow(*row, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // Friends 5 (offline), 9 and 2 (online).
  static void arriveThree() {
    arrive(friends_test::listMessage(
        {{5, "Eve", false, 50, 0, 0, 12}, {9, "Ivo", true, 90, 0, 0, 19}, {2, "Bea", true}}));
  }
  static Strings names(CDlgSoce_Friend& window) {
    Strings out;
    orvix::engine::GUI_listbox* list = window.column(CDlgSoce_Friend::kName);
    for (int32_t row = 0; row < list->getItemCount(); ++row) out.push_back(list->getItemText(row));
    return out;
  }
  int32_t press(CDlgSoce_Friend& window, uint32_t type, orvix::engine::Widget* widget,
                uint32_t data = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data);
    return window.ProcessMsg(&record);
  }
  std::string eval(const std::string& expression) {
    runScript("seen = tostring(" + expression + ")");
    lua_getglobal(lua_, "seen");
    std::string text = lua_tostring(lua_, -1);
    lua_pop(lua_, 1);
    runScript("seen = nil");
    return text;
  }

  std::optional<friends_test::FriendActionsAllowed> actions_;
};

TEST_F(FriendsWindowWiringTest, TheWindowShowsTheClientsOneList) {
  CDlgSoce_Friend* window = FriendWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(&window->list(), &ClientFriendList());
  EXPECT_EQ(FriendWindow(), window) << "made once";
  arriveThree();
  EXPECT_EQ(names(*window), (Strings{"Bea", "Ivo", "Eve"}));
  // A friend coming online moves to the online rows of the window.
  arrive(friends_test::stateMessage(5, msg::FriendState::kOnline, 1));
  EXPECT_EQ(names(*window), (Strings{"Bea", "Eve", "Ivo"}));
  // The scripts, the user dialogs and the window read one list.
  client::dialogs::SetFriendsDialogGlobal(lua_, window);
  EXPECT_EQ(eval("GetFriendNameByIndex(1)"), "Eve");
  EXPECT_EQ(eval("GetFriendCount()"), "3");
  int32_t toOther = -1, toSelf = -1;
  EXPECT_TRUE(ClientUserDialogs().friendFavour(9, toOther, toSelf));
  runScript("DLG_SOCE_FRI._nState = 2");
  EXPECT_EQ(window->view(), 2);
  EXPECT_EQ(eval("DLG_SOCE_FRI._nState"), "2");
  // The world reset empties what the window shows.
  ClientFriendList().setState(0);
  ClientFriendList().clearFriends();
  EXPECT_TRUE(names(*window).empty());
}

// Friends that arrive before the window is made are drawn when the
// scripts first show it; the next call hides it.
TEST_F(FriendsWindowWiringTest, ShowFriendWindowFromTheScriptsShowsTheRows) {
  arriveThree();
  EXPECT_FALSE(CDlgSoce_Friend::isCreated()) << "a message makes no window";
  runScript("showFriendWindow()");
  ASSERT_TRUE(CDlgSoce_Friend::isShow());
  EXPECT_EQ(names(*CDlgSoce_Friend::existing()), (Strings{"Bea", "Ivo", "Eve"}));
  runScript("showFriendWindow()");
  EXPECT_FALSE(CDlgSoce_Friend::isShow());
  EXPECT_EQ(logLines("[FriendWindow]"), 0);
}

TEST_F(FriendsWindowWiringTest, ThePrivilegedSummonOfAnOnlineFriendSends806) {
  client::dialogs::CDlgEquip::Instance()->setOptionFlags(uint64_t{1} << 35);
  CDlgSoce_Friend& window = *FriendWindow();
  arriveThree();
  connection_.requests.clear();
  press(window, orvix::engine::kEventSelection, window.column(CDlgSoce_Friend::kName), 1);
  ASSERT_EQ(window.selectedRow(), 1);
  ASSERT_TRUE(window.control("friend.button.summon")->isEnabled());
  EXPECT_EQ(press(window, orvix::engine::kEventClick, window.control("friend.button.summon")), 2);
  std::string shown;
  for (const std::string& hint : hints) shown += hint + "; ";
  EXPECT_EQ(
      requests(),
      (std::vector<std::vector<uint8_t>>{friends_test::friendBytes(msg::FriendSummonRequest{9})}))
      << "hints: " << shown;
  EXPECT_FALSE(window.control("friend.button.summon")->isEnabled());
}

TEST_F(FriendsWindowWiringTest, TheSocialMenusTeamEntryIsThePlayerMenus) {
  CDlgSoce_Friend& window = *FriendWindow();
  ASSERT_TRUE(window.teamCaption);
  // Nobody of that name in view: the invitation.
  EXPECT_EQ(window.teamCaption("Ivo"), "Invite");
}

}  // namespace
}  // namespace client::shell
