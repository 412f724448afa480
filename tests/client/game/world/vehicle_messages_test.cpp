// The vehicle messages on the headless game: short ones refused, the
// appearance made and kept, the cycles refused, the passengers' scripts,
// the nested disappearance and the seat skill points.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/game/vehicle/vehicle_world.h"
#include "vehicle_fixture.h"

namespace cvgame::world::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Each message is sent one byte shorter than the least length of its row, and the refusal must
// come before any state changes: the vehicles stay in the map, the seat keeps its points and no
// script runs.
TEST_F(GameVehicleTest, ShortMessagesAreRefusedAndChangeNothing) {
  struct Case {
    uint16_t id;
    uint32_t least;
    const char* name;
  };
  const Case cases[] = {
      {1197, 120, "GMA2C_VEHICLE_APPEAR"},
      {1198, 10, "GMA2C_VEHICLE_DISAPPEAR"},
      {1202, 18, "GMA2C_ENTER_VEHICLE_FAILED"},
      {1203, 23, "GMA2C_VEHICLE_APPEND_PASSENGER"},
      {1204, 23, "GMA2C_VEHICLE_REMOVE_PASSENGER"},
      {1205, 11, "GMA2C_VEHICLE_REMOVE_ALL_PASSENGERS"},
      {1206, 23, "GMA2C_VEHICLE_CHANGE_PASSENGER_SEAT"},
      {1296, 22, "GMA2C_VEHICLE_APPEND_PASSENGER_ABOARD"},
      {1297, 22, "GMA2C_VEHICLE_REMOVE_PASSENGER_ABOARD"},
      {1298, 10, "GMA2C_VEHICLE_REMOVE_ALL_PASSENGERS_ABOARD"},
      {1321, 66, "GMA2C_VEHICLE_ATTRIBUTE"},
      {1318, 7, "GMA2C_SEAT_SKILLPOINT_INFO"},
      {1319, 8, "GMA2C_SEAT_SKILLPOINT"},
      {1320, 6, "GMA2C_SEAT_SKILLPOINTS"},
  };
  // The user sits on a seat with 9 points so that the skill point messages have something to
  // overwrite if a short one got through.
  seat(me_, outer_, 0);
  outer_->getSeat(0)->setSkillPoints(9);
  for (const Case& c : cases) {
    // The id, then the outer vehicle's MPID where the layout has one,
    // cut one byte short.
    Bytes bytes(c.least - 1, 0);
    // The id goes in low byte first: 1197 is 0x04AD, so the message starts with AD 04.
    bytes[0] = static_cast<uint8_t>(c.id);
    bytes[1] = static_cast<uint8_t>(c.id >> 8);
    // An MPID takes bytes 2 to 9, so only messages of 10 bytes or more can hold it whole. 0x58
    // 0x02 is the key 600 with its low byte first and byte 6 is the 8 of {600, 8}, which names a
    // vehicle that exists, so the refusal is due to the length alone.
    if (bytes.size() >= 10) {
      bytes[2] = 0x58;
      bytes[3] = 0x02;
      bytes[6] = 8;
    }
    log_.clear();
    EXPECT_EQ(handleBytes(bytes), -1) << c.name;
    EXPECT_EQ(
        logged(std::string("[") + c.name + "] bad length " + std::to_string(c.least - 1) + "\r\n"),
        1u)
        << c.name;
    EXPECT_EQ(game_->lookupVehicle(outer_->MPID), outer_) << c.name;
    EXPECT_EQ(game_->m_mapVehicle.size(), 2u) << c.name;
    EXPECT_EQ(outer_->getSeat(0)->getSkillPoints(), 9u) << c.name;
  }
  // A skill-point message whose pairs do not fit.
  cvgame::msg::SeatSkillPointInfo info;
  info.pairs.resize(2);
  Bytes bytes = bytesOf(info);
  // The fixed part is complete here and only the last of the two pairs loses a byte, so the length
  // has to be checked against the pair count too.
  bytes.pop_back();
  EXPECT_EQ(handleBytes(bytes), -1);
  EXPECT_TRUE(scriptCalls().empty());
}

// Eleven seated passengers are refused with the same bad length line as a record that lacks its
// last byte, which is why two lines are expected at the end. Two passengers are an accepted count,
// so the second refusal comes from the missing byte.
TEST_F(GameVehicleTest, AnAppearanceWithTooManyOrMissingPassengersIsRefused) {
  cvgame::msg::VehicleAppear record = appearance(700);
  record.seated.resize(11);
  EXPECT_EQ(handle(record), -1);
  record.seated.resize(2);
  Bytes bytes = bytesOf(record);
  bytes.resize(bytes.size() - 1);
  EXPECT_EQ(handleBytes(bytes), -1);
  EXPECT_EQ(game_->lookupVehicle(bxMPID{700, 8}), nullptr);
  EXPECT_EQ(loggedStartingWith("[GMA2C_VEHICLE_APPEAR] bad length "), 2u);
}

TEST_F(GameVehicleTest, AnAppearanceOffTheWorldIsRefused) {
  // NaN compares false with every bound, so a plain "greater than the limit" check would let it
  // pass; 2.0e6 is an ordinary number that lies too far out. The value is put in the move target
  // while the position stays good, so the target needs its own check.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), 2.0e6f}) {
    cvgame::msg::VehicleAppear record = appearance(700);
    record.moveTarget[1] = bad;
    EXPECT_EQ(handle(record), -1);
    EXPECT_EQ(game_->lookupVehicle(bxMPID{700, 8}), nullptr);
  }
}

TEST_F(GameVehicleTest, AnUnknownVehicleRecordMakesNoVehicle) {
  cvgame::msg::VehicleAppear record = appearance(700);
  // The fixture's record lookup knows only the cart, 500, and returns null for 7. The map then
  // still holds just the outer and inner vehicles of SetUp.
  record.vehicleId = 7;
  EXPECT_EQ(handle(record), -1);
  EXPECT_EQ(logged("[CGame::OnA2CVehicleAppear]: no vehicle info! id<7> \r\n"), 1u);
  EXPECT_EQ(game_->m_mapVehicle.size(), 2u);
}

// A second appearance under an id already in view updates the vehicle in place. The object and its
// script unit stay the same, so references held to them remain good, while the position moves from
// x 12 to 20.
TEST_F(GameVehicleTest, AKnownVehicleKeepsItsObjectAndScriptSide) {
  ASSERT_EQ(handle(appearance(700)), 0);
  CClientCharBase* made = game_->lookupVehicle(bxMPID{700, 8});
  ASSERT_NE(dynamic_cast<CClientCharVehicle*>(made), nullptr);
  EXPECT_EQ(made->Name, "Cart");
  const luabind::object unit = made->_objUnit;
  cvgame::msg::VehicleAppear again = appearance(700);
  again.position[0] = 20.0f;
  ASSERT_EQ(handle(again), 0);
  EXPECT_EQ(game_->lookupVehicle(bxMPID{700, 8}), made);
  EXPECT_TRUE(made->_objUnit == unit);
  EXPECT_FLOAT_EQ(made->_vPosition.x, 20.0f);
}

// The vehicles of SetUp are added directly and not from the cart's record, so the lookup by 500
// finds nothing at first and the outer one does not fade in. With two carts in view the lookup
// returns 700.
TEST_F(GameVehicleTest, AnAppearedVehicleIsFoundByItsRecordAndFadesIn) {
  EXPECT_EQ(game_->findVehicleByDBID(kCartId), nullptr);
  ASSERT_EQ(handle(appearance(700)), 0);
  ASSERT_EQ(handle(appearance(701)), 0);
  CClientCharVehicle* first = game_->findVehicleByDBID(kCartId);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->MPID, (bxMPID{700, 8}));
  EXPECT_TRUE(game_->isFadingIn(first));
  EXPECT_FALSE(game_->isFadingIn(outer_));
  EXPECT_EQ(game_->findVehicleByDBID(7), nullptr);
}

TEST_F(GameVehicleTest, TheSeatsFindTheirRidersThroughTheGameWhileItLives) {
  auto* ann = player("ann", 5);
  seat(ann, inner_, 0);
  EXPECT_EQ(inner_->getSeat(0)->getPassenger(), ann);
  EXPECT_EQ(outer_->getSeat(1)->getPassenger(), inner_);
  // The address is kept only to be compared: once the game is gone the seats must be given another
  // world, one that finds no vehicle even for an id that was in view.
  cvgame::vehicle::VehicleWorld* during = &cvgame::vehicle::vehicleWorld();
  game_.reset();
  EXPECT_NE(&cvgame::vehicle::vehicleWorld(), during);
  EXPECT_EQ(cvgame::vehicle::vehicleWorld().lookupChar(8, bxMPID{600, 8}), nullptr);
}

// The seats ask the game for its positive axis, the running selection's
// key, the seat camera and the clock, which runs forward.
TEST_F(GameVehicleTest, TheSeatsReadTheGamesAxisSelectionCameraAndClock) {
  cvgame::vehicle::VehicleWorld& world = cvgame::vehicle::vehicleWorld();
  game_->setPositiveAxis(cvgame::world::POSITIVE_AXIS_OX);
  EXPECT_EQ(world.axisMode(), 3);
  game_->m_regionSelection.skillKey = 0x00640002;
  EXPECT_EQ(world.regionSelectKey(), 0x00640002u);
  world.setSeatCamera(true);
  EXPECT_EQ(game_->m_bSeatCamera, 1);
  world.setSeatCamera(false);
  EXPECT_EQ(game_->m_bSeatCamera, 0);
  EXPECT_FALSE(world.isHiddenInLevelLists(*outer_));
  const float first = world.gameTime();
  EXPECT_GE(first, 0.0f);
  // The second reading may equal the first, since both can fall within the same tick, so the clock
  // is only required not to run back.
  EXPECT_GE(world.gameTime(), first);
}

TEST_F(GameVehicleTest, TheAppearanceTellsTheScriptsOfThePassengersInView) {
  player("ann", 5);
  player("bob", 6);
  cvgame::msg::VehicleAppear record = appearance(700);
  cvgame::msg::SeatedRecord seated;
  seated.passenger = entity(1, bxMPID{5, 1});
  seated.seat = 1;
  cvgame::msg::SeatedRecord unseen = seated;
  unseen.passenger = entity(1, bxMPID{77, 1});
  // Passengers 77 and 78 are not in view. They are passed over without failing the message, and
  // the scripts hear of ann on seat 1 first and then of bob aboard.
  record.seated = {seated, unseen};
  record.aboard = {entity(1, bxMPID{6, 1}), entity(2, bxMPID{78, 2})};
  EXPECT_EQ(handle(record), 0);
  EXPECT_EQ(scriptCalls(),
            (std::vector<std::string>{"onAppendPassenger,ann,1", "onAppendPassengerAboard,bob"}));
}

TEST_F(GameVehicleTest, ACarrierThatRidesTheVehicleIsRefused) {
  // The outer vehicle appears on the inner one, which rides it; or on
  // itself.
  for (const bxMPID& carrier : {inner_->MPID, outer_->MPID}) {
    cvgame::msg::VehicleAppear record = appearance(600);
    record.carrier = wire(carrier);
    record.carrierSeat = 0;
    log_.clear();
    EXPECT_EQ(handle(record), -1);
    EXPECT_EQ(logged("[CGame::OnA2CVehicleAppear]: vehicle can not ride itself! \r\n"), 1u);
    EXPECT_EQ(outer_->_cSeatPos, client::characters::kNoSeat);
  }
  // A carrier not in view seats the vehicle on nothing.
  cvgame::msg::VehicleAppear record = appearance(700);
  record.carrier = wire(bxMPID{99, 8});
  EXPECT_EQ(handle(record), 0);
}

// The inner vehicle sits on the outer one, so seating the outer one in it would close a loop. The
// aboard message is held to the same rule, tried here with a vehicle aboard itself, and neither
// refusal may reach the scripts.
TEST_F(GameVehicleTest, SeatingAVehicleInWhatItCarriesIsRefused) {
  cvgame::msg::VehicleAppendPassenger append;
  append.vehicle = wire(inner_->MPID);
  append.passenger = entity(8, outer_->MPID);
  EXPECT_EQ(handle(append), -1);
  EXPECT_EQ(
      logged("[CGame::OnA2CVehicleAppendPassenger]: passenger can not carry its vehicle! \r\n"),
      1u);
  cvgame::msg::VehicleAppendPassengerAboard aboard;
  aboard.vehicle = wire(inner_->MPID);
  aboard.passenger = entity(8, inner_->MPID);
  EXPECT_EQ(handle(aboard), -1);
  EXPECT_TRUE(scriptCalls().empty());
}

TEST_F(GameVehicleTest, PassengerMessagesNeedTheVehicleAndThePassenger) {
  struct Case {
    const char* handler;
    uint16_t id;
  };
  for (const Case& c :
       {Case{"OnA2CVehicleAppendPassenger", 1203}, Case{"OnA2CVehicleRemovePassenger", 1204},
        Case{"OnA2CVehicleChangePassengerSeat", 1206},
        Case{"OnA2CVehicleAppendPassengerAboard", 1296},
        Case{"OnA2CVehicleRemovePassengerAboard", 1297}}) {
    // One record serves all five messages, since they share the layout of id, vehicle and
    // passenger. The aboard ones have no seat byte and are 22 bytes long instead of 23, so the
    // last byte is dropped for 1296 and 1297.
    cvgame::msg::VehicleAppendPassenger record;
    record.vehicle = wire(bxMPID{99, 8});
    record.passenger = entity(1, me_->MPID);
    Bytes bytes = bytesOf(record);
    bytes[0] = static_cast<uint8_t>(c.id);
    bytes[1] = static_cast<uint8_t>(c.id >> 8);
    if (c.id >= 1296) bytes.pop_back();
    log_.clear();
    EXPECT_EQ(handleBytes(bytes), -1) << c.handler;
    EXPECT_EQ(logged(std::string("[CGame::") + c.handler + "]: no vehicle found! \r\n"), 1u);
    // The vehicle's key changes from 99 to 600, which exists, so the handler gets as far as the
    // passenger. Its type is at byte 10 and its key at byte 14, and 77 is a player not in view.
    bytes[2] = 0x58;
    bytes[3] = 0x02;
    bytes[10] = 1;
    bytes[14] = 77;
    log_.clear();
    EXPECT_EQ(handleBytes(bytes), -1) << c.handler;
    EXPECT_EQ(logged(std::string("[CGame::") + c.handler + "]: no passenger found! \r\n"), 1u);
  }
  EXPECT_TRUE(scriptCalls().empty());
}

TEST_F(GameVehicleTest, RemovingAllPassengersCallsTheScriptOnce) {
  auto* ann = player("ann", 5);
  // Ann is the one seated and the user is not, yet the script is called a single time and with the
  // user: the call stands for the whole vehicle and is not made for each rider.
  seat(ann, outer_, 0);
  me_->_bWaitVehicleAboard = 1;
  cvgame::msg::VehicleRemoveAllPassengers record;
  record.vehicle = wire(outer_->MPID);
  EXPECT_EQ(handle(record), 0);
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"onRemovePassenger,me"}));
  cvgame::msg::VehicleRemoveAllPassengersAboard aboard;
  aboard.vehicle = wire(outer_->MPID);
  EXPECT_EQ(handle(aboard), 0);
  // The calls noted earlier in the test are still in the recorder, so only those of the aboard
  // function are picked out.
  EXPECT_EQ(scriptsNoted("onRemovePassengerAboard"),
            (std::vector<std::string>{"onRemovePassengerAboard,me"}));
}

TEST_F(GameVehicleTest, ANestedDisappearanceRemovesRiderInnerThenOuter) {
  auto* ann = player("ann", 5);
  seat(ann, inner_, 0);
  // The port adds " rider" to a dot's note while ann can still be looked up. The plain "dot 601"
  // below therefore shows that she was removed before the inner vehicle's dot, and 601 before 600
  // shows that the inner vehicle goes before its carrier.
  port_.riderInView = [this] { return game_->LookupPlayer(bxMPID{5, 1}) != nullptr; };
  cvgame::msg::VehicleDisappear record;
  record.vehicle = wire(outer_->MPID);
  EXPECT_EQ(handle(record), 0);
  EXPECT_EQ(game_->LookupPlayer(bxMPID{5, 1}), nullptr);
  EXPECT_TRUE(game_->m_mapVehicle.empty());
  EXPECT_EQ(noted("dot "), (std::vector<std::string>{"dot 601", "dot 600"}));
  log_.clear();
  // The vehicle is gone by now, so the repeated message fails, but without a line in the log.
  EXPECT_EQ(handle(record), -1);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(GameVehicleTest, SkillPointsWithoutPairsKeepTheAddedPoints) {
  seat(me_, outer_, 0);
  ClientSeat* mine = outer_->getSeat(0);
  mine->setSkillLevelAdd(0, 3);
  cvgame::msg::SeatSkillPointInfo info;
  info.points = 4;
  EXPECT_EQ(handle(info), 0);
  EXPECT_EQ(mine->getSkillPoints(), 4u);
  EXPECT_EQ(mine->getSkillLevelAdd(0), 3);
  EXPECT_TRUE(noted("bar:").empty());
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"refresh"}));
  // Pairs replace the whole set of added points: skill 0 is not listed and falls from 3 to 0,
  // skill 1 gets 5, and the action bar is reset. Without pairs, as above, only the seat's points
  // change and the bar is left alone.
  info.pairs = {{1, 5}, {9, 2}};
  EXPECT_EQ(handle(info), 0);
  EXPECT_EQ(mine->getSkillLevelAdd(0), 0);
  EXPECT_EQ(mine->getSkillLevelAdd(1), 5);
  EXPECT_EQ(noted("bar:"), (std::vector<std::string>{"bar:reset actions"}));
}

TEST_F(GameVehicleTest, OneSkillPointSetsTheBarsLevel) {
  cvgame::msg::SeatSkillPoint one;
  one.skill = 2;
  one.added = 6;
  one.points = 1;
  // The user has no seat yet, so there is nowhere to keep the points. This failed message causes
  // no refresh, which leaves two refreshes at the end for the two that succeed after it.
  EXPECT_EQ(handle(one), -1);
  EXPECT_EQ(logged("[CGame::OnA2CSeatSkillPoint]: NULL == seat! \r\n"), 1u);
  seat(me_, outer_, 0);
  port_.hasEntry = true;
  EXPECT_EQ(handle(one), 0);
  EXPECT_EQ(outer_->getSeat(0)->getSkillLevelAdd(2), 6);
  EXPECT_EQ(outer_->getSeat(0)->getSkillPoints(), 1u);
  ASSERT_EQ(noted("bar:").size(), 2u);
  EXPECT_EQ(noted("bar:")[0], "bar:has 2");
  // Only the start of the note is compared, so the test fixes which entry is set but not the level
  // passed to the bar.
  EXPECT_EQ(noted("bar:")[1].rfind("bar:level 2 ", 0), 0u);
  cvgame::msg::SeatSkillPoints points;
  points.points = 7;
  EXPECT_EQ(handle(points), 0);
  EXPECT_EQ(outer_->getSeat(0)->getSkillPoints(), 7u);
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"refresh", "refresh"}));
}

TEST_F(GameVehicleTest, AnEntryRefusedShowsItsKeyToTheUserOnly) {
  auto* ann = player("ann", 5);
  cvgame::msg::EnterVehicleFailed failed;
  // Each code is sent once for the user and once for ann. A hint shown for ann would repeat its
  // key in the list, and the codes without a hint still count as handled.
  for (uint32_t code : {3u, 10u, 11u, 0u}) {
    failed.passenger = entity(1, me_->MPID);
    failed.code = code;
    EXPECT_EQ(handle(failed), 0);
    failed.passenger = entity(1, ann->MPID);
    EXPECT_EQ(handle(failed), 0);
  }
  EXPECT_EQ(noted("hint "), (std::vector<std::string>{"hint VEHICLE_ERROR_SEAT_FULL",
                                                      "hint VEHICLE_ERROR_WRONGTIME"}));
  failed.passenger = entity(1, bxMPID{77, 1});
  EXPECT_EQ(handle(failed), -1);
  EXPECT_EQ(logged("[CGame::OnA2CEnterVehicleFailed]: no passenger found! \r\n"), 1u);
  // A refused boarding has to end the user's wait, or the flag would stay set with no answer left
  // to clear it.
  me_->_bWaitVehicleAboard = 1;
  EXPECT_EQ(handle(cvgame::msg::EnterVehicleAboardFailed{}), 0);
  EXPECT_EQ(me_->_bWaitVehicleAboard, 0);
}

TEST_F(GameVehicleTest, TheAttributeRecordReplacesTheVehiclesPoints) {
  cvgame::msg::VehicleAttributeMessage record;
  record.vehicle = wire(inner_->MPID);
  record.curHp = 40;
  record.maxHp = 90;
  // The values are taken by position, and index 2 is the attack range. The maximum hit points go
  // both to the attribute record and to the character's own MaxHP, so the two have to stay equal.
  record.values[2] = 7.5f;
  EXPECT_EQ(handle(record), 0);
  EXPECT_EQ(inner_->getAttribute()._nMaxHP, 90);
  EXPECT_FLOAT_EQ(inner_->getAttribute()._fAttackRange, 7.5f);
  EXPECT_EQ(inner_->MaxHP, 90);
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"refresh"}));
  record.vehicle = wire(bxMPID{99, 8});
  EXPECT_EQ(handle(record), -1);
  EXPECT_EQ(logged("[CGame::OnA2CVehicleAttribute]: NULL == vehicle! \r\n"), 1u);
}

}  // namespace
}  // namespace cvgame::world::test
