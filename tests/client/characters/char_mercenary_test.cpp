// Mercenaries, pets and monsters: the mercenary record and its skills, the
// clamped setters and the "EXTRA" attribute branches, master, faction and
// control, the AI state request, the dead mercenary's hint, and the pet's
// properties to the pet dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/skill_messages.h"
#include "kind_points_fixture.h"
#include "zephrin/lua_enum.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharMercenary;
using client::characters::CClientCharMonster;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;
using Lines = std::vector<std::string>;

// Stands in for the game around the mercenary: a test sets the answers in need, condition and
// mouse, then compares the recorded lines. Each call that matters becomes one line of text, so
// order and arguments are checked together.
class MercPoints : public RecordingKindPoints {
 public:
  void showStringHint(const char* key, const char* text) override {
    seen.push_back("hint " + std::string(key) + " " + text);
  }
  // Writes the pet's key, the property id and the value, as in "pet 61 23=40".
  void setPetProperty(const bxMPID& pet, int32_t id, int32_t value) override {
    seen.push_back("pet " + std::to_string(pet.key) + " " + std::to_string(id) + "=" +
                   std::to_string(value));
  }
  // By default a skill has need 0, its condition passes and no mouse operation is running, which
  // is the case where a use is sent directly.
  int32_t need = 0;
  bool condition = true;
  int32_t mouse = 0;
  int32_t getSkillNeedTarget(int32_t, int32_t) override { return need; }
  bool skillConditionPasses(CClientCharBase&, int32_t, int32_t) override { return condition; }
  // A fixed radius, seen as the 6 in the expected region lines.
  uint8_t skillRadius(int32_t, int32_t) override { return 6; }
  // The key and the parameter are printed in hexadecimal because each packs two values, which then
  // can be read apart. The last argument is not recorded.
  void beginRegionSelect(int32_t kind, uint32_t key, uint32_t parameter, uint8_t radius,
                         int32_t limit, int32_t) override {
    char text[96];
    std::snprintf(text, sizeof text, "region %d %x %x %u %d", kind, key, parameter, radius, limit);
    seen.push_back(text);
  }
  int32_t mouseOperation() override { return mouse; }
  void endRegionSelect() override { seen.push_back("end region"); }
  // A skill-use request is written with its fields; any other request
  // byte by byte.
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    cvgame::msg::SkillUseRequest use;
    // The request id is in the first two bytes, low byte first. The length is tested before the
    // bytes are read, so a shorter request falls through to the byte dump.
    const bool skillUse = length >= 2 && (bytes[0] | bytes[1] << 8) == use.kId;
    // The decoder must use up the whole request; a skill use with bytes too many or too few is
    // shown raw, and so fails its expectation visibly.
    if (skillUse && cvgame::msg::decode(bytes, length, use) == static_cast<int>(length)) {
      char text[128];
      std::snprintf(text, sizeof text, "useSkill %u %u %u %u %x target %u:%u caster %u",
                    use.skillId, use.level, use.valueA, use.valueB, use.parameter, use.targetType,
                    use.target.words[0], use.casterKind);
      seen.push_back(text);
      return;
    }
    std::string line = "send";
    for (uint32_t i = 0; i < length; ++i) line += " " + std::to_string(bytes[i]);
    seen.push_back(line);
  }
};

class CharMercenaryTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // Set after the base SetUp so that this recorder is the one in force during the test.
    client::characters::setCharKindPoints(&merc_);
    // The number behind "EXTRA" is what the attribute calls receive as their type, the 4 in "set U
    // 4 _nHP 80".
    zephrin::attributeTypeEnum().push("EXTRA", 4);
  }
  void TearDown() override {
    // The enum outlives the test, so its entry is taken out again.
    zephrin::attributeTypeEnum().clear();
    EXPECT_TRUE(run("Attribute = nil; U = nil"));
    KindTest::TearDown();
  }
  // A record with the monster id and skills 100+i at levels i+1.
  static std::vector<uint8_t> record(uint32_t monster) {
    // The layout is fixed at 83 bytes: the monster id at offset 4, eight two-byte skill ids from
    // 55 and eight one-byte levels from 71. For i = 7 the skill goes to offset 69 and the level to
    // 78. The ids start at an odd offset, hence memcpy and not a cast pointer.
    std::vector<uint8_t> bytes(83, 0);
    std::memcpy(bytes.data() + 4, &monster, 4);
    for (int i = 0; i < 8; ++i) {
      const uint16_t skill = static_cast<uint16_t>(100 + i);
      std::memcpy(bytes.data() + 55 + 2 * i, &skill, 2);
      bytes[71 + i] = static_cast<uint8_t>(i + 1);
    }
    return bytes;
  }
  MercPoints merc_;
};

TEST_F(CharMercenaryTest, RecordSkillsAndIdentity) {
  CClientCharMercenary m;
  // Asking through the base reference checks that the mercenary's overrides answer, not the base
  // class.
  CClientCharBase& base = m;
  EXPECT_EQ(base.getType(), 7);
  EXPECT_EQ(base.GetCharType(), client::characters::CHARTYPE_MERCENARY);
  EXPECT_EQ(m.getAIState(), 1);
  ASSERT_TRUE(m.setMercData(record(4242)));
  EXPECT_EQ(base.getDBID(), 4242u);
  struct Case {
    // Indices 0 and 7 are the ends of the eight skills; 8 and -1 lie just outside and give 0 for
    // both skill and level.
    int32_t index, skill, level;
  } cases[] = {{0, 100, 1}, {7, 107, 8}, {8, 0, 0}, {-1, 0, 0}};
  for (const Case& k : cases) {
    EXPECT_EQ(m.getSkill(k.index), k.skill) << k.index;
    EXPECT_EQ(m.getSkillLevel(k.index), k.level) << k.index;
  }
}

TEST_F(CharMercenaryTest, RecordOfAnotherSizeIsRefused) {
  CClientCharMercenary m;
  // A good record goes in first, so a refusal can be seen to keep the old data. The refused ones
  // are filled with 0xFF, and an id copied from them would no longer be 7. Sizes 82 and 84 sit
  // right beside the accepted 83.
  ASSERT_TRUE(m.setMercData(record(7)));
  for (size_t size : {0u, 82u, 84u, 148u}) {
    std::vector<uint8_t> other(size, 0xFF);
    // Cleared in each round so that the count of one belongs to this size.
    log_.clear();
    EXPECT_FALSE(m.setMercData(other)) << size;
    EXPECT_EQ(m.getDBID(), 7u);
    EXPECT_EQ(linesWith("[CClientCharMercenary::setMercData] a record of " + std::to_string(size) +
                        " bytes, not 83"),
              1);
  }
}

TEST_F(CharMercenaryTest, SettersClampAboveOnly) {
  CClientCharMercenary m;
  m.MaxHP = 100;
  // Against a maximum of 100, 150 is cut to 100 while -20 is stored as it is; callers that need a
  // floor have to apply it themselves.
  m.setHP(150);
  EXPECT_EQ(m.HP, 100);
  m.setHP(-20);
  EXPECT_EQ(m.HP, -20);
  // Property 21 is the level. The id 43 is not taken by a mercenary, which it reports with false.
  EXPECT_TRUE(m.updatePro(21, 9));
  EXPECT_EQ(m.getLevel(), 9);
  EXPECT_FALSE(m.updatePro(43, 1));
}

TEST_F(CharMercenaryTest, ExtraAttributesWithAnAttributeTable) {
  CClientCharMercenary m;
  // Lets the stub recognise the entity it is handed: the recorded line starts with "set U" when
  // the mercenary passed its own unit.
  luabind::globals(L)["U"] = m._objUnit;
  // One usable maximum and two unusable ones. 80.9 is cut to 80, while infinity and 2^40 do not
  // fit a 32-bit integer and must not be converted.
  ASSERT_TRUE(run(
      "maxima = { _nHPMax = 80.9, _nMPMax = 1/0, _nEPMax = 2^40 }\n"
      "Attribute = {\n"
      "  luaGetEntityAttribute = function(u, t, k) return maxima[k] or 0 end,\n"
      "  luaSetEntityAttribute = function(u, t, k, v) rec('set', u == U and 'U', t, k, v) end }"));
  // Fields unlike the script's maxima, so each answer tells where it came from.
  m.MaxHP = 10;
  m.MaxMP = 11;
  m.MaxEP = 12;
  // Without the table the fields answer.
  EXPECT_EQ(m.getMaxHP(), 10);
  // Clamped to the field's 10, with no script call, because the character is not yet marked as
  // having an attribute table.
  m.setHP(50);
  EXPECT_EQ(m.HP, 10);
  EXPECT_TRUE(calls().empty());
  m.setHaveAttribute(true);
  EXPECT_EQ(m.getMaxHP(), 80);
  EXPECT_EQ(m.getMaxMP(), 11);  // not finite: the field
  EXPECT_EQ(m.getMaxEP(), 12);  // outside 32 bits: the field
  // The clamp now uses the script's maximum, so 95 becomes 80, and the clamped value is what goes
  // both to the field and to the script.
  m.setHP(95);
  m.setMaxMP(30);
  m.setLevel(4);
  EXPECT_EQ(m.HP, 80);
  EXPECT_EQ(m.MaxMP, 30);
  EXPECT_EQ(calls(), (Lines{"set U 4 _nHP 80", "set U 4 _nMPMax 30", "set U 4 _nLevel 4"}));
  ASSERT_TRUE(run("maxima = nil"));
}

// Faction and control are looked up through the master id each time, not stored: the same id leads
// to nothing, then to another player, then to the local player's class, and the answers follow. A
// master who is absent from the world gives faction 0 and no control.
TEST_F(CharMercenaryTest, MasterFactionAndControl) {
  CClientCharMercenary m;
  CClientCharPlayer master(0);
  CClientCharUser user(0);
  master._nFaction = 5;
  m.MasterMPID = bxMPID(3, 0);
  EXPECT_EQ(m.getFaction(), 0u);  // the master is not in the world
  EXPECT_FALSE(m.isUserControlled());
  world_.players[m.MasterMPID.value()] = &master;
  EXPECT_EQ(m.getFaction(), 5u);
  EXPECT_FALSE(m.isUserControlled());
  world_.players[m.MasterMPID.value()] = &user;
  EXPECT_TRUE(m.isUserControlled());
  m.MasterMPID = bxMPID{};
  EXPECT_EQ(m.getMaster(), nullptr);
  EXPECT_EQ(m.getFaction(), 0u);
}

// The state starts at 1, so asking for 1 sends nothing. State 2 is stored without a request
// because send is false. State 3 is new and sends id 158 + 4 * 256 = 1182 followed by the state
// byte; repeating it is silent.
TEST_F(CharMercenaryTest, AIStateSendsOnlyAChange) {
  CClientCharMercenary m;
  struct Step {
    int32_t state;
    bool send;
    Lines seen;
  } steps[] = {{1, true, {}}, {2, false, {}}, {3, true, {"send 158 4 3"}}, {3, true, {}}};
  for (const Step& s : steps) {
    m.setAIState(s.state, s.send);
    EXPECT_EQ(m.getAIState(), s.state);
    EXPECT_EQ(merc_.take(), s.seen) << s.state;
  }
}

// Both mercenaries are in the world and both enter state 7, so the hint depends on which one the
// local player holds, not on the death alone.
TEST_F(CharMercenaryTest, DeadMercenaryOfTheLocalPlayerShowsItsHint) {
  CClientCharUser user(0);
  world_.user = &user;
  CClientCharMercenary own, other;
  own.Name = "Grim";
  own.MPID = bxMPID(50, 0);
  other.MPID = bxMPID(51, 0);
  world_.mercenaries[own.MPID.value()] = &own;
  world_.mercenaries[other.MPID.value()] = &other;
  user.setMercenary(&own);
  other.setState(7);
  EXPECT_EQ(merc_.take(), Lines{});
  own.setState(7);
  EXPECT_EQ(merc_.take(), Lines{"hint MERCNARY_DEAD Grim"});
  // The user is a local of this test, so the world must let go of it before it is destroyed.
  world_.user = nullptr;
}

TEST_F(CharMercenaryTest, PetKindsAndTheirProperties) {
  // The second constructor argument picks the kind: false is a pet, true a hired one.
  CClientCharPet pet(0, false), hired(0, true);
  EXPECT_EQ(pet.GetCharType(), client::characters::CHARTYPE_PET);
  EXPECT_EQ(hired.GetCharType(), client::characters::CHARTYPE_LANSQUENET);
  CClientCharBase& base = pet;
  EXPECT_EQ(base.getType(), 3);
  pet.MPID = bxMPID(61, 0);
  EXPECT_TRUE(base.updatePro(23, 40));
  // Unlike the mercenary, the pet takes an id such as 999 and passes it on unfiltered.
  EXPECT_TRUE(base.updatePro(999, 1));
  EXPECT_EQ(merc_.take(), (Lines{"pet 61 23=40", "pet 61 999=1"}));
  EXPECT_EQ(pet.HP, 0);  // the pet dialog holds the values
}

// The need of a target picks the way. Needs 1 and 5 open a region selection, though need 5 ends it
// instead when the mouse operation is 28; needs 0 and 3 send the use at the player's current
// target; 4 and 6 are turned down, as is 2 with a failing condition. The region key packs target
// type 5 and value 9 into 0x50009, and the parameter packs skill 7 and level 2 into 0x70002.
TEST_F(CharMercenaryTest, SkillUseByItsNeedOfATarget) {
  CClientCharUser user(0);
  user.MPID = bxMPID(1, 0);
  CClientCharPlayer foe(0);
  foe.Name = "foe";
  foe.MPID = bxMPID(2, 0);
  world_.chars[foe.MPID.value()] = &foe;
  user.setTargetInfo(1, 0, foe.MPID);
  CClientCharMercenary m;
  m.Name = "merc";
  m.MasterMPID = user.MPID;
  struct Case {
    int32_t need;
    bool condition;
    int32_t mouse;
    bool answer;
    Lines seen;
  } cases[] = {
      {1, true, 0, true, {"region 3 50009 70002 6 126"}},
      {2, false, 0, false, {}},
      {5, true, 28, true, {"end region"}},
      {5, true, 0, true, {"region 3 50009 70002 6 126"}},
      {4, true, 0, false, {}},
      {6, true, 0, false, {}},
      {3, true, 0, true, {"useSkill 7 2 0 0 70002 target 1:2 caster 1"}},
      {0, true, 0, true, {"useSkill 7 2 0 0 70002 target 1:2 caster 1"}},
  };
  // Without a local player nothing happens.
  EXPECT_FALSE(m.useSkill(7, 2, 0, 5, 9, 0));
  // Set after the first call, which had the default need 0 and would otherwise have sent a use.
  // Anything it had recorded would also turn up in the first case below.
  world_.user = &user;
  for (const Case& k : cases) {
    merc_.need = k.need;
    merc_.condition = k.condition;
    merc_.mouse = k.mouse;
    EXPECT_EQ(m.useSkill(7, 2, 0, 5, 9, 0), k.answer) << k.need;
    EXPECT_EQ(merc_.take(), k.seen) << k.need;
  }
  // Target type 24 takes the extra value as the parameter.
  merc_.need = 1;
  // Type 24 is 0x18, so the key becomes 0x180009, and 0x1234 replaces the packed skill and level.
  m.useSkill(7, 2, 0, 24, 9, 0x1234);
  EXPECT_EQ(merc_.take(), Lines{"region 3 180009 1234 6 126"});
  world_.user = nullptr;
}

TEST_F(CharMercenaryTest, SkillOnTargetOnlyForTheLocalPlayersMercenary) {
  CClientCharUser user(0);
  user.MPID = bxMPID(1, 0);
  world_.user = &user;
  CClientCharPlayer foe(0);
  foe.Name = "foe";
  foe.MPID = bxMPID(2, 0);
  CClientCharMercenary own, others;
  own.Name = "merc";
  own.MPID = bxMPID(3, 0);
  own.MasterMPID = user.MPID;
  // The master id 8 is not the local player's 1, so the use is refused before anything is sent.
  others.MasterMPID = bxMPID(8, 0);
  EXPECT_FALSE(others.useSkillOnTarget(1, 2, 7, 3, 5, &foe, 4));
  EXPECT_EQ(merc_.take(), Lines{});
  // The script can turn the skill onto the mercenary itself, seen as target 7:3 with its own key 3
  // in place of the foe's 1:2. Just a boolean true does so: a missing table, the number 1 and a
  // raised error all keep the foe, and the use is still sent.
  struct Case {
    const char* script;
    const char* target;
  } cases[] = {
      {"SKILLEFFECT = { testNeedSelfCasting = function(s, l, m, t) return s == 7 end }", "7:3"},
      {"SKILLEFFECT = { testNeedSelfCasting = function() return false end }", "1:2"},
      {"SKILLEFFECT = nil", "1:2"},
      {"SKILLEFFECT = { testNeedSelfCasting = function() return 1 end }", "1:2"},
      {"SKILLEFFECT = { testNeedSelfCasting = function() error('s') end }", "1:2"},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.script));
    EXPECT_TRUE(own.useSkillOnTarget(1, 2, 7, 3, 5, &foe, 4));
    EXPECT_EQ(merc_.take(),
              Lines{"useSkill 7 3 1 2 5 target " + std::string(k.target) + " caster 1"})
        << k.script;
  }
  world_.user = nullptr;
}

TEST_F(CharMercenaryTest, ScriptMembersReachTheKinds) {
  CClientCharMercenary m;
  ASSERT_TRUE(m.setMercData(record(9)));
  CClientCharMonster monster;
  monster._nMobType = 12;
  // The mercenary is reached through its actor's _pUnit, so the skills are read by way of the
  // script object the character made for itself. Skill 8 is past the end and gives 0.
  luabind::globals(L)["A"] = m._objActor;
  luabind::globals(L)["B"] = luabind::object(L, &monster);
  ASSERT_TRUE(
      run("probe = A._pUnit:getSkill(7) .. ' ' .. A._pUnit:getSkill(8) .. ' ' .. "
          "B:GetMobType()"));
  EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["probe"]), "107 0 12");
}

}  // namespace
}  // namespace cvchars::test
