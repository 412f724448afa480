// The friend list's script functions and the friends window's class on
// the test's script state: the row queries on the client's list, the add
// and delete requests, the window's operations through its hooks, and the
// window as "DLG_SOCE_FRI" with its view "_nState".
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/bindings/client_function_groups.h"
#include "client/dialogs/social/friend_scripts.h"
#include "friend_client_fixture.h"
#include "friends_window_fixture.h"
#include "script/registration_once.h"
#include "zephrin/sms_script.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using friends_test::friendBytes;

class FriendScriptsTest : public FriendClientTest {
 protected:
  void SetUp() override {
    FriendClientTest::SetUp();
    cvbind::registerClientFunctionsOnce(lua_, &friendFunctions);
    orvix::test::GuiScriptState();
    if (orvix::script::beginScriptRegistration(lua_, "friend script functions test")) {
      // The game logic's record classes the functions hand out; the
      // client registers the same through the game logic's registration.
      zephrin::registerSmsScript(lua_);
      luabind::module(lua_)[luabind::class_<zephrin::FriendInfo>("FriendInfo")
                                .def_readonly("bOnline", &zephrin::FriendInfo::bOnline),
                            friendsDialogClass()];
    }
    // The window shows the client's list, as in the client.
    writeLayout("soce_friend.xml", FriendWindowLayout());
    CDlgSoce_Friend* window = CDlgSoce_Friend::Instance();
    ASSERT_NE(window, nullptr);
    window->shareList(ClientFriendList());
    SetFriendsDialogGlobal(lua_, window);
    ClientFriendList().clearFriends();
    runScript("seen = {}");
  }
  void TearDown() override {
    // The list's last rebuild reaches a window: the note of a missing one
    // belongs to the port's own test.
    FriendWindowHooks quiet;
    quiet.listRefreshed = [] {};
    SetFriendWindowHooks(std::move(quiet));
    ClientFriendList().clearFriends();
    ClientFriendList().setState(0);
    ClientFriendList().resetSelectIndex();
    runScript("seen = nil DLG_SOCE_FRI = nil");
    CDlgSoce_Friend::destroy();
    FriendClientTest::TearDown();
  }

  // The chunk's one result as text ("nil" for none).
  std::string eval(const std::string& expression) {
    runScript("seen = tostring(" + expression + ")");
    lua_getglobal(lua_, "seen");
    std::string text = lua_tostring(lua_, -1);
    lua_pop(lua_, 1);
    return text;
  }
  // What the window's hooks were asked (the fixture outlives the hooks).
  Strings windowCalls;

  void deliverToClientList(const Bytes& message) {
    const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
    ASSERT_EQ(ClientFriendList().handle(id, message.data(), static_cast<uint32_t>(message.size())),
              0);
  }
};

TEST_F(FriendScriptsTest, TheRowQueriesReadTheRowsAndAnswerNothingOutsideThem) {
  deliverToClientList(
      friends_test::listMessage({{.id = 5, .name = "Fay", .map = 12},
                                 {.id = 9, .name = "Nia", .online = true},
                                 {.id = 2, .name = "Ann", .online = true, .map = 7}}));
  ASSERT_EQ(ClientFriendList().rows(), (std::vector<int32_t>{0, 2, 1}));
  const std::pair<const char*, const char*> cases[] = {
      {"GetFriendCount()", "3"},
      {"GetFriendDBIDByIndex(0)", "2"},
      {"GetFriendDBIDByIndex(1)", "9"},
      {"GetFriendDBIDByIndex(2)", "5"},
      {"GetFriendDBIDByIndex(-1)", "0"},
      {"GetFriendDBIDByIndex(3)", "0"},
      {"GetFriendNameByIndex(1)", "Nia"},
      {"GetFriendNameByIndex(3)", "nil"},
      {"GetFriendNameByIndex(-1)", "nil"},
      {"GetFriendMapIDByIndex(0)", "7"},
      {"GetFriendMapIDByIndex(2)", "12"},
      {"GetFriendMapIDByIndex(3)", "0"},
      {"GetFriendNameByDBID(5)", "Fay"},
      {"GetFriendNameByDBID(6)", "nil"},
      {"GetSmsTemplateCount()", "5"},
      {"GetSmsInfoToFriendByIndex(0) ~= nil", "true"},
      {"GetSmsInfoToFriendByIndex(3)", "nil"},
      {"GetSelectFriendName()", "nil"},
      {"#GetFriendList()", "3"},
      {"GetFriendList()[1].bOnline", "true"},
      {"GetFriendList()[2].bOnline", "false"},
      {"DLG_SOCE_FRI._nState", "0"},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(eval(expression), expected) << expression;

  ClientFriendList().setSelectIndex(1);
  EXPECT_EQ(eval("GetSelectFriendName()"), "Nia");
  runScript("ResetSelectIndex()");
  EXPECT_EQ(ClientFriendList().selectIndex(), FriendList::kNoRow);
  EXPECT_EQ(eval("GetSelectFriendName()"), "nil");
}

TEST_F(FriendScriptsTest, TheAddAndDeleteFunctionsSendTheirRequests) {
  runScript("AddFriendByDBID(56) AddFriendByName('Zed') DelFriendByDBID(5) AddFriendByDBID(1000)");
  EXPECT_EQ(takeRequests(), (std::vector<Bytes>{friendBytes(msg::FriendAddRequest::byId(56)),
                                                friendBytes(msg::FriendAddRequest::byName("Zed")),
                                                friendBytes(msg::FriendDeleteRequest{5})}));
  EXPECT_EQ(takeHints(), (Strings{"FRIEND_ADDSELF"}));
}

TEST_F(FriendScriptsTest, TheWindowsOperationsGoToItsHooks) {
  Strings& calls = windowCalls;
  FriendWindowHooks hooks;
  hooks.listRefreshed = [&calls] { calls.push_back("refresh"); };
  hooks.toggleWindow = [&calls] { calls.push_back("toggle"); };
  hooks.popSocialMenu = [&calls](int32_t x, int32_t y, int32_t mode, const std::string& name) {
    calls.push_back("menu " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(mode) + " " + name);
  };
  SetFriendWindowHooks(std::move(hooks));
  runScript("showFriendWindow() PopSocialMenu(10, 20, 2, 'Ann')");
  EXPECT_EQ(calls, (Strings{"toggle", "menu 10 20 2 Ann"}));
}

// Without the hooks each operation writes its line once.
TEST_F(FriendScriptsTest, WithoutAWindowEachOperationSaysSoOnce) {
  SetFriendWindowHooks({});
  for (int pass = 0; pass < 2; ++pass)
    runScript("showFriendWindow() PopSocialMenu(1, 2, 0, 'Ann')");
  for (const char* operation : {"showFriendWindow", "OnMenuCallBack"})
    EXPECT_EQ(logLines(std::string("[FriendWindow] ") + operation + " is not there yet"), 1)
        << operation;
}

// "_nState" is the view of the list the window shows; writing it switches
// the window's view with its buttons.
TEST_F(FriendScriptsTest, TheGlobalIsTheWindowAndItsStateIsItsView) {
  EXPECT_EQ(eval("type(DLG_SOCE_FRI.Show)"), "function") << "the engine's dialog members";
  CDlgSoce_Friend& window = *CDlgSoce_Friend::existing();
  window.Show(true, false);
  ClientFriendList().setState(1);
  EXPECT_EQ(eval("DLG_SOCE_FRI._nState"), "1");
  runScript("DLG_SOCE_FRI._nState = 2");
  EXPECT_EQ(ClientFriendList().state(), 2);
  EXPECT_TRUE(window.control("friend.button.addfri")->isVisible());
  EXPECT_FALSE(window.control("friend.button.sendfri")->isVisible());
  runScript("DLG_SOCE_FRI._nState = 0");
  EXPECT_EQ(eval("DLG_SOCE_FRI._nState"), "0");
  EXPECT_TRUE(window.control("friend.button.sendfri")->isVisible());
  SetFriendsDialogGlobal(lua_, nullptr);
  EXPECT_EQ(eval("DLG_SOCE_FRI"), "nil");
}

}  // namespace
}  // namespace client::dialogs::test
