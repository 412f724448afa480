// The local player's vehicle requests on the headless game: each refusal
// with its line and nothing sent, and the requests that go with their
// bytes and the wait flag of the aboard requests.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vehicle_fixture.h"

namespace cvgame::world::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The table runs the requests over one shared user and three vehicles, and each case arranges just
// enough for the request to pass the earlier checks and stop at the one it names. A new check in a
// request, or a changed order of checks, can therefore move a case to another line of the log.
TEST_F(GameVehicleTest, RefusedRequestsLogTheirLineAndSendNothing) {
  // A vehicle whose single seat exists but has a null record, the state that the "NULL ==
  // seatinfo" refusal needs.
  auto* bare = addVehicle(602, {nullptr});
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> request;
    std::string line;
  };
  const Case cases[] = {
      {"enter while seated", [&] { seat(me_, outer_, 0); },
       [&] { game_->requestEnterVehicle(inner_->MPID); },
       "[CGame::requestEnterVehicle]: user already in a vehicle! \r\n"},
      {"enter an unknown vehicle", [] {},
       [&] {
         game_->requestEnterVehicle(bxMPID{99, 8});
       },
       "[CGame::requestEnterVehicle]: no vehicle found! \r\n"},
      {"leave without a seat", [] {}, [&] { game_->requestLeaveVehicle(); },
       "[CGame::requestLeaveVehicle]: NULL == seat! \r\n"},
      {"leave a seat that keeps its rider", [&] { seat(me_, outer_, 2); },
       [&] { game_->requestLeaveVehicle(); },
       "[CGame::requestLeaveVehicle]: can not leave vehicle! \r\n"},
      {"change seat without a vehicle", [] {}, [&] { game_->requestChangeSeat(1); },
       "[CGame::requestChangeSeat]: NULL == vehicle! \r\n"},
      {"change seat from a fixed seat", [&] { seat(me_, outer_, 2); },
       [&] { game_->requestChangeSeat(0); }, "[CGame::requestChangeSeat]: can not change seat!"},
      {"change to a missing seat", [&] { seat(me_, outer_, 0); },
       [&] { game_->requestChangeSeat(5); }, "[CGame::requestChangeSeat]: NULL == seat! \r\n"},
      {"change to a taken seat", [&] { seat(me_, outer_, 0); },
       [&] { game_->requestChangeSeat(1); },
       "[CGame::requestChangeSeat]: target seat not empty! \r\n"},
      {"change vehicle without one", [] {}, [&] { game_->requestChangeVehicle(inner_->MPID, 0); },
       "[CGame::requestChangeVehicle]: user not in vehicle!"},
      {"change vehicle from its deck",
       [&] {
         // The vehicle is set by hand without a seat, as the seat helper would fill one. The
         // request then passes its "user not in vehicle!" check and stops at the seat check.
         me_->_mpidVehicle = outer_->MPID;
         me_->_cSeatPos = client::characters::kNoSeat;
       },
       [&] { game_->requestChangeVehicle(inner_->MPID, 0); },
       "[CGame::requestChangeVehicle]: user not in vehicle seat!"},
      {"change vehicle from a fixed seat", [&] { seat(me_, outer_, 2); },
       [&] { game_->requestChangeVehicle(inner_->MPID, 0); },
       "[CGame::requestChangeVehicle]: can not change seat!"},
      {"change to an unknown vehicle", [&] { seat(me_, outer_, 0); },
       [&] {
         // The user sits in a seat that may be changed, so the request gets as far as looking up
         // the id.
         game_->requestChangeVehicle(bxMPID{99, 8}, 0);
       },
       "[CGame::requestChangeVehicle]: NULL == vehicle! \r\n"},
      {"change to a missing seat of a vehicle", [&] { seat(me_, outer_, 0); },
       [&] { game_->requestChangeVehicle(inner_->MPID, 4); },
       "[CGame::requestChangeVehicle]: NULL == seat! \r\n"},
      {"change to a taken seat of a vehicle", [&] { seat(me_, outer_, 0); },
       [&] { game_->requestChangeVehicle(outer_->MPID, 1); },
       "[CGame::requestChangeVehicle]: seat not empty! \r\n"},
      {"skill point without a seat", [] {}, [&] { game_->requestAddSeatSkillPoint(0); },
       "[CGame::requestAddSeatSkillPoint]: NULL == seat! \r\n"},
      {"skill point without points", [&] { seat(me_, outer_, 0); },
       [&] { game_->requestAddSeatSkillPoint(0); },
       "[CGame::requestAddSeatSkillPoint]: no skill points! \r\n"},
      {"skill point on a seat without record",
       [&] {
         // The two points take the request past the "no skill points!" refusal, so that the
         // missing record is what stops it.
         seat(me_, bare, 0);
         bare->getSeat(0)->setSkillPoints(2);
       },
       [&] { game_->requestAddSeatSkillPoint(0); },
       "[CGame::requestAddSeatSkillPoint]: NULL == seatinfo! \r\n"},
      {"skill point beyond the eight skills",
       [&] {
         // Skills count from 0 to 7, so 8 is the first index past the end. The loop below does not
         // set the points back itself, so the case that expects none on this same seat has to
         // stand earlier in the table.
         seat(me_, outer_, 0);
         outer_->getSeat(0)->setSkillPoints(2);
       },
       [&] { game_->requestAddSeatSkillPoint(8); },
       "[CGame::requestAddSeatSkillPoint]: no next level skill! \r\n"},
      {"aboard while riding", [&] { seat(me_, outer_, 0); },
       [&] { game_->requestEnterVehicleAboard(inner_->MPID); },
       "[CGame::requestEnterVehicleAboard]: user already in a vehicle! \r\n"},
      {"aboard an unknown vehicle", [] {},
       [&] {
         game_->requestEnterVehicleAboard(bxMPID{99, 8});
       },
       "[CGame::requestEnterVehicleAboard]: no vehicle found! \r\n"},
      {"off a deck without riding", [] {}, [&] { game_->requestLeaveVehicleAboard(); },
       "[CGame::requestLeaveVehicleAboard]: user not in a vehicle! \r\n"},
  };
  for (const Case& c : cases) {
    // Riding is held in two places, the user's own vehicle and seat fields and the passenger of
    // the seat. Both are put back before each case, or a seat filled by an earlier case would
    // change what the next request meets.
    me_->_mpidVehicle = bxMPID{};
    me_->_cSeatPos = client::characters::kNoSeat;
    // getSeat gives null past the last seat, which ends the inner loop for vehicles of different
    // sizes.
    for (SeatingTestVehicle* vehicle : {outer_, inner_, bare})
      for (uint8_t i = 0; vehicle->getSeat(i) != nullptr; ++i)
        if (vehicle->getSeat(i)->getPassenger() == me_) vehicle->getSeat(i)->setPassenger(nullptr);
    me_->_bWaitVehicleAboard = 0;
    c.arrange();
    // The log is cleared after the arranging, since seating the user may write lines of its own.
    log_.clear();
    c.request();
    // Exactly one match is asked for, so a refusal that is logged twice fails as well.
    EXPECT_EQ(logged(c.line), 1u) << c.name;
    EXPECT_TRUE(connection_.requests.empty()) << c.name;
    // The flag was set to 0 above, so a refused aboard request that still raised it would show
    // here.
    EXPECT_EQ(me_->_bWaitVehicleAboard, 0) << c.name;
    // The expectations do not stop the loop, so a request sent by a failing case is dropped here
    // and does not fail the next ones too.
    connection_.requests.clear();
  }
}

TEST_F(GameVehicleTest, ChangingToTheOwnSeatSendsAndLogsNothing) {
  seat(me_, outer_, 0);
  // Seating shows the vehicle on the tool bar (a neutral group here).
  log_.clear();
  // The seat already taken by the user is neither a refusal nor a change: the "target seat not
  // empty" line must not appear although seat 0 has a passenger.
  game_->requestChangeSeat(0);
  EXPECT_TRUE(connection_.requests.empty());
  EXPECT_TRUE(log_.messages().empty());
  // Seat 2 may be chosen as a target, although a rider who sits in it can not change away from it.
  game_->requestChangeSeat(2);
  ASSERT_EQ(connection_.requests.size(), 1u);
  // The first two bytes are the message id, low byte first: 0xB1, 0x04 is 0x04B1 = 1201. The
  // single byte after it is the seat.
  EXPECT_EQ(connection_.requests[0].bytes, (Bytes{0xB1, 0x04, 2}));
  EXPECT_TRUE(connection_.requests[0].wrap);
}

// Leaving does not need the seat's record, unlike spending a skill point, which is refused on the
// same kind of seat. The message is the bare id 1200 without a body.
TEST_F(GameVehicleTest, ASeatWithoutRecordMayBeLeft) {
  auto* bare = addVehicle(602, {nullptr});
  seat(me_, bare, 0);
  game_->requestLeaveVehicle();
  ASSERT_EQ(requests(), (std::vector<Bytes>{{0xB0, 0x04}}));
}

TEST_F(GameVehicleTest, ChangingVehicleSendsTheVehicleAndSeat) {
  seat(me_, outer_, 0);
  game_->requestChangeVehicle(inner_->MPID, 0);
  // After the id 0x0502 comes the vehicle's MPID as two values of four bytes, 0x59, 0x02, 0, 0 =
  // 601 and 8, then one byte for the seat: 2 + 8 + 1 = 11 bytes.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{0x02, 0x05, 0x59, 0x02, 0, 0, 8, 0, 0, 0, 0}}));
}

TEST_F(GameVehicleTest, ADeadOrClosedVehicleIsLeftAlone) {
  for (int32_t state : {7, 12, 15}) {
    outer_->_eState = state;
    // This overload takes the vehicle itself, so no look-up by id comes first. In these states it
    // returns without a request and, unlike the refusals above, without a line.
    game_->requestEnterVehicle(outer_);
    EXPECT_TRUE(connection_.requests.empty()) << state;
    EXPECT_TRUE(log_.messages().empty()) << state;
  }
}

TEST_F(GameVehicleTest, AVehicleInReachIsEnteredAtOnce) {
  outer_->initialize(&cart_);
  // The position is set after initialize, so the value the request measures is the one given here.
  outer_->_vPosition = {1.0f, 0.0f, 1.0f};
  log_.clear();
  game_->requestEnterVehicle(outer_->MPID);
  // Id 0x04AF = 1199, then the MPID 600 and 8. Entering names no seat.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{0xAF, 0x04, 0x58, 0x02, 0, 0, 8, 0, 0, 0}}));
}

TEST_F(GameVehicleTest, AVehicleOutOfReachIsWalkedToInstead) {
  outer_->initialize(&cart_);
  outer_->_vPosition = {10.0f, 0.0f, 0.0f};
  log_.clear();
  game_->requestEnterVehicle(outer_->MPID);
  EXPECT_TRUE(connection_.requests.empty());
  // The match is on the start of the line, so it covers every refusal this method logs under its
  // own name: being too far away is not reported as one.
  EXPECT_EQ(loggedStartingWith("[CGame::requestEnterVehicle]"), 0u);
}

TEST_F(GameVehicleTest, TheAboardRequestsSetTheWaitFlag) {
  game_->requestEnterVehicleAboard(outer_->MPID);
  EXPECT_EQ(requests(), (std::vector<Bytes>{{0x0D, 0x05, 0x58, 0x02, 0, 0, 8, 0, 0, 0}}));
  EXPECT_EQ(me_->_bWaitVehicleAboard, 1);
  connection_.requests.clear();
  // The flag is lowered by hand, so that the check at the end proves that the leave request raises
  // it too.
  me_->_bWaitVehicleAboard = 0;
  // Only the vehicle is set and no seat: leaving a deck needs the user to be aboard, while
  // requestLeaveVehicle needs a seat.
  me_->_mpidVehicle = outer_->MPID;
  game_->requestLeaveVehicleAboard();
  EXPECT_EQ(requests(), (std::vector<Bytes>{{0x0E, 0x05}}));
  EXPECT_EQ(me_->_bWaitVehicleAboard, 1);
}

// The script methods without an MPID argument (the fixture's scripts have
// no MPID class).
TEST_F(GameVehicleTest, TheScriptMethodsReachTheRequests) {
  // The user has neither vehicle nor seat here, so each call ends in a refusal whose line names
  // the C++ method that the script reached.
  const std::pair<const char*, const char*> calls[] = {
      {"g_pClientGame:requestLeaveVehicle()", "[CGame::requestLeaveVehicle]: NULL == seat! \r\n"},
      {"g_pClientGame:requestChangeSeat(1)", "[CGame::requestChangeSeat]: NULL == vehicle! \r\n"},
      {"g_pClientGame:requestAddSeatSkillPoint(1)",
       "[CGame::requestAddSeatSkillPoint]: NULL == seat! \r\n"},
  };
  for (const auto& [call, line] : calls) {
    log_.clear();
    // The call is a statement without a value, so a return is added to give the chunk a result.
    evaluate(std::string(call) + " return 0");
    EXPECT_EQ(logged(line), 1u) << call;
  }
  seat(me_, outer_, 0);
  evaluate("g_pClientGame:requestChangeSeat(2) return 0");
  // The script's number 2 arrives as the seat byte, which the refusals above could not show.
  EXPECT_EQ(requests(), (std::vector<Bytes>{{0xB1, 0x04, 2}}));
}

TEST_F(GameVehicleTest, TheToolBarsFollowTheUsersSeat) {
  game_->updateSeatToolbars();
  seat(me_, outer_, 0);
  game_->updateSeatToolbars();
  // The whole list is compared, so each update must show one bar: the main one without a seat, the
  // vehicle's once the user sits.
  EXPECT_EQ(noted("bar:"), (std::vector<std::string>{"bar:main bar", "bar:vehicle bar"}));
}

}  // namespace
}  // namespace cvgame::world::test
