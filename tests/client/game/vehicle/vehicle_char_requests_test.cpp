// The vehicle character's requests from the local player's seat, its seat
// skills, the tool bar's HP bars, the turn of a seated vehicle and its
// script class.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <luabind/luabind.hpp>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "vehicle_char_fixture.h"
#include "zephrin/ability_cache.h"

namespace cvgame::vehicle::test {
namespace {

using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::math::Vector3f;

// Low byte first: the bytes B8 04 give 0x04B8, which is 1208. There is no bounds check, so tests
// assert the message size before reading.
uint16_t u16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// Copies instead of casting the pointer, because fields start at offsets such as 2 that need not
// be aligned for a 32-bit read.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
float f32At(const std::vector<uint8_t>& b, size_t at) {
  float v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Ability ids of the kinds the reports tell apart.
constexpr int32_t kRun = 9101;
constexpr int32_t kRunToPos = 9102;
// Not entered in the ability cache by SetUp, so it stands for an ability that is neither of the
// two run kinds.
constexpr int32_t kOther = 9103;

class VehicleCharRequestTest : public VehicleCharTest {
 protected:
  void SetUp() override {
    VehicleCharTest::SetUp();
    zephrin::LuaAbilityCommon& kinds = zephrin::LuaAbilityCommon::getInstance();
    // The kind name and the ability id are joined through the same code: "Run" and 9101 both get
    // 101, "RunToPos" and 9102 both get 102. The codes only have to differ from each other and
    // match between the two calls.
    kinds.setAbilityLuaType("Run", 101);
    kinds.setAbilityLuaType("RunToPos", 102);
    kinds.setAbilityCache(kRun, 101);
    kinds.setAbilityCache(kRunToPos, 102);
    v_ = &vehicle(records_, 600);
    // Gives the two halves of the id different values, 600 and 7, so that a swap in a message
    // would show. The vehicle was entered under (600, 0), hence the second entry below; the
    // vehicle world keeps only the old one.
    v_->MPID = bxMPID(600, 7);
    characters_.chars[v_->MPID.value()] = v_;
    v_->_vPosition = Vector3f(1, 2, 3);
    v_->_vDirection = Vector3f(0, 0, 1);
    v_->_vDestination = Vector3f(4, 5, 6);
    user_ = &add(std::make_unique<CClientCharUser>(0), 40);
    characters_.user = user_;
    // Seats the player by writing the fields directly, without appendPassenger, so no seating code
    // runs here. The seat position 1 is what the reports must carry.
    user_->_mpidVehicle = v_->MPID;
    user_->_cSeatPos = 1;
  }
  void TearDown() override {
    zephrin::LuaAbilityCommon& kinds = zephrin::LuaAbilityCommon::getInstance();
    // The ability cache is a singleton that outlives the test, so the entries are put back to
    // unset for the tests that follow.
    kinds.setAbilityLuaType("Run", zephrin::kUnsetAbilityKindCode);
    kinds.setAbilityLuaType("RunToPos", zephrin::kUnsetAbilityKindCode);
    kinds.setAbilityCache(kRun, -1);
    kinds.setAbilityCache(kRunToPos, -1);
    VehicleCharTest::TearDown();
  }
  // The common head: id, ability, the vehicle's position.
  void expectHead(const std::vector<uint8_t>& b, uint16_t id, uint32_t ability) {
    EXPECT_EQ(u16At(b, 0), id);
    EXPECT_EQ(u32At(b, 2), ability);
    // The head takes 18 bytes: two for the id, four for the ability and three floats of four bytes
    // each, from offset 6.
    EXPECT_FLOAT_EQ(f32At(b, 6), 1.0f);
    EXPECT_FLOAT_EQ(f32At(b, 10), 2.0f);
    EXPECT_FLOAT_EQ(f32At(b, 14), 3.0f);
  }
  // Reads a block of nine bytes: the two id halves of four bytes each, then the seat in one.
  void expectVehicleAndSeat(const std::vector<uint8_t>& b, size_t at) {
    EXPECT_EQ(u32At(b, at), 600u);
    EXPECT_EQ(u32At(b, at + 4), 7u);
    EXPECT_EQ(b[at + 8], 1);
  }

  VehicleCharRecords records_{1, 2};
  CClientCharVehicle* v_ = nullptr;
  CClientCharUser* user_ = nullptr;
};

// Each report is the 18-byte head, a part of its own and the nine-byte vehicle and seat block at
// the end. For 1208 the middle part is 39 - 18 - 9 = 12 bytes, one vector.
TEST_F(VehicleCharRequestTest, EachAbilityKindSendsItsReportWithTheVehicleAndTheSeat) {
  struct Case {
    int32_t ability;
    bool force;
    uint16_t id;
    size_t length;
  } cases[] = {{kOther, false, 1208, 39},
               {kRun, false, 1209, 48},
               {kRunToPos, false, 1210, 40},
               {kRunToPos, true, 1210, 40}};
  for (const Case& k : cases) {
    characters_.sent.clear();
    v_->sendAbilityMsg(k.ability, k.force);
    ASSERT_EQ(characters_.sent.size(), 1u) << k.id;
    const std::vector<uint8_t>& b = characters_.sent[0];
    ASSERT_EQ(b.size(), k.length) << k.id;
    expectHead(b, k.id, static_cast<uint32_t>(k.ability));
    // The block closes the message, so its offset follows from the length: 39 for the 48-byte
    // report, 31 for the 40-byte one.
    expectVehicleAndSeat(b, k.length - 9);
    if (k.id == 1209) {
      EXPECT_FLOAT_EQ(f32At(b, 30), v_->_fMoveAngle);
      EXPECT_EQ(b[38], 0);
    }
    if (k.id == 1210) {
      // The destination follows the head directly and takes bytes 18 to 29; the force flag comes
      // right after it at 30.
      EXPECT_FLOAT_EQ(f32At(b, 18), 4.0f);
      EXPECT_EQ(b[30], k.force ? 1 : 0);
    }
    if (k.id == 1208) {
      // Offset 26 is the third float after the head, the z of the direction (0, 0, 1).
      EXPECT_FLOAT_EQ(f32At(b, 26), 1.0f);
    }
  }
}

TEST_F(VehicleCharRequestTest, APositionOrDirectionThatIsNoNumberIsRefused) {
  const float nan = std::nanf("");
  EXPECT_FALSE(v_->setPosition(Vector3f(nan, 0, 0)));
  EXPECT_FLOAT_EQ(v_->_vPosition.x, 1.0f);
  v_->setDirection(Vector3f(0, nan, 1));
  EXPECT_FLOAT_EQ(v_->_vDirection.z, 1.0f);
  EXPECT_EQ(errorLinesWith("invalid postion!"), 1);
  EXPECT_EQ(errorLinesWith("invalid direction!"), 1);
  // The player is seated, so a report would have been recorded here; the refused values lead to
  // none.
  EXPECT_TRUE(characters_.sent.empty());
}

TEST_F(VehicleCharRequestTest, TheJumpReportCarriesTheScriptsTwoWords) {
  EXPECT_TRUE(v_->onLuaUseAbilityJump(77, 5, 6));
  ASSERT_EQ(characters_.sent.size(), 1u);
  const std::vector<uint8_t>& b = characters_.sent[0];
  // 18 bytes of head, 12 that are not checked here, two words of four bytes and the closing nine
  // make 47.
  ASSERT_EQ(b.size(), 47u);
  expectHead(b, 1284, 77);
  EXPECT_EQ(u32At(b, 30), 5u);
  EXPECT_EQ(u32At(b, 34), 6u);
  expectVehicleAndSeat(b, 38);
}

TEST_F(VehicleCharRequestTest, NothingIsSentUnlessTheLocalPlayerSitsOnTheVehicle) {
  struct Case {
    bool seated;
    bool user;
  } cases[] = {{false, true}, {true, false}};
  // Either condition alone must stop the sending: a local player without a seat, and a seated
  // character who is not the local player.
  for (const Case& k : cases) {
    // Written in each round, because the second case needs the seat that the first one took away.
    user_->_cSeatPos = k.seated ? 1 : client::characters::kNoSeat;
    characters_.user = k.user ? user_ : nullptr;
    v_->sendAbilityMsg(kOther, false);
    EXPECT_FALSE(v_->onLuaUseAbilityJump(77, 0, 0));
    // Forcing the synchronisation does not get round the seat condition.
    EXPECT_FALSE(v_->synchronizeAbility(kOther, true));
    EXPECT_FALSE(v_->isUserControlled());
  }
  EXPECT_TRUE(characters_.sent.empty());
}

TEST_F(VehicleCharRequestTest, AForcedSynchronisationSendsAndRecordsTheReport) {
  // A marker value: any other value afterwards shows that the time was recorded, while the exact
  // time is left open.
  user_->_fLastPosSyncTime = -5.0f;
  EXPECT_TRUE(v_->synchronizeAbility(kOther, true));
  ASSERT_EQ(characters_.sent.size(), 1u);
  EXPECT_EQ(u16At(characters_.sent[0], 0), 1208);
  EXPECT_NE(user_->_fLastPosSyncTime, -5.0f);
}

TEST_F(VehicleCharRequestTest, ACancelIsSentOnlyWhileCastingASkill) {
  // Replaces getSkillUsing on this one actor's script object, so the skill number 321 in the
  // message can only come from the script.
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "function vehicleCastTest(actor) actor.getSkillUsing = function(self) return 321 end end"));
  {
    // The inner scope ends the luabind handle, and with it its reference to the function, before
    // the global is cleared.
    luabind::object install = luabind::globals(L)["vehicleCastTest"];
    install(v_->_objActor);
  }
  ASSERT_TRUE(LuaManager::getInstance()->DoString("vehicleCastTest = nil"));
  // State 2 must send nothing although the script already names a skill; only the change to state
  // 4 makes the same call send.
  v_->_eState = 2;
  v_->useSkillCancel();
  EXPECT_TRUE(characters_.sent.empty());
  v_->_eState = 4;
  v_->useSkillCancel();
  ASSERT_EQ(characters_.sent.size(), 1u);
  const std::vector<uint8_t>& b = characters_.sent[0];
  // Two bytes of id, eight for the vehicle and four for the skill; this message has neither a
  // position nor a seat.
  ASSERT_EQ(b.size(), 14u);
  EXPECT_EQ(u16At(b, 0), 1125);
  EXPECT_EQ(u32At(b, 2), 600u);
  EXPECT_EQ(u32At(b, 6), 7u);
  EXPECT_EQ(u32At(b, 10), 321u);
}

TEST(VehicleCharPassengerLocations, TheMessageHoldsElevenBytesAndTwentyFiveAPassenger) {
  EXPECT_EQ(passengerLocationsMessage(bxMPID(5, 6), {}).size(), 11u);
  const std::vector<uint8_t> b = passengerLocationsMessage(
      bxMPID(5, 6), {{1, Vector3f(1, 2, 3), Vector3f(0, 0, 1)}, {3, Vector3f(4, 5, 6), {1, 0, 0}}});
  // 11 + 2 × 25 = 61. The first 11 bytes are the id, the vehicle and the count; a passenger takes
  // one byte for the seat and 12 each for position and direction, so the second one starts at 36.
  ASSERT_EQ(b.size(), 61u);
  EXPECT_EQ(u16At(b, 0), 1322);
  EXPECT_EQ(u32At(b, 2), 5u);
  EXPECT_EQ(u32At(b, 6), 6u);
  EXPECT_EQ(b[10], 2);
  EXPECT_EQ(b[11], 1);
  EXPECT_FLOAT_EQ(f32At(b, 12), 1.0f);
  EXPECT_FLOAT_EQ(f32At(b, 32), 1.0f);
  EXPECT_EQ(b[36], 3);
  // The second passenger's position starts at 37, so its z is at 37 + 8 = 45 and its direction
  // begins at 49.
  EXPECT_FLOAT_EQ(f32At(b, 45), 6.0f);
  EXPECT_FLOAT_EQ(f32At(b, 49), 1.0f);
}

// The tens of the index are the seat and the units the slot: 23 is seat 2, slot 3, whose skill is
// 24. Index 28 names a slot without a skill, and the lookup still goes out, with skill 0.
TEST_F(VehicleCharTest, SkillIndexNamesTheSeatAndTheSlot) {
  VehicleCharRecords records(1, 3);
  CClientCharVehicle& v = vehicle(records, 600);
  struct Case {
    int32_t index;
    std::string asked;
  } cases[] = {
      {23, "skillInfo 24 "}, {28, "skillInfo 0 "}, {0, "skillInfo 1 "}, {7, "skillInfo 8 "}};
  for (const Case& k : cases) {
    world_.seen.clear();
    v.getSkillInfoByIndex(k.index);
    // The expected level is asked of the seat itself, so the case with skill 0 needs no number of
    // its own.
    const uint32_t level =
        v.getSeat(static_cast<uint8_t>(k.index / 10))->getSkillLevel(k.index % 10);
    EXPECT_EQ(world_.seen, std::vector<std::string>{k.asked + std::to_string(level)}) << k.index;
  }
  world_.seen.clear();
  // With three seats, 35 would be seat 3, one past the last; a negative index is refused in the
  // same way, and each refusal logs one error.
  EXPECT_EQ(v.getSkillInfoByIndex(35), nullptr);
  EXPECT_EQ(v.getSkillInfoByIndex(-1), nullptr);
  EXPECT_EQ(errorLinesWith("NULL == seat! nPos<35>"), 1);
  EXPECT_EQ(errorLinesWith("NULL == seat! nPos<-1>"), 1);
  VehicleCharRecords blank(1, 1);
  // The seat now exists without a record, which has its own error text. The entry is emptied
  // before the vehicle is initialized from the record.
  blank.vehicle._seats[0] = nullptr;
  EXPECT_EQ(vehicle(blank, 601).getSkillInfoByIndex(3), nullptr);
  EXPECT_EQ(errorLinesWith("NULL == seatinfo! nPos<3>"), 1);
  // All three refusals come before the world is asked for a skill.
  EXPECT_TRUE(world_.seen.empty());
}

TEST_F(VehicleCharTest, SeatSkillsByTheirTargetKind) {
  VehicleCharRecords records(1, 1);
  CClientCharVehicle& v = vehicle(records, 600);
  // Without the skill book's answer (kind 0) the skill goes on as an
  // ability, and without a skill record it is not used.
  EXPECT_FALSE(v.useSkill(3, 2, 0, 5, 6, 0));
  EXPECT_EQ(world_.seen, std::vector<std::string>{"skillInfo 3 2"});
  EXPECT_FALSE(v.useRegionSkill(3, 2, 0, 5, 6, 0));
}

TEST_F(VehicleCharTest, TheTargetKindChoosesTheAreaSelectionOrNothing) {
  VehicleCharRecords records(1, 1);
  CClientCharVehicle& v = vehicle(records, 600);
  // Bar 5 and slot 6 are packed into one number, 5 × 65536 + 6 = 327686, and skill 3 with level 2
  // into 196610. The target kind is appended in each case as the last number.
  const std::string select = "select 3 " + std::to_string((5u << 16) | 6u) + " " +
                             std::to_string((3u << 16) | 2u) + " 4 125 ";
  const std::string check = "useCheck 5 6 3 2 0";
  struct Case {
    int32_t need;
    bool running, useCheck, used;
    std::vector<std::string> world, selections;
  } cases[] = {
      {1, false, true, true, {check}, {select + "1"}},
      {2, false, true, true, {check}, {select + "2"}},
      {2, false, false, false, {check}, {}},
      {5, false, true, true, {check}, {select + "5"}},
      {5, true, true, true, {"perform"}, {}},
      {4, false, true, false, {}, {}},
      {6, true, true, false, {}, {}},
  };
  // A new selection begins only after the use check agrees. For kind 5 with a matching selection
  // already running, the same call performs it instead, with no check and no second selection.
  // Kinds 4 and 6 are refused before the world is asked.
  for (const Case& k : cases) {
    points_.need = k.need;
    points_.seen.clear();
    world_.seen.clear();
    world_.useCheck = k.useCheck;
    world_.operation = k.running ? 28 : 0;
    world_.mode = 3;
    // Matches skill 3 at level 2, so the running selection counts as belonging to the skill used
    // below.
    world_.key = (3u << 16) | 2u;
    EXPECT_EQ(v.useSkill(3, 2, 0, 5, 6, 0), k.used) << k.need;
    EXPECT_EQ(world_.seen, k.world) << k.need;
    EXPECT_EQ(points_.seen, k.selections) << k.need;
  }
  // The region skill starts a selection only for kind 5.
  for (int32_t need : {1, 5}) {
    points_.need = need;
    points_.seen.clear();
    // The last case above left a selection running; without this reset, kind 5 could perform it
    // instead of starting one.
    world_.operation = 0;
    EXPECT_EQ(v.useRegionSkill(3, 2, 0, 5, 6, 0), need == 5);
    EXPECT_EQ(points_.seen.size(), need == 5 ? 1u : 0u);
  }
}

TEST_F(VehicleCharTest, AChangedStateRefreshesTheActionBarOnce) {
  VehicleCharRecords records(1, 1);
  CClientCharVehicle& v = vehicle(records, 600);
  v.setState(15);
  EXPECT_EQ(v._eState, 15);
  EXPECT_FALSE(v._bVisible);
  EXPECT_EQ(world_.seen, std::vector<std::string>{"actionBar"});
  // Setting the state it already has leaves the count at one, so the refresh hangs on a change and
  // not on the call.
  v.setState(15);
  EXPECT_EQ(world_.seen.size(), 1u);
  v.setState(2);
  EXPECT_TRUE(v._bVisible);
  EXPECT_EQ(world_.seen.size(), 2u);
}

TEST_F(VehicleCharTest, ARunningSelectionOfAnotherKeyEnds) {
  VehicleCharRecords records(1, 1);
  CClientCharVehicle& v = vehicle(records, 600);
  // Operation 28 together with mode 3 makes a selection count as running; the key then decides
  // whose it is.
  world_.operation = 28;
  world_.mode = 3;
  struct Case {
    uint32_t key;
    int32_t barKind, item;
    std::vector<std::string> seen;
  } cases[] = {
      {(3u << 16) | 2u, 5, 0, {}},
      {99, 5, 0, {"mouse 0 1"}},
      {77, 24, 77, {}},
  };
  // A skill is recognised by its packed number and level, so 196610 is left alone and 99 is ended
  // with a forced mouse operation 0. On bar kind 24 the item is compared instead, so key 77
  // matches item 77.
  for (const Case& k : cases) {
    world_.key = k.key;
    world_.seen.clear();
    v.useRegionSkill(3, 2, 0, k.barKind, 6, k.item);
    EXPECT_EQ(world_.seen, k.seen) << k.key;
  }
}

TEST_F(VehicleCharTest, TheToolBarShowsTheRootAndItsSeatedVehicles) {
  VehicleCharRecords records(1, 3);
  CClientCharVehicle& root = vehicle(records, 600);
  CClientCharVehicle& a = vehicle(records, 601);
  CClientCharVehicle& b = vehicle(records, 602);
  CClientCharVehicle& c = vehicle(records, 603);
  CClientCharUser& user = add(std::make_unique<CClientCharUser>(0), 40);
  // The HP fields are written directly, so that the first call of setHP is the one under test.
  root.MaxHP = 100;
  root.HP = 80;
  a.MaxHP = 50;
  a.HP = 40;
  b.MaxHP = 30;
  b.HP = 20;
  ASSERT_TRUE(root.appendPassenger(&a, 0));
  ASSERT_TRUE(root.appendPassenger(&b, 1));
  ASSERT_TRUE(root.appendPassenger(&c, 2));
  // Not riding: nothing.
  root.setHP(70);
  EXPECT_TRUE(world_.seen.empty());
  characters_.user = &user;
  // The player sits on a, not on the root, so the bars have to be found by going up to the root.
  ASSERT_TRUE(a.appendPassenger(&user, 0));
  // Drops whatever taking the seat has noted, leaving only the lines of the next call.
  world_.seen.clear();
  b.setHP(25);
  // A change on b redraws the whole group: the root on bar 0, then both other bars cleared and
  // filled in seat order. The vehicle c on seat 2 gets no bar.
  EXPECT_EQ(world_.seen, (std::vector<std::string>{"bar 0 70/100", "clear 1", "clear 2",
                                                   "bar 1 40/50", "bar 2 25/30"}));
  EXPECT_EQ(root.getHP(), 70);
  // A value above the maximum is cut to MaxHP, here 100.
  root.setHP(500);
  EXPECT_EQ(root.getHP(), 100);
}

// Turning from +z to +x is positive, a quarter turn of about 1.5708, and the way back is negative.
// Height does not count, so (0, 5, 2) lies straight ahead of (0, 0, 1). A vector pointing straight
// up has no direction over the ground and gives 0.
TEST(VehicleCharTurn, TheAngleOverTheGroundIsSigned) {
  struct Case {
    Vector3f from, to;
    float angle;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 1.5707964f}, {{1, 0, 0}, {0, 0, 1}, -1.5707964f},
      {{0, 0, 1}, {0, 5, 2}, 0.0f},       {{0, 0, 1}, {0, 0, -1}, 3.1415927f},
      {{0, 1, 0}, {1, 0, 0}, 0.0f},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(turnAngleOverGround(k.from, k.to), k.angle, 1e-5f)
        << k.from.x << k.from.z << " " << k.to.x << k.to.z;
}

TEST_F(VehicleCharTest, TheScriptsReadTheSeatsAndWriteTheSeatUsingSkill) {
  VehicleCharRecords records(1, 2);
  CClientCharVehicle& v = vehicle(records, 600);
  // Passes a pointer, so the script's write to _cSeatUsingSkill reaches v itself, as the C++ check
  // further down confirms.
  luabind::globals(L)["vehicleUnderTest"] = &v;
  ASSERT_TRUE(
      LuaManager::getInstance()->DoString("local v = vehicleUnderTest\n"
                                          "seatCount = v:getSeatCount()\n"
                                          "noSeat = v:getSeat(5) == nil\n"
                                          "noInfo = v:getSeatInfo(5) == nil\n"
                                          "v._cSeatUsingSkill = 1\n"
                                          "using = v._cSeatUsingSkill\n"));
  EXPECT_EQ(luabind::object_cast<int>(luabind::globals(L)["seatCount"]), 2);
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["noSeat"]));
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["noInfo"]));
  EXPECT_EQ(luabind::object_cast<int>(luabind::globals(L)["using"]), 1);
  EXPECT_EQ(v._cSeatUsingSkill, 1);
  // The script asks for seat 5 twice, as a seat and as a seat record, yet just one such line is
  // logged.
  EXPECT_EQ(errorLinesWith("[getClientSeatInfo]: cSeatPos<5> invalid!"), 1);
  // The Lua state is shared with later tests, and the vehicle is destroyed in TearDown, so the
  // global must not keep pointing to it.
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "vehicleUnderTest = nil; seatCount = nil; noSeat = nil; noInfo = nil; using = nil"));
}

}  // namespace
}  // namespace cvgame::vehicle::test
