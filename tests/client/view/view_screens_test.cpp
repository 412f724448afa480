// The screen switches, the two client events, the network events and the
// gateway's error notices (read through the bounded decoder), and the
// view's rows in the server message table.
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "orvix/netio/msg_dispatcher.h"
#include "orvix/netio/net_tcp.h"
#include "view_fixture.h"
#include "zephrin/server_events.h"

namespace client::view::test {
namespace {

// Encodes a gateway error with the client's own message code, so that the tests hand the view
// bytes in the form in which a message arrives.
cvgame::msg::Bytes gatewayError(uint32_t code) {
  cvgame::msg::GatewayError error;
  error.code = code;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(error, bytes);
  return bytes;
}

// Encodes a network event of the given kind in the same way.
cvgame::msg::Bytes netEvent(uint8_t kind) {
  cvgame::msg::NetEvent event;
  event.kind = kind;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(event, bytes);
  return bytes;
}

TEST_F(MainViewTest, StartLoginLeavesTheGameOrSelectionAndEntersTheLoginScreen) {
  inGame();
  view->StartLogin();
  // These steps are the same from either screen. Only what comes before them differs: the game is
  // told to leave, while the selection is ended and destroyed and its dialogs are closed.
  const std::vector<std::string> common = {
      "hide dialogs", "script CallBack.onStartLoginHideDlg [MyView::StartLogin]",
      "script SOUL.removeSoulEffect [CClientCharUser::luaRemoveSoulEffect]", "login enter 1",
      "net mode 1"};
  std::vector<std::string> expected = {"game setInGame 0"};
  expected.insert(expected.end(), common.begin(), common.end());
  EXPECT_EQ(recorder.steps, expected);

  SetGameStage(GAMESTAGE_SELECT);
  // Creates the selection before the recorder is cleared, so that its "select created" step stays
  // out of the expected list.
  view->getSelect();
  recorder.clear();
  view->StartLogin();
  expected = {"select end", "select destroyed", "close selection dialogs"};
  expected.insert(expected.end(), common.begin(), common.end());
  EXPECT_EQ(recorder.steps, expected);
  // The selection is really gone, not just hidden; the next getSelect() would make a new one.
  EXPECT_EQ(view->selection(), nullptr);
}

TEST_F(MainViewTest, EnterSelectAndEnterGameSwitchScreens) {
  view->enterSelect();
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"login enter 0", "login destroy dialog", "hide dialogs",
                                      "select created", "select start"}));
  recorder.clear();
  // The stage is set by hand because the view chooses what to leave by it: the login before this
  // line, the selection here, and the game further down.
  SetGameStage(GAMESTAGE_SELECT);
  view->enterGame();
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"select end", "select destroyed", "close selection dialogs",
                                      "game created", "game setInGame 1", "display settings"}));
  recorder.clear();
  SetGameStage(GAMESTAGE_GAME);
  view->enterSelect();
  // The selection is created anew, since entering the game destroyed the one from the first
  // switch.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"game setInGame 0", "hide dialogs",
                                                      "select created", "select start"}));
}

TEST_F(MainViewTest, TheClientEventsGoBackToLoginOrQuitUnderAutomaticLogin) {
  view->onStartLoginEvent();
  ASSERT_FALSE(recorder.steps.empty());
  // This is the last step of StartLogin(), so finding it at the end shows that the whole return to
  // login was carried out.
  EXPECT_EQ(recorder.steps.back(), "net mode 1");
  recorder.clear();
  connection.bAutoLogin = 1;
  // Under automatic login the same event saves the configuration and quits, and none of the login
  // screen's steps are recorded.
  view->onStartLoginEvent();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"save config"}));
  EXPECT_TRUE(view->quitting());
  EXPECT_TRUE(log.contains("client quit...........\r\n"));

  recorder.clear();
  view->onBackToLoginEvent();  // automatic login: nothing
  EXPECT_TRUE(recorder.steps.empty());
  connection.bAutoLogin = 0;
  SetGameStage(GAMESTAGE_SELECT);
  view->onBackToLoginEvent();
  // Only the first six steps are compared here. "select created" is among them because the stage
  // was set by hand and no selection existed yet: it is made when first needed, then ended and
  // destroyed on the way to login.
  EXPECT_EQ(std::vector<std::string>(recorder.steps.begin(), recorder.steps.begin() + 6),
            (std::vector<std::string>{"net disconnect", "login back from select", "select created",
                                      "select hide role rows", "select end", "select destroyed"}));
  ASSERT_FALSE(recorder.steps.empty());
  EXPECT_EQ(recorder.steps.back(), "net mode 1");
}

TEST_F(MainViewTest, NetworkEventsByKindAndStage) {
  // Both sockets hold the same zeroed contents, so only their addresses tell the connection's
  // current one from the old one.
  orvix::netio::NetInfo current{};
  orvix::netio::NetInfo old{};
  connection.current = &current;
  struct Case {
    int32_t stage;
    uint8_t kind;
    orvix::netio::NetInfo* info;
    std::vector<std::string> steps;
  };
  // Going by the steps, kind 1 is a connection made, 2 a failed attempt and 0 a lost connection.
  // The stage picks who is told, and "net on close" follows for kinds 2 and 0. At the quit stage a
  // failed attempt tells no screen, while a lost connection still goes to the login.
  const std::vector<Case> cases = {
      {GAMESTAGE_LOGIN, 1, &current, {"net on connected"}},
      {GAMESTAGE_LOGIN, 2, &current, {"login connect failed", "net on close"}},
      {GAMESTAGE_SELECT, 2, &current, {"select connect failed", "net on close"}},
      {GAMESTAGE_GAME, 2, &current, {"game disconnect", "net on close"}},
      {GAMESTAGE_QUIT, 2, &current, {"net on close"}},
      {GAMESTAGE_LOGIN, 0, &current, {"login disconnected", "net on close"}},
      {GAMESTAGE_QUIT, 0, &current, {"login disconnected", "net on close"}},
      {GAMESTAGE_SELECT, 0, &current, {"select disconnect", "net on close"}},
      {GAMESTAGE_GAME, 0, &current, {"game disconnect", "net on close"}},
      {GAMESTAGE_GAME, 0, &old, {}},  // a socket that is no longer the connection's
  };
  // Both screens are made ahead of the loop, so that no creation step turns up in the first case
  // that needs one of them.
  view->getSelect();
  view->getGame();
  for (const Case& c : cases) {
    recorder.clear();
    SetGameStage(c.stage);
    const cvgame::msg::Bytes message = netEvent(c.kind);
    // The result is 0 also for the old socket: an event that is ignored because of its socket
    // still counts as handled, unlike the short message below, which gives -1.
    EXPECT_EQ(view->onNetEvent(c.info, message.data(), static_cast<uint32_t>(message.size())), 0);
    EXPECT_EQ(recorder.steps, c.steps) << c.stage << " " << int(c.kind);
  }
  // Too short for its kind: nothing.
  recorder.clear();
  const uint8_t bare[2] = {0, 0};
  EXPECT_EQ(view->onNetEvent(&current, bare, 2), -1);
  EXPECT_TRUE(recorder.steps.empty());
}

TEST_F(MainViewTest, GatewayErrorThirtySevenReturnsToLoginWhenItsBoxCloses) {
  answers.strings = {{"ERROR_NO_SERVERMANAGER", "No manager"}, {"ERROR_NO_SERVERTEAM", "No team"}};
  const cvgame::msg::Bytes error = gatewayError(37);
  // At the login stage the waiting state is ended first, then the text is looked up and shown in a
  // box whose closing calls back.
  EXPECT_EQ(view->OnGW2CPlayerError(nullptr, error.data(), static_cast<uint32_t>(error.size())), 0);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"login wait 0", "string ERROR_NO_SERVERMANAGER",
                                      "ok box No manager"}));
  // The view remembers the id of the open box, and it goes back to 0 when the box closes.
  EXPECT_EQ(view->gatewayErrorBox(), 77u);
  recorder.clear();
  // Plays the closing of the box by running the callback that came with it. The view disconnects
  // and posts a client event instead of going to the login screen directly; nothing dispatches the
  // event here, so no login steps follow.
  answers.onBox();
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"net disconnect", "client event 0"}));
  EXPECT_EQ(view->gatewayErrorBox(), 0u);

  // 38: a plain box. 39 on the selection screen closes its wait box.
  recorder.clear();
  const cvgame::msg::Bytes team = gatewayError(38);
  view->OnGW2CPlayerError(nullptr, team.data(), static_cast<uint32_t>(team.size()));
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"string ERROR_NO_SERVERTEAM", "box No team"}));
  recorder.clear();
  SetGameStage(GAMESTAGE_SELECT);
  // Called after the clear, so this time "select created" is part of the expected steps.
  view->getSelect();
  const cvgame::msg::Bytes area = gatewayError(39);
  view->OnGW2CPlayerError(nullptr, area.data(), static_cast<uint32_t>(area.size()));
  // No text was set up for this key, so the box falls back to the name of the reporting method
  // followed by the key itself.
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"select created", "select close wait box",
                                      "string ERROR_NO_SERVERAREA",
                                      "box [MyView::OnGW2CPlayerError] ERROR_NO_SERVERAREA"}));
}

TEST_F(MainViewTest, GatewayErrorOfTheServerLogCallsTheScripts) {
  const cvgame::msg::Bytes error = gatewayError(268);
  view->OnGW2CPlayerError(nullptr, error.data(), static_cast<uint32_t>(error.size()));
  // For code 268 both scripts are called before the usual lookup and box, so the error is still
  // shown to the player.
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{
                                "script GuildStorage.onServerLogError [[MyView::OnGW2CPlayerError] "
                                "GuildStorage.onServerLogError]",
                                "script Manor.addManorRecord", "string ERROR_NO_SERVERLOG",
                                "box [MyView::OnGW2CPlayerError] ERROR_NO_SERVERLOG"}));
}

// The code comes from outside: a message too short for it is ignored with
// an Info line, and a code without an error name shows its number (the
// table has no entry past 302 and none for 32 to 35 or 172).
TEST_F(MainViewTest, GatewayErrorsAreReadThroughTheBoundedDecoder) {
  const cvgame::msg::Bytes whole = gatewayError(37);
  // Each length is less than the whole encoded message: nothing at all, and two cuts inside it.
  // The data behind the given length is there and valid, so only a decoder that respects the
  // length refuses it.
  for (uint32_t length : {0u, 2u, 5u}) {
    recorder.clear();
    log.clear();
    EXPECT_EQ(view->OnGW2CPlayerError(nullptr, whole.data(), length), -1) << length;
    EXPECT_TRUE(recorder.steps.empty()) << length;
    EXPECT_TRUE(log.contains("<Info>")) << length;
    EXPECT_TRUE(log.contains("[MyView::OnGW2CPlayerError] message of " + std::to_string(length) +
                             " bytes ignored.\r\n"));
  }
  // 33 and 172 lie in holes of the table, 303 is the first code past its end, and the last is the
  // largest value the field can hold, which must not wrap into the table. It is shown as
  // 4294967295.
  for (uint32_t code : {33u, 172u, 303u, 0xFFFFFFFFu}) {
    recorder.clear();
    const cvgame::msg::Bytes error = gatewayError(code);
    // The result is 0 here: the message itself was well formed, and only its code has no name.
    // With no key there is also no string lookup among the steps.
    EXPECT_EQ(view->OnGW2CPlayerError(nullptr, error.data(), static_cast<uint32_t>(error.size())),
              0);
    EXPECT_EQ(recorder.steps,
              (std::vector<std::string>{"box [MyView::OnGW2CPlayerError] " + std::to_string(code)}))
        << code;
  }
}

TEST(MainViewResultKeys, TheTableFollowsTheRunsOfCodes) {
  struct Case {
    uint32_t code;
    const char* key;
  };
  // The cases sit on both sides of each break: 31 and 32, 35 and 36, 171 to 173, 302 and 303. An
  // entry too many or too few would shift the names after it and show up at the next edge.
  const Case cases[] = {{0, "NOERROR"},
                        {31, "ERROR_DELETETIME"},
                        {32, nullptr},
                        {35, nullptr},
                        {36, "ERROR_KICKED"},
                        {37, "ERROR_NO_SERVERMANAGER"},
                        {38, "ERROR_NO_SERVERTEAM"},
                        {39, "ERROR_NO_SERVERAREA"},
                        {171, "SUMMON_SUCCEED"},
                        {172, nullptr},
                        {173, "FRIEND_TARGET_SWITCHOFF"},
                        {268, "ERROR_NO_SERVERLOG"},
                        {301, "SUSPICIOUS_PLAYER_POSITION"},
                        {302, "RETURN_MAX"},
                        {303, nullptr}};
  for (const Case& c : cases) {
    const char* key = ResultKeyName(c.code);
    if (c.key == nullptr)
      EXPECT_EQ(key, nullptr) << c.code;
    else
      EXPECT_STREQ(key, c.key) << c.code;
  }
}

// The table has rows for ids 0 and 1046 with the view as their target: the
// dispatcher reaches the view's bodies, and the client events its handlers.
TEST_F(MainViewTest, TheViewsRowsReachItThroughTheDispatcher) {
  // Asserted because the lines below read through the returned pointers.
  ASSERT_NE(cvgame::handlers::findRow(0), nullptr);
  ASSERT_NE(cvgame::handlers::findRow(1046), nullptr);
  EXPECT_EQ(cvgame::handlers::findRow(0)->target, cvgame::handlers::Target::MyView);
  EXPECT_EQ(cvgame::handlers::findRow(1046)->target, cvgame::handlers::Target::MyView);
  cvgame::handlers::RegisterMessageHandlers();
  cvgame::handlers::RegisterClientEvents();
  // The listener answers false for every message, which leaves it to go on to the view's own
  // handler.
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  RegisterViewHandlers(*view);

  orvix::netio::NetInfo info{};
  cvgame::msg::Bytes event = netEvent(1);
  // The dispatcher takes the size by pointer, so it is set again before the second message, whose
  // length may differ.
  uint32_t size = static_cast<uint32_t>(event.size());
  auto& dispatcher = orvix::netio::bxNMsgDispatcher::instance();
  dispatcher.process(&info, event.data(), &size);
  cvgame::msg::Bytes error = gatewayError(38);
  size = static_cast<uint32_t>(error.size());
  dispatcher.process(&info, error.data(), &size);
  EXPECT_EQ(recorder.steps,
            (std::vector<std::string>{"net on connected", "string ERROR_NO_SERVERTEAM",
                                      "box [MyView::OnGW2CPlayerError] "
                                      "ERROR_NO_SERVERTEAM"}));

  recorder.clear();
  auto& events = zephrin::ServerEventMgr::getInstance();
  events.postEvent(zephrin::CLIENTEVENT_STARTLOGIN, 0, 0);
  // Posting only queues the event; the view's handler runs during this call.
  events.DispachEvent();
  ASSERT_FALSE(recorder.steps.empty());
  EXPECT_EQ(recorder.steps.back(), "net mode 1");
  recorder.clear();
  SetGameStage(GAMESTAGE_SELECT);
  events.postEvent(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN, 0, 0);
  events.DispachEvent();
  // Going back from the selection begins with the disconnect, which sets it apart from the plain
  // login event above.
  EXPECT_EQ(recorder.steps.front(), "net disconnect");

  // The handler tables outlive this test but the view does not. Without these resets a later
  // message or event could reach a view that has been destroyed.
  cvgame::handlers::setTargetHandler(cvgame::handlers::Target::MyView, nullptr);
  cvgame::handlers::setClientEventHandler(zephrin::CLIENTEVENT_STARTLOGIN, nullptr);
  cvgame::handlers::setClientEventHandler(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN, nullptr);
  cvgame::handlers::setScriptListeners(nullptr);
}

}  // namespace
}  // namespace client::view::test
