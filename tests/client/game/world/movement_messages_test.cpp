// Other players' moves and abilities through their messages, the server's
// corrections of positions, the forced walk and the move release, the turn
// to a target, and the user's walk to a character or to the ground: the
// exact sizes of the ability messages, the least lengths of the others,
// values that are not finite or beyond the world, and the refusals of the
// walk.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/actor_move.h"
#include "client/characters/client_char_npc.h"
#include "client/data/text_outputs.h"
#include "client/game/messages/movement_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "player_appear_fixture.h"
#include "zephrin/ability_cache.h"
#include "zephrin/entity_fsm.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharNPC;
using orvix::math::Vector3f;
namespace msg = cvgame::msg;

// A NaN compares false with every number, so a check that only asks whether a value is above a
// limit lets it pass. That is why it is tried beside infinity and a large finite value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The ids the test scripts give the named abilities, and two abilities of
// the cache: one under the kind "StopMove", one under "Run"; 71 is not in
// the cache.
constexpr int32_t kStopJump = 90, kTurnToDir = 91;
constexpr uint32_t kCachedStop = 70, kUncached = 71, kCachedRun = 72;

// A character that notes the abilities it is made to use and its stops.
template <class Base>
class Moving : public NotedCharacter<Base> {
 public:
  using NotedCharacter<Base>::NotedCharacter;
  // Notes the id and runs nothing, so a test sees just which ability the game asked for. It
  // doesn't call the base, so no state of the ability is set up.
  int32_t abilityForceUse(int32_t id) override {
    used.push_back(id);
    return 0;
  }
  // Counts instead of stopping; whatever the base would do to the character's movement doesn't
  // happen in these tests.
  void StopMove() override { ++stops; }
  std::vector<int32_t> used;
  int stops = 0;
};
using MovingPlayer = Moving<client::characters::CClientCharPlayer>;
using MovingUser = Moving<client::characters::CClientCharUser>;

msg::Mpid toWire(const bxMPID& id) {
  msg::Mpid mpid;
  mpid.words[0] = id.key;
  mpid.words[1] = id.index;
  return mpid;
}
// The reference to an array of exactly three floats makes the compiler reject a field of another
// length.
void setVector(float (&to)[3], const Vector3f& v) {
  to[0] = v.x;
  to[1] = v.y;
  to[2] = v.z;
}

// The fixture replaces the appearing player's game with one whose walks and ground picks are
// recorded, and puts bob in it as the other player. It has no user until a test calls addUser.
// Scripts, dialogs and abilities answer from the small tables set up here, so each outcome can be
// traced to a value in the test.
class MovementMessagesTest : public AppearingPlayerTest {
 protected:
  void SetUp() override {
    AppearingPlayerTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    // Each dialog call is noted as "name:operation value" and answered from answers_. A call
    // without an entry gets 0, so a dialog asked with isShow counts as hidden until a test sets it
    // to 1.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      const std::string call = std::string(name) + ":" + std::string(operation);
      recorder_.note(call + " " + std::to_string(value));
      const auto found = answers_.find(call);
      return found != answers_.end() ? found->second : int64_t{0};
    });
    // The ability names and their cache.
    ASSERT_EQ(luaL_dostring(lua_, R"(
      local ids = {stopJump = 90, TurnToDir = 91, StopMove = 92}
      local no = function() return false end
      Ability = {abilityName2ID = function(name) return ids[name] or 0 end,
                 isAbilityRun = no, isAbilityRunToPos = no, isAbilityTurn = no,
                 isAbilityTurnToCamera = no, isAbilityAttack = no, isAbilitySkill = no,
                 isAbilityJump = no, isAbilityStopMove = no}
      local function who(u) if u == nil then return "nil" elseif u == BOB then return "bob" else return "?" end end
      Actor = {acceptUseJump = function(u, ...)
        local t = {"jump", who(u)}
        for i = 1, select("#", ...) do t[#t + 1] = tostring(select(i, ...)) end
        calls[#calls + 1] = table.concat(t, ",")
      end}
    )"),
              0)
        << lua_tostring(lua_, -1);
    // This object is a singleton and outlives the test, so its contents are set afresh here, after
    // the script's Ability table exists. The kinds get their numbers (5 and 6) first and the two
    // cached ids are then filed under those numbers. 71 is left out on purpose, as the tests need
    // one ability the cache doesn't know.
    zephrin::LuaAbilityCommon& abilities = zephrin::LuaAbilityCommon::getInstance();
    abilities.renewActionObj();
    abilities.setAbilityLuaType("StopMove", 5);
    abilities.setAbilityLuaType("Run", 6);
    abilities.setAbilityCache(static_cast<int32_t>(kCachedStop), 5);
    abilities.setAbilityCache(static_cast<int32_t>(kCachedRun), 6);
    // The game again, with the user's walk and the ground under the mouse
    // recorded.
    game_.reset();
    // The character of the game just dropped must not be reached any more, neither through this
    // pointer nor through the script's global.
    player_ = nullptr;
    luabind::globals(lua_)["ANN"] = luabind::object();
    GameServices services = this->services();
    // Notes a walk as "x,z distance near" or "at", with the coordinates cut to whole numbers and
    // the distance in six decimals: a walk to (7, 0, 9) within 2.5 reads "7,9 2.500000 near".
    // Nobody is moved; the caller gets walkResult_.
    services.walk = [this](CClientCharBase&, const Vector3f& p, float d, bool near) {
      walks_.push_back(std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(p.z)) + " " + std::to_string(d) +
                       (near ? " near" : " at"));
      return walkResult_;
    };
    services.groundPick = [this](uint32_t kind, Vector3f& hit) {
      picks_.push_back(kind);
      // The point is filled in even when the pick then reports no hit, so a caller that ignores
      // the result would walk to (6, 2) and be caught by the recorded walks.
      hit = Vector3f(6, 0, 2);
      return groundHit_;
    };
    game_ = std::make_unique<CGame>(services);
    // The game takes over the character, so bob_ is a plain pointer that is good only as long as
    // game_ stands.
    bob_ = new MovingPlayer(recorder_, "bob", bxMPID{20, 1});
    game_->addPlayer(bob_);
    // The script's who() names a unit by comparing it with this global. Without it the recorded
    // jump calls would not read "bob".
    luabind::globals(lua_)["BOB"] = bob_->_objUnit;
    bob_->_vPosition = Vector3f(1.0f, 0.0f, 1.0f);
    log_.clear();
  }
  // The globals that hold bob's unit and the jump script are emptied while the Lua state and the
  // game are still there, before the base takes them down.
  void TearDown() override {
    luabind::globals(lua_)["BOB"] = luabind::object();
    luabind::globals(lua_)["Actor"] = luabind::object();
    AppearingPlayerTest::TearDown();
  }
  // Adds the character and makes it the user; the game owns it afterwards. Tests of the forced
  // walk, the move release or moveToEntity need this call first, since SetUp adds just bob.
  MovingUser* addUser(const Vector3f& at) {
    auto* user = new MovingUser(recorder_, "me", bxMPID{1, 1});
    game_->addPlayer(user);
    game_->setUser(user);
    user->_vPosition = at;
    return user;
  }
  template <typename Message>
  msg::Bytes bytesOf(const Message& message) {
    msg::Bytes bytes;
    msg::encode(message, bytes);
    return bytes;
  }
  int handle(const msg::Bytes& bytes) {
    // The id is the first two bytes, low byte first: 1120 arrives as 0x60, 0x04. The message must
    // hold at least these two bytes, which isn't checked here.
    const auto id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return game_->handleMessage(id, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  template <typename Message>
  int handle(const Message& message) {
    return handle(bytesOf(message));
  }

  MovingPlayer* bob_ = nullptr;
  // Keyed by "dialog:operation", for example "DlgWait:isShow".
  std::map<std::string, int64_t> answers_;
  std::vector<std::string> walks_;
  std::vector<uint32_t> picks_;
  // What the recorded walk returns: with 1 moveToEntity reports success, with 2 that no way was
  // found.
  int32_t walkResult_ = 1;
  bool groundHit_ = true;
};

// ---- the five ability messages ----

// One message of each kind for the player at the position, with the
// ability.
std::vector<msg::Bytes> abilityMessages(const bxMPID& bob, const Vector3f& at, uint32_t ability) {
  // All five messages carry the same player, position and ability, so a test can send the whole
  // set and expect one behaviour. Callers find a particular message by its id bytes and not by its
  // place in the list.
  std::vector<msg::Bytes> out;
  // A generic lambda, so each message type picks its own encode overload; the buffer starts empty
  // for every message.
  auto add = [&out](const auto& message) {
    msg::Bytes bytes;
    msg::encode(message, bytes);
    out.push_back(bytes);
  };
  msg::AbilityUse use{.ability = ability, .player = toWire(bob)};
  setVector(use.position, at);
  setVector(use.target, Vector3f(0, 0, 1));
  add(use);
  msg::AbilityUseRun run{.ability = ability, .speed = 3.0f, .player = toWire(bob)};
  setVector(run.position, at);
  setVector(run.direction, Vector3f(1, 0, 0));
  add(run);
  msg::AbilityUseRunToPos runTo{.ability = ability, .player = toWire(bob)};
  setVector(runTo.position, at);
  setVector(runTo.destination, Vector3f(8, 0, 8));
  add(runTo);
  msg::AbilityUseTurnToDir turn{.ability = ability, .turn = 0.25f, .player = toWire(bob)};
  setVector(turn.position, at);
  setVector(turn.direction, Vector3f(1, 0, 0));
  add(turn);
  msg::AbilityUseJump jump{.ability = ability, .first = 5, .second = 6, .player = toWire(bob)};
  setVector(jump.position, at);
  setVector(jump.jump, Vector3f(0, 4, 1));
  add(jump);
  return out;
}

// The ability messages need their exact size, and one byte too few or too many is answered with 1
// and no log line. That differs from the other movement messages, which give -1 and log the
// length.
TEST_F(MovementMessagesTest, EachAbilityMessageIsTakenAtItsOwnSizeOnly) {
  struct Row {
    uint16_t id;
    uint32_t size;
  };
  const Row rows[] = {{1120, 39}, {1144, 47}, {1145, 39}, {1146, 42}, {1283, 46}};
  for (const Row& row : rows) {
    msg::Bytes exact;
    for (const msg::Bytes& bytes : abilityMessages(bob_->MPID, bob_->_vPosition, kUncached))
      if ((bytes[0] | bytes[1] << 8) == row.id) exact = bytes;
    ASSERT_EQ(exact.size(), row.size) << row.id;
    // The synchronisation state is put back to 0 because the same bob serves all five rows, and
    // what one message leaves behind must not decide how the next is taken.
    bob_->getActorMove()->_syn._nSynState = 0;
    log_.clear();
    for (const int delta : {-1, +1}) {
      msg::Bytes other = exact;
      // Adding -1 to the unsigned size wraps round to one less, as intended; a longer message is
      // filled with a zero byte.
      other.resize(exact.size() + delta, 0);
      EXPECT_EQ(handle(other), 1) << row.id << " at " << other.size();
      EXPECT_TRUE(bob_->used.empty()) << row.id << " at " << other.size();
    }
    EXPECT_TRUE(log_.messages().empty()) << row.id;
    EXPECT_EQ(handle(exact), 0) << row.id;
    EXPECT_EQ(bob_->used, std::vector<int32_t>{static_cast<int32_t>(kUncached)}) << row.id;
    bob_->used.clear();
  }
}

// Whether an ability is cached at all decides the path, not its kind. A cached one is handed to
// the synchronisation, which here ends in one stop because bob already stands at the message's
// position. An uncached one is used at once and causes no stop. Both turn bob to the message's
// target.
TEST_F(MovementMessagesTest, AnAbilityInTheCacheIsLeftToTheSynchronisationAndAnotherIsUsedAtOnce) {
  struct Row {
    uint32_t ability;
    int stops;  // the synchronisation ends in a stop (run state 3)
    std::vector<int32_t> used;
  };
  // 72 is cached under another kind than "StopMove": in the cache all the
  // same.
  const Row rows[] = {
      {kCachedStop, 1, {}}, {kCachedRun, 1, {}}, {kUncached, 0, {static_cast<int32_t>(kUncached)}}};
  for (const Row& row : rows) {
    bob_->used.clear();
    bob_->stops = 0;
    msg::AbilityUse use{.ability = row.ability, .player = toWire(bob_->MPID)};
    setVector(use.position, bob_->_vPosition);
    setVector(use.target, Vector3f(0, 0, -1));
    EXPECT_EQ(handle(use), 0) << row.ability;
    EXPECT_EQ(bob_->stops, row.stops) << row.ability;
    EXPECT_EQ(bob_->used, row.used) << row.ability;
    EXPECT_EQ(bob_->_vDirection.z, -1.0f) << row.ability << ": the target as the direction";
  }
}

// Both messages reach Actor.acceptUseJump as unit, ability, two words and position. A stop of the
// jump has no words of its own, so it passes zeros, and it uses no ability. A real jump passes 5
// and 6, takes its speed from the jump vector and uses its ability, whatever becomes of the script
// call.
TEST_F(MovementMessagesTest, StopJumpAndTheJumpGoToTheJumpScriptWithTheirWords) {
  // The game knows this ability by the name "stopJump", which the script table turns into 90; the
  // message itself is an ordinary ability use.
  msg::AbilityUse stop{.ability = static_cast<uint32_t>(kStopJump), .player = toWire(bob_->MPID)};
  setVector(stop.position, Vector3f(1, 2, 3));
  setVector(stop.target, Vector3f(0, 0, -1));
  EXPECT_EQ(handle(stop), 0);
  EXPECT_TRUE(bob_->used.empty());
  EXPECT_EQ(bob_->getActorMove()->_syn._bDirPending, 0) << "no synchronisation";
  msg::AbilityUseJump jump{.ability = 80, .first = 5, .second = 6, .player = toWire(bob_->MPID)};
  setVector(jump.position, Vector3f(1, 2, 3));
  setVector(jump.jump, Vector3f(0, 4, 1));
  EXPECT_EQ(handle(jump), 0);
  EXPECT_EQ(scriptCalls(),
            (std::vector<std::string>{"jump,bob,90,0,0,1,2,3", "jump,bob,80,5,6,1,2,3"}));
  EXPECT_EQ(bob_->used, std::vector<int32_t>{80});
  // The vector (0, 4, 1) has different parts for up and forward, so swapped parts would show.
  const Vector3f speed = bob_->getActorMove()->_vJumpSpeed;
  EXPECT_EQ(speed.y, 4.0f);
  EXPECT_EQ(speed.z, 1.0f);
  // A raising script is logged under its label; the jump still happens.
  ASSERT_EQ(luaL_dostring(lua_, "Actor.acceptUseJump = function() error('no jump') end"), 0);
  bob_->used.clear();
  EXPECT_EQ(handle(jump), 0);
  EXPECT_EQ(bob_->used, std::vector<int32_t>{80});
  bool labelled = false;
  // The label and the error's text are looked for separately within one line, because Lua puts the
  // place of the error between them.
  for (const std::string& line : log_.messages())
    labelled |= line.find("[CGame::onAbilityUseJump] Actor.acceptUseJump") != std::string::npos &&
                line.find("no jump") != std::string::npos;
  EXPECT_TRUE(labelled);
  // Without the script the jump happens too.
  luabind::globals(lua_)["Actor"] = luabind::object();
  bob_->used.clear();
  EXPECT_EQ(handle(jump), 0);
  EXPECT_EQ(bob_->used, std::vector<int32_t>{80});
}

TEST_F(MovementMessagesTest, TheUserAndUnknownPlayersAreNotDrivenByAbilities) {
  MovingUser* user = addUser(Vector3f(0, 0, 0));
  // The user and a player not in the game each get all five messages. They are accepted with 0 and
  // dropped, so neither an ability nor the jump script may run.
  for (const bxMPID& id : {user->MPID, bxMPID{99, 1}})
    for (const msg::Bytes& bytes : abilityMessages(id, Vector3f(0, 0, 0), kUncached))
      EXPECT_EQ(handle(bytes), 0);
  EXPECT_TRUE(user->used.empty());
  EXPECT_TRUE(scriptCalls().empty());
}

// ---- the others' moves and the corrections ----

TEST_F(MovementMessagesTest, AnotherPlayersMoveChangesItsPositionOnlyBeyondHalfAUnit) {
  // The limit itself doesn't move bob: 1.5 - 1 is exactly 0.5 in floating point, so the first row
  // tests the border and not a rounded neighbour of it. The new direction is taken in both rows,
  // moved or not.
  struct Row {
    float offset;
    bool moves;
  };
  for (const Row row : {Row{0.5f, false}, Row{0.51f, true}}) {
    bob_->_vPosition = Vector3f(1, 0, 1);
    bob_->_vDirection = Vector3f(0, 0, 1);
    msg::PlayerOtherMove move{.player = toWire(bob_->MPID)};
    setVector(move.position, Vector3f(1.0f + row.offset, 0, 1));
    setVector(move.direction, Vector3f(1, 0, 0));
    EXPECT_EQ(handle(move), 0);
    EXPECT_EQ(bob_->_vPosition.x, row.moves ? 1.0f + row.offset : 1.0f) << row.offset;
    EXPECT_EQ(bob_->_vDirection.x, 1.0f) << row.offset;
  }
  // An unknown player is logged; a player in state 1 is not moved.
  msg::PlayerOtherMove unknown{.player = toWire(bxMPID{99, 1})};
  // An unknown player isn't an error to the caller: the result is 0 and just the log tells of it.
  EXPECT_EQ(handle(unknown), 0);
  EXPECT_EQ(logged("[CGame::OnA2CMove]Can't find player: 99\n"), 1u);
  bob_->_vPosition = Vector3f(1, 0, 1);
  bob_->_eState = 1;
  msg::PlayerOtherMove held{.player = toWire(bob_->MPID)};
  setVector(held.position, Vector3f(30, 0, 30));
  EXPECT_EQ(handle(held), 0);
  EXPECT_EQ(bob_->_vPosition.x, 1.0f);
  // The count covers the whole test, so it also shows that the moves taken above did not write
  // this line.
  EXPECT_EQ(logged("[CGame::OnA2CMove]收到用户移动消息\r\n"), 1u);
}

TEST_F(MovementMessagesTest, APointFixMovesTheUserOnlyFromTenAwayAndNotBeforeABattle) {
  MovingUser* user = addUser(Vector3f(0, 0, 0));
  // For the user a fix needs a distance of at least 10 and no pending action 2; pending action 1
  // doesn't hold it back. Neither condition applies to another player: bob is put right from a
  // distance of 1 while action 2 is pending.
  struct Row {
    bool forUser;
    float distance;
    uint32_t pending;
    bool fixed;
  };
  const Row rows[] = {{true, 9.9f, 0, false},
                      {true, 10.0f, 0, true},
                      {true, 30.0f, 2, false},
                      {true, 30.0f, 1, true},
                      {false, 1.0f, 2, true}};
  for (const Row& row : rows) {
    CClientCharBase* who = row.forUser ? static_cast<CClientCharBase*>(user) : bob_;
    who->_vPosition = Vector3f(0, 0, 0);
    // Both counters start at 0 and each message names one character, so their sum below is that
    // character's stops.
    user->stops = bob_->stops = 0;
    game_->m_nPendingAction = row.pending;
    msg::PlayerPointFix fix{.player = toWire(who->MPID)};
    setVector(fix.position, Vector3f(row.distance, 0, 0));
    setVector(fix.direction, Vector3f(-1, 0, 0));
    EXPECT_EQ(handle(fix), 0);
    const std::string label =
        std::to_string(row.distance) + " pending " + std::to_string(row.pending);
    EXPECT_EQ(who->_vPosition.x, row.fixed ? row.distance : 0.0f) << label;
    EXPECT_EQ(user->stops + bob_->stops, row.fixed ? 1 : 0) << label;
  }
  game_->m_nPendingAction = 0;
}

// The contact is judged from the corrected position, not from where the user stood before. The fix
// puts the user at 20 and the reach is 5, so an NPC at 24 is 4 away and keeps its contact, while
// one at 26 is 6 away and loses it. An NPC that isn't in the game ends the contact as well.
TEST_F(MovementMessagesTest, APointFixEndsAContactWhoseNpcIsOutOfReach) {
  MovingUser* user = addUser(Vector3f(0, 0, 0));
  auto* npc = new CClientCharNPC();
  npc->MPID = bxMPID{40, 2};
  npc->_nContactDis = 5;
  game_->addNPC(npc);
  // The NPC dialog is reported as shown, so that ending the contact has a dialog to hide.
  answers_["CDlgNPC:isShow"] = 1;
  struct Row {
    float npcAt;
    bool npcThere;
    bool ends;
  };
  for (const Row row : {Row{24.0f, true, false}, Row{26.0f, true, true}, Row{0, false, true}}) {
    recorder_.calls.clear();
    user->_mpidContactNPC = row.npcThere ? npc->MPID : bxMPID{41, 2};
    npc->_vPosition = Vector3f(row.npcAt, 0, 0);
    // The user goes back to the start for each row; left at 20 by the row before, it would be
    // nearer than ten to the fix, which would then not be taken.
    user->_vPosition = Vector3f(0, 0, 0);
    msg::PlayerPointFix fix{.player = toWire(user->MPID)};
    setVector(fix.position, Vector3f(20, 0, 0));
    setVector(fix.direction, Vector3f(1, 0, 0));
    EXPECT_EQ(handle(fix), 0);
    EXPECT_EQ(noted("CClientCharUser:endContact 0"), row.ends) << row.npcAt;
    EXPECT_EQ(noted("CDlgNPC:hide 0"), row.ends) << row.npcAt;
  }
}

TEST_F(MovementMessagesTest, TheForcedWalkTakesTheUserToWithinTheDistanceInTheGameOnly) {
  addUser(Vector3f(0, 0, 0));
  msg::PlayerForceMove force{.distance = 2.5f};
  setVector(force.point, Vector3f(7, 0, 9));
  EXPECT_EQ(handle(force), 0);
  EXPECT_EQ(walks_, std::vector<std::string>{"7,9 2.500000 near"});
  // The stage belongs to the whole process and not to the game object; the fixture's SetUp puts it
  // back for the next test.
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  log_.clear();
  EXPECT_EQ(handle(force), 0);
  // The walk recorded in the game stage is still the only one, although the second message was
  // accepted with 0.
  EXPECT_EQ(walks_.size(), 1u);
  EXPECT_EQ(logged(kGameStageIgnored), 1u);
}

// The release first resumes the user's state and unlocks its movement, then closes a shown wait
// dialog. The remembered NPC is forgotten whether it is in view or not, and the first entry script
// runs only while the user's first entry flag is set.
TEST_F(MovementMessagesTest, TheMoveReleaseResumesTheUserAndContactsItsPendingNpc) {
  MovingUser* user = addUser(Vector3f(0, 0, 0));
  auto* npc = new CClientCharNPC();
  npc->MPID = bxMPID{40, 2};
  game_->addNPC(npc);
  ASSERT_EQ(luaL_dostring(lua_, "FIRST_ENTER_GAME = function() calls[#calls + 1] = 'first' end"),
            0);
  answers_["DlgWait:isShow"] = 1;
  user->_mpidFirstContactNPC = npc->MPID;
  user->_bFirstEntry = 1;
  recorder_.calls.clear();
  EXPECT_EQ(handle(msg::PlayerCanMove{}), 0);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"CClientCharUser:changeStateByAction 16",
                                                       "CClientCharUser:setMoveLock 0",
                                                       "DlgWait:isShow 0", "DlgWait:stop 0"}));
  EXPECT_EQ(user->_mpidFirstContactNPC, bxMPID{});
  EXPECT_EQ(scriptCalls(), std::vector<std::string>{"first"});
  // A pending NPC not in view is cleared without a contact; no wait
  // dialog, no first entry.
  recorder_.calls.clear();
  // With no answers left the wait dialog counts as hidden, so it is asked about but not stopped in
  // the list below.
  answers_.clear();
  user->_bFirstEntry = 0;
  user->_mpidFirstContactNPC = bxMPID{41, 2};
  EXPECT_EQ(handle(msg::PlayerCanMove{}), 0);
  EXPECT_EQ(recorder_.calls,
            (std::vector<std::string>{"CClientCharUser:changeStateByAction 16",
                                      "CClientCharUser:setMoveLock 0", "DlgWait:isShow 0"}));
  EXPECT_EQ(user->_mpidFirstContactNPC, bxMPID{});
  // The script calls were not cleared between the two releases, so a size of 1 means that the
  // second one added none.
  EXPECT_EQ(scriptCalls().size(), 1u);
}

// ---- the turn to a target ----

TEST_F(MovementMessagesTest, ATurnToATargetTurnsEitherWayButNotWithinTheLeastAngle) {
  struct Row {
    Vector3f direction;
    uint32_t player;
    int result;
    float turn;  // 0: no ability used
  };
  // The turn is the angle divided by 6.28, so a right angle gives about 0.2501 and not exactly
  // 0.25. The expected value is worked out with the same divisor.
  const float quarter = static_cast<float>(std::acos(0.0)) / 6.28f;
  // Bob faces (0, 0, 1) before each row. A direction towards positive x gives a positive turn and
  // one towards negative x a negative turn. The refused rows return -1 and must leave the turn at
  // 0 and use no ability.
  const Row rows[] = {
      {Vector3f(1, 0, 0), 20, 0, quarter},
      {Vector3f(-1, 0, 0), 20, 0, -quarter},
      {Vector3f(0.00005f, 0, 1), 20, -1, 0},  // within 0.0001 rad of the facing
      {Vector3f(0, 0, 1), 20, -1, 0},
      {Vector3f(0, 0, 0), 20, -1, 0},      // a direction without length
      {Vector3f(1e-7f, 0, 0), 20, -1, 0},  // shorter than 1e-6
      {Vector3f(1, 0, 0), 99, -1, 0},      // unknown
  };
  for (const Row& row : rows) {
    bob_->used.clear();
    bob_->_vDirection = Vector3f(0, 0, 1);
    // Cleared for each row, or the turn from an accepted row would still stand when a refused one
    // is checked.
    bob_->_fTurnTime = 0;
    msg::PlayerTurnToTarget turn{.player = toWire(bxMPID{row.player, 1})};
    setVector(turn.direction, row.direction);
    const std::string label = std::to_string(row.direction.x) + " " + std::to_string(row.player);
    EXPECT_EQ(handle(turn), row.result) << label;
    EXPECT_FLOAT_EQ(bob_->_fTurnTime, row.turn) << label;
    EXPECT_EQ(bob_->used, row.turn != 0 ? std::vector<int32_t>{kTurnToDir} : std::vector<int32_t>{})
        << label;
    // Bringing a direction of zero length to unit length divides by zero; a turn stored before the
    // length was checked would show up here as a value that isn't finite.
    EXPECT_TRUE(std::isfinite(bob_->_vTurnDestDir.x)) << label;
  }
}

// ---- lengths and values ----

TEST_F(MovementMessagesTest, ShortMessagesAreRefusedWithTheirLengthBeforeAnythingChanges) {
  // The forced walk acts on the user, so there has to be one; otherwise that message could do
  // nothing for a reason other than its length.
  addUser(Vector3f(0, 0, 0));
  struct Row {
    msg::Bytes whole;
    const char* name;
  };
  msg::PlayerOtherMove move{.player = toWire(bob_->MPID)};
  setVector(move.position, Vector3f(9, 0, 9));
  msg::PlayerPointFix fix{.player = toWire(bob_->MPID)};
  setVector(fix.position, Vector3f(9, 0, 9));
  msg::PlayerForceMove force{.distance = 1.0f};
  msg::PlayerTurnToTarget turn{.player = toWire(bob_->MPID)};
  setVector(turn.direction, Vector3f(1, 0, 0));
  const Row rows[] = {{bytesOf(move), "GMA2C_PLAYER_OTHERMOVE"},
                      {bytesOf(fix), "GMA2C_PLAYER_POINTFIX"},
                      {bytesOf(force), "GMA2C_PLAYER_FORCE_MOVE"},
                      {bytesOf(turn), "GMA2C_PLAYER_TURNTO_TARGET"}};
  // Paired with the rows by position, so both lists must keep the same order. For example, a point
  // fix needs 2 bytes of id, 8 for the player and two vectors of 12, which makes 34.
  const uint32_t least[] = {38, 34, 18, 24};
  for (size_t i = 0; i < std::size(rows); ++i) {
    ASSERT_EQ(rows[i].whole.size(), least[i]) << rows[i].name;
    msg::Bytes cut = rows[i].whole;
    cut.pop_back();
    log_.clear();
    EXPECT_EQ(handle(cut), -1) << rows[i].name;
    // The log gives the length that arrived, not the one needed: 37 for a move that needs 38.
    EXPECT_EQ(logged(std::string("[") + rows[i].name + "] bad length " +
                     std::to_string(least[i] - 1) + "\r\n"),
              1u);
    // The move and the fix both name x = 9, so a bob still at 1 proves that the length was checked
    // before the position was used.
    EXPECT_EQ(bob_->_vPosition.x, 1.0f) << rows[i].name;
    EXPECT_EQ(bob_->_fTurnTime, 0.0f) << rows[i].name;
    EXPECT_TRUE(bob_->used.empty()) << rows[i].name;
  }
}

TEST_F(MovementMessagesTest, ValuesThatAreNotFiniteOrBeyondTheWorldRefuseTheMessage) {
  addUser(Vector3f(0, 0, 0));
  // 2000000 is an ordinary finite number, so a test for finite values alone would accept it; the
  // limit of the world has to refuse it.
  for (const float bad : {kNaN, kInf, 2000000.0f}) {
    std::vector<msg::Bytes> messages;
    // Each message with one bad value where a vector or a value lies.
    for (msg::Bytes bytes : abilityMessages(bob_->MPID, bob_->_vPosition, kUncached)) {
      msg::Bytes atPosition = bytes, atSecond = bytes;
      // Byte 22 lies 12 bytes, the size of one vector, beyond byte 10, so the two copies each
      // spoil a different value. The float is written into the encoded bytes, which lets one loop
      // serve all five message types.
      std::memcpy(atPosition.data() + 10, &bad, 4);
      std::memcpy(atSecond.data() + 22, &bad, 4);
      messages.push_back(atPosition);
      messages.push_back(atSecond);
    }
    // The single values beside the vectors are spoiled too, here the speed and below the turn and
    // the forced walk's distance.
    msg::AbilityUseRun run{.ability = kUncached, .speed = bad, .player = toWire(bob_->MPID)};
    setVector(run.position, bob_->_vPosition);
    setVector(run.direction, Vector3f(1, 0, 0));
    messages.push_back(bytesOf(run));
    msg::AbilityUseTurnToDir turnBy{
        .ability = kUncached, .turn = bad, .player = toWire(bob_->MPID)};
    setVector(turnBy.position, bob_->_vPosition);
    setVector(turnBy.direction, Vector3f(1, 0, 0));
    messages.push_back(bytesOf(turnBy));
    msg::PlayerOtherMove move{.player = toWire(bob_->MPID)};
    setVector(move.position, Vector3f(bad, 0, 9));
    messages.push_back(bytesOf(move));
    msg::PlayerOtherMove moveDir{.player = toWire(bob_->MPID)};
    // The position is good and would move bob; just the direction is bad. A handler that took the
    // position before checking the direction would fail here.
    setVector(moveDir.position, Vector3f(9, 0, 9));
    setVector(moveDir.direction, Vector3f(0, bad, 1));
    messages.push_back(bytesOf(moveDir));
    msg::PlayerPointFix fix{.player = toWire(bob_->MPID)};
    setVector(fix.position, Vector3f(9, 0, bad));
    messages.push_back(bytesOf(fix));
    msg::PlayerForceMove force{.distance = bad};
    messages.push_back(bytesOf(force));
    msg::PlayerForceMove forceAt{.distance = 1.0f};
    setVector(forceAt.point, Vector3f(bad, 0, 0));
    messages.push_back(bytesOf(forceAt));
    msg::PlayerTurnToTarget turn{.player = toWire(bob_->MPID)};
    setVector(turn.direction, Vector3f(bad, 0, 1));
    messages.push_back(bytesOf(turn));
    // Bob is not reset between messages, so whatever a refused message changed would show at once
    // and in every later round. These refusals give -1, unlike an ability message of the wrong
    // size, which gives 1.
    for (const msg::Bytes& bytes : messages) {
      const int id = bytes[0] | bytes[1] << 8;
      EXPECT_EQ(handle(bytes), -1) << id << " with " << bad;
      EXPECT_EQ(bob_->_vPosition.x, 1.0f) << id;
      EXPECT_EQ(bob_->_vDirection.z, 1.0f) << id;
      EXPECT_TRUE(bob_->used.empty()) << id;
      // The synchronisation must hold nothing either: values stored there before the check would
      // be used by a later update, although the message was refused.
      EXPECT_EQ(bob_->getActorMove()->_syn._nAbilityID, 0u) << id;
      EXPECT_EQ(bob_->getActorMove()->_syn._bTurnPending, 0) << id;
      EXPECT_EQ(bob_->getActorMove()->_syn._bDirPending, 0) << id;
      EXPECT_TRUE(walks_.empty()) << id;
    }
  }
  EXPECT_TRUE(scriptCalls().empty());
}

// ---- walking the user to a character or a point ----

class MoveToEntityTest : public MovementMessagesTest {
 protected:
  void SetUp() override {
    MovementMessagesTest::SetUp();
    // The state rule: walking (action 2) is allowed in the idle state only.
    ASSERT_EQ(luaL_dostring(lua_, R"(
      STATE = STATE or {}
      STATE.EntityFSM = STATE.EntityFSM or {}
      STATE.EntityFSM[2] = {[2] = 2}
    )"),
              0);
    // The state rules live in a singleton, so they are loaded only if an earlier test hasn't done
    // so. The comma expression loads them and then asks again whether they are there. The script
    // table has to exist before this point.
    ASSERT_TRUE(zephrin::EntityFSM::getInstance().loaded() ||
                (zephrin::EntityFSM::getInstance().loadStateFSM(),
                 zephrin::EntityFSM::getInstance().loaded()));
    // Moved off the fixture's usual place so that a walk to bob reads "3,0" and can't be taken for
    // another target's.
    bob_->_vPosition = Vector3f(3, 0, 0);
    user_ = addUser(Vector3f(0, 0, 0));
    // This output is shared by the whole process and the callback holds this fixture, so TearDown
    // must take it away again.
    cvdata::GetTextOutputs().chatSystemLine = [this](const char*, const char* text) {
      hints_.push_back(text);
    };
  }
  void TearDown() override {
    // Removed before the fixture goes, or a later system line would call into a destroyed object.
    cvdata::GetTextOutputs().chatSystemLine = nullptr;
    MovementMessagesTest::TearDown();
  }

  MovingUser* user_ = nullptr;
  std::vector<std::string> hints_;
};

// A vehicle character of the entity type 8.
class TestVehicle : public cvgame::vehicle::CClientCharVehicle {
 public:
  int32_t getType() override { return 8; }
};

// An NPC is approached to its contact distance, 15. The vehicle's record holds a squared distance:
// 16 gives 4, and the walk stops at 3.5, half a unit inside it. Another player and a point on the
// ground are both walked to with 5 and not "near". No target at all means the ground under the
// mouse.
TEST_F(MoveToEntityTest, EachKindOfTargetIsApproachedToItsOwnDistance) {
  auto* npc = new CClientCharNPC();
  npc->MPID = bxMPID{40, 2};
  npc->_vPosition = Vector3f(12, 0, 0);
  npc->_nContactDis = 15;
  game_->addNPC(npc);
  auto* vehicle = new TestVehicle();
  vehicle->MPID = bxMPID{50, 8};
  vehicle->_vPosition = Vector3f(30, 0, 0);
  game_->addVehicle(vehicle);
  // The record outlives the vehicle, as the tables' records do.
  static cvgame::vehicle::ClientVehicleInfo record;
  record._fContactDisSq = 16.0f;
  vehicle->initialize(&record);
  struct Row {
    CClientCharBase* target;
    const char* walk;
  };
  const Row rows[] = {{npc, "12,0 15.000000 near"},
                      {vehicle, "30,0 3.500000 near"},
                      {bob_, "3,0 5.000000 at"},
                      {nullptr, "6,2 5.000000 at"}};
  for (const Row& row : rows) {
    walks_.clear();
    recorder_.calls.clear();
    EXPECT_TRUE(game_->moveToEntity(row.target, 0, true, 0, true)) << row.walk;
    EXPECT_EQ(walks_, std::vector<std::string>{row.walk});
    // The effect that marks the place belongs to a walk to the ground; a character as the target
    // gets none.
    EXPECT_EQ(noted("position:AddEffect"), row.target == nullptr) << row.walk;
  }
  // The ground was picked once over all four rows, so the targets that are characters never asked
  // for it.
  EXPECT_EQ(picks_, std::vector<uint32_t>{2});
  EXPECT_TRUE(hints_.empty());
  // With an arrival action the user remembers the target and the action.
  EXPECT_TRUE(game_->moveToEntity(npc, 22, true, 0, false));
  EXPECT_EQ(user_->_nPendingAction, 22);
  EXPECT_EQ(user_->_nPendingTargetKind, client::characters::CHARTYPE_NPC);
  EXPECT_EQ(user_->_mpidPendingTarget, npc->MPID);
}

TEST_F(MoveToEntityTest, AUserThatMayNotMoveOrFindsNoGroundOrWayIsRefused) {
  // Each row spoils one condition of a walk that would otherwise succeed. All but the last stop
  // before the walk service is called, except the row that doesn't ask for the move test, which
  // walks. In the last the service is called and finds no way, so the walk is recorded and the
  // result is still false, with a hint of its own.
  struct Row {
    const char* label;
    std::function<void()> arrange;
    bool checkMove;
    bool walks;
    const char* hint;  // with the show-errors flag
  };
  // The tests load no such text, so the hint is the lookup's own message with the key in it. These
  // strings have to outlive the rows, which keep pointers into them.
  const std::string stateHint = "Can't find string: ERROR_MOVETO_STATE";
  const std::string pathHint = "Can't find string: ERROR_MOVETO_PATHERROR";
  const Row rows[] = {
      {"state forbids walking", [this] { user_->_eState = 1; }, true, false, stateHint.c_str()},
      {"pending action", [this] { game_->m_nPendingAction = 3; }, true, false, stateHint.c_str()},
      {"move test fails", [this] { user_->_bUnMovable = 1; }, true, false, stateHint.c_str()},
      {"move test not asked", [this] { user_->_bUnMovable = 1; }, false, true, nullptr},
      {"no ground hit", [this] { groundHit_ = false; }, true, false, stateHint.c_str()},
      {"no way", [this] { walkResult_ = 2; }, true, true, pathHint.c_str()},
  };
  for (const Row& row : rows) {
    for (const bool showErrors : {false, true}) {
      // Everything a row may change is put back before arrange runs, so no row depends on the one
      // before it or on its own first pass.
      user_->_eState = 2;
      user_->_bUnMovable = 0;
      game_->m_nPendingAction = 0;
      groundHit_ = true;
      walkResult_ = 1;
      walks_.clear();
      hints_.clear();
      row.arrange();
      const bool done = game_->moveToEntity(nullptr, 0, row.checkMove, 0, showErrors);
      EXPECT_EQ(done, row.walks && walkResult_ != 2) << row.label;
      EXPECT_EQ(walks_.size(), row.walks ? 1u : 0u) << row.label;
      // Without the flag a refusal is silent: the result tells of it and no hint is shown.
      EXPECT_EQ(hints_, showErrors && row.hint != nullptr ? std::vector<std::string>{row.hint}
                                                          : std::vector<std::string>{})
          << row.label << (showErrors ? " showing errors" : "");
    }
  }
  game_->m_nPendingAction = 0;
}

// MoveTo walks as moveToEntity does for another player, with 5 and "at". When the user's state
// forbids walking, the script call still succeeds, but there is neither a walk nor a hint.
TEST_F(MoveToEntityTest, TheScriptsMoveToWalksTheUserToTheCharacterQuietly) {
  registerGameCharFunctions();
  luabind::globals(lua_)["BOB"] = bob_->_objUnit;
  ASSERT_EQ(luaL_dostring(lua_, "MoveTo(BOB)"), 0) << lua_tostring(lua_, -1);
  EXPECT_EQ(walks_, std::vector<std::string>{"3,0 5.000000 at"});
  user_->_eState = 1;
  hints_.clear();
  ASSERT_EQ(luaL_dostring(lua_, "MoveTo(BOB)"), 0) << lua_tostring(lua_, -1);
  // Still the one walk from the first call, as the list isn't cleared in between.
  EXPECT_EQ(walks_.size(), 1u);
  EXPECT_TRUE(hints_.empty());
}

}  // namespace
}  // namespace cvgame::world::test
