// The vehicle character's record, seats, passengers and the characters
// aboard, with the walks over vehicles seated in vehicles.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "vehicle_char_fixture.h"

namespace cvgame::vehicle::test {
namespace {

using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using client::characters::kNoSeat;

// Row by row, types 1, 2 and 3 give the move modes 1, 4 and 2. Twelve seat records are cut to ten
// seats with one line, while ten pass silently. Type 4 is refused with one line and ends with no
// seats, although its record has two.
TEST_F(VehicleCharTest, InitializeGivesTheMovementOfTheTypeAndAtMostTenSeats) {
  struct Case {
    uint8_t type;
    size_t seatRecords;
    uint8_t seats;
    int32_t moveMode;
    int typeLines, countLines;
  } cases[] = {
      {1, 3, 3, 1, 0, 0},   {2, 1, 1, 4, 0, 0},   {3, 0, 0, 2, 0, 0},
      {1, 10, 10, 1, 0, 0}, {1, 12, 10, 1, 0, 1}, {4, 2, 0, 7, 1, 0},
  };
  for (const Case& k : cases) {
    log_.clear();
    VehicleCharRecords records(k.type, k.seatRecords);
    records.vehicle._cJump = 3;
    CClientCharVehicle v;
    // The 7 is a mode that none of the accepted types here gives, so the type 4 row can show that
    // a refused type leaves the mode as it was.
    v.m_MoveMode = 7;
    v.initialize(&records.vehicle);
    EXPECT_EQ(v.getSeatCount(), k.seats) << int(k.type) << " " << k.seatRecords;
    EXPECT_EQ(v.m_MoveMode, k.moveMode) << int(k.type);
    // Both counts are checked in every row, so a 0 also proves that the line is absent. This needs
    // the log cleared at the top of the loop.
    EXPECT_EQ(errorLinesWith("invalid vehicle type<4>"), k.typeLines);
    EXPECT_EQ(errorLinesWith("seat count<12> out of range!"), k.countLines);
    EXPECT_EQ(v.getDBID(), 500u);
    // A seat points at the record of its own position and does not copy it. With twelve records,
    // seats 0 to 9 use the first ten.
    for (uint8_t i = 0; i < v.getSeatCount(); ++i) {
      EXPECT_EQ(v.getSeat(i)->getSeatInfo(), &records.seats[i]);
      EXPECT_EQ(v.getSeat(i)->index(), i);
      EXPECT_EQ(v.getSeat(i)->vehicle(), &v);
    }
    // The count itself is the first index past the end: 10 for the twelve-record row, and 0 for a
    // vehicle without seats.
    EXPECT_EQ(v.getSeat(v.getSeatCount()), nullptr);
  }
}

TEST_F(VehicleCharTest, TheRecordsFlagsAnswerForTheVehicle) {
  VehicleCharRecords records(1, 1);
  records.vehicle._bCanSelect = true;
  records.vehicle._cMoveAboard = 2;
  records.vehicle._fContactDisSq = 9.0f;
  records.vehicle._bShowName = true;
  CClientCharVehicle& v = vehicle(records, 600);
  EXPECT_EQ(v.getType(), client::characters::CHARTYPE_VEHICLE);
  EXPECT_EQ(v.GetCharType(), client::characters::CHARTYPE_VEHICLE);
  EXPECT_TRUE(v.canSelect());
  EXPECT_TRUE(v.canMoveAboard());
  EXPECT_FLOAT_EQ(v.getContactDisSq(), 9.0f);
  EXPECT_TRUE(v.isShowName());
  // Nobody is seated yet, so both read 255, which can never be a seat's index because a vehicle
  // keeps at most ten.
  EXPECT_EQ(v.drivingSeat(), 255);
  EXPECT_EQ(v._cSeatUsingSkill, 255);
  // This vehicle is never given a record, so the questions that the record's flags would answer
  // must come back false without one.
  CClientCharVehicle bare;
  EXPECT_FALSE(bare.canSelect());
  EXPECT_FALSE(bare.canMoveAboard());
}

TEST_F(VehicleCharTest, OnlyASelectableVehicleBecomesATarget) {
  VehicleCharRecords records(1, 1);
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  // The record's select flag is still unset here, so the target is refused and the player's target
  // type stays 0.
  p.setTargetInfo(8, 0, v.MPID);
  EXPECT_EQ(p.TargetType, 0);
  // The flag changes in the record after the vehicle was set up, and the vehicle answers
  // differently at once. It reads the record on each call and keeps no copy, so the record has to
  // stay alive while the vehicle is asked.
  records.vehicle._bCanSelect = true;
  EXPECT_TRUE(v.isSelectable());
  p.setTargetInfo(8, 0, v.MPID);
  EXPECT_EQ(p.TargetType, 8);
  EXPECT_EQ(p.TargetID, v.MPID);
}

// A limit of 255 means no limit. With another value the vehicle is full once the number aboard
// reaches it: with 2, one aboard is not full, while two and three are. A limit of 0 is full with
// nobody aboard.
TEST_F(VehicleCharTest, IsAboardFullFollowsTheRecordsMoveAboard) {
  struct Case {
    uint8_t moveAboard;
    int aboard;
    bool full;
  } cases[] = {{255, 0, false}, {255, 3, false}, {0, 0, true},
               {2, 1, false},   {2, 2, true},    {2, 3, true}};
  // The key runs on through the rows, so no vehicle or passenger shares one with an earlier row.
  uint32_t key = 100;
  for (const Case& k : cases) {
    VehicleCharRecords records(1, 0);
    records.vehicle._cMoveAboard = k.moveAboard;
    CClientCharVehicle& v = vehicle(records, key++);
    // Taking a passenger aboard does not enforce the limit itself: the last row puts three aboard
    // under a limit of 2 and every call must succeed. A caller that cares about the limit has to
    // ask isAboardFull first.
    for (int i = 0; i < k.aboard; ++i)
      ASSERT_TRUE(v.appendPassengerAboard(&add(std::make_unique<CClientCharPlayer>(0), key++)));
    EXPECT_EQ(v.isAboardFull(false), k.full) << int(k.moveAboard) << " " << k.aboard;
  }
}

TEST_F(VehicleCharTest, AppendPassengerRefusesABadIndexAndATakenSeat) {
  VehicleCharRecords records(1, 2);
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharPlayer& a = add(std::make_unique<CClientCharPlayer>(0), 41);
  CClientCharPlayer& b = add(std::make_unique<CClientCharPlayer>(0), 42);
  b.Name = "walker";
  // With two seats the valid positions are 0 and 1, so 2 is the first one refused.
  EXPECT_FALSE(v.appendPassenger(&a, 2));
  EXPECT_EQ(errorLinesWith("[CClientCharVehicle::appendPassenger]: cSeatPos<2> invalid!"), 1);
  ASSERT_TRUE(v.appendPassenger(&a, 1));
  EXPECT_EQ(v.findPassengerSeat(&a), v.getSeat(1));
  EXPECT_EQ(a._mpidVehicle, v.MPID);
  EXPECT_EQ(a._cSeatPos, 1);
  EXPECT_FALSE(v.appendPassenger(&b, 1));
  EXPECT_EQ(errorLinesWith("seat not empty! cSeatPos<1>"), 1);
  // The refusal leaves the second character without a seat, which is also why its removal below
  // fails.
  EXPECT_EQ(v.findPassengerSeat(&b), nullptr);
  EXPECT_TRUE(world_.seen.empty());  // no local player: no tool bars

  // Removing a character that holds no seat returns false and logs its name. The passenger that
  // does sit here is not disturbed.
  EXPECT_FALSE(v.removePassenger(&b, false));
  EXPECT_EQ(errorLinesWith("NULL == seat! pPassenger: " + b.Name), 1);
  EXPECT_TRUE(v.removePassenger(&a, false));
  EXPECT_TRUE(v.getSeat(1)->isEmpty());
  // Standing up clears both halves of the link, the vehicle's id and the seat position. A
  // character with one of them left would still seem to ride.
  EXPECT_EQ(a._mpidVehicle, bxMPID{});
  EXPECT_EQ(a._cSeatPos, kNoSeat);
}

TEST_F(VehicleCharTest, TheLocalPlayerTakesAndLeavesTheVehicleToolBars) {
  VehicleCharRecords records(1, 2);
  records.seats[1]._sCameraBone = "eye";
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharUser& user = add(std::make_unique<CClientCharUser>(0), 40);
  // This makes the character the local player. Without it, taking a seat touches neither tool bars
  // nor camera, as the test before this one shows.
  characters_.user = &user;
  ASSERT_TRUE(v.appendPassenger(&user, 1));
  // The seat that takes the local player shows its vehicle's HP on the
  // vehicle tool bar first.
  EXPECT_EQ(world_.seen, (std::vector<std::string>{"bar 0 0/10", "clear 1", "clear 2", "mouse 0 0",
                                                   "camera 1", "toolbars 1"}));
  EXPECT_TRUE(v.isUserRiding());
  EXPECT_TRUE(v.isUserControlled());
  EXPECT_EQ(v.userSeat(), 1);
  // Clearing the list lets the next check compare the steps of leaving alone, in their exact
  // order.
  world_.seen.clear();
  // Leaving resets the mouse first, then the camera, then the tool bars. Afterwards the vehicle is
  // neither ridden nor controlled by the local player.
  ASSERT_TRUE(v.removePassenger(&user, true));
  EXPECT_EQ(world_.seen, (std::vector<std::string>{"mouse 0 0", "camera 0", "toolbars 0"}));
  EXPECT_FALSE(v.isUserRiding());
  EXPECT_FALSE(v.isUserControlled());
}

TEST_F(VehicleCharTest, ChangePassengerSeatMovesThePassengerAndRefreshesTheActionBar) {
  VehicleCharRecords records(1, 3);
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  ASSERT_TRUE(v.appendPassenger(&p, 0));
  EXPECT_TRUE(v.changePassengerSeat(&p, 2));
  EXPECT_TRUE(v.getSeat(0)->isEmpty());
  EXPECT_EQ(v.findPassengerSeat(&p), v.getSeat(2));
  EXPECT_EQ(p._cSeatPos, 2);
  // The first seating recorded nothing, as this passenger is not the local player. The single
  // entry therefore comes from the change of seat.
  EXPECT_EQ(world_.seen, std::vector<std::string>{"actionBar"});
}

// A vehicle never rides in itself: not on its own seats, not in a
// vehicle seated in it, and not aboard either.
TEST_F(VehicleCharTest, AVehicleIsRefusedASeatOrAPlaceAboardInsideItself) {
  VehicleCharRecords records(1, 2);
  CClientCharVehicle& outer = vehicle(records, 600);
  CClientCharVehicle& inner = vehicle(records, 601);
  CClientCharVehicle& innermost = vehicle(records, 602);
  // The chain is innermost in inner in outer, each on seat 0. Seat 1 stays free in all three, so a
  // refusal below cannot come from a taken seat.
  ASSERT_TRUE(outer.appendPassenger(&inner, 0));
  ASSERT_TRUE(inner.appendPassenger(&innermost, 0));
  struct Case {
    CClientCharVehicle* carrier;
    CClientCharVehicle* rider;
  } cases[] = {{&outer, &outer}, {&inner, &outer}, {&innermost, &outer}, {&innermost, &inner}};
  // The rows cover a vehicle put into itself, into one seated directly in it and into one two
  // levels down. The check has to climb the whole chain of carriers, not just compare the carrier
  // with the rider.
  for (const Case& k : cases) {
    log_.clear();
    EXPECT_FALSE(k.carrier->appendPassenger(k.rider, 1)) << k.carrier->Name << k.rider->Name;
    EXPECT_FALSE(k.carrier->appendPassengerAboard(k.rider)) << k.carrier->Name << k.rider->Name;
    // One line comes from the attempt on the seat and one from the attempt to go aboard, so both
    // ways in make the same check.
    EXPECT_EQ(errorLinesWith("would ride in itself"), 2);
    EXPECT_TRUE(k.carrier->getSeat(1)->isEmpty());
    EXPECT_TRUE(k.carrier->aboard().empty());
  }
  // The root is found by climbing from vehicle to vehicle. One that rides in nothing is its own
  // root.
  EXPECT_EQ(outer.getRootVehicle(), &outer);
  EXPECT_EQ(innermost.getRootVehicle(), &outer);
  // A vehicle beside the chain may still ride in it.
  CClientCharVehicle& other = vehicle(records, 603);
  EXPECT_TRUE(innermost.appendPassenger(&other, 1));
}

TEST_F(VehicleCharTest, RemoveAllPassengersEmptiesInnerVehiclesAndKeepsThemUnlessPlaced) {
  for (bool place : {false, true}) {
    VehicleCharRecords records(1, 2);
    // The second round uses its own range of keys, so its characters do not meet those of the
    // first.
    const uint32_t base = place ? 700 : 600;
    CClientCharVehicle& outer = vehicle(records, base);
    CClientCharVehicle& inner = vehicle(records, base + 1);
    CClientCharPlayer& a = add(std::make_unique<CClientCharPlayer>(0), base + 2);
    CClientCharPlayer& b = add(std::make_unique<CClientCharPlayer>(0), base + 3);
    ASSERT_TRUE(outer.appendPassenger(&inner, 0));
    ASSERT_TRUE(inner.appendPassenger(&a, 1));
    ASSERT_TRUE(outer.appendPassenger(&b, 1));
    // The call goes down into the seated vehicle and empties it in both rounds. The inner vehicle
    // itself stays on seat 0 when place is false and gets out when it is true.
    outer.removeAllPassengers(place);
    EXPECT_TRUE(inner.getSeat(1)->isEmpty());
    EXPECT_TRUE(outer.getSeat(1)->isEmpty());
    EXPECT_EQ(outer.getSeat(0)->isEmpty(), place);
    EXPECT_EQ(inner._cSeatPos, place ? kNoSeat : 0);
  }
}

TEST_F(VehicleCharTest, HasFreeSeatLooksIntoSeatedVehiclesAndNotIntoADeadOne) {
  VehicleCharRecords one(1, 1);
  CClientCharVehicle& outer = vehicle(one, 600);
  CClientCharVehicle& inner = vehicle(one, 601);
  EXPECT_TRUE(outer.hasFreeSeat());
  ASSERT_TRUE(outer.appendPassenger(&inner, 0));
  EXPECT_TRUE(outer.hasFreeSeat());  // the inner seat is free
  ASSERT_TRUE(inner.appendPassenger(&add(std::make_unique<CClientCharPlayer>(0), 41), 0));
  // Both single seats are now taken, the outer one by the inner vehicle and the inner one by the
  // player, so the search finds nothing at either level.
  EXPECT_FALSE(outer.hasFreeSeat());
  VehicleCharRecords none(1, 0);
  EXPECT_FALSE(vehicle(none, 602).hasFreeSeat());
  VehicleCharRecords two(1, 2);
  CClientCharVehicle& dead = vehicle(two, 603);
  // Both seats of this vehicle are empty, so the state alone makes the answer false.
  dead._eState = 7;
  EXPECT_FALSE(dead.hasFreeSeat());
}

TEST_F(VehicleCharTest, TheFirstPlayerIsFoundBehindAnEmptyVehicleAndInsideAFullOne) {
  VehicleCharRecords records(1, 2);
  CClientCharVehicle& outer = vehicle(records, 600);
  CClientCharVehicle& empty = vehicle(records, 601);
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  EXPECT_EQ(outer.getFirstPlayerPassenger(), nullptr);
  // The vehicle on seat 0 holds no player. The search must come back out of it and go on to seat 1
  // instead of ending there.
  ASSERT_TRUE(outer.appendPassenger(&empty, 0));
  ASSERT_TRUE(outer.appendPassenger(&p, 1));
  EXPECT_EQ(outer.getFirstPlayerPassenger(), &p);
  // A vehicle with a player inside answers with that player's faction, found by the same search.
  p._nFaction = 5;
  EXPECT_EQ(outer.getFaction(), 5u);
  // A player in the vehicle on seat 0 comes first, depth-first.
  CClientCharPlayer& q = add(std::make_unique<CClientCharPlayer>(0), 42);
  ASSERT_TRUE(empty.appendPassenger(&q, 1));
  EXPECT_EQ(outer.getFirstPlayerPassenger(), &q);
}

// With nobody seated and no faction of its own set, the vehicle gives the record's 9. Its own 4
// then takes precedence. The case of a seated player is covered by the test above.
TEST_F(VehicleCharTest, TheFactionIsThePlayersThenTheOwnThenTheRecords) {
  VehicleCharRecords records(1, 1);
  records.vehicle._nFactionID = 9;
  CClientCharVehicle& v = vehicle(records, 600);
  EXPECT_EQ(v.getFaction(), 9u);
  v._nFaction = 4;
  EXPECT_EQ(v.getFaction(), 4u);
}

// A loop of seats that no refusal let in (the seats written directly)
// still ends every walk, at the depth bound.
TEST_F(VehicleCharTest, WalksOverALoopOfSeatedVehiclesEnd) {
  VehicleCharRecords records(1, 1);
  CClientCharVehicle& a = vehicle(records, 600);
  CClientCharVehicle& b = vehicle(records, 601);
  // Writing the seats directly goes round the check in appendPassenger, which would refuse the
  // second step. Each vehicle now sits in the other.
  a.getSeat(0)->setPassenger(&b);
  b.getSeat(0)->setPassenger(&a);
  // Each of the two has one seat and the other vehicle is on it, so there is no free seat and no
  // player at any depth. What matters is that the calls return at all.
  EXPECT_FALSE(a.hasFreeSeat());
  EXPECT_EQ(a.getFirstPlayerPassenger(), nullptr);
  a.removeAllPassengers(false);
  EXPECT_EQ(a.getFaction(), 0u);
  a.update(0.0f, 0, 0);
}

TEST_F(VehicleCharTest, WalksStopAtTheDepthBound) {
  // A chain of 18 one-seat vehicles; the last one's seat is free.
  VehicleCharRecords records(1, 1);
  std::vector<CClientCharVehicle*> chain;
  // The vehicles have the indexes 0 to 17, so the free seat lies 17 levels below the first and 15
  // below the third.
  for (uint32_t i = 0; i < 18; ++i) chain.push_back(&vehicle(records, 600 + i));
  for (size_t i = 0; i + 1 < chain.size(); ++i)
    ASSERT_TRUE(chain[i]->appendPassenger(chain[i + 1], 0));
  EXPECT_TRUE(chain[2]->hasFreeSeat());   // 15 levels down
  EXPECT_FALSE(chain[0]->hasFreeSeat());  // 17 levels down: beyond the bound
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  // Filling the last seat repeats the test for the player search, which gives up at the same depth
  // as the search for a free seat.
  ASSERT_TRUE(chain.back()->appendPassenger(&p, 0));
  EXPECT_EQ(chain[2]->getFirstPlayerPassenger(), &p);
  EXPECT_EQ(chain[0]->getFirstPlayerPassenger(), nullptr);
}

TEST_F(VehicleCharTest, CharactersAboardTakeTheVehiclesIdAndLeaveIt) {
  VehicleCharRecords records(1, 1);
  records.vehicle._cMoveAboard = 255;
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharPlayer& a = add(std::make_unique<CClientCharPlayer>(0), 41);
  CClientCharPlayer& b = add(std::make_unique<CClientCharPlayer>(0), 42);
  // Nobody is aboard yet, so there is nothing to remove and the call returns false.
  EXPECT_FALSE(v.removePassengerAboard(&a));
  EXPECT_TRUE(v.appendPassengerAboard(&a));
  EXPECT_TRUE(v.appendPassengerAboard(&b));
  EXPECT_EQ(a._mpidVehicle, v.MPID);
  // A character aboard carries the vehicle's id but no seat position. That is what tells it from a
  // seated passenger, while getVehicle works for both.
  EXPECT_EQ(a._cSeatPos, kNoSeat);
  EXPECT_EQ(a.getVehicle(), &v);
  EXPECT_TRUE(v.removePassengerAboard(&a));
  EXPECT_EQ(a._mpidVehicle, bxMPID{});
  EXPECT_EQ(v.aboard().size(), 1u);
  // Emptying the deck also clears the id of those who were on it, as removing one character does.
  v.removeAllPassengersAboard();
  EXPECT_TRUE(v.aboard().empty());
  EXPECT_EQ(b._mpidVehicle, bxMPID{});
  EXPECT_FALSE(v.appendPassengerAboard(nullptr));
}

// The seat cannot compute the jump here (no model): the passenger jumps
// with its own facing, the speed 4 and the yaw 0.
TEST_F(VehicleCharTest, APassengerJumpsDownWithTheDefaultsWhenTheSeatComputesNone) {
  VehicleCharRecords records(1, 1);
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  p._vDirection = orvix::math::Vector3f(1, 0, 0);
  // The script replaces the actor's own passenger_jumpdown with one that writes its arguments into
  // the global jumped, where the test can read them.
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "function vehicleJumpTest(actor)\n"
      "  actor.passenger_jumpdown = function(self, p, d, speed, yaw)\n"
      "    jumped = string.format('%g %g %g %g %g', d.x, d.y, d.z, speed, yaw)\n"
      "  end\n"
      "end"));
  {
    // The function is called with this vehicle's actor, so the replacement is in place before the
    // passenger leaves.
    luabind::object install = luabind::globals(L)["vehicleJumpTest"];
    install(v._objActor);
  }
  ASSERT_TRUE(v.appendPassenger(&p, 0));
  ASSERT_TRUE(v.removePassenger(&p, true));
  // The format %g drops trailing zeros, so the direction (1, 0, 0), the speed 4 and the yaw 0 read
  // "1 0 0 4 0".
  EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["jumped"]), "1 0 0 4 0");
  // The Lua state is reached through a shared manager, so both globals are cleared to keep them
  // from later tests.
  ASSERT_TRUE(LuaManager::getInstance()->DoString("vehicleJumpTest = nil; jumped = nil"));
}

TEST_F(VehicleCharTest, StopMoveDropsThePathOnlyWhileMoving) {
  VehicleCharRecords records(1, 0);
  CClientCharVehicle& v = vehicle(records, 600);
  // The path is filled by hand and the moving flag set separately, so the two calls differ in that
  // flag alone.
  v._vecPath = {{1, 0, 1}, {2, 0, 2}};
  v._bMoving = 0;
  v.StopMove();
  EXPECT_TRUE(v.hasPath());
  v._bMoving = 1;
  v.StopMove();
  EXPECT_FALSE(v.hasPath());
  EXPECT_FALSE(v._bMoving);
}

// A character that leaves the world while aboard is forgotten by the
// vehicle: the update, the count and the list never reach it.
TEST_F(VehicleCharTest, ACharacterThatLeavesTheWorldWhileAboardIsDropped) {
  VehicleCharRecords records(1, 1);
  // With a limit of 1 a character that was not dropped would keep the vehicle full, and the last
  // checks would show it.
  records.vehicle._cMoveAboard = 1;
  CClientCharVehicle& v = vehicle(records, 600);
  auto leaving = std::make_unique<CClientCharPlayer>(0);
  // After the owner is erased below this pointer is stale. It serves to read the keys before that
  // and to find the owner, and is not followed afterwards.
  CClientCharPlayer* gone = leaving.get();
  add(std::move(leaving), 41);
  ASSERT_TRUE(v.appendPassengerAboard(gone));
  EXPECT_TRUE(v.isAboardFull(false));
  // The character leaves the world's list and the character list first and is destroyed last,
  // because both erasures read their key from it.
  world_.chars.erase({static_cast<uint32_t>(gone->getType()), gone->MPID.value()});
  characters_.chars.erase(gone->MPID.value());
  std::erase_if(owned_, [&](const auto& owned) { return owned.get() == gone; });
  v.update(0.0f, 0, 0);
  v.updateMove(0.1f);
  EXPECT_FALSE(v.isAboardFull(false));
  EXPECT_TRUE(v.aboard().empty());
  CClientCharPlayer& next = add(std::make_unique<CClientCharPlayer>(0), 42);
  EXPECT_TRUE(v.appendPassengerAboard(&next));
  EXPECT_EQ(v.aboard(), std::vector<CClientCharBase*>{&next});
}

// A change to a seat that is missing or taken refuses before the
// passenger stands up from its own.
TEST_F(VehicleCharTest, ASeatChangeThatCannotSeatThePassengerKeepsItsSeat) {
  VehicleCharRecords records(1, 2);
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  CClientCharPlayer& q = add(std::make_unique<CClientCharPlayer>(0), 42);
  CClientCharPlayer& outside = add(std::make_unique<CClientCharPlayer>(0), 43);
  ASSERT_TRUE(v.appendPassenger(&p, 0));
  ASSERT_TRUE(v.appendPassenger(&q, 1));
  struct Case {
    CClientCharPlayer* who;
    uint8_t seat;
  } cases[] = {{&p, 1}, {&p, 7}, {&outside, 1}};
  // The rows are a taken seat, a seat that does not exist and a character that sits nowhere. Each
  // logs one line and leaves both seats and the passenger's own link as they were.
  for (const Case& k : cases) {
    log_.clear();
    EXPECT_FALSE(v.changePassengerSeat(k.who, k.seat)) << int(k.seat);
    EXPECT_EQ(errorLinesWith("changePassengerSeat"), 1);
    EXPECT_EQ(v.getSeat(0)->getPassenger(), &p);
    EXPECT_EQ(v.getSeat(1)->getPassenger(), &q);
    EXPECT_EQ(p._cSeatPos, 0);
    EXPECT_EQ(p._mpidVehicle, v.MPID);
    EXPECT_EQ(outside._mpidVehicle, bxMPID{});
  }
}

// A vehicle given its record again lets the passengers of its old seats
// go rather than leave them pointing at seats that are gone.
TEST_F(VehicleCharTest, InitialisingAgainLetsTheOldSeatsPassengersGo) {
  VehicleCharRecords records(1, 2);
  CClientCharVehicle& v = vehicle(records, 600);
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  ASSERT_TRUE(v.appendPassenger(&p, 1));
  // The new record has one seat while the passenger sat on seat 1, so its old seat has no
  // successor at all.
  VehicleCharRecords fewer(1, 1);
  v.initialize(&fewer.vehicle);
  EXPECT_EQ(p._mpidVehicle, bxMPID{});
  EXPECT_EQ(p._cSeatPos, kNoSeat);
  EXPECT_EQ(p.getVehicleSeat(), nullptr);
  EXPECT_TRUE(v.getSeat(0)->isEmpty());
}

// A character takes one place at a time: a seat or a place aboard taken
// elsewhere no longer holds it.
TEST_F(VehicleCharTest, TakingAPlaceLeavesTheSeatOrDeckHeldBefore) {
  VehicleCharRecords records(1, 2);
  records.vehicle._cMoveAboard = 255;
  CClientCharVehicle& a = vehicle(records, 600);
  CClientCharVehicle& b = vehicle(records, 601);
  CClientCharPlayer& p = add(std::make_unique<CClientCharPlayer>(0), 41);
  ASSERT_TRUE(a.appendPassenger(&p, 0));
  // The passenger is not removed from the first vehicle beforehand, so taking the new seat must
  // free the old one. The steps below do the same from seat to deck, deck to deck and deck to
  // seat.
  ASSERT_TRUE(b.appendPassenger(&p, 1));
  EXPECT_TRUE(a.getSeat(0)->isEmpty());
  EXPECT_EQ(b.findPassengerSeat(&p), b.getSeat(1));
  ASSERT_TRUE(a.appendPassengerAboard(&p));
  EXPECT_TRUE(b.getSeat(1)->isEmpty());
  EXPECT_EQ(p._cSeatPos, kNoSeat);
  ASSERT_TRUE(b.appendPassengerAboard(&p));
  EXPECT_TRUE(a.aboard().empty());
  ASSERT_TRUE(b.appendPassenger(&p, 0));
  EXPECT_TRUE(b.aboard().empty());
  EXPECT_EQ(p._mpidVehicle, b.MPID);
  EXPECT_EQ(p._cSeatPos, 0);
  // A refused seat leaves the passenger where it was.
  EXPECT_FALSE(a.appendPassenger(&p, 9));
  // Seat 9 does not exist, and that must be found out before the old seat is given up.
  EXPECT_EQ(b.findPassengerSeat(&p), b.getSeat(0));
}

}  // namespace
}  // namespace cvgame::vehicle::test
