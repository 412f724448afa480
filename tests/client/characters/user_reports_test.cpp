// The local player's ability reports: the five messages byte by byte, when
// a report is skipped, the run reports kept sparse and made due again, the
// turns to a point, the turns with the camera and the vehicle seat.
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ability_kinds_fixture.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/movement_messages.h"
#include "kind_points_fixture.h"
#include "movement_fixture.h"

namespace cvchars::test {
// Its own namespace: the ability ids share names with user_abilities_test's,
// and the two may be built as one unit.
namespace user_reports_test {
namespace {

using client::characters::CClientCharUser;
using cvgame::msg::Bytes;

// Ability ids beside the movement fixture's: TurnToCamera 17, TurnLeft 18.
constexpr int32_t kStopMove = 11, kRunToPos = 12, kTurnToDir = 13, kStopTurn = 14, kRun = 15,
                  kAttack = 16, kTurnToCamera = 17, kTurnLeft = 18;

// The kinds the scripts would register, by code, and the ids of each.
constexpr AbilityKindOf kKinds[] = {
    {"Run", 101, kRun},       {"RunToPos", 102, kRunToPos},
    {"Turn", 103, kTurnLeft}, {"TurnToCamera", 104, kTurnToCamera},
    {"Attack", 105, kAttack}, {"StopMove", 108, kStopMove},
};

// A local player with a test clock and frame interval that records the
// abilities it uses.
class ReportingUser : public CClientCharUser {
 public:
  ReportingUser() : CClientCharUser(0) {}
  float clock = 10.0f;
  uint32_t frameMs = 16;
  float speed = 3.5f;
  std::vector<std::string> uses;

  int32_t useAbility(int32_t id, uint8_t a, uint8_t b, uint8_t c) override {
    uses.push_back(std::to_string(id) + " " + std::to_string(a) + std::to_string(b) +
                   std::to_string(c));
    return 0;
  }
  float getMoveSpeed() override { return speed; }
  using CClientCharUser::recordReport;

 protected:
  float clockSeconds() override { return clock; }
  uint32_t frameIntervalMs() override { return frameMs; }
};

// A vehicle that records the turns and reports asked of it.
class ReportingVehicle : public MoveChar {
 public:
  bool turnToPos(const Vector3f& point) override {
    log.push_back("vehicle turn " + vecText(point));
    return true;
  }
  void sendAbilityMsg(int32_t id, bool force) override {
    log.push_back("vehicle report " + std::to_string(id) + (force ? " forced" : ""));
  }
};

class UserReportsTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    ASSERT_TRUE(run("abilityIds.TurnToCamera = 17; abilityIds.TurnLeft = 18"));
    installAbilityKinds(kKinds);
    world_.user = &user_;
    user_._vPosition = Vector3f(1, 2, 3);
    user_._vDirection = Vector3f(0, 0, 1);
  }
  void TearDown() override {
    removeAbilityKinds(kKinds);
    world_.user = nullptr;
    world_.vehicle = nullptr;
    MovementTest::TearDown();
  }

  // The requests sent since the last call, as bytes.
  std::vector<Bytes> sent() {
    std::vector<Bytes> out;
    for (const std::string& line : world_.log) {
      if (line.rfind("send", 0) != 0) continue;
      std::istringstream in(line.substr(4));
      Bytes bytes;
      for (int value = 0; in >> value;) bytes.push_back(static_cast<uint8_t>(value));
      out.push_back(bytes);
    }
    world_.log.clear();
    return out;
  }
  // The ids of the requests sent since the last call.
  std::vector<int> sentIds() {
    std::vector<int> ids;
    for (const Bytes& bytes : sent())
      ids.push_back(bytes.size() < 2 ? -1 : bytes[0] | bytes[1] << 8);
    return ids;
  }
  // Seats the player on seat 0 of a vehicle with an id; the world answers
  // the vehicle given (null: none).
  void seat(CClientCharBase* vehicle) { seatOnVehicle(user_, world_, vehicle); }

  ReportingUser user_;
};

// Little-endian fields, as the expected bytes are written.
struct Wire {
  Bytes bytes;
  Wire& u8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Wire& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Wire& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Wire& f32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(bits);
  }
  Wire& vec(float x, float y, float z) { return f32(x).f32(y).f32(z); }
};

// Each report with its fields in order and its exact length; the shared
// decoder reads it back whole.
TEST_F(UserReportsTest, TheFiveReportsFieldByField) {
  user_._fMoveAngle = 0.5f;
  user_._vDestination = Vector3f(4, 5, 6);
  user_._vTurnDestDir = Vector3f(1, 0, 0);

  ASSERT_TRUE(user_.synchronizeAbility(kAttack, true));
  ASSERT_TRUE(user_.synchronizeAbility(kRun, true));
  ASSERT_TRUE(user_.synchronizeAbility(kRunToPos, true));
  user_._fPendingTurn = 0.25f;
  user_.sendAbilityMsg(kTurnToDir, false);
  ASSERT_TRUE(user_.onLuaUseAbilityJump(7, 8, 0xFFFFFFFFu));

  const std::vector<Bytes> expected = {
      Wire().u16(1120).u32(kAttack).vec(1, 2, 3).vec(0, 0, 1).bytes,
      Wire().u16(1144).u32(kRun).vec(1, 2, 3).vec(0, 0, 1).f32(0.5f).f32(3.5f).u8(0).bytes,
      Wire().u16(1145).u32(kRunToPos).vec(1, 2, 3).vec(4, 5, 6).u8(1).bytes,
      Wire().u16(1146).u32(kTurnToDir).vec(1, 2, 3).vec(1, 0, 0).f32(0.25f).bytes,
      Wire().u16(1283).u32(7).vec(1, 2, 3).vec(0, 0, 1).u32(8).u32(0xFFFFFFFFu).bytes,
  };
  const std::vector<Bytes> got = sent();
  ASSERT_EQ(got.size(), expected.size());
  const size_t lengths[] = {30, 39, 31, 34, 38};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].size(), lengths[i]) << i;
    EXPECT_EQ(got[i], expected[i]) << i;
  }
  const auto length = [](const Bytes& b) { return static_cast<uint32_t>(b.size()); };
  cvgame::msg::RunReport run;
  EXPECT_EQ(cvgame::msg::decode(got[1].data(), length(got[1]), run), 39);
  EXPECT_EQ(run.last, 0);
  cvgame::msg::RunToPosReport toPos;
  EXPECT_EQ(cvgame::msg::decode(got[2].data(), length(got[2]), toPos), 31);
  cvgame::msg::TurnReport turn;
  EXPECT_EQ(cvgame::msg::decode(got[3].data(), length(got[3]), turn), 34);
  EXPECT_FLOAT_EQ(turn.turn, 0.25f);
  cvgame::msg::JumpReport jump;
  EXPECT_EQ(cvgame::msg::decode(got[4].data(), length(got[4]), jump), 38);
  EXPECT_EQ(jump.third, 0xFFFFFFFFu);
  // A report one byte short or long is refused.
  cvgame::msg::AbilityReport ability;
  Bytes longer = got[0];
  longer.push_back(0);
  EXPECT_LT(cvgame::msg::decode(longer.data(), length(longer), ability), 0);
  EXPECT_LT(cvgame::msg::decode(got[0].data(), length(got[0]) - 1, ability), 0);
  EXPECT_EQ(cvgame::msg::decode(got[0].data(), length(got[0]), ability), 30);
}

// Whether a report is left out, by kind, after a report at clock 10 at
// (1, 2, 3) facing +z: moved along x, turned by an angle, some seconds
// later.
TEST_F(UserReportsTest, SkipByKindDistanceAngleAndTime) {
  struct Case {
    int32_t id;
    float moved, turned, later;
    bool skipped;
  };
  const Case cases[] = {
      {kTurnToCamera, 0, 0, 0, true},   {kTurnToCamera, 10, 1, 5, true},
      {kTurnLeft, 0, 0, 0.5f, true},    {kTurnLeft, 0, 0, 1.0f, true},
      {kTurnLeft, 10, 0, 1.01f, false}, {kRun, 0, 0, 0.5f, true},
      {kRun, 4.9f, 0, 0.5f, true},      {kRun, 5.1f, 0, 0.5f, false},
      {kRun, 0, 0.35f, 0.5f, true},     {kRun, 0, 0.42f, 0.5f, false},
      {kRun, 0, 0, 1.0f, true},         {kRun, 0, 0, 1.1f, false},
      {kRunToPos, 0, 0, 0.5f, true},    {kRunToPos, 6, 0, 0.5f, false},
      {kAttack, 0, 0, 0, false},        {kStopMove, 0, 0, 0, false},
      {kTurnToDir, 0, 0, 0, false},     {99, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    user_._vPosition = Vector3f(1, 2, 3);
    user_._vDirection = Vector3f(0, 0, 1);
    user_.clock = 10.0f;
    user_.recordReport();
    user_._vPosition = Vector3f(1 + c.moved, 2, 3);
    user_._vDirection = Vector3f(std::sin(c.turned), 0, std::cos(c.turned));
    user_.clock = 10.0f + c.later;
    EXPECT_EQ(user_.skipSynchronize(c.id), c.skipped)
        << c.id << " moved " << c.moved << " turned " << c.turned << " later " << c.later;
    // The report follows the rule unless forced.
    EXPECT_EQ(user_.synchronizeAbility(c.id, false), !c.skipped) << c.id;
    EXPECT_EQ(sent().size(), c.skipped ? 0u : 1u) << c.id;
  }
}

// Two runs within a second and 5 units: one report; after the reset the
// next one is due at once.
TEST_F(UserReportsTest, RunsAreReportedSparselyUntilReset) {
  EXPECT_TRUE(user_.synchronizeAbility(kRun, false));
  user_.clock += 0.5f;
  user_._vPosition = Vector3f(3, 2, 3);
  EXPECT_FALSE(user_.synchronizeAbility(kRun, false));
  EXPECT_EQ(sentIds(), std::vector<int>{1144});
  EXPECT_FLOAT_EQ(user_._fLastPosSyncTime, 10.0f);

  user_.resetSynchronizeState();
  EXPECT_FLOAT_EQ(user_._fLastPosSyncTime, 0.0f);
  EXPECT_TRUE(user_.needSynchronizePos());
  EXPECT_TRUE(user_.synchronizeAbility(kRun, false));
  EXPECT_EQ(sentIds(), std::vector<int>{1144});
  EXPECT_FLOAT_EQ(user_._afUserDirWork[0], 3.0f);

  // The vehicle code's hooks and the paused walk reset it too.
  for (int hook = 0; hook < 3; ++hook) {
    user_.recordReport();
    EXPECT_FALSE(user_.needSynchronizePos()) << hook;
    if (hook == 0) user_.onVehicleSyncA();
    if (hook == 1) user_.onVehicleSyncB();
    if (hook == 2) user_.pauseAutoMove();
    EXPECT_TRUE(user_.needSynchronizePos()) << hook;
  }
}

// Turning with the camera is never reported unless forced, then as the
// plain ability message.
TEST_F(UserReportsTest, TurnToCameraOnlyWhenForced) {
  for (float clock : {10.0f, 100.0f, 1000.0f}) {
    user_.clock = clock;
    user_._vPosition.x += 20;
    EXPECT_FALSE(user_.synchronizeAbility(kTurnToCamera, false)) << clock;
  }
  EXPECT_EQ(sentIds(), std::vector<int>{});
  EXPECT_TRUE(user_.synchronizeAbility(kTurnToCamera, true));
  EXPECT_EQ(sentIds(), std::vector<int>{1120});
}

// Nothing to turn: the own position, a point straight ahead, a facing of
// no length. A point that is not finite is refused. None of them sends or
// uses anything.
TEST_F(UserReportsTest, TurnToPosWithNothingToTurn) {
  struct Case {
    const char* what;
    Vector3f facing, point;
    bool answer;
  };
  const float nan = std::nanf(""), inf = INFINITY;
  const Case cases[] = {
      {"own position", {0, 0, 1}, {1, 2, 3}, true},
      {"own position, other height", {0, 0, 1}, {1, 50, 3}, true},
      {"straight ahead", {0, 0, 1}, {1, 2, 30}, true},
      {"facing of no length", {0, 0, 0}, {9, 2, 3}, true},
      {"not a number", {0, 0, 1}, {nan, 2, 3}, false},
      {"infinite", {0, 0, 1}, {1, 2, inf}, false},
  };
  for (const Case& c : cases) {
    user_._vDirection = c.facing;
    user_.clock += 5;
    EXPECT_EQ(user_.turnToPos(c.point), c.answer) << c.what;
    EXPECT_EQ(sentIds(), std::vector<int>{}) << c.what;
    EXPECT_EQ(user_.uses, std::vector<std::string>{}) << c.what;
    EXPECT_FLOAT_EQ(user_._fLastTurnSyncTime, 0.0f) << c.what;
  }
  EXPECT_EQ(linesWith("CClientCharUser::turnToPos"), 2);
}

// A turn to the left is true, to the right false; each is used and
// reported with its fraction of a full turn.
TEST_F(UserReportsTest, TurnToPosUsesAndReportsTheTurn) {
  const float quarter = std::numbers::pi_v<float> / 2 / 6.28f;
  struct Case {
    Vector3f point;
    bool left;
    float fraction;
  };
  for (const Case& c : {Case{{5, 2, 3}, true, quarter}, Case{{-5, 2, 3}, false, -quarter}}) {
    user_._vDirection = Vector3f(0, 0, 1);
    user_.clock += 2;
    user_.uses.clear();
    EXPECT_EQ(user_.turnToPos(c.point), c.left);
    EXPECT_EQ(user_.uses, std::vector<std::string>{"13 101"});
    EXPECT_NEAR(user_._fTurnTime, c.fraction, 1e-5f);
    const std::vector<Bytes> got = sent();
    ASSERT_EQ(got.size(), 1u);
    cvgame::msg::TurnReport turn;
    ASSERT_EQ(cvgame::msg::decode(got[0].data(), static_cast<uint32_t>(got[0].size()), turn), 34);
    EXPECT_NEAR(turn.turn, c.fraction, 1e-5f);
    EXPECT_NEAR(turn.direction[0], c.left ? 1.0f : -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(user_._fPendingTurn, 0.0f);
    EXPECT_FLOAT_EQ(user_._fLastTurnSyncTime, user_.clock);
  }
}

// Turning with the camera and stopping sends exactly one turn report, at
// the stop, whatever the pending turn.
TEST_F(UserReportsTest, CameraTurnThenStopSendsOneTurnReport) {
  struct Case {
    int frames;
    float step;  // radians per frame
    float pending;
  };
  const Case cases[] = {{0, 0, 0}, {10, 0.01f, 0.16f}, {3, -0.01f, -0.048f}, {5, 0.0f, 0}};
  for (const Case& c : cases) {
    user_._vDirection = Vector3f(0, 0, 1);
    user_.uses.clear();
    user_.turnWithCamera(true);
    float angle = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
      angle += c.step;
      user_._vDirection = Vector3f(std::sin(angle), 0, std::cos(angle));
      user_.clock += 0.016f;
      user_.turnWithCamera(true);
    }
    EXPECT_EQ(sentIds(), std::vector<int>{}) << c.frames;
    EXPECT_NEAR(user_._fPendingTurn, c.pending, 1e-5f) << c.frames;
    user_.turnWithCamera(false);
    const std::vector<Bytes> got = sent();
    ASSERT_EQ(got.size(), 1u) << c.frames;
    cvgame::msg::TurnReport turn;
    ASSERT_EQ(cvgame::msg::decode(got[0].data(), static_cast<uint32_t>(got[0].size()), turn), 34);
    EXPECT_NEAR(turn.turn, c.pending, 1e-5f) << c.frames;
    EXPECT_EQ(user_.uses.front(), "17 101");
    EXPECT_EQ(user_.uses.back(), "14 101");
    EXPECT_EQ(user_.uses.size(), static_cast<size_t>(c.frames) + 2);
    // Off again while not turning: nothing.
    user_.turnWithCamera(false);
    EXPECT_EQ(sentIds(), std::vector<int>{});
    user_.clock += 5;
  }
}

// A long camera turn is reported once its second is over, and again at the
// stop.
TEST_F(UserReportsTest, LongCameraTurnReportsOnTheWay) {
  user_.turnWithCamera(true);
  float angle = 0;
  std::vector<int> frames;
  for (int frame = 1; frame <= 70; ++frame) {
    angle += 0.01f;
    user_._vDirection = Vector3f(std::sin(angle), 0, std::cos(angle));
    user_.clock += 0.016f;
    user_.turnWithCamera(true);
    if (!sent().empty()) frames.push_back(frame);
  }
  // More than a second after the start: frame 63 (1.008 s).
  EXPECT_EQ(frames, std::vector<int>{63});
  user_.turnWithCamera(false);
  EXPECT_EQ(sentIds(), std::vector<int>{1146});
}

// On a seat without its vehicle nothing is turned, sent or recorded; with
// it the vehicle turns and reports.
TEST_F(UserReportsTest, VehicleSeatTurnsAndReports) {
  seat(nullptr);
  user_._fPendingTurn = 0.3f;
  EXPECT_FALSE(user_.turnToPos(Vector3f(9, 2, 3)));
  user_.synchronizeTurnToDir();
  EXPECT_EQ(sentIds(), std::vector<int>{});
  EXPECT_EQ(user_.uses, std::vector<std::string>{});
  EXPECT_FLOAT_EQ(user_._fPendingTurn, 0.3f);
  EXPECT_FLOAT_EQ(user_._fLastTurnSyncTime, 0.0f);
  EXPECT_EQ(user_._vLastTurnSyncDir, Vector3f(1, 0, 0));

  ReportingVehicle vehicle;
  seat(&vehicle);
  EXPECT_TRUE(user_.turnToPos(Vector3f(9, 2, 3)));
  user_.synchronizeTurnToDir();
  EXPECT_EQ(vehicle.take(),
            (std::vector<std::string>{"vehicle turn (9 2 3)", "vehicle report 13"}));
  EXPECT_EQ(sentIds(), std::vector<int>{});
  EXPECT_FLOAT_EQ(user_._fPendingTurn, 0.0f);
  EXPECT_FLOAT_EQ(user_._fLastTurnSyncTime, 10.0f);
  world_.vehicle = nullptr;
}

// A points table that keeps the requests.
class SendingPoints : public RecordingKindPoints {
 public:
  std::vector<Bytes> requests;
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    requests.emplace_back(bytes, bytes + length);
  }
};

class UserReportScriptTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    client::characters::setCharKindPoints(&sending_);
    world_.user = &user_;
    luabind::globals(L)["u"] = luabind::object(L, static_cast<CClientCharUser*>(&user_));
  }
  void TearDown() override {
    EXPECT_TRUE(run("u = nil; collectgarbage()"));
    world_.user = nullptr;
    KindTest::TearDown();
  }
  SendingPoints sending_;
  ReportingUser user_;
};

// The scripts' members reach the operations: the reset, the report with
// its flag and the jump with its three words.
TEST_F(UserReportScriptTest, ScriptMembers) {
  user_._fLastPosSyncTime = 4.0f;
  EXPECT_TRUE(run("u:resetSynchronizeState()"));
  EXPECT_FLOAT_EQ(user_._fLastPosSyncTime, 0.0f);
  EXPECT_EQ(linesWith("resetSynchronizeState is not there yet"), 0);
  EXPECT_TRUE(run("assert(u:synchronizeAbility(5, true))"));
  EXPECT_TRUE(run("assert(u:onLuaUseAbilityJump(-1, 2, 3) == true)"));
  ASSERT_EQ(sending_.requests.size(), 2u);
  EXPECT_EQ(sending_.requests[0].size(), 30u);
  cvgame::msg::JumpReport jump;
  ASSERT_EQ(cvgame::msg::decode(sending_.requests[1].data(), 38, jump), 38);
  EXPECT_EQ(jump.first, 0xFFFFFFFFu);
  EXPECT_EQ(jump.second, 2u);
  EXPECT_EQ(jump.third, 3u);
  EXPECT_FLOAT_EQ(user_._fLastPosSyncTime, 10.0f);
}

}  // namespace
}  // namespace user_reports_test
}  // namespace cvchars::test
