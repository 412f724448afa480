// The quick property reads of "ClientChar": each answers what luabind's own
// getter, kept behind it, answers, on a character of the class and of a
// derived one, on a departed character, a const object and a value that is
// no character; setters, unknown names and values a script stored on the
// object work as before.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <string>

#include "actor_fixture.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_user.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharUser;

// Every property that scripts read quickly.
constexpr const char* kQuickNames[] = {"_nType",
                                       "DBID",
                                       "Ptr",
                                       "Name",
                                       "Level",
                                       "HP",
                                       "MP",
                                       "EP",
                                       "Rage",
                                       "MaxHP",
                                       "MaxMP",
                                       "MaxEP",
                                       "MaxRage",
                                       "Race",
                                       "Classes",
                                       "Sex",
                                       "MobType",
                                       "MobSubType",
                                       "_nAttackAbleFlag",
                                       "_fMoveAngle",
                                       "Height",
                                       "_vDir",
                                       "_vPos",
                                       "_vDest",
                                       "Dead",
                                       "_bUserControlMoving",
                                       "GuildName",
                                       "_fTurnTime",
                                       "_nTeamHeadIcon",
                                       "_bLanded",
                                       "_bCheckLanded",
                                       "TargetType",
                                       "TargetIndex",
                                       "_cTeamIndex",
                                       "_eState",
                                       "_bBattling",
                                       "_bMount",
                                       "_nPKValue",
                                       "_bGrayAttacking",
                                       "_bInvincibly",
                                       "_nCharIndex",
                                       "_nPeerageExp",
                                       "_nBodyWidth",
                                       "m_MoveMode",
                                       "_cSeatPos",
                                       "_MoveTowards",
                                       "_TurnTowards",
                                       "_nJumpFlag",
                                       "_nNameColorDef"};

// Gives every quick property of the character a value of its own.
void giveDistinctValues(CClientCharBase& c) {
  c.Name = "Mira";
  c.GuildName = "Tide";
  c.Level = 31, c.HP = 41, c.MP = 42, c.EP = 43, c.Rage = 44;
  c.MaxHP = 51, c.MaxMP = 52, c.MaxEP = 53, c.MaxRage = 54;
  c.Race = 2, c.Classes = 3, c.Sex = 1;
  c._nAttackAbleFlag = 5, c._fMoveAngle = 0.25f, c.Height = 1.5f;
  c._bUserControlMoving = 1, c._fTurnTime = 0.75f, c._nTeamHeadIcon = 6;
  c._bLanded = 0, c._bCheckLanded = 0, c.TargetType = 3, c.TargetIndex = 4;
  c._cTeamIndex = 2, c._eState = 7, c._bBattling = 1, c._nHorseLook = 9;
  c._nPKValue = 61, c._bGrayAttacking = 1, c._bInvincibly = 1, c._nPeerageExp = 71;
  c.m_MoveMode = 2, c._cSeatPos = 1, c._MoveTowards = 3, c._TurnTowards = 2;
  c._nJumpFlag = 1, c._nNameColorDef = 8;
}

class CharQuickReadsTest : public CharClassTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(run("c = nil; u = nil; collectgarbage()"));
    CharClassTest::TearDown();
  }

  // Pushes the getter of the named property of the object at index (the
  // first upvalue of its entry in the object's class table); false, with
  // nothing pushed, when it has none.
  bool pushGetter(int object, const char* name) {
    lua_getfenv(L, object);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    const bool found = lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1) != nullptr;
    if (!found) {
      lua_pop(L, 2);
      return false;
    }
    lua_replace(L, -3);
    lua_pop(L, 1);
    return true;
  }

  // Pushes what luabind's getter kept by the quick read on top answers;
  // the quick read is replaced.
  bool replaceByKept() {
    if (lua_getupvalue(L, -1, 1) == nullptr) return false;
    lua_replace(L, -2);
    return lua_isfunction(L, -1);
  }

  // Calls the function below the nargs arguments on top, protected, and
  // replaces them by its result or its error text, as "ok " or "error "
  // and the value's text.
  std::string protectedCall(int nargs) {
    const bool ok = lua_pcall(L, nargs, 1, 0) == 0;
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, -2);
    lua_call(L, 1, 1);
    const std::string text = (ok ? "ok " : "error ") + std::string(lua_tostring(L, -1));
    lua_pop(L, 1);
    return text;
  }

  // What a script's read of the named property of the value at index
  // gives, as protectedCall() tells it; the result is left on top.
  std::string scriptRead(int value, const char* name) {
    if (luaL_loadstring(L, "local o, k = ... return o[k]") != 0) return "<no chunk>";
    lua_pushvalue(L, value);
    lua_pushstring(L, name);
    return protectedCall(2);
  }

  // Calls the function on top with the value at index, as protectedCall().
  std::string call(int argument) {
    lua_pushvalue(L, argument);
    return protectedCall(1);
  }

  // For each quick property, what the quick getter called as a function,
  // a script's read (through luabind's index function) and luabind's getter
  // answer for the value at index: the three texts and whether the results
  // are the same Lua value. With scripted unset, the value is no script
  // object and only the getters are called.
  void expectSameAnswers(int value, const char* what, bool scripted = true) {
    for (const char* name : kQuickNames) {
      const int top = lua_gettop(L);
      ASSERT_TRUE(pushGetter(scripted ? value : 1, name)) << name;
      lua_pushvalue(L, -1);
      const std::string quick = call(value);
      lua_insert(L, -2);
      ASSERT_TRUE(replaceByKept()) << name << " is no quick read";
      const std::string kept = call(value);
      EXPECT_EQ(quick, kept) << what << " " << name;
      EXPECT_TRUE(lua_rawequal(L, -1, -2)) << what << " " << name;
      if (scripted) {
        EXPECT_EQ(scriptRead(value, name), kept) << what << " " << name;
        EXPECT_TRUE(lua_rawequal(L, -1, -2)) << what << " " << name;
      }
      lua_settop(L, top);
    }
  }
};

TEST_F(CharQuickReadsTest, QuickReadsAnswerAsLuabindsGetters) {
  CClientCharBase c(0);
  auto user = std::make_unique<CClientCharUser>(0);
  giveDistinctValues(c);
  giveDistinctValues(*user);
  user->Name = "Tala";
  luabind::globals(L)["c"] = &c;
  luabind::globals(L)["u"] = user.get();
  // Position values are whatever the scripts stored.
  ASSERT_TRUE(run("c._vPos = {1, 2, 3} c._vDir = Vector3f(0, 0, 1) u._vDest = 'there'"));
  lua_getglobal(L, "c");
  expectSameAnswers(lua_gettop(L), "character");
  lua_getglobal(L, "u");
  expectSameAnswers(lua_gettop(L), "user");
  // The answers are the characters' own values.
  EXPECT_TRUE(
      run("assert(c.HP == 41 and c.MaxRage == 54 and c.Name == 'Mira' and c.Dead, 'base')\n"
          "assert(c.Height == 1.5 and c._vPos[3] == 3 and c._bMount and c.TargetIndex == 4)\n"
          "assert(u.Name == 'Tala' and u.Level == 31 and u._vDest == 'there', 'user')\n"
          "assert(u.Ptr == " +
          std::to_string(user->_nCharIndex) + " and c.Ptr ~= u.Ptr, 'creation index')"));
  lua_settop(L, 0);
}

TEST_F(CharQuickReadsTest, OddObjectsGetLuabindsAnswer) {
  auto user = std::make_unique<CClientCharUser>(0);
  luabind::globals(L)["u"] = user.get();
  luabind::globals(L)["c"] = static_cast<const CClientCharBase*>(user.get());
  lua_getglobal(L, "c");
  expectSameAnswers(lua_gettop(L), "const object");
  lua_getglobal(L, "u");
  user.reset();
  expectSameAnswers(lua_gettop(L), "departed character");
  // The kept getter is called with the departed character: its error.
  ASSERT_TRUE(pushGetter(lua_gettop(L), "HP"));
  EXPECT_EQ(call(lua_gettop(L) - 1), "error character has left the world");
  lua_settop(L, 0);
}

TEST_F(CharQuickReadsTest, ForeignValuesGetLuabindsAnswer) {
  CClientCharBase c(0);
  luabind::globals(L)["c"] = &c;
  lua_getglobal(L, "c");
  // The getters taken from the character's class table, called with values
  // that are no character: luabind's "no matching overload" for each.
  lua_pushnumber(L, 7);
  expectSameAnswers(2, "number", false);
  lua_newtable(L);
  expectSameAnswers(3, "table", false);
  lua_settop(L, 0);
}

TEST_F(CharQuickReadsTest, SettersUnknownNamesAndStoredValuesStay) {
  CClientCharBase c(0);
  luabind::globals(L)["c"] = &c;
  EXPECT_TRUE(
      run("c.MaxHP = 50 c.HP = 12 c.Name = 'Ren' c._nPKValue = 3\n"
          "assert(c.HP == 12 and c.Name == 'Ren' and c._nPKValue == 3, 'set and read')\n"
          "assert(c.NoSuchProperty == nil, 'unknown name')\n"
          "c.note = 'kept' assert(c.note == 'kept' and c.HP == 12, 'stored beside')\n"
          "local ok, e = pcall(function() c.Dead = true end)\n"
          "assert(not ok and tostring(e):find('read only'), 'read only: ' .. tostring(e))"));
  EXPECT_EQ(c.HP, 12);
  EXPECT_EQ(c.Name, "Ren");
}

}  // namespace
}  // namespace cvchars::test
