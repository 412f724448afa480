// Skill and combat messages on the headless game object: casts and their
// ends, skill effects (the vehicle seats among them), the use of a skill,
// spell delays and breaks, targets, states and battles, integer
// properties, the battle start's order, the skill-on-target request by
// target kind, and the lengths and values the decoders refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/game/world/skill_effect_attack.h"
#include "client/scripts/cached_functions.h"
#include "skill_fixture.h"
#include "zephrin/entity_fsm.h"

namespace cvgame::world::test {
namespace {

using namespace client::characters;
using cvgame::msg::Bytes;

// A cached script function set from its dotted global for one test.
class KeptFunction {
 public:
  // The name is split at its first dot into a global table and a field. When the global is not a
  // table, an empty object is stored instead of indexing nil, which is how the fixtures with a
  // missing table run. The lookup happens once, here, so the script that defines the function has
  // to run before this object is made.
  KeptFunction(lua_State* L, const char* dotted) : dotted_(dotted) {
    const std::string name(dotted);
    const size_t dot = name.find('.');
    luabind::object table = luabind::globals(L)[name.substr(0, dot)];
    client::scripts::cachedFunction(dotted) = luabind::type(table) == LUA_TTABLE
                                                  ? luabind::object(table[name.substr(dot + 1)])
                                                  : luabind::object();
  }
  // Emptying the entry keeps a function of one fixture from being called in the next round or by a
  // later test.
  ~KeptFunction() { client::scripts::cachedFunction(dotted_) = luabind::object(); }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object; the tests pass string literals.
  const char* dotted_;
};

// The skill's number as the dialog points take it: id above the low byte, level in it. Skill 901
// at level 3 is 901 * 256 + 3 = 230659. The cast to 64 bits leaves room for the callers that put
// an origin at bit 32 or a target kind at bit 40.
int64_t keyOf(uint32_t id, uint8_t level) { return static_cast<int64_t>(id) << 8 | level; }

TEST_F(SkillGameTest, ACastPlaysItsActionAndOnlyTheUsersTimedCastOpensAProgress) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  // The pet is never added to the game, so the test owns it; the game finds it through the entry
  // for ann in pets_.
  std::unique_ptr<CClientCharBase> pet(make<CClientCharBase>("pet", bxMPID{70, 3}, CHARTYPE_PET));
  pets_[ann] = pet.get();
  const std::string casting = kActionMethodNames[27];
  struct Case {
    CClientCharBase* caster;
    uint8_t kind;
    uint32_t castMs;
    std::string action;
    bool progress;
    // The state expected of the user after the cast, whoever the caster is: only the user's own
    // timed cast changes it from 2 to 5.
    int32_t userState;
  } cases[] = {
      {me, 1, 0, "me.spell,0", false, 2},
      {me, 1, 1500, "me." + casting + ",0", true, 5},
      {ann, 1, 1500, "ann." + casting + ",0", false, 2},
      {ann, 2, 0, "pet." + casting + ",0", false, 2},
  };
  for (const Case& c : cases) {
    // The timed cast leaves the user in state 5, so the state is set back before each round;
    // otherwise the cases of ann would start from 5.
    me->_eState = 2;
    run("calls = {}");
    recorder_.calls.clear();
    cvgame::msg::SkillCast cast;
    cast.caster = wire(c.caster->MPID);
    cast.castKind = c.kind;
    cast.castMs = c.castMs;
    EXPECT_EQ(handle(cast), 0) << c.action;
    // The part before the dot is the label of the one who acts, so the whole list for that label
    // must be this single call. In the last case the message names ann as caster, but cast kind 2
    // makes her pet play the action.
    EXPECT_EQ(scriptsNoted(c.action.substr(0, c.action.find('.'))),
              std::vector<std::string>{c.action});
    EXPECT_EQ(noted("DlgWait:showProgress").size(), c.progress ? 1u : 0u) << c.action;
    EXPECT_EQ(me->_eState, c.userState) << c.action;
  }
  cvgame::msg::SkillCast unknown;
  unknown.caster = wire(bxMPID{99, 1});
  EXPECT_EQ(handle(unknown), -1);
  // The progress's completion sends the bare notice.
  game_->sendCastComplete();
  ASSERT_EQ(connection_.requests.size(), 1u);
  // The notice is the message id alone, low byte first, with no fields behind it: 771 is 0x0303,
  // so both bytes are 3.
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{771 & 0xFF, 771 >> 8}));
}

// Bit 0x200 of the record's flags decides: 0x200 and 0x3FF repeat the skill, 0x1FF does not. The
// answer -1 has that bit set as well, so it must be recognised as "no record" before the bit is
// tested.
TEST_F(SkillGameTest, ACastEndRepeatsOnlyASkillWhoseRecordAsksForIt) {
  CClientCharUser* me = user(1);
  struct Case {
    int64_t flags;  // the skill book's answer; -1: no record
    uint8_t origin;
    int64_t expectedOrigin;  // 0: not repeated
  } cases[] = {{0x200, 127, 1}, {0x3FF, 4, 2}, {0x1FF, 127, 0}, {-1, 127, 0}};
  for (const Case& c : cases) {
    recorder_.calls.clear();
    me->_eState = 5;
    answers_["CDlgSkill:typeFlags"] = c.flags;
    cvgame::msg::SkillCastEnd end;
    end.caster = wire(me->MPID);
    end.origin = c.origin;
    end.skillId = 901;
    end.level = 3;
    // The end of the user's cast always leads from state 5 back to 2 and closes the progress,
    // whether or not the skill is repeated.
    EXPECT_EQ(handle(end), 0);
    EXPECT_EQ(me->_eState, 2);
    EXPECT_EQ(recorder_.count("DlgWait:closeProgress 0"), 1u);
    EXPECT_EQ(recorder_.count("CDlgSkill:typeFlags " + std::to_string(keyOf(901, 3))), 1u);
    // The action bar entry holds the origin above bit 32 and the skill's number below it. An
    // origin byte of 127 becomes 1 and 4 becomes 2, so the first case expects 1 * 4294967296 +
    // 230659 = 4295197955.
    const std::string entry = std::to_string(c.expectedOrigin << 32 | keyOf(901, 3));
    const std::vector<std::string> repeated =
        c.expectedOrigin == 0 ? std::vector<std::string>{}
                              : std::vector<std::string>{"ActionBarInfo:Validate " + entry,
                                                         "ActionBarInfo:Use " + entry};
    // The list is compared as a whole, so Validate must come before Use and each may come only
    // once.
    EXPECT_EQ(noted("ActionBarInfo:"), repeated) << c.flags;
  }
  // Another player's end closes nothing.
  CClientCharPlayer* ann = player("ann", 7);
  recorder_.calls.clear();
  cvgame::msg::SkillCastEnd end;
  end.caster = wire(ann->MPID);
  EXPECT_EQ(handle(end), 0);
  EXPECT_TRUE(noted("DlgWait:").empty());
  // The other player still goes back to standing; only the progress belongs to the user.
  EXPECT_EQ(scriptsNoted("ann.act_stand").size(), 1u);
}

// Builds a record whose second value is the first plus one, so that a test can tell the two apart
// by their bytes. The script part is fixed at 300, 4 and 9, and a scriptFlag of 0 asks for no
// script call. A source type of 0 with an empty MPID stands for no source.
cvgame::msg::SkillEffect::Record effectRecord(uint16_t kind, uint32_t first, uint8_t sourceType,
                                              const bxMPID& source, uint8_t scriptFlag) {
  cvgame::msg::SkillEffect::Record record;
  record.kind = kind;
  record.first = first;
  record.second = first + 1;
  record.sourceType = sourceType;
  record.source.words[0] = source.key;
  record.source.words[1] = source.index;
  record.scriptFlag = scriptFlag;
  record.scriptValue = 300;
  record.scriptByteA = 4;
  record.scriptByteB = 9;
  return record;
}

// Of the four records, the first and the last reach the combat script. The second names a source
// that is not in the game and the third has no script flag, yet the effect of each is still shown.
TEST_F(SkillGameTest, SkillEffectsShowOnTheTargetAndTellTheCombatScriptOfKnownSources) {
  CClientCharUser* me = user(1);
  CClientCharBase* wolf = npc("wolf", 40, CHARTYPE_MONSTER);
  cvgame::msg::SkillEffect message;
  message.targetType = ENTITY_NPC;
  message.target = wire(wolf->MPID);
  message.records = {effectRecord(100, 5, ENTITY_PLAYER, me->MPID, 1),
                     effectRecord(7, 6, ENTITY_PLAYER, bxMPID{99, 1}, 1),
                     effectRecord(8, 7, ENTITY_PLAYER, me->MPID, 0),
                     effectRecord(9, 8, ENTITY_PLAYER, me->MPID, 1)};
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> combat;
    size_t errors;
  } cases[] = {
      {"good",
       "SKILLEFFECT = {useSkillInfoByCombat = function(s, list, v, a, b) "
       "noteCall('combat', unitName(s), #list, unitName(list[1]), v, a, b) end}",
       {"combat,me,1,wolf,300,4,9", "combat,me,1,wolf,300,4,9"},
       0},
      {"missing", "SKILLEFFECT = nil", {}, 0},
      {"raising", "SKILLEFFECT = {useSkillInfoByCombat = function() error('boom') end}", {}, 2},
  };
  for (const Case& c : cases) {
    run(c.script);
    run("calls = {}");
    recorder_.calls.clear();
    log_.clear();
    EXPECT_EQ(handle(message), 0) << c.name;
    // The effects do not depend on the script: a missing or raising function leaves all four in
    // the order of their records.
    EXPECT_EQ(noted("effect "), (std::vector<std::string>{"effect wolf 100", "effect wolf 7",
                                                          "effect wolf 8", "effect wolf 9"}))
        << c.name;
    // The quest scripts get the target's kind and MPID and the whole entry
    // before the effect shows.
    const std::string quest = "questScriptEffect " + std::to_string(ENTITY_NPC) + " " +
                              std::to_string(wolf->MPID.key) + "-" +
                              std::to_string(wolf->MPID.index);
    // The quest scripts are told once for the message, not once for each record.
    EXPECT_EQ(noted("questScriptEffect"), std::vector<std::string>{quest}) << c.name;
    EXPECT_LT(recorder_.indexOf(quest), recorder_.indexOf("effect wolf 100")) << c.name;
    Bytes bytes;
    cvgame::msg::encode(message, bytes);
    ASSERT_EQ(questEntries_.size(), 1u) << c.name;
    // The message has a head of 12 bytes and then 32 for each record, so the entry handed over is
    // the first record just as it was sent.
    EXPECT_TRUE(std::equal(questEntries_[0].begin(), questEntries_[0].end(), bytes.begin() + 12))
        << c.name;
    // After the two bytes of kind come the four of the first value, 5, and then the second value,
    // 6, which puts their low bytes at offsets 2 and 6.
    EXPECT_EQ(questEntries_[0][2], 5) << c.name;
    EXPECT_EQ(questEntries_[0][6], 6) << c.name;
    // The entries pile up across the rounds, unlike the recorder's calls that are cleared above,
    // and the size check expects exactly one.
    questEntries_.clear();
    EXPECT_EQ(scriptsNoted("combat"), c.combat) << c.name;
    // The raising script gives two errors, one for each record that calls it, so the first failure
    // does not stop the later records.
    EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call SKILLEFFECT.useSkillInfoByCombat"),
              c.errors)
        << c.name;
  }
  message.target = wire(bxMPID{41, 2});
  EXPECT_EQ(handle(message), -1);
  EXPECT_EQ(logged("[CGame::OnA2CSkillEffect]: can not find target! \r\n"), 1u);
}

// The characters' magic effect takes the record's attacker side: its
// source, result kind, skill, level and timing byte.
TEST(SkillEffectAttackTest, TheRecordsScriptPartBecomesTheAttackRecord) {
  // The conversion needs no game, hence a plain test without the fixture. The record's kind
  // becomes the result kind, 300 the skill, 4 the level and 9 the hit byte; the value 12 and its
  // successor have no place in the attack record.
  const cvgame::msg::SkillEffect::Record record =
      effectRecord(1, 12, ENTITY_PLAYER, bxMPID{7, 3}, 1);
  const client::characters::AttackRecord attack = attackOfEffect(record);
  EXPECT_EQ(attack.type, ENTITY_PLAYER);
  EXPECT_EQ(attack.mpid, (bxMPID{7, 3}));
  EXPECT_EQ(attack.resultKind, 1);
  EXPECT_EQ(attack.skillId, 300);
  EXPECT_EQ(attack.skillLevel, 4);
  EXPECT_EQ(attack.hitByte, 9);
  // A record without a source or script part leaves an empty attacker.
  const client::characters::AttackRecord none = attackOfEffect({});
  EXPECT_EQ(none.type, 0);
  EXPECT_EQ(none.mpid, bxMPID{});
  EXPECT_EQ(none.skillId, 0);
}

// Seats and records are paired by index: seat 0 takes record 0, seat 1 takes record 1, and a seat
// past the last record takes nothing. The last seat is empty and has to be passed over.
TEST_F(SkillGameTest, AVehiclesSeatTakesOnlyTheRecordOfItsIndexWhenTheMessageHoldsIt) {
  SeatingTestVehicle* tank = vehicle("tank", 50);
  CClientCharBase* cart = vehicle("cart", 51);
  CClientCharBase* van = vehicle("van", 52);
  CClientCharBase* wagon = vehicle("wagon", 53);
  CClientCharPlayer* rider = player("rider", 9);
  // Seat 1 holds a player, seat 3 (beyond the two records) a vehicle.
  tank->seatAll({cart, rider, van, wagon, nullptr});
  cvgame::msg::SkillEffect message;
  message.targetType = ENTITY_VEHICLE;
  message.target = wire(tank->MPID);
  message.records = {effectRecord(150, 1, 0, bxMPID{}, 0), effectRecord(150, 2, 0, bxMPID{}, 0)};
  EXPECT_EQ(handle(message), 0);
  // The cart appears twice because the seats are gone through once for each record of kind 150.
  // The rider in seat 1 has a record too but shows no effect, since only vehicles among the
  // passengers get one here.
  EXPECT_EQ(noted("effect "), (std::vector<std::string>{"effect tank 150", "effect cart 150",
                                                        "effect tank 150", "effect cart 150"}));
  // Only the records the message holds: seat 2's van and seat 3's wagon
  // have none.
  EXPECT_TRUE(noted("effect van").empty());
  EXPECT_TRUE(noted("effect wagon").empty());
  // A passenger takes its record even when the effect is another kind.
  message.records = {effectRecord(3, 4, 0, bxMPID{}, 0), effectRecord(150, 5, 0, bxMPID{}, 0),
                     effectRecord(150, 6, 0, bxMPID{}, 0)};
  recorder_.calls.clear();
  EXPECT_EQ(handle(message), 0);
  EXPECT_EQ(noted("effect van"), (std::vector<std::string>{"effect van 150", "effect van 150"}));
  // There are three records but only two of kind 150, so the seats are gone through twice. Each
  // time the cart takes record 0, which is of kind 3, and the van takes record 2.
  EXPECT_EQ(noted("effect cart"), (std::vector<std::string>{"effect cart 3", "effect cart 3"}));
  EXPECT_TRUE(noted("effect wagon").empty());
}

TEST_F(SkillGameTest, TheUseOfASkillPlacesItsUserAndHandsTheFoundTargetsToItsScript) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  CClientCharBase* wolf = npc("wolf", 40, CHARTYPE_MONSTER);
  // The actor is made a global so that the script can set a method on it. With rawset the function
  // is a real field and is found before the noting __index, which would only write the tables down
  // as text; this one opens the list and names its units.
  luabind::globals(lua_)["ANN_ACTOR"] = ann->_objActor;
  run(R"(rawset(ANN_ACTOR, "setSpellValues", function(self, u, list, cast, id, lv, b, v, point, flag)
           noteCall("spell", unitName(u), #list, unitName(list[1]), unitName(list[2]), cast, id, lv,
                    b, v, point ~= nil, tostring(flag))
         end))");
  cvgame::msg::UseSkill use;
  use.position[0] = 3.0f;
  use.position[2] = 4.0f;
  use.aim[2] = 1.0f;
  use.userType = ENTITY_PLAYER;
  use.user = wire(ann->MPID);
  use.skillId = 901;
  use.level = 3;
  use.secondByte = 2;
  use.secondValue = 77;
  use.castValue = 1200;
  use.flag = 1;
  use.point[0] = 5.0f;
  use.targets = {{ENTITY_NPC, wire(wolf->MPID)},
                 {ENTITY_NPC, wire(bxMPID{41, 2})},
                 {ENTITY_PLAYER, wire(me->MPID)}};
  // The second target's MPID belongs to nobody in the game. It is left out of the list without
  // failing the message, so the script sees two targets, the wolf and then the user.
  EXPECT_EQ(handle(use), 0);
  EXPECT_FLOAT_EQ(ann->_vPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(ann->_vPosition.z, 4.0f);
  // After the two names come the cast value 1200, skill 901 at level 3, the second byte 2 and its
  // value 77. The last two are the presence of the point and the flag, which reaches the script as
  // a boolean and not as 1.
  EXPECT_EQ(scriptsNoted("spell"),
            std::vector<std::string>{"spell,ann,2,wolf,me,1200,901,3,2,77,true,true"});
  // Not in the game stage: guarded, nothing moves.
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  // A new position makes a wrongly applied message visible: x would become 8 instead of staying 3.
  use.position[0] = 8.0f;
  EXPECT_EQ(handle(use), 0);
  EXPECT_FLOAT_EQ(ann->_vPosition.x, 3.0f);
  EXPECT_EQ(logged(kGameStageIgnored), 1u);
  // The stage must be back before the next message, or it would be ignored for its stage and never
  // get as far as looking for its user.
  client::view::SetGameStage(client::view::GAMESTAGE_GAME);
  // A skill user that is not in view.
  use.user = wire(bxMPID{99, 1});
  // A user out of view is logged with its kind, MPID and skill, and the message still counts as
  // handled.
  EXPECT_EQ(handle(use), 0);
  EXPECT_EQ(logged("[CGame::OnA2CUseSkill]: NULL == p_skilluser. usertype = 1, usermpid = <99 - "
                   "1> ! skillid = 901, skilllv = 3\r\n"),
            1u);
}

TEST_F(SkillGameTest, AUseOfASkillWithAPointThatIsNoWorldCoordinateIsRefusedUnapplied) {
  user(1);
  CClientCharPlayer* ann = player("ann", 7);
  ann->_vPosition = orvix::math::Vector3f(1.0f, 0.0f, 1.0f);
  // Every comparison with NaN is false, so a plain test for "too large" would let it pass;
  // infinity and a value just past a million are the other two ways to be out of range.
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), 1000001.0f};
  for (float value : bad)
    for (int field = 0; field < 3; ++field) {
      cvgame::msg::UseSkill use;
      use.userType = ENTITY_PLAYER;
      use.user = wire(ann->MPID);
      (field == 0 ? use.position : field == 1 ? use.aim : use.point)[1] = value;
      log_.clear();
      EXPECT_EQ(handle(use), -1) << value << " " << field;
      // The refusal uses the line for bad lengths even though the length is right: 64 bytes is the
      // size of the message without targets.
      EXPECT_EQ(logged("[GMA2C_SENDUSESKILL] bad length 64\r\n"), 1u);
      EXPECT_FLOAT_EQ(ann->_vPosition.x, 1.0f);
    }
}

TEST_F(SkillGameTest, MessagesShorterThanTheirFieldsAreRefusedBeforeAnythingChanges) {
  CClientCharUser* me = user(1);
  me->_eState = 2;
  cvgame::msg::SkillEffect effect;
  effect.targetType = ENTITY_PLAYER;
  effect.target = wire(me->MPID);
  effect.records = {effectRecord(7, 1, 0, bxMPID{}, 0), effectRecord(8, 1, 0, bxMPID{}, 0)};
  cvgame::msg::UseSkill use;
  use.userType = ENTITY_PLAYER;
  use.user = wire(me->MPID);
  use.targets = {{ENTITY_PLAYER, wire(me->MPID)}};
  cvgame::msg::EntityState state;
  state.entityType = ENTITY_PLAYER;
  state.who = wire(me->MPID);
  // A state other than the user's 2, so that a message applied too early would show in _eState,
  // and so that the last part can see it applied.
  state.state = 9;
  cvgame::msg::BattleStart start;
  start.entityType = ENTITY_PLAYER;
  start.who = wire(me->MPID);
  cvgame::msg::BattleEnd end;
  end.entityType = ENTITY_PLAYER;
  end.who = wire(me->MPID);
  struct Case {
    const char* name;
    Bytes bytes;
    // The size with the entries written above: two effect records of 32 bytes behind a head of 12
    // make 76, and one target of 9 bytes behind 64 makes 73.
    size_t least;
  } cases[] = {
      {"GMA2C_PLAYER_SKILLCAST", bytesOf(cvgame::msg::SkillCast{}), 27},
      {"GMA2C_PLAYER_SKILLCAST_END", bytesOf(cvgame::msg::SkillCastEnd{}), 14},
      {"GMA2C_PLAYER_SKILLEFFECT", bytesOf(effect), 12 + 32 * 2},
      {"GMA2C_SENDUSESKILL", bytesOf(use), 64 + 9},
      {"GMA2C_ENTITY_STATE", bytesOf(state), 12},
      {"GMA2C_BATTLE_START", bytesOf(start), 11},
      {"GMA2C_BATTLE_END", bytesOf(end), 11},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size(), c.least) << c.name;
    // One byte less cuts into the last field or entry. Nine less takes the whole target from the
    // use of a skill, whose count still promises one, so the count has to be checked against the
    // bytes that are there.
    for (size_t cut : {size_t{1}, size_t{9}}) {
      Bytes shorter(c.bytes.begin(), c.bytes.end() - static_cast<std::ptrdiff_t>(cut));
      recorder_.calls.clear();
      log_.clear();
      EXPECT_EQ(handleBytes(shorter), -1) << c.name << " " << cut;
      EXPECT_EQ(logged(std::string("[") + c.name + "] bad length " +
                       std::to_string(shorter.size()) + "\r\n"),
                1u)
          << c.name;
      EXPECT_TRUE(noted("effect ").empty()) << c.name;
      EXPECT_EQ(me->_eState, 2) << c.name;
      EXPECT_EQ(me->_bBattling, 0) << c.name;
    }
  }
  // At their least lengths they are taken.
  for (const Case& c : cases) {
    log_.clear();
    // The answer is not checked, since the default cast and cast end name no caster that the game
    // knows; what matters is that no line about the length appears.
    handleBytes(c.bytes);
    EXPECT_EQ(loggedStartingWith(std::string("[") + c.name + "] bad length"), 0u) << c.name;
  }
  EXPECT_EQ(me->_eState, 9);
  // The two skill effects and the user's own battle start effect.
  EXPECT_EQ(noted("effect ").size(), 3u);
}

TEST_F(SkillGameTest, ExactMessagesOfAnotherLengthLogTheirOwnLine) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  cvgame::msg::SpellDelay delay;
  delay.kind = 1;
  delay.who = wire(ann->MPID);
  cvgame::msg::SpellBroken broken;
  broken.entityType = ENTITY_PLAYER;
  broken.who = wire(ann->MPID);
  cvgame::msg::TargetSet target;
  target.chooserKind = 1;
  target.chooser = wire(me->MPID);
  target.targetType = ENTITY_PLAYER;
  target.target = wire(ann->MPID);
  struct Case {
    Bytes bytes;
    size_t size;
    const char* line;
  } cases[] = {
      {bytesOf(delay), 19, "[CGame::onA2CSpellDelay]: pack length error!. \r\n"},
      {bytesOf(broken), 15, "[CGame::onA2CSpellBroken]: pack length error!. \r\n"},
      {bytesOf(target), 21, "[CGame::OnA2CTargetSet]: pack length error!. \r\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size(), c.size) << c.line;
    Bytes shorter(c.bytes.begin(), c.bytes.end() - 1), longer = c.bytes;
    longer.push_back(0);
    // These messages have one exact size, so a byte too many is refused just like a byte too few.
    for (const Bytes& wrong : {shorter, longer}) {
      log_.clear();
      run("calls = {}");
      EXPECT_EQ(handleBytes(wrong), -1) << c.line;
      EXPECT_EQ(logged(c.line), 1u);
      // No script may have been called, which shows that the length is checked before the
      // character is touched.
      EXPECT_TRUE(scriptCalls().empty()) << c.line;
    }
  }
  EXPECT_FALSE(me->hasTarget());
  // Integer properties: count 2 is exactly 24 bytes; 23 and 25 log the
  // expected and the received length and change nothing.
  cvgame::msg::EntityProInteger properties;
  properties.entityType = ENTITY_PLAYER;
  properties.who = wire(ann->MPID);
  properties.records = {{21, 33}, {22, 1}};
  const Bytes exact = bytesOf(properties);
  ASSERT_EQ(exact.size(), 24u);
  Bytes shorter(exact.begin(), exact.end() - 1), longer = exact;
  longer.push_back(0);
  for (const Bytes& wrong : {shorter, longer}) {
    log_.clear();
    // A wrong length is answered with 0 here, not with -1 as for the three messages above; the log
    // line and the unchanged level are what tell the refusal.
    EXPECT_EQ(handleBytes(wrong), 0);
    EXPECT_EQ(logged("[CGame::onA2CEntityProInteger]: pack size(should:24, now:" +
                     std::to_string(wrong.size()) + ") error! \r\n"),
              1u);
    EXPECT_EQ(ann->getLevel(), 1);
  }
  EXPECT_EQ(handleBytes(exact), 0);
  // Property 21 is the level, which goes from 1 to 33 once the size is right.
  EXPECT_EQ(ann->getLevel(), 33);
}

TEST_F(SkillGameTest, SpellDelaysReachTheCharacterOfTheirKindAndBreaksClearTheSpell) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  CClientCharBase* wolf = npc("wolf", 40, CHARTYPE_MONSTER);
  struct Delay {
    uint8_t kind;
    bxMPID who;
    std::vector<std::string> calls;
  } delays[] = {
      {1, ann->MPID, {"ann.playerSkillBarChangeTime,901,1500"}},
      {2, wolf->MPID, {"wolf.playerSkillBarChangeTime,901,1500"}},
      {1, bxMPID{99, 1}, {}},  // a player not in the player map
      {2, ann->MPID, {}},      // the kind names the NPC map
      {3, ann->MPID, {}},
  };
  // Kind 1 searches the players and kind 2 the NPCs, so ann's MPID under kind 2 finds nobody, and
  // kind 3 reaches neither. Each case answers 0 without a call.
  for (const Delay& d : delays) {
    run("calls = {}");
    cvgame::msg::SpellDelay delay;
    delay.kind = d.kind;
    delay.who = wire(d.who);
    delay.skillId = 901;
    delay.delay = 1500;
    EXPECT_EQ(handle(delay), 0);
    EXPECT_EQ(scriptCalls(), d.calls);
  }
  luabind::globals(lua_)["ME_ACTOR"] = me->_objActor;
  // The noting actor would answer nil, so the user gets a real method that says skill 901 is in
  // use. Being a plain field it is not noted, and the expected lists do not name it.
  run(R"(rawset(ME_ACTOR, "getSkillUsing", function(self) return 901 end))");
  struct Broken {
    bxMPID who;
    uint32_t skill;
    std::vector<std::string> calls;
    bool userSpell;
  } breaks[] = {
      {me->MPID,
       901,
       {"me.playerSkillBarChangeTime,901,0", "me.clearSpellSkillInfo,901",
        "me.resetaction,SKILLBROKEN"},
       true},
      {me->MPID, 902, {"me.clearSpellSkillInfo,902", "me.resetaction,SKILLBROKEN"}, false},
      {ann->MPID, 901, {"ann.clearSpellSkillInfo,901", "ann.resetaction,SKILLBROKEN"}, false},
      {bxMPID{99, 1}, 901, {}, false},
  };
  for (const Broken& b : breaks) {
    run("calls = {}");
    recorder_.calls.clear();
    cvgame::msg::SpellBroken broken;
    broken.entityType = ENTITY_PLAYER;
    broken.who = wire(b.who);
    broken.skillId = b.skill;
    EXPECT_EQ(handle(broken), 0);
    // The order counts: the bar is reset first, then the spell's data is cleared, and the action
    // is reset last.
    EXPECT_EQ(scriptCalls(), b.calls);
    EXPECT_EQ(recorder_.count("hint SPELL_BROKEN"), b.userSpell ? 1u : 0u);
    EXPECT_EQ(recorder_.count("ActionBarInfo:rememberSkill -1"), b.userSpell ? 1u : 0u);
  }
}

TEST_F(SkillGameTest, ABrokenSpellTakesTheStateThatTheRuleGivesActionSix) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  run(R"(
    STATE = STATE or {}
    STATE.EntityFSM = STATE.EntityFSM or {}
    SAVED_FSM = STATE.EntityFSM[6]
    -- A broken cast (5) leads back to idle (2).
    STATE.EntityFSM[6] = {[5] = 2}
  )");
  // The rules have to be loaded again after the script's table was changed, because the handler
  // asks this instance for the next state.
  zephrin::EntityFSM::getInstance().loadStateFSM();
  ASSERT_TRUE(zephrin::EntityFSM::getInstance().loaded());
  for (CClientCharBase* caster :
       {static_cast<CClientCharBase*>(me), static_cast<CClientCharBase*>(ann)}) {
    caster->_eState = 5;
    cvgame::msg::SpellBroken broken;
    broken.entityType = ENTITY_PLAYER;
    broken.who = wire(caster->MPID);
    broken.skillId = 903;
    EXPECT_EQ(handle(broken), 0);
    // The rule for action 6 maps state 5 to 2, and it holds for the user and for other players
    // alike.
    EXPECT_EQ(caster->_eState, 2) << caster->Name;
  }
  // When there was no entry before, SAVED_FSM is nil and the assignment removes the one set by
  // this test.
  run("STATE.EntityFSM[6] = SAVED_FSM; SAVED_FSM = nil");
}

TEST_F(SkillGameTest, AChooserTakesItsTargetByItsKind) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  CClientCharBase* wolf = npc("wolf", 40, CHARTYPE_MONSTER);
  struct Case {
    uint8_t kind;
    bxMPID chooser;
    CClientCharBase* chosen;
    const char* line;
  } cases[] = {
      {1, me->MPID, me, nullptr},
      {1, ann->MPID, ann, nullptr},
      {1, bxMPID{99, 1}, nullptr, "[CGame::OnA2CTargetSet]: pOwner is not exist.\n"},
      {2, wolf->MPID, wolf, nullptr},
      {2, bxMPID{41, 2}, nullptr, "[CGame::OnA2CTargetSet]: pNpc is not exist.\n"},
      {7, bxMPID{70, 7}, nullptr, "[CGame::OnA2CTargetSet]: pMercenary is not exist.\n"},
      {5, wolf->MPID, nullptr, nullptr},
  };
  uint32_t targetKey = 500;
  for (const Case& c : cases) {
    log_.clear();
    cvgame::msg::TargetSet target;
    // Each round uses a fresh key, starting at 501. The characters keep the targets of earlier
    // rounds, so only a new key tells who was given a target in this one.
    target.target = wire(bxMPID{++targetKey, 2});
    target.targetType = ENTITY_NPC;
    target.targetIndex = 3;
    target.chooserKind = c.kind;
    target.chooser = wire(c.chooser);
    // A chooser that is missing or of an unknown kind is still answered with 0; the log line is
    // the only sign.
    EXPECT_EQ(handle(target), 0);
    for (CClientCharBase* one :
         {static_cast<CClientCharBase*>(me), static_cast<CClientCharBase*>(ann), wolf}) {
      const bool chosen = one == c.chosen;
      EXPECT_EQ(one->TargetID == (bxMPID{targetKey, 2}), chosen) << one->Name;
      if (chosen) {
        EXPECT_EQ(one->TargetType, ENTITY_NPC);
        EXPECT_EQ(one->TargetIndex, 3);
      }
    }
    EXPECT_EQ(c.line != nullptr ? logged(c.line) : log_.messages().size(), c.line ? 1u : 0u);
  }
}

TEST_F(SkillGameTest, StatesAndBattlesReachTheCharacterAndAMissingOneAnswersOne) {
  CClientCharPlayer* ann = player("ann", 7);
  cvgame::msg::EntityState state;
  state.entityType = ENTITY_PLAYER;
  state.who = wire(bxMPID{99, 1});
  state.state = 9;
  // A state for an unknown character answers 1, while the battle end for the same MPID further
  // down answers 0, so the two must not be taken for one rule.
  EXPECT_EQ(handle(state), 1);
  state.who = wire(ann->MPID);
  EXPECT_EQ(handle(state), 0);
  EXPECT_EQ(ann->_eState, 9);
  cvgame::msg::BattleStart start;
  start.entityType = ENTITY_PLAYER;
  start.who = wire(ann->MPID);
  EXPECT_EQ(handle(start), 0);
  EXPECT_EQ(ann->_bBattling, 1);
  cvgame::msg::BattleEnd end;
  end.entityType = ENTITY_PLAYER;
  end.who = wire(ann->MPID);
  EXPECT_EQ(handle(end), 0);
  // The end only marks the battle as about to be left, so a test that looks for its effect has to
  // check this field.
  EXPECT_EQ(ann->_bLeaveBattlePending, 1);  // it ends after the wait
  end.who = wire(bxMPID{99, 1});
  EXPECT_EQ(handle(end), 0);
}

TEST_F(SkillGameTest, IntegerPropertiesGoToTheCharacterThePetDialogOrTheScriptColumns) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  std::unique_ptr<CClientCharBase> pet(make<CClientCharBase>("pet", bxMPID{70, 3}, CHARTYPE_PET));
  pets_[me] = pet.get();
  struct Fixture {
    const char* name;
    const char* script;
    std::vector<std::string> columns;
    size_t errors;
  } fixtures[] = {
      {"good",
       "ClassExt = {OnPlayerExtDataColumn = function(c, v) noteCall('column', c, v) end}",
       {"column,0,55", "column,3,-3"},
       0},
      {"missing", "ClassExt = nil", {}, 0},
      {"raising", "ClassExt = {OnPlayerExtDataColumn = function() error('boom') end}", {}, 2},
  };
  for (const Fixture& f : fixtures) {
    run(f.script);
    // It is made inside the loop and after the script has run, so each round caches that fixture's
    // function, or an empty object when ClassExt is nil.
    KeptFunction kept(lua_, "ClassExt.OnPlayerExtDataColumn");
    run("calls = {}");
    log_.clear();
    ann->setLevel(1);
    cvgame::msg::EntityProInteger properties;
    properties.entityType = ENTITY_PLAYER;
    properties.who = wire(ann->MPID);
    properties.records = {{72, 55}, {21, 33}, {75, static_cast<uint32_t>(-3)}};
    EXPECT_EQ(handle(properties), 0) << f.name;
    // The level record stands between the two column records, so a level of 33 in the raising
    // fixture shows that one failing call does not end the message.
    EXPECT_EQ(ann->getLevel(), 33) << f.name;
    EXPECT_EQ(scriptsNoted("column"), f.columns) << f.name;
    EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call ClassExt.OnPlayerExtDataColumn"),
              f.errors)
        << f.name;
  }
  // The user's pet by index: the pet dialog, then its refresh.
  recorder_.calls.clear();
  cvgame::msg::EntityProInteger petProperties;
  petProperties.entityType = 4;
  // For entity type 4 the key is not an MPID's but the index of the user's pet, here 2.
  petProperties.who = wire(bxMPID{2, 0});
  petProperties.records = {{10, 99}};
  EXPECT_EQ(handle(petProperties), 0);
  // The dialog gets a single number: the pet's index from bit 48, the property from bit 32 and the
  // value below. Index 2, property 10 and value 99 give 562992903094371.
  EXPECT_EQ(noted("CDlgPet:"),
            (std::vector<std::string>{
                "CDlgPet:setProperty " + std::to_string(int64_t{2} << 48 | int64_t{10} << 32 | 99),
                "CDlgPet:refresh 0"}));
  // The pet the user shows refreshes the dialog; another's does not.
  for (const auto& [owner, refresh] : {std::pair{me->MPID, 1u}, std::pair{ann->MPID, 0u}}) {
    // Both owners get the same pet object, so the only difference between the rounds is the owner
    // named in the message.
    pets_[ann] = pet.get();
    recorder_.calls.clear();
    petProperties.entityType = ENTITY_PET;
    petProperties.who = wire(owner);
    EXPECT_EQ(handle(petProperties), 0);
    EXPECT_EQ(recorder_.count("CDlgPet:refresh 0"), refresh);
  }
  log_.clear();
  petProperties.entityType = ENTITY_PLAYER;
  petProperties.who = wire(bxMPID{99, 1});
  EXPECT_EQ(handle(petProperties), 0);
  // An entity that is not found is logged and answered with 0, so the caller does not see it as a
  // failure.
  EXPECT_EQ(logged("[CGame::onA2CEntityProInteger]: entity(type:1 key:99 index:1) not find! \r\n"),
            1u);
}

TEST_F(SkillGameTest, TheBattleInformationStartsTheUsersBattleInItsOrder) {
  CClientCharUser* me = user(1);
  // The game asks both chat windows whether they are shown before the layout is saved. The chat
  // answers 1 and the log, having no entry, 0, and these are the values of their show calls in the
  // steps.
  answers_["CDlgChat:shown"] = 1;
  game_->m_regionEffects.effectId = 9;  // an area selection's ground effect
  cvgame::msg::BattleInfo info;
  info.rest = {9, 8, 7};
  const Bytes first = bytesOf(info);
  EXPECT_EQ(handleBytes(first), 0);
  EXPECT_EQ(me->_bBattling, 1);
  // The whole message is kept, its id included, not only the part behind it.
  EXPECT_EQ(game_->battleInfo(), first);
  EXPECT_EQ(game_->m_nPendingAction, 2u);
  EXPECT_FLOAT_EQ(game_->m_fPendingDelay, 1.0f);
  // 17 is the number that the fixture's createEffect service gives to every effect.
  EXPECT_EQ(game_->m_nBattleStartEffect, 17);
  // The user's own battle start effect comes first.
  const std::vector<std::string> steps = {"effect me 3001",
                                          "CClientCharUser:battleGroup 0",
                                          "CClientCharUser:testContactDistance 0",
                                          "createEffect battlestart0 1.000000",
                                          "PendingDialog:destroy 0",
                                          "deleteEffect 9 0.000000",
                                          "CItemMall:shown 0",
                                          "SpeechBubbles:clear 0",
                                          "Tooltip:hide 0",
                                          "PopupMenu:hide 0",
                                          "PlayerPopupMenu:hide 0",
                                          "CDlgChat:shown 0",
                                          "CDlgChatLog:shown 0",
                                          "GuiLayout:save 0",
                                          "CDlgChat:show 1",
                                          "CDlgChatLog:show 0",
                                          "CDlgPortraitUser:show 1",
                                          "CDlgMainToolbar:show 1",
                                          "DlgBuffer:show 1",
                                          "Cursor:set 1",
                                          "CDlgSpeedBar:updateAll 0",
                                          "CDlgMainToolbar:onBattleStart 0",
                                          "CDlgEquip:onBattleStart 0",
                                          "CDlgSystem:onBattleStart 0",
                                          "CDlgPet:onBattleStart 0"};
  // The complete record is compared, so a call that is added, lost or moved fails the test; a new
  // step in the battle start has to be entered in this list at its place.
  EXPECT_EQ(recorder_.calls, steps);
  // In a battle group, with the mall open: no stop, the mall closes, the
  // effect and the saved layout stay; the copy is the new message.
  answers_["CClientCharUser:battleGroup"] = 3;
  answers_["CItemMall:shown"] = 1;
  recorder_.calls.clear();
  info.rest = {1, 2};
  const Bytes second = bytesOf(info);
  EXPECT_EQ(handleBytes(second), 0);
  // The second message is one byte shorter than the first, so bytes left over from the old copy
  // would show.
  EXPECT_EQ(game_->battleInfo(), second);
  EXPECT_EQ(game_->m_bMallWasOpen, 1);
  for (const char* gone : {"CClientCharUser:testContactDistance 0", "GuiLayout:save 0"})
    EXPECT_EQ(recorder_.count(gone), 0u) << gone;
  EXPECT_TRUE(noted("createEffect").empty());
  EXPECT_LT(recorder_.indexOf("CDlgInputBox:hide 0"), recorder_.indexOf("CItemMall:hide 0"));
  EXPECT_LT(recorder_.indexOf("CItemMall:hide 0"), recorder_.indexOf("SpeechBubbles:clear 0"));
}

// Each kind of target needs its bit in the rules: 0x02 lets players through, 0x04 pets and
// lansquenets, 0x80 NPCs and monsters. Corpses, mercenaries, vehicles and no target at all pass
// with no bit set and are sent as kind 0. The user needs the players' bit but is sent as kind 0 as
// well.
TEST_F(SkillGameTest, ASkillOnATargetIsSentByTheTargetsKindAndItsSkillsRules) {
  user(1);
  answers_["CDlgSkill:getSkill"] = keyOf(901, 3);
  answers_["CDlgSkill:hasRecord"] = 1;
  answers_["CDlgSkill:useTest"] = 1;
  struct Case {
    int32_t charType;  // -1: no target
    uint8_t rules;
    int kind;  // -1: refused
    const char* hint;
  } cases[] = {
      {-1, 0x00, 0, nullptr},
      {CHARTYPE_PLAYER, 0x02, 1, nullptr},
      {CHARTYPE_PLAYER, 0x84, -1, "TARGET_NO_PLAYER"},
      {CHARTYPE_USER, 0x02, 0, nullptr},
      {CHARTYPE_USER, 0x00, -1, "TARGET_NO_PLAYER"},
      {CHARTYPE_PET, 0x04, 5, nullptr},
      {CHARTYPE_PET, 0x82, -1, "TARGET_NO_PET"},
      {CHARTYPE_LANSQUENET, 0x04, 5, nullptr},
      {CHARTYPE_NPC, 0x80, 2, nullptr},
      {CHARTYPE_NPC, 0x06, -1, "TARGET_NO_MONSTER"},
      {CHARTYPE_MONSTER, 0x80, 2, nullptr},
      {CHARTYPE_NPCCORPSE, 0x00, 0, nullptr},
      {CHARTYPE_MERCENARY, 0x00, 0, nullptr},
      {CHARTYPE_VEHICLE, 0x00, 0, nullptr},
  };
  game_->m_regionSelection.sourceValue = 0x0105;
  game_->m_regionSelection.skillKey = 0x03850003;
  game_->m_regionSelection.casterKind = 0x7F;
  for (const Case& c : cases) {
    std::unique_ptr<CClientCharBase> target;
    if (c.charType >= 0)
      target.reset(make<CClientCharBase>("t", bxMPID{0x01020304, 0x0A0B0C0D}, c.charType));
    game_->m_regionSelection.targetRules = c.rules;
    connection_.requests.clear();
    recorder_.calls.clear();
    const bool sent = game_->requestSkillOnTarget(target.get(), 2);
    EXPECT_EQ(sent, c.kind >= 0) << c.charType << " " << int{c.rules};
    EXPECT_EQ(recorder_.count(std::string("hint ") + (c.hint ? c.hint : "")), c.hint ? 1u : 0u);
    if (c.kind < 0) {
      EXPECT_TRUE(connection_.requests.empty());
      // The rules are checked before the skill book is asked, so a refused target causes no call
      // to it.
      EXPECT_TRUE(noted("CDlgSkill:").empty());
      continue;
    }
    // Only the low byte of the source value 0x0105 is asked for, which is 5.
    EXPECT_EQ(recorder_.count("CDlgSkill:getSkill 5"), 1u);
    // The target's kind is put above bit 40 of the skill's number. For a pet, kind 5, that is 5 *
    // 1099511627776 + 230659 = 5497558369539.
    EXPECT_EQ(recorder_.count("CDlgSkill:useTest " +
                              std::to_string(int64_t{c.kind} << 40 | keyOf(901, 3))),
              1u);
    ASSERT_EQ(connection_.requests.size(), 1u);
    // Key and index are written low byte first, and a request without a target carries eight zero
    // bytes. A target sent as kind 0, such as a vehicle, still carries its own MPID.
    const std::vector<uint8_t> mpid = target
                                          ? std::vector<uint8_t>{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}
                                          : std::vector<uint8_t>(8, 0);
    // The request is 15 bytes: the id 223 in two, the source's low byte, a 3, the kind, the eight
    // of the MPID, and at the end the second argument of the call and the caster kind.
    std::vector<uint8_t> expected = {223, 0, 5, 3, static_cast<uint8_t>(c.kind)};
    expected.insert(expected.end(), mpid.begin(), mpid.end());
    expected.insert(expected.end(), {2, 0x7F});
    EXPECT_EQ(connection_.requests[0].bytes, expected);
  }
  // Without the skill book's entry, its record or its use test nothing goes.
  for (const char* missing : {"CDlgSkill:getSkill", "CDlgSkill:hasRecord", "CDlgSkill:useTest"}) {
    const int64_t kept = answers_[missing];
    answers_[missing] = 0;
    connection_.requests.clear();
    // With no target the rules cannot refuse, so the missing answer is the only reason for nothing
    // being sent.
    EXPECT_FALSE(game_->requestSkillOnTarget(nullptr, 0)) << missing;
    EXPECT_TRUE(connection_.requests.empty());
    // The answer is put back so that the next round lacks only one of the three.
    answers_[missing] = kept;
  }
}

// With the skill book's use test installed, the test gets the skill, the
// target's kind and the target itself, and its refusal sends nothing.
TEST_F(SkillGameTest, TheSkillBooksUseTestSeesTheChosenTarget) {
  std::vector<std::string> asked;
  bool usable = false;
  // The services are handed over when the game is made, so one with a use test needs a new game,
  // and its user has to be added again below.
  game_.reset();
  GameServices made = services();
  made.connection = &connection_;
  // Both locals are captured by reference, so setting usable later changes the answer of the test
  // that is already installed.
  made.skillUseTest = [&](uint16_t id, uint8_t level, int32_t kind, CClientCharBase* target) {
    asked.push_back(std::to_string(id) + " " + std::to_string(level) + " " + std::to_string(kind) +
                    " " + (target != nullptr ? target->Name : "none"));
    return usable;
  };
  game_ = std::make_unique<CGame>(made);
  user(1);
  answers_["CDlgSkill:getSkill"] = keyOf(901, 3);
  answers_["CDlgSkill:hasRecord"] = 1;
  game_->m_regionSelection.sourceValue = 0x0105;
  game_->m_regionSelection.targetRules = 0x80;
  std::unique_ptr<CClientCharBase> boar(
      make<CClientCharBase>("boar", bxMPID{7, 2}, client::characters::CHARTYPE_MONSTER));
  EXPECT_FALSE(game_->requestSkillOnTarget(boar.get(), 0));
  EXPECT_TRUE(connection_.requests.empty());
  usable = true;
  EXPECT_TRUE(game_->requestSkillOnTarget(boar.get(), 0));
  EXPECT_EQ(connection_.requests.size(), 1u);
  // The test was asked on the refused attempt as well as on the accepted one, each time with kind
  // 2 for the monster.
  EXPECT_EQ(asked, (std::vector<std::string>{"901 3 2 boar", "901 3 2 boar"}));
  EXPECT_EQ(recorder_.count("CDlgSkill:useTest"), 0u);
  // An installed use test takes the place of the dialog point, which must not be asked in
  // addition.
  EXPECT_TRUE(noted("CDlgSkill:useTest").empty());
}

TEST_F(SkillGameTest, TheCoolDownQuestionsAnswerTheScriptsNumberOrZero) {
  CClientCharUser* me = user(1);
  luabind::globals(lua_)["ME_ACTOR"] = me->_objActor;
  struct Fixture {
    const char* name;
    const char* script;
    int32_t cd, gcd;
    double remain;
    size_t errors;
  } fixtures[] = {
      {"good",
       "SKILLEFFECT = {getSkillCDID = function(id, lv, u) return id * 10 + lv + (unitName(u) == "
       "'me' and 0.75 or 0) end, getSkillGCDID = function(id, lv) return -(id + lv) end}; "
       "rawset(ME_ACTOR, 'getCDManagerTable', function(self) return {get = function(t, id) "
       "return {check = function(r) return id * 1.5 end} end} end)",
       9013, -904, 10.5, 0},
      {"not numbers",
       "SKILLEFFECT = {getSkillCDID = function() return 'x' end, getSkillGCDID = function() "
       "return 1/0 end}; rawset(ME_ACTOR, 'getCDManagerTable', function(self) return {get = "
       "function() return {check = function() return 'soon' end} end} end)",
       0, 0, 0.0, 0},
      {"missing",
       "SKILLEFFECT = {}; rawset(ME_ACTOR, 'getCDManagerTable', function(self) return {get = "
       "function() return {} end} end)",
       0, 0, 0.0, 0},
      {"raising",
       "SKILLEFFECT = {getSkillCDID = function() error('a') end, getSkillGCDID = function() "
       "error('b') end}; rawset(ME_ACTOR, 'getCDManagerTable', function(self) return {get = "
       "function() return {check = function() error('c') end} end} end)",
       0, 0, 0.0, 3},
  };
  for (const Fixture& f : fixtures) {
    run(f.script);
    // The two functions are cached after the fixture's script has run. In the "missing" fixture
    // the table exists but lacks the fields, so the cached objects hold nil.
    KeptFunction cd(lua_, "SKILLEFFECT.getSkillCDID");
    KeptFunction gcd(lua_, "SKILLEFFECT.getSkillGCDID");
    log_.clear();
    EXPECT_EQ(game_->getSkillCDID(901, 3, me), f.cd) << f.name;
    EXPECT_EQ(game_->getSkillGCDID(901, 3), f.gcd) << f.name;
    EXPECT_DOUBLE_EQ(game_->getCDRemain(7), f.remain) << f.name;
    // The three counts are added up, so the raising fixture expects 3: one line from each
    // question.
    EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call CGame::getSkillCDID") +
                  loggedStartingWith("[LUA]error occurred when call CGame::getSkillGCDID") +
                  loggedStartingWith("[LUA]error occurred when call CGame::getCDRemain"),
              f.errors)
        << f.name;
  }
}

TEST_F(SkillGameTest, TheScriptFramesCallTheCoolDownsEachFrameAndTheTitlesOnceASecond) {
  struct Fixture {
    const char* name;
    const char* script;
    std::vector<std::string> calls;
    size_t errors;
  } fixtures[] = {
      {"good",
       "SkillCD = {onTimeCountDown = function() noteCall('cd') end}; Title = {updateFrame = "
       "function() noteCall('title') end}",
       {"cd", "title", "cd", "cd"},
       0},
      {"missing", "SkillCD = nil; Title = nil", {}, 0},
      {"raising", "SkillCD = {onTimeCountDown = function() error('x') end}; Title = nil", {}, 3},
  };
  for (const Fixture& f : fixtures) {
    run(f.script);
    run("calls = {}");
    log_.clear();
    game_->m_nLastSlowScriptTick = 0;
    // At 1500 both run, since the last slow tick is 0. At 2000 only 500 have passed, and at 2500
    // exactly 1000, which is not yet enough for the titles. The cool downs run on all three ticks.
    for (uint32_t tick : {1500u, 2000u, 2500u}) game_->updateScriptFrames(tick, 0.016f);
    EXPECT_EQ(scriptCalls(), f.calls) << f.name;
    // Three errors for three ticks: a failing function is called again on the next frame and not
    // switched off.
    EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call SkillCD.onTimeCountDown"), f.errors)
        << f.name;
  }
}

TEST_F(SkillGameTest, ARandomMonsterTemplateIsOnlyAMonstersRecord) {
  EXPECT_EQ(game_->getRandomMobTemplate(), nullptr);
  zephrin::NPC_In_Map info;
  info.nNPCType = 3;
  game_->m_mapNPCInfo[10] = info;
  // The choice is random, so it is repeated; with only a record of type 3 in the map no draw may
  // return it.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(game_->getRandomMobTemplate(), nullptr);
  game_->m_mapNPCInfo.clear();
  info.nNPCType = 211;
  game_->m_mapNPCInfo[11] = info;
  // The answer points at the record inside the map and not at a copy, so it is compared by
  // address. Key 11 exists, so the lookup here adds nothing to the map.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(game_->getRandomMobTemplate(), &game_->m_mapNPCInfo[11]);
}

}  // namespace
}  // namespace cvgame::world::test
