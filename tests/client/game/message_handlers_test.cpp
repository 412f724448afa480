// The handler table against the lists of handled messages, and the three
// shapes with fake script listeners and recording targets.
#include "client/game/handlers/message_handlers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvix/netio/msg_dispatcher.h"
#include "support/capture_appender.h"

namespace cvgame::handlers::test {
namespace {

class MessageHandlersTest : public ::testing::Test {
 protected:
  // This runs before each test, so both registrations are repeated within one process and have to
  // tolerate that. The last test checks that they do so without logging.
  void SetUp() override {
    RegisterMessageHandlers();
    RegisterClientEvents();
    setScriptListeners([this](const uint8_t* message, uint32_t) {
      const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
      offered_.push_back(id);
      // Returning true means that a script has taken the message, and a listener-first message
      // then goes no further.
      return consuming_.count(id) != 0;
    });
  }
  // The listener and the recording handlers capture `this`, and they are installed through free
  // functions, so they would outlive the fixture. Clearing every target up to `Count` keeps a
  // later test from calling into a destroyed object.
  void TearDown() override {
    setScriptListeners(nullptr);
    for (size_t t = 0; t < static_cast<size_t>(Target::Count); ++t)
      setTargetHandler(static_cast<Target>(t), nullptr);
  }

  // Dispatches a 4-byte message of the id; the dispatcher's result.
  bool dispatch(uint16_t id) {
    // The id goes in with its low byte first, so 1034 (0x040A) becomes 0A 04. The 1 and 2 are
    // filler, since the recording handlers look only at the id and the length.
    uint8_t message[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 1, 2};
    uint32_t size = sizeof message;
    return orvix::netio::bxNMsgDispatcher::instance().process(nullptr, message, &size);
  }

  // The handler returns `result` to the dispatcher, where 0 counts as handled and another value
  // makes `dispatch` return false. The length it checks is the whole message, its two id bytes
  // included.
  void recordTarget(Target target, int result = 0) {
    setTargetHandler(target, [this, result](uint16_t id, orvix::netio::NetInfo*, const uint8_t*,
                                            uint32_t length) {
      handled_.push_back(id);
      EXPECT_EQ(length, 4u);
      return result;
    });
  }

  // Both lists keep the order of arrival and repeat an id that comes twice, so the tests can
  // compare sequences as well as presence.
  std::vector<uint16_t> offered_, handled_;
  std::set<uint16_t> consuming_;
};

TEST_F(MessageHandlersTest, TableHoldsEveryHandledMessageOnceWithItsShapeAndTarget) {
  const auto rows = messageRows();
  // The groups checked below add up to 314 rows. The other 98 are covered by this total, so moving
  // a row between two unlisted groups would not be noticed here.
  EXPECT_EQ(rows.size(), 412u);
  std::set<uint16_t> ids;
  std::map<std::pair<Shape, Target>, int> groups;
  for (const MessageRow& row : rows) {
    // `insert` reports false in `second` when the id is already there, so a duplicate row fails
    // with its own name printed.
    EXPECT_TRUE(ids.insert(row.id).second) << row.name;
    ++groups[{row.shape, row.target}];
  }
  struct Group {
    Shape shape;
    Target target;
    int count;
  };
  for (const Group& g :
       {Group{Shape::ListenerFirst, Target::CGame, 101}, Group{Shape::Direct, Target::CGame, 76},
        Group{Shape::ScriptsOnly, Target::None, 15}, Group{Shape::ListenerFirst, Target::CLogin, 3},
        Group{Shape::ListenerFirst, Target::CSelect, 7},
        Group{Shape::ListenerFirst, Target::MyView, 2},
        Group{Shape::ListenerFirst, Target::CDlgItem, 21},
        Group{Shape::Direct, Target::CDlgItem, 5}, Group{Shape::ListenerFirst, Target::CDlgPet, 19},
        Group{Shape::Direct, Target::TeamManager_Client, 36},
        Group{Shape::Direct, Target::CClientCharUser, 3},
        Group{Shape::Direct, Target::ClientHome, 26}})
    EXPECT_EQ((groups[{g.shape, g.target}]), g.count) << targetName(g.target);
  struct Named {
    uint16_t id;
    const char* name;
    Target target;
  };
  for (const Named& n :
       {Named{0, "GM_NETEVENT", Target::MyView}, Named{29, "GMA2C_PLAYER_LOGIN", Target::CGame},
        Named{1034, "GMM2C_ROLE_LIST", Target::CSelect},
        Named{953, "GMM2C_PLAYER_LOGIN_GUARD_PWD", Target::CLogin},
        Named{1192, "GMA2C_CHANGE_REGION", Target::CClientCharUser},
        Named{1315, "GMGW2C_UPDATE_ROLE_MPID", Target::CGame},
        Named{937, "GMA2C_HOME_UNLOCKITEM", Target::CDlgItem},
        Named{1350, "GMA2C_HOME_DATA", Target::ClientHome}}) {
    const MessageRow* row = findRow(n.id);
    ASSERT_NE(row, nullptr) << n.name;
    EXPECT_STREQ(row->name, n.name);
    EXPECT_EQ(row->target, n.target);
  }
  // Strictly rising ids also rule out duplicates. A new row therefore has to go in at its place by
  // id, not at the end of its group.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].id, rows[i].id);
}

TEST_F(MessageHandlersTest, ListenerFirstMessagesReachTheTargetOnlyWhenNoListenerTakesThem) {
  recordTarget(Target::CSelect);
  EXPECT_TRUE(dispatch(1034));
  EXPECT_EQ(handled_, (std::vector<uint16_t>{1034}));
  consuming_.insert(1034);
  // The result stays true although the target is skipped: being taken by a listener counts as
  // handled. The handled list keeps its one entry while the listener has been offered the id
  // twice.
  EXPECT_TRUE(dispatch(1034));
  EXPECT_EQ(handled_.size(), 1u);
  EXPECT_EQ(offered_, (std::vector<uint16_t>{1034, 1034}));
  // A target that answers other than 0 makes the result false.
  recordTarget(Target::CLogin, -1);
  EXPECT_FALSE(dispatch(7));
}

TEST_F(MessageHandlersTest, DirectMessagesNeverReachTheListeners) {
  recordTarget(Target::CGame);
  // The listener is set to take this id, so if a direct message were offered to it by mistake, the
  // message would be recorded as offered instead of passing unnoticed.
  consuming_.insert(1315);
  EXPECT_TRUE(dispatch(1315));
  EXPECT_EQ(handled_, (std::vector<uint16_t>{1315}));
  EXPECT_TRUE(offered_.empty());
}

TEST_F(MessageHandlersTest, ScriptsOnlyMessagesHaveNoNativeEffect) {
  // A handler is recorded for `None` as well, so the test would notice a scripts-only message that
  // was passed on to the row's own target.
  recordTarget(Target::None);
  recordTarget(Target::CGame);
  EXPECT_TRUE(dispatch(295));  // GMA2C_PLAYER_MOVESTATE, no listener
  EXPECT_TRUE(handled_.empty());
  EXPECT_EQ(offered_, (std::vector<uint16_t>{295}));
}

TEST_F(MessageHandlersTest, ATargetNotYetBuiltAnswersNotHandledWithOneLinePerId) {
  orvix::test::CaptureAppender log;
  // No target handler is installed in this test. Each dispatch must answer false, but the line is
  // written once for an id: 1402 comes twice and logs once, and 1287 still gets a line of its own.
  EXPECT_FALSE(dispatch(1402));
  EXPECT_FALSE(dispatch(1402));
  EXPECT_FALSE(dispatch(1287));
  int lines1402 = 0, lines1287 = 0;
  for (const std::string& line : log.messages()) {
    lines1402 += line ==
                 "[bxNMsgProcedurer_GMA2C_PLAYER_MOVE_CLEAR_NPC] PlayerMoveRegisterMgr has no "
                 "handler yet, message 1402 not handled.\r\n";
    lines1287 += line.find("NetworkDelay has no handler yet, message 1287") != std::string::npos;
  }
  EXPECT_EQ(lines1402, 1);
  EXPECT_EQ(lines1287, 1);
}

TEST_F(MessageHandlersTest, ClientEventsGoToTheMainViewsHandlers) {
  std::vector<int32_t> seen;
  for (int32_t type : {zephrin::CLIENTEVENT_STARTLOGIN, zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN})
    setClientEventHandler(type, [&seen](zephrin::ServerEvent& event) {
      seen.push_back(event.eventType);
      return true;
    });
  auto& events = zephrin::ServerEventMgr::getInstance();
  // The two events are posted in the reverse of their numeric order. Seeing {1, 0} shows that they
  // arrive in posting order and that each reaches the handler of its own type.
  events.postEvent(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN, 0, 0);
  events.postEvent(zephrin::CLIENTEVENT_STARTLOGIN, 0, 0);
  events.DispachEvent();
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 0}));
  // These handlers hold a reference to the local `seen`, and `TearDown` does not clear client
  // event handlers, so they must be removed before the test returns.
  for (int32_t type : {zephrin::CLIENTEVENT_STARTLOGIN, zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN})
    setClientEventHandler(type, nullptr);
  // Registering again neither fails nor registers the callbacks twice.
  orvix::test::CaptureAppender log;
  RegisterMessageHandlers();
  RegisterClientEvents();
  EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace cvgame::handlers::test
