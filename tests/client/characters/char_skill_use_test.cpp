// The skill-use request by caster kind, read back byte by byte from the
// recording connection; the end of a broken cast; whether a hit's effect
// shows while its attacker is in a coma; and the tuning values of the
// floating combat texts, with the values the scripts may not give.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/characters/magic_effect_tuning.h"
#include "client/characters/user_dialogs.h"
#include "client/game/messages/skill_messages.h"
#include "client/scripts/cached_functions.h"
#include "kind_points_fixture.h"
#include "skill_book_fixture.h"
#include "state_rule_rows.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharMercenary;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using client::characters::magicEffectTuning;
using orvix::kernel::bxMPID;
using orvix::math::Vector3f;
using Bytes = std::vector<uint8_t>;
using HitAttacker = CClientCharBase::HitAttacker;

// Key under which SetUp() stores the recording script function, so that a skill report to the
// scripts ends up in calls().
constexpr char kInBattle[] = "SKILLEFFECT.checkAndSetInBattle";

// The connection keeps every request it is given.
class ConnectionPoints : public RecordingKindPoints {
 public:
  std::vector<Bytes> sent;
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    // Copies the bytes, so a test can still read the request after the call that built it has
    // returned.
    sent.emplace_back(bytes, bytes + length);
  }
};

// A local player whose clock is the field now, so that the time stored with a position report can
// be compared exactly.
class ClockUser : public CClientCharUser {
 public:
  ClockUser() : CClientCharUser(0) {}
  float now = 0.0f;

 protected:
  float clockSeconds() override { return now; }
};

// Reads a T at a byte offset. The copy is needed because fields lie unaligned, such as the
// uint32_t at 27. There is no range check, so callers check the request's size or count first.
template <class T>
T at(const Bytes& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Puts a local player with known position and direction into the world, with a recording
// connection and a skill book. The coma switch and the tuning outlive a test, so both are reset
// before and after each one.
class SkillUseTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    client::characters::setCharKindPoints(&connection_);
    client::characters::setUserDialogs(&book_);
    CClientCharBase::forgetComaEffectSwitch();
    client::characters::resetMagicEffectTuning();
    ASSERT_TRUE(run("function inBattle(s, l) rec('inBattle', s, l) end"));
    client::scripts::cachedFunction(kInBattle) = luabind::globals(L)["inBattle"];
    user_.emplace();
    user_->MPID = bxMPID(1, 0);
    user_->_vPosition = Vector3f(1.5f, 2.0f, -3.25f);
    // The length is 2 on purpose: the request carries the direction as it is, while the recorded
    // report holds it at length one, so the two can be told apart.
    user_->_vDirection = Vector3f(0.0f, 0.0f, -2.0f);
    world_.user = &*user_;
  }
  void TearDown() override {
    // The world must let go of the user before it is destroyed, or it would keep a dangling
    // pointer.
    world_.user = nullptr;
    user_.reset();
    // Drops the cached reference to this test's script function, so that no later test reports
    // into it.
    client::scripts::cachedFunction(kInBattle) = luabind::object();
    client::characters::setUserDialogs(nullptr);
    CClientCharBase::forgetComaEffectSwitch();
    client::characters::resetMagicEffectTuning();
    // Rows are emptied only if the state machine was loaded; tests that never used it skip this.
    if (zephrin::EntityFSM::getInstance().loaded()) {
      EXPECT_TRUE(setStateRuleRows(L, ""));
    }
    EXPECT_TRUE(run("inBattle = nil; Ability = nil; Global_Config = nil"));
    KindTest::TearDown();
  }

  ConnectionPoints connection_;
  SkillBook book_;
  std::optional<ClockUser> user_;
};

// Nearly every argument has a value of its own, so a swapped or shifted field shows up as a wrong
// number.
TEST_F(SkillUseTest, TheLocalPlayersRequestCarriesEveryField) {
  CClientCharPlayer foe(0);
  foe.MPID = bxMPID(0x01020304u, 0x0A0B0C0Du);
  const Vector3f point(7.0f, 8.5f, -9.0f);
  user_->now = 42.5f;
  user_->sendUseSkill(0x00010384u, 5, 3, 250, 0x00050006u, &foe, &point);
  ASSERT_EQ(connection_.sent.size(), 1u);
  const Bytes& b = connection_.sent[0];
  // The fields are packed without gaps: 2 bytes of message id, 12 of position, 12 of direction, 1
  // of sender kind, 4 and 4, 1 and 1, 8 of target id, 12 of point, 1 and 1 make 59.
  ASSERT_EQ(b.size(), 59u);
  EXPECT_EQ(at<uint16_t>(b, 0), 1122);
  EXPECT_EQ(at<float>(b, 2), 1.5f);
  EXPECT_EQ(at<float>(b, 6), 2.0f);
  EXPECT_EQ(at<float>(b, 10), -3.25f);
  EXPECT_EQ(at<float>(b, 14), 0.0f);
  EXPECT_EQ(at<float>(b, 18), 0.0f);
  EXPECT_EQ(at<float>(b, 22), -2.0f);
  EXPECT_EQ(b[26], 0);  // the local player
  EXPECT_EQ(at<uint32_t>(b, 27), 0x00010384u);
  EXPECT_EQ(at<uint32_t>(b, 31), 0x00050006u);
  EXPECT_EQ(b[35], 5);
  EXPECT_EQ(b[36], 1);  // a player
  // The target's id is written as two halves, the first constructor argument at 37 and the second
  // at 41.
  EXPECT_EQ(at<uint32_t>(b, 37), 0x01020304u);
  EXPECT_EQ(at<uint32_t>(b, 41), 0x0A0B0C0Du);
  EXPECT_EQ(at<float>(b, 45), 7.0f);
  EXPECT_EQ(at<float>(b, 49), 8.5f);
  EXPECT_EQ(at<float>(b, 53), -9.0f);
  EXPECT_EQ(b[57], 3);
  EXPECT_EQ(b[58], 250);
  // The one decoder reads what was written.
  cvgame::msg::SkillUseRequest read;
  // The return value is the number of bytes read, here the whole request.
  EXPECT_EQ(cvgame::msg::decode(b.data(), static_cast<uint32_t>(b.size()), read), 59);
  EXPECT_EQ(read.skillId, 0x00010384u);
  // The report is recorded and the scripts are told of the skill.
  EXPECT_EQ(user_->_fLastPosSyncTime, 42.5f);
  // The work array keeps x and z of the position, then x and z of the direction at length one: (0,
  // 0, -2) gives 0 and -1.
  EXPECT_EQ(user_->_afUserDirWork[0], 1.5f);
  EXPECT_EQ(user_->_afUserDirWork[2], -3.25f);
  EXPECT_EQ(user_->_afUserDirWork[3], 0.0f);
  EXPECT_EQ(user_->_afUserDirWork[4], -1.0f);
  // 66436 is the skill id 0x00010384 in decimal, 65536 + 900.
  EXPECT_EQ(calls(), (std::vector<std::string>{"inBattle 66436 5"}));
}

TEST_F(SkillUseTest, WithoutTargetOrPointTheRequestAimsAtTheCaster) {
  user_->sendUseSkill(9, 1, 0, 0, 0, nullptr, nullptr);
  ASSERT_EQ(connection_.sent.size(), 1u);
  const Bytes& b = connection_.sent[0];
  // Without a target both the kind byte and all eight id bytes are zero, and the point is the
  // caster's own position.
  EXPECT_EQ(b[36], 0);
  EXPECT_EQ(at<uint64_t>(b, 37), 0u);
  EXPECT_EQ(at<float>(b, 45), 1.5f);
  EXPECT_EQ(at<float>(b, 49), 2.0f);
  EXPECT_EQ(at<float>(b, 53), -3.25f);
}

TEST_F(SkillUseTest, TheCasterKindNamesTheSenderAndOtherKindsSendNothing) {
  CClientCharMercenary mercenary;
  CClientCharBase vehicle(0);
  // The kind is taken from _nCharType, so a plain base object can stand for a vehicle or an NPC.
  vehicle._nCharType = client::characters::CHARTYPE_VEHICLE;
  CClientCharPet pet(0, false);
  CClientCharBase npc(0);
  npc._nCharType = client::characters::CHARTYPE_NPC;
  struct Case {
    CClientCharBase* caster;
    int kind;  // -1: nothing is sent
    bool toldInBattle;
  } cases[] = {
      {&*user_, 0, true}, {&mercenary, 1, false}, {&vehicle, 2, false},
      {&pet, -1, false},  {&npc, -1, false},
  };
  for (const Case& c : cases) {
    connection_.sent.clear();
    log_.clear();
    run("calls = {}");
    // Time 0 before the call and a clock at 3 make the recorded time tell whether a report was
    // made: it becomes 3 only when a request went out.
    user_->_fLastPosSyncTime = 0.0f;
    user_->now = 3.0f;
    c.caster->sendUseSkill(77, 2, 0, 0, 0, nullptr, nullptr);
    const std::string invalid = "[CClientCharBase::sendUseSkill]: invalid chartype " +
                                std::to_string(c.caster->GetCharType()) + " \r\n";
    if (c.kind < 0) {
      EXPECT_TRUE(connection_.sent.empty()) << c.caster->GetCharType();
      EXPECT_EQ(linesWith(invalid), 1);
      EXPECT_EQ(user_->_fLastPosSyncTime, 0.0f);
    } else {
      ASSERT_EQ(connection_.sent.size(), 1u) << c.kind;
      EXPECT_EQ(connection_.sent[0][26], c.kind);
      EXPECT_EQ(linesWith("invalid chartype"), 0);
      // The report is recorded on the local player even when the mercenary or the vehicle is the
      // caster.
      EXPECT_EQ(user_->_fLastPosSyncTime, 3.0f) << c.kind;
    }
    // Only the local player's own cast is told to the scripts; the mercenary and the vehicle send
    // their request without it.
    EXPECT_EQ(calls().size(), c.toldInBattle ? 1u : 0u) << c.caster->GetCharType();
  }
}

TEST_F(SkillUseTest, WithoutALocalPlayerNothingIsSent) {
  world_.user = nullptr;
  CClientCharMercenary mercenary;
  // The process's first character writes the collision library's line.
  log_.clear();
  // A mercenary can send when there is a local player, as the test above shows, so the missing
  // player alone stops it here, and without a log line.
  mercenary.sendUseSkill(77, 2, 0, 0, 0, nullptr, nullptr);
  EXPECT_TRUE(connection_.sent.empty());
  EXPECT_EQ(lineCount(), 0);
}

TEST_F(SkillUseTest, ABrokenCastEndsByTheStateRuleOfAction6) {
  // Row 6 is looked up by the current state: from 5 it leads to 2, so the first call ends the
  // cast. From 2 it gives 1, for which the call answers false and leaves the state at 2.
  ASSERT_TRUE(setStateRuleRows(L, "RULE[6] = { [5] = 2, [2] = 1 }"));
  CClientCharPlayer caster(0);
  define(caster, "function A:clearSpellSkillInfo(s) rec('clear', self, s) end");
  caster._eState = 5;
  EXPECT_TRUE(caster.onSkillBroken(901));
  EXPECT_EQ(caster._eState, 2);
  EXPECT_EQ(calls(), (std::vector<std::string>{"clear A 901"}));
  // From idle the rule leads nowhere: the state stays.
  EXPECT_FALSE(caster.onSkillBroken(901));
  EXPECT_EQ(caster._eState, 2);
  // Without the method nothing is logged for it.
  run("A.clearSpellSkillInfo = nil");
  log_.clear();
  // The state is put back to 5, because from 2 the call would fail by the rule.
  caster._eState = 5;
  EXPECT_TRUE(caster.onSkillBroken(3));
  EXPECT_EQ(linesWith("clearSpellSkillInfo"), 0);
}

TEST_F(SkillUseTest, AComaHidesAHitsEffectUnlessTheSkillIsOfKind7) {
  ASSERT_TRUE(run("Ability = { b_check_coma_for_effect = true }"));
  CClientCharPlayer attacker(0);
  attacker.MPID = bxMPID(5, 0);
  // The attacker is looked up by id, so it must be entered in the world; the case with id (6, 0)
  // finds nobody, and its effect is shown.
  world_.chars[attacker.MPID.value()] = &attacker;
  // Pairs of skill id and kind: 300 is of kind 7 and shows despite the coma, 301 is of kind 2 and
  // does not.
  book_.kinds = {{300, 7}, {301, 2}};
  struct Case {
    uint8_t coma;
    uint16_t skill;
    bxMPID who;
    bool shown;
  } cases[] = {
      {1, 300, attacker.MPID, true},  {1, 301, attacker.MPID, false},
      {1, 302, attacker.MPID, false},  // no record in the book
      {1, 0, attacker.MPID, false},   {0, 301, attacker.MPID, true},
      {0, 0, attacker.MPID, true},    {1, 301, bxMPID(6, 0), true},  // not in the world
  };
  for (const Case& c : cases) {
    attacker._bComa = c.coma;
    const HitAttacker hit{1, c.who, c.skill, 1};
    EXPECT_EQ(CClientCharBase::checkCanPlaySkillEffect(&hit), c.shown)
        << int(c.coma) << " " << c.skill;
  }
  EXPECT_TRUE(CClientCharBase::checkCanPlaySkillEffect(nullptr));
  // With the switch off (or missing) a coma hides nothing.
  for (const char* script : {"Ability = { b_check_coma_for_effect = false }", "Ability = nil",
                             "Ability = { b_check_coma_for_effect = 1 }"}) {
    ASSERT_TRUE(run(script));
    // Without this the value read in the loop above would still be used and the new script never
    // looked at.
    CClientCharBase::forgetComaEffectSwitch();
    attacker._bComa = 1;
    const HitAttacker hit{1, attacker.MPID, 301, 1};
    EXPECT_TRUE(CClientCharBase::checkCanPlaySkillEffect(&hit)) << script;
  }
}

TEST_F(SkillUseTest, TheComaSwitchIsReadOnceEvenAfterAnError) {
  CClientCharPlayer attacker(0);
  attacker.MPID = bxMPID(5, 0);
  attacker._bComa = 1;
  world_.chars[attacker.MPID.value()] = &attacker;
  const HitAttacker hit{1, attacker.MPID, 301, 1};
  // The table exists, but reading any missing field from it raises an error, so the read of the
  // switch itself fails.
  ASSERT_TRUE(run("Ability = setmetatable({}, { __index = function() error('no switch') end })"));
  // A failed read counts as off, so the effect shows although the attacker is in a coma.
  EXPECT_TRUE(CClientCharBase::checkCanPlaySkillEffect(&hit));
  EXPECT_EQ(linesWith("[LUA]error occurred when call [checkCanPlaySkillEffect] "
                      "Ability.b_check_coma_for_effect. bug: "),
            1);
  ASSERT_TRUE(run("Ability = { b_check_coma_for_effect = true }"));
  log_.clear();
  // The switch is now on in Lua, but the off kept from the failed read still decides; the empty
  // log shows that no second failure was reported.
  EXPECT_TRUE(CClientCharBase::checkCanPlaySkillEffect(&hit));
  EXPECT_EQ(lineCount(), 0);
  // Read again only once forgotten; then kept whatever the script does.
  CClientCharBase::forgetComaEffectSwitch();
  EXPECT_FALSE(CClientCharBase::checkCanPlaySkillEffect(&hit));
  ASSERT_TRUE(run("Ability = nil"));
  EXPECT_FALSE(CClientCharBase::checkCanPlaySkillEffect(&hit));
}

TEST_F(SkillUseTest, TuningComesFromTheEffectTableWithZeroForAnEntryThatIsNoNumber) {
  // This load comes before the test sets Global_Config, and leaves three columns at 0, 50 and -50.
  client::characters::g_LoadMagicEffect_Mode_0_Config();
  EXPECT_EQ(magicEffectTuning().offsetX, (std::vector<int32_t>{0, 50, -50}));
  ASSERT_TRUE(
      run("Global_Config = { EffectMode_0 = { nDuration = 2.5, MAGICEFFECT_0_SPEED = 90, "
          "nMaxColumn = 4, nMaxOffsetY = 60, nLineHeight = 12, offsetX = {10, 20, 'x', 40} } }"));
  log_.clear();
  client::characters::g_LoadMagicEffect_Mode_0_Config();
  const client::characters::MagicEffectTuning& t = magicEffectTuning();
  // The bad third entry becomes 0 in its place, so 40 stays with the fourth column. The log line
  // counts from 1 as Lua does, hence offsetX[3].
  EXPECT_EQ(t.offsetX, (std::vector<int32_t>{10, 20, 0, 40}));
  EXPECT_EQ(lineCount(), 1);
  EXPECT_EQ(linesWith("[g_LoadMagicEffect_Mode_0_Config] <qorwen> EffectMode_0.offsetX[3] is't "
                      "number!\r\n"),
            1);
  EXPECT_EQ(t.duration, 2.5f);
  EXPECT_EQ(t.speed, 90.0f);
  EXPECT_EQ(t.maxColumn, 4);
  EXPECT_EQ(t.maxOffsetY, 60);
  EXPECT_EQ(t.lineHeight, 12);
  // A table without offsetX gives zeros; a value of another type keeps
  // its default with the type check's line.
  ASSERT_TRUE(
      run("Global_Config = { EffectMode_0 = { nDuration = 'long', MAGICEFFECT_0_SPEED = 90, "
          "nMaxColumn = 2, nMaxOffsetY = 60, nLineHeight = 12 } }"));
  // Without the reset the 2.5 of the earlier load could remain, and 1.2 would not prove that the
  // default was kept.
  client::characters::resetMagicEffectTuning();
  log_.clear();
  client::characters::g_LoadMagicEffect_Mode_0_Config();
  // The list is as long as nMaxColumn, here 2, even when the script gives no offsets.
  EXPECT_EQ(magicEffectTuning().offsetX, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(magicEffectTuning().duration, 1.2f);
  // Type 4 is Lua's number for a string.
  EXPECT_EQ(linesWith("[EffectMode_0.nDuration]: nObjType(4) is not number"), 1);
}

TEST_F(SkillUseTest, CountsAndSizesTheScriptsMayNotGiveKeepTheirDefaults) {
  // The values are Lua source text, so 0/0 gives a NaN and 1/0 an infinity, which a plain
  // comparison with a limit can let through.
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"nMaxColumn", "-1"}, {"nMaxColumn", "1e9"},        {"nMaxColumn", "0"},
      {"nMaxColumn", "17"}, {"nMaxColumn", "2.5"},        {"nMaxColumn", "0/0"},
      {"nDuration", "0"},   {"nDuration", "-1"},          {"nDuration", "1/0"},
      {"nDuration", "0/0"}, {"MAGICEFFECT_0_SPEED", "0"}, {"MAGICEFFECT_0_SPEED", "-1/0"},
      {"nLineHeight", "0"}, {"nLineHeight", "-4"},        {"nMaxOffsetY", "1e12"},
  };
  // These equal the defaults, so after each load every value must be the default, whichever key
  // was spoiled.
  const std::string others[] = {"nDuration = 1.2", "MAGICEFFECT_0_SPEED = 150", "nMaxColumn = 3",
                                "nMaxOffsetY = 100", "nLineHeight = 10"};
  for (const Case& c : cases) {
    std::string fields;
    for (const std::string& other : others)
      if (other.rfind(c.key, 0) != 0 || other[std::strlen(c.key)] != ' ') fields += other + ", ";
    ASSERT_TRUE(run("Global_Config = { EffectMode_0 = { " + fields + c.key + " = " + c.value +
                    ", offsetX = {1, 2, 3} } }"))
        << c.key;
    client::characters::resetMagicEffectTuning();
    log_.clear();
    client::characters::g_LoadMagicEffect_Mode_0_Config();
    const client::characters::MagicEffectTuning& t = magicEffectTuning();
    EXPECT_EQ(t.maxColumn, 3) << c.key << " " << c.value;
    // Three offsets also show that the refused column count did not size the list.
    EXPECT_EQ(t.offsetX, (std::vector<int32_t>{1, 2, 3})) << c.key << " " << c.value;
    EXPECT_EQ(t.duration, 1.2f) << c.value;
    EXPECT_EQ(t.speed, 150.0f) << c.value;
    EXPECT_EQ(t.lineHeight, 10) << c.value;
    EXPECT_EQ(t.maxOffsetY, 100) << c.value;
    EXPECT_EQ(linesWith("EffectMode_0." + std::string(c.key) + " = "), 1) << c.value;
  }
  // The most columns are taken.
  ASSERT_TRUE(run("Global_Config = { EffectMode_0 = { nMaxColumn = 16 } }"));
  client::characters::g_LoadMagicEffect_Mode_0_Config();
  EXPECT_EQ(magicEffectTuning().offsetX.size(), 16u);
}

}  // namespace
}  // namespace cvchars::test
