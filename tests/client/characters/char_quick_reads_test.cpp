// The quick property reads of "ClientChar": each answers what luabind's own
// getter, kept behind it, answers, on a character of the class and of a
// derived one, on a departed character, a const object and a value that is
// no character; setters, unknown names and values a script stored on the
// object work as before. The quick index, in place of luabind's index
// function, answers every read as that function would: for characters,
// other classes and odd keys, for values changed in C++ just before, for a
// new character at a departed one's address, and for names that a derived
// class or a script gave an entry of their own.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

  // What the instance metatable's index function (luabind's own when
  // luabinds is set, its tag entry) answers for the value at object and
  // the key at key, as protectedCall() tells it; the result is left on top.
  std::string indexAnswer(int object, int key, bool luabinds) {
    if (!lua_getmetatable(L, object)) return "<no metatable>";
    if (luabinds)
      lua_rawgeti(L, -1, 1);
    else
      lua_getfield(L, -1, "__index");
    lua_replace(L, -2);
    lua_pushvalue(L, object);
    lua_pushvalue(L, key);
    return protectedCall(2);
  }

  // What a script's read o[k] of the value at object with the key at key
  // gives, as protectedCall() tells it; the result is left on top. The
  // machine asks the quick index's direct reader first.
  std::string machineRead(int object, int key) {
    if (luaL_loadstring(L, "local o, k = ... return o[k]") != 0) return "<no chunk>";
    lua_pushvalue(L, object);
    lua_pushvalue(L, key);
    return protectedCall(2);
  }

  // For each key (every quick name, and names and values that are none),
  // the quick index called as a function, a script's read through the
  // machine and luabind's index function give the same answer for the
  // value at object.
  void expectSameIndexAnswers(int object, const char* what) {
    const int top = lua_gettop(L);
    std::vector<std::function<void()>> keys;
    for (const char* name : kQuickNames) keys.push_back([this, name] { lua_pushstring(L, name); });
    for (const char* name : {"GetTeamIndex", "note", "NoSuchProperty", "x", ""})
      keys.push_back([this, name] { lua_pushstring(L, name); });
    keys.push_back([this] { lua_pushnumber(L, 1); });
    keys.push_back([this] { lua_pushboolean(L, 1); });
    for (std::size_t k = 0; k < keys.size(); ++k) {
      keys[k]();
      const int key = lua_gettop(L);
      const std::string luabinds = indexAnswer(object, key, true);
      const std::string quick = indexAnswer(object, key, false);
      EXPECT_EQ(quick, luabinds) << what << " key " << k;
      EXPECT_TRUE(lua_rawequal(L, -1, -2)) << what << " key " << k;
      const std::string machine = machineRead(object, key);
      EXPECT_EQ(machine, luabinds) << what << " key " << k << " read by a script";
      EXPECT_TRUE(lua_rawequal(L, -1, -3)) << what << " key " << k << " read by a script";
      lua_settop(L, top);
    }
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

// A character class whose "HP" is its own, registered as derived from
// "ClientChar" after the quick index was installed.
class ShadowChar : public CClientCharBase {
 public:
  ShadowChar() : CClientCharBase(0) {}
};
int shadowHP(const ShadowChar& c) { return 1000 + c.HP; }

void registerShadowChar(lua_State* L) {
  static const bool registered = [L] {
    luabind::module(L)[luabind::class_<ShadowChar, CClientCharBase>("QuickShadowChar")
                           .property("HP", &shadowHP)];
    return true;
  }();
  (void)registered;
}

TEST_F(CharQuickReadsTest, IndexAnswersAsLuabindsIndexFunction) {
  CClientCharBase c(0);
  giveDistinctValues(c);
  auto user = std::make_unique<CClientCharUser>(0);
  auto departed = std::make_unique<CClientCharBase>(0);
  luabind::globals(L)["c"] = &c;
  luabind::globals(L)["u"] = user.get();
  luabind::globals(L)["k"] = static_cast<const CClientCharBase*>(&c);
  luabind::globals(L)["d"] = departed.get();
  ASSERT_TRUE(run("c.note = 'kept' c._vPos = {1} v = Vector3f(1, 2, 3)"));
  departed.reset();
  lua_getglobal(L, "c");
  ASSERT_TRUE(lua_getmetatable(L, 1));
  lua_getfield(L, -1, "__index");
  lua_rawgeti(L, -2, 1);
  EXPECT_NE(lua_tocfunction(L, -1), lua_tocfunction(L, -2)) << "luabind's index function in place";
  lua_settop(L, 0);
  for (const char* name : {"c", "u", "k", "d", "v"}) {
    lua_getglobal(L, name);
    expectSameIndexAnswers(lua_gettop(L), name);
    lua_settop(L, 0);
  }
  EXPECT_TRUE(run(
      "assert(v.y == 2 and c.note == 'kept' and c:GetTeamIndex() == 2, 'other reads')\n"
      "assert(c[1] == nil and not pcall(function() return k.HP end), 'odd key, const object')"));
  EXPECT_TRUE(run("v = nil k = nil d = nil"));
}

TEST_F(CharQuickReadsTest, ReadsSeeValuesChangedInCodeAtOnce) {
  CClientCharBase c(0);
  giveDistinctValues(c);
  c._eState = 2;
  luabind::globals(L)["c"] = &c;
  ASSERT_TRUE(
      run("function readAll() return c.HP, c.Name, c.Height, c._vPos, c.Dead end\n"
          "readInThread = coroutine.wrap(function()\n"
          "  while true do coroutine.yield(c.HP, c.Name) end\n"
          "end)"));
  ASSERT_TRUE(
      run("local hp, name, height, pos, dead = readAll() readInThread()\n"
          "assert(hp == 41 and name == 'Mira' and height == 1.5 and not dead, 'before')"));
  c.HP = 0;
  c._eState = 7;
  c.Name = "Ilse";
  c.Height = 2.5f;
  c._vPos = luabind::object(L, 5);
  EXPECT_TRUE(
      run("local hp, name, height, pos, dead = readAll()\n"
          "assert(hp == 0 and name == 'Ilse' and height == 2.5 and pos == 5, 'after')\n"
          "assert(dead == true, 'derived value')\n"
          "local threadHP, threadName = readInThread()\n"
          "assert(threadHP == 0 and threadName == 'Ilse', 'in a coroutine')"));
  c._vPos = luabind::object();
  EXPECT_TRUE(run("assert(c._vPos == nil, 'no position') readAll = nil readInThread = nil"));
}

TEST_F(CharQuickReadsTest, ANewCharacterAtADepartedOnesAddressIsNew) {
  std::optional<CClientCharBase> slot;
  slot.emplace(0);
  slot->HP = 5;
  const CClientCharBase* first = &*slot;
  luabind::globals(L)["old"] = &*slot;
  ASSERT_TRUE(run("assert(old.HP == 5)"));
  slot.reset();
  slot.emplace(0);
  slot->HP = 9;
  slot->Name = "Ren";
  ASSERT_EQ(&*slot, first) << "the new character takes the departed one's place";
  luabind::globals(L)["now"] = &*slot;
  EXPECT_TRUE(
      run("for _, name in ipairs({'HP', 'Name', '_vPos', 'Ptr'}) do\n"
          "  local ok, e = pcall(function() return old[name] end)\n"
          "  assert(not ok and tostring(e):find('character has left the world'), name)\n"
          "end\n"
          "assert(now.HP == 9 and now.Name == 'Ren' and now.Ptr ~= nil, 'new character')\n"
          "old = nil now = nil"));
}

TEST_F(CharQuickReadsTest, NamesWithEntriesOfTheirOwnGoToLuabind) {
  registerShadowChar(L);
  CClientCharBase c(0);
  ShadowChar s;
  giveDistinctValues(c);
  giveDistinctValues(s);
  luabind::globals(L)["c"] = &c;
  luabind::globals(L)["s"] = &s;
  // The derived class's own "HP"; the base's entries for the other names.
  EXPECT_TRUE(run("assert(s.HP == 1041 and c.HP == 41 and s.Level == 31 and s.Name == 'Mira')"));
  lua_getglobal(L, "s");
  expectSameIndexAnswers(lua_gettop(L), "derived class");
  lua_settop(L, 0);
  // A script gives the derived class an entry of its own for "MP".
  EXPECT_TRUE(
      run("QuickShadowChar.MP = 'replaced'\n"
          "assert(s.MP == 'replaced' and c.MP == 42, 'replaced: ' .. tostring(s.MP))"));
  lua_getglobal(L, "s");
  expectSameIndexAnswers(lua_gettop(L), "replaced entry");
  lua_settop(L, 0);
  EXPECT_TRUE(run("s = nil"));
}

}  // namespace
}  // namespace cvchars::test
