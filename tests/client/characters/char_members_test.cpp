// The characters' script registration seen from scripts: its constant
// tables and globals, its classes, and the members of "ClientChar" run on
// real characters of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/bindings/binding_steps.h"
#include "client/characters/char_model_config.h"
#include "client/characters/char_tag_config.h"
#include "client/characters/char_teams.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "kind_points_fixture.h"
#include "zephrin/lua_enum.h"
#include "zephrin/team_manager.h"
#include "zephrin/team_script.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharMonster;
using client::characters::CClientCharNPC;
using client::characters::CClientCharUser;

// Puts characters that live in the test body in front of scripts. The script objects hold plain
// pointers to them, so a test keeps ownership and the globals must not outlive the fixture.
class CharMembersTest : public CharClassTest {
 protected:
  // The characters are locals of the test body and are already gone when this runs, so the script
  // may drop the objects here but not use them. Collecting before the base fixture's TearDown gets
  // rid of the wrappers while the Lua state is still in use. A test that exposes a character under
  // another global name has to add that name to this list.
  void TearDown() override {
    EXPECT_TRUE(run("a = nil; b = nil; c = nil; n = nil; u = nil; m = nil; collectgarbage()"));
    CharClassTest::TearDown();
  }
  // A fresh script object of the character under the global name: every
  // call makes another one.
  void expose(const char* name, CClientCharBase& c) {
    // Wraps the address and not a copy, which is why tests can read back on the C++ side what a
    // script assigned.
    luabind::globals(L)[name] = luabind::object(L, &c);
  }
};

// Each chunk reports through Lua's assert, so a failed check makes run return false and the assert
// message names the entry. The range check and the count work together: 13 to 21 inclusive leaves
// room for nine values, so an added or dropped entry shows up even if the named ones still match.
// The rank colours are consecutive, rank 0 being 39 and rank 4 being 43.
TEST_F(CharMembersTest, ConstantTablesAndGlobals) {
  EXPECT_TRUE(
      run("assert(EQUIP_EMBED_EFFECT.EEE_BIAOQI == 13, 'biaoqi')\n"
          "assert(EQUIP_EMBED_EFFECT.EEE_HALO_MANAPOINT == 21, 'manapoint')\n"
          "local n = 0\n"
          "for k, v in pairs(EQUIP_EMBED_EFFECT) do\n"
          "  assert(v >= 13 and v <= 21, k) n = n + 1\n"
          "end\n"
          "assert(n == 9, 'nine kinds')\n"
          "for rank = 0, 4 do\n"
          "  assert(_G['COLORDEF_PLAYER_PK_RANK' .. rank] == 39 + rank, 'rank ' .. rank)\n"
          "end\n"
          "assert(type(COLORDEF_PLAYER_PK_RANK0) == 'number', 'plain global')\n"
          "assert(ACTOR_MOVESTATE.MOVE_STATE_RUN == 7, 'run state')\n"
          "assert(ACTOR_RUNSTATE.RUN_STATE_DIR == 3, 'run dir')\n"
          "assert(MOVETOWARDS.MOVETOWARDS_RIGHT == 8 and TURNTOWARDS.TURNTOWARDS_RIGHT == 2)"));
  // Looks each class up by its name in _G, so a class that was not registered fails with that name
  // as the message.
  EXPECT_TRUE(
      run("for _, name in ipairs({'ClientChar', 'ClientPlayer', 'ClientUser',\n"
          "    'CClientCharMonster', 'CClientCharMercenary', 'CClientCharBaseVector',\n"
          "    'CharModelConfig', 'ActorMove'}) do\n"
          "  assert(_G[name] ~= nil, name)\n"
          "end"));
}

// Separately made script objects of one character compare equal and give
// one "Ptr", the creation index; another character differs in both.
TEST_F(CharMembersTest, ScriptObjectsOfOneCharacterAreEqual) {
  // Both characters are built with the same argument, so a difference in "Ptr" has to come from
  // the index given at creation. The character is exposed twice on purpose: rawequal tells the two
  // userdata apart, while == goes through the equality registered for the class.
  CClientCharBase one(0), other(0);
  expose("a", one);
  expose("b", one);
  expose("c", other);
  EXPECT_TRUE(
      run("assert(rawequal(a, b) == false, 'two objects')\n"
          "assert(a == b, 'equal')\n"
          "assert(a ~= c, 'other character')\n"
          "assert(a.Ptr == b.Ptr, 'same ptr')\n"
          "assert(a.Ptr ~= c.Ptr, 'distinct ptr')\n"
          "assert(a.Ptr == " +
          std::to_string(one._nCharIndex) + ", 'creation index')"));
}

// The local player given as a "ClientChar" is taken where a "ClientUser" is
// expected; an NPC there is refused by the binding and nothing runs.
TEST_F(CharMembersTest, DownwardConversionTestsTheKind) {
  CClientCharUser user(0);
  CClientCharNPC npc;
  // The cast makes the script see a "ClientChar", the base type, so calling a "ClientUser" member
  // needs a conversion downwards that looks at the real object.
  luabind::globals(L)["u"] = luabind::object(L, static_cast<CClientCharBase*>(&user));
  luabind::globals(L)["n"] = luabind::object(L, static_cast<CClientCharBase*>(&npc));
  // The member is fetched from u once without being called, so the same function can be tried on
  // both characters. The refusal arrives as a Lua error, which pcall turns into false.
  EXPECT_TRUE(
      run("local pause = u.pauseAutoMove\n"
          "assert(pcall(pause, u), 'user accepted')\n"
          "assert(not pcall(pause, n), 'npc refused')\n"
          "assert(u:IsUser() and not n:IsUser(), 'IsUser')"));
}

// Icons and texts share the ten slots, so ten icons also leave no room for a text. Setting picks a
// slot and returns its index, or -1 when all are taken; resetting rewrites a given slot and
// returns -1 when the index is outside 0 to 9 or the slot is empty. Removing slot 3 leaves a gap
// without moving the later ones, which is why the next text gets 3.
TEST_F(CharMembersTest, TenHeadSlots) {
  CClientCharBase c(0);
  expose("c", c);
  EXPECT_TRUE(
      run("local place = Vector4i(1, 2, 3, 4)\n"
          "for i = 0, 9 do assert(c:setHeadIcon(100 + i, place) == i, 'slot ' .. i) end\n"
          "assert(c:getHeadIconCount() == 10, 'all used')\n"
          "assert(c:setHeadIcon(7, place) == -1, 'full')\n"
          "assert(c:setHeadText('x', place, place) == -1, 'full for texts')\n"
          "assert(c:resetHeadIcon(10, 7, place) == -1, 'slot 10')\n"
          "assert(c:resetHeadIcon(-1, 7, place) == -1, 'slot -1')\n"
          "assert(c:resetHeadIcon(4, 7, Vector4i(5, 6, 7, 8)) == 4, 'reset used')\n"
          "c:removeHeadIcon(3)\n"
          "assert(c:resetHeadText(3, 'y', place, place) == -1, 'reset empty')\n"
          "assert(c:setHeadText('z', place, place) == 3, 'first free')\n"
          "c:removeAllHeadIcon()\n"
          "assert(c:getHeadIconCount() == 0, 'none left')"));
  // Slot 4 was set and then reset, so this also checks that a rewritten slot is released in the
  // character's own table and not just left out of the script's count.
  EXPECT_EQ(c._aHeadIconInfo[4].inUse, 0);
}

// Members taking another character give their neutral result for nil.
TEST_F(CharMembersTest, NilCharacterArguments) {
  // The position is away from the origin so that a nil character treated as one at the origin
  // would be noticed: its distance would be 5 and its squared distance 25 instead of 0. The
  // destination starts equal to the position, so a move that was begun by mistake would show as a
  // change.
  CClientCharBase c(0);
  c._vPosition = orvix::math::Vector3f(3, 0, 4);
  c._vDestination = c._vPosition;
  expose("c", c);
  // Neutral does not mean false everywhere: two nil characters count as the same team, while the
  // movement and facing questions answer false.
  EXPECT_TRUE(
      run("assert(c:moveToTarget(nil, 12.5) == false, 'moveToTarget')\n"
          "assert(c:getDistance(nil) == 0.0, 'getDistance')\n"
          "assert(c:getDistanceSq(nil) == 0.0, 'getDistanceSq')\n"
          "assert(c:getPathDistance(nil) == 0.0, 'getPathDistance')\n"
          "assert(c:isTargetFront(nil, 30) == false, 'isTargetFront')\n"
          "assert(c:isTeamSame(nil, nil) == true, 'isTeamSame')\n"
          "assert(c:getTargetObj() == nil and not c:hasTarget(), 'no target')\n"
          "assert(c:getVehicle() == nil, 'no vehicle')\n"
          "assert(c:getCureLookModelConfig() == nil and c:getCureLook() == 0, 'no look')"));
  // The refused move must leave no trace, neither a new destination nor path points.
  EXPECT_EQ(c._vDestination, orvix::math::Vector3f(3, 0, 4));
  EXPECT_TRUE(c._vecPath.empty());
}

// The offset (3, 0, 4) gives a distance of 5 and a square of 25. Its angle to the facing along x
// is acos(3/5). The angle passed to isTargetFront is measured from the facing to one side: if 60
// were the whole cone, 30 degrees to each side, the target would be outside. Lengths are compared
// with a tolerance because they are computed in floating point.
TEST_F(CharMembersTest, DistancesToAnotherCharacter) {
  CClientCharBase c(0), other(0);
  c._vDirection = orvix::math::Vector3f(1, 0, 0);
  other._vPosition = orvix::math::Vector3f(3, 0, 4);
  expose("c", c);
  expose("b", other);
  EXPECT_TRUE(
      run("assert(math.abs(c:getDistance(b) - 5) < 1e-5, 'distance')\n"
          "assert(math.abs(c:getDistanceSq(b) - 25) < 1e-4, 'squared')\n"
          // 53.1 degrees off the facing: inside 60, outside 45.
          "assert(c:isTargetFront(b, 60) and not c:isTargetFront(b, 45), 'front')\n"
          "assert(c:isTargetFront(b, -60), 'negative angle made positive')"));
}

// The script's writes are checked on both sides, in Lua and on the C++ object. States 7 and 12
// both count as dead. GetDirection fills the vector it is given, which starts at 9 in each
// component so that one left unwritten would show. A character that is not a monster answers 0 for
// its mob type, and the map id is -1 while there is no level.
TEST_F(CharMembersTest, PropertiesReachTheCharacter) {
  CClientCharBase c(0);
  CClientCharMonster monster;
  monster._nMobType = 17;
  c._vDirection = orvix::math::Vector3f(0, 0, -1);
  expose("c", c);
  expose("m", monster);
  EXPECT_TRUE(
      run("c.MaxHP = 200 c.HP = 150\n"
          "assert(c.HP == 150 and c.MaxHP == 200, 'hp')\n"
          "assert(c.Dead == false and c:isStateIDLE(), 'idle')\n"
          "c._eState = 7\n"
          "assert(c.Dead == true and not c:isStateIDLE(), 'dead')\n"
          "c._eState = 12 assert(c.Dead, 'dead 12')\n"
          "local v = Vector3f(9, 9, 9)\n"
          "c:GetDirection(v)\n"
          "assert(v.x == 0 and v.y == 0 and v.z == -1, 'GetDirection')\n"
          "assert(m:GetTypeWhenMob() == 17 and c:GetTypeWhenMob() == 0, 'mob type')\n"
          "assert(c:getMapID() == -1, 'no level')\n"
          "c._vScale = Vector3f(2, 2, 2)\n"
          "c._nAttackAbleFlag = 3\n"
          "c._MoveTowards = MOVETOWARDS.MOVETOWARDS_LEFT"));
  EXPECT_EQ(c.HP, 150);
  EXPECT_EQ(c._vScale, orvix::math::Vector3f(2, 2, 2));
  // Assigning the scale from a script has to leave the transform marked for rebuilding, not just
  // store the vector.
  EXPECT_EQ(c._bTransformDirty, 1);
  EXPECT_EQ(c._nAttackAbleFlag, 3);
  EXPECT_EQ(c._MoveTowards, 7);
}

// The vector's iter is read as a property and yields a function for the generic for loop, so it is
// used without a call. The joined names check that the characters come back in the order they were
// pushed.
TEST_F(CharMembersTest, CharacterVectorCollectsCharacters) {
  CClientCharBase one(0), two(0);
  one.Name = "one";
  two.Name = "two";
  expose("a", one);
  expose("b", two);
  EXPECT_TRUE(
      run("local v = CClientCharBaseVector()\n"
          "assert(v:size() == 0, 'empty')\n"
          "v:push_back(a) v:push_back(b)\n"
          "assert(v:size() == 2, 'two')\n"
          "local names = {}\n"
          "for c in v.iter do names[#names + 1] = c.Name end\n"
          "assert(table.concat(names, ',') == 'one,two', table.concat(names, ','))"));
}

// The members that go through the kinds' points and the world.
class CharMemberPointsTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // The static initialiser runs on the first SetUp and is skipped afterwards, so the team
    // classes are registered once. Later tests find them because they use the same Lua state; with
    // a state per test, the registration would have to be repeated.
    static const bool teams = (zephrin::registerTeamScript(L), true);
    (void)teams;
  }
  void TearDown() override {
    // The manager is a local of the test that installs it. Resetting the pointer here also covers
    // a test that an ASSERT left early.
    client::characters::setCharTeamManager(nullptr);
    EXPECT_TRUE(run("c = nil; t = nil; collectgarbage()"));
    KindTest::TearDown();
  }
  // Each call replaces the global c, the name TearDown clears along with t.
  void expose(CClientCharBase& c) { luabind::globals(L)["c"] = luabind::object(L, &c); }
};

TEST_F(CharMemberPointsTest, TeamRecordsByTheTeamId) {
  // Two members join one team under indices 2 and 0, reusing a single record object with its
  // fields changed in between.
  zephrin::TeamManager_Local teams;
  zephrin::TeamMember member;
  member._mpidTeam = orvix::kernel::bxMPID{0x10, 0x20};
  member._cIndex = 2;
  member._nDBID = 77;
  ASSERT_TRUE(teams.addTeamMember(&member));
  member._cIndex = 0;
  member._nDBID = 78;
  ASSERT_TRUE(teams.addTeamMember(&member));
  // The manager gives the team a local id of its own. Characters carry that local id, while
  // addTeamMember and setCaptain work with _mpidTeam, so mixing the two up would find no team. The
  // use of at makes a missing entry throw here and not later.
  const orvix::kernel::bxMPID local = teams._mapTeamLocal.at(member._mpidTeam);
  ASSERT_TRUE(teams.setCaptain(member._mpidTeam, 2));
  CClientCharBase c(0);
  expose(c);
  // Without a manager, and without a team, there is no record.
  EXPECT_TRUE(run("assert(c:GetTeam() == nil and c:GetTeamNum() == 0 and not c:isTeamCaptain())"));
  // With the manager in place the character still has no team id, which separates this case from
  // the one without a manager.
  client::characters::setCharTeamManager(&teams);
  EXPECT_TRUE(run("assert(c:getTeam() == nil and not c:isInTeam(), 'no team id')"));
  c._mpidTeamLocal = local;
  c._cTeamIndex = 2;
  // The captain was set to index 2, so the character is captain with team index 2 and stops being
  // so when the script changes its index to 0; the team itself is untouched.
  EXPECT_TRUE(
      run("local t = c:GetTeam()\n"
          "assert(t ~= nil and c:getTeam() ~= nil, 'record')\n"
          "assert(c:GetTeamNum() == 2, 'members')\n"
          "assert(c:isTeamCaptain(), 'captain')\n"
          "assert(c:getTeamMpid() == c._mpidTeamLocal and c:isInTeam(), 'team id')\n"
          "c._cTeamIndex = 0\n"
          "assert(not c:isTeamCaptain(), 'not the captain')"));
}

TEST_F(CharMemberPointsTest, NameLabelDescriptionAndDuelEffect) {
  CClientCharBase c(0);
  c.GuildName = "Guild";
  expose(c);
  markHeadText(c);
  // A nil description has to be ignored completely: the old text stays and the head text is not
  // refreshed, as the next check shows. A real description does both.
  EXPECT_TRUE(
      run("c:SetDesc(nil)\n"
          "assert(c.GuildName == 'Guild', 'nil keeps')"));
  EXPECT_FALSE(headTextRefreshed(c));
  EXPECT_TRUE(run("c:SetDesc('Road Warden')"));
  EXPECT_TRUE(headTextRefreshed(c));
  // The colour setter recomputes the name colours: a kind outside the
  // kinds takes definitions 0 and 20.
  c._aHeadTextColor[0].text[0] = c._aHeadTextColor[1].text[0] = 0.25f;
  // The definition is stored as 39 + 2 = 41, yet this character's colours do not come from it. The
  // 0.25 written beforehand would survive if the setter stored the number without recomputing
  // them.
  EXPECT_TRUE(
      run("c._nNameColorDef = COLORDEF_PLAYER_PK_RANK2\n"
          "assert(c._nNameColorDef == 41, 'colour')\n"
          "c:addDuelEffect() c:removeDuelEffect() c:removeDuelEffect()"));
  EXPECT_EQ(c._aHeadTextColor[0].text[0], client::characters::nameColorDef(0).text[0]);
  EXPECT_EQ(c._aHeadTextColor[1].text[0], client::characters::nameColorDef(20).text[0]);
  EXPECT_EQ(c.GuildName, "Road Warden");
  // The effect id handed out on adding, 100, is the one that is stopped. The second removal
  // records nothing because no duel effect is left.
  EXPECT_EQ(points_.take(),
            (std::vector<std::string>{"addEffect duel 0 -> 100", "stopEffect 100 0.5"}));
}

// Hints of the string table, recorded.
class HintPoints : public RecordingKindPoints {
 public:
  // Keeps the key and drops the text, so the expectations do not depend on the hint's wording.
  void showStringHint(const char* key, const char*) override {
    seen.push_back(std::string("hint ") + key);
  }
};

TEST_F(CharMemberPointsTest, ComaRidingAndTheLevel) {
  HintPoints hints;
  // Replaces the fixture's recorder with a local one, so the fixture's has to be put back before
  // this object goes out of scope.
  client::characters::setCharKindPoints(&hints);
  zephrin::attributeTypeEnum().push("EXTRA", 4);
  CClientCharBase c(0);
  client::characters::CharModelConfig look;
  look._nLookID = 12;
  expose(c);
  // The stub answers by attribute key. A coma value of 2 ends up as the flag 1, so the amount is
  // reduced to a yes or no, and an immobility value of 0 leaves that flag clear even though its
  // setter was called.
  EXPECT_TRUE(
      run("Attribute = {luaGetEntityAttribute = function(u, t, k)\n"
          "  return ({_nComa = 2, _nUnMovable = 0})[k] end}\n"
          "c:setComaState() c:setUnMovable()\n"
          "assert(c:isInComa(), 'coma')\n"
          "assert(c:getMapID() == 1, 'level')\n"
          "assert(not c:isCanRideNow(false), 'no look entry')"));
  EXPECT_EQ(c._bComa, 1);
  EXPECT_EQ(c._bUnMovable, 0);
  c._pModelConfig = &look;
  c._nCosplayLook = 5;
  // The disguise forbids riding whichever argument is passed, but the two refusals give a single
  // hint: the argument affects the message and not the answer.
  EXPECT_TRUE(
      run("assert(c:getCureLook() == 12 and c:getCureLookModelConfig()._nLookID == 12)\n"
          "assert(not c:isCanRideNow(false) and not c:isCanRideNow(true), 'disguise')"));
  EXPECT_EQ(hints.take(), (std::vector<std::string>{"hint CANT_RIDE_THIS_COSPLAY"}));
  // The look is declared after the character and so is destroyed before it; clearing the pointer
  // keeps the character from holding a dead look in its destructor.
  c._pModelConfig = nullptr;
  // The enum and the installed points are shared state, so both are restored for the tests that
  // follow.
  zephrin::attributeTypeEnum().clear();
  client::characters::setCharKindPoints(&points_);
  EXPECT_TRUE(run("Attribute = nil"));
}

TEST_F(CharMemberPointsTest, NpcToolsTypeAndDiscount) {
  client::characters::CClientCharNPC npc;
  client::characters::CClientCharUser user(0);
  // The tool number is masked to five bits before the test: 35 & 31 is 3 and -1 & 31 is 31, both
  // set here, while 4 is clear. The unsigned literal makes the shift into the top bit well
  // defined.
  npc._nActivityTool = (1u << 3) | (1u << 31);
  // 0.75 is exact in binary, so the script can compare the float with == and no tolerance.
  npc._fDiscount = 0.75f;
  expose(npc);
  luabind::globals(L)["t"] = luabind::object(L, &user);
  EXPECT_TRUE(
      run("assert(c:haveActivityTool(3) and c:haveActivityTool(31), 'bits')\n"
          "assert(c:haveActivityTool(35) and not c:haveActivityTool(4), 'bit & 31')\n"
          "assert(c:haveActivityTool(-1), 'bit 31 of -1')\n"
          "assert(c:getDiscount(t) == 0.75 and c:getDiscount() == 0.75, 'discount')"));
}

TEST(CharBindingSteps, TheNpcClassesTakeStepElevenOnce) {
  // Installing twice must leave a single entry for the step. The last add offers the same function
  // again, and its false answer shows that the entry is already there.
  client::characters::installClientNPCLuaBinding();
  client::characters::installClientNPCLuaBinding();
  EXPECT_FALSE(cvbind::masterBindingTable().empty(11));
  EXPECT_FALSE(cvbind::masterBindingTable().add(11, &client::characters::regClientNPCLua));
}

}  // namespace
}  // namespace cvchars::test
