// The local player's run speed, kept in the scripts' "EXTRA" as
// "_nRunSpeed": kind 1 writes it, every kind reads it times its factor,
// over an attribute table the test's scripts keep.
#include <gtest/gtest.h>

#include <limits>
#include <luabind/luabind.hpp>
#include <string>

#include "actor_fixture.h"
#include "client/characters/client_char_user.h"
#include "zephrin/lua_enum.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class UserSpeedTest : public CharClassTest {
 protected:
  void SetUp() override {
    CharClassTest::SetUp();
    zephrin::attributeTypeEnum().push("EXTRA", 4);
    luabind::globals(L)["u"] = luabind::object(L, &user_);
    // "extra" holds the user's group; "reads" and "writes" count the calls.
    ASSERT_TRUE(
        run("extra = {} reads = 0 writes = 0\n"
            "Attribute = {\n"
            "  luaGetEntityAttribute = function(u, t, k, z)\n"
            "    reads = reads + 1\n"
            "    if t ~= 4 then return -1 end\n"
            "    local v = extra[k] if v == nil then return z end return v end,\n"
            "  luaSetEntityAttribute = function(u, t, k, v)\n"
            "    writes = writes + 1 if t == 4 then extra[k] = v end end }"));
    log_.clear();
  }
  void TearDown() override {
    zephrin::attributeTypeEnum().clear();
    EXPECT_TRUE(run("extra = nil; reads = nil; writes = nil; Attribute = nil; u = nil"));
    CharClassTest::TearDown();
  }
  double global(const char* name) {
    luabind::object value = luabind::globals(L)[name];
    return luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<double>(value) : -1.0;
  }
  // "_nRunSpeed" as the scripts hold it; -1 when not set.
  double runSpeed() { return run("got = extra._nRunSpeed or -1") ? global("got") : -2.0; }
  void setRunSpeed(double value) {
    luabind::object extra = luabind::globals(L)["extra"];
    extra["_nRunSpeed"] = value;
  }

  CClientCharUser user_{0};
};

// Kind 1 is the run speed the scripts keep; the other kinds, in range or
// not, write nothing and leave the base's factors as they were.
TEST_F(UserSpeedTest, OnlyKindOneWritesTheRunSpeed) {
  for (const int kind : {0, 2, 5, 6, 7, -1, 8}) {
    SCOPED_TRACE(kind);
    user_.setMoveSpeed(9.0f, kind);
    EXPECT_EQ(global("writes"), 0);
    EXPECT_EQ(runSpeed(), -1);
  }
  const float factors[] = {0.5f, 1.0f, 2.0f, 1.0f, 0.5f, 2.5f, 0.5f};
  for (int kind = 0; kind < 7; ++kind) EXPECT_FLOAT_EQ(user_._afSpeed[kind], factors[kind]);
  EXPECT_FLOAT_EQ(user_._fSpeedScale, 0.0f);

  user_.setMoveSpeed(3.0f, 1);
  EXPECT_EQ(global("writes"), 1);
  EXPECT_EQ(runSpeed(), 3.0);
  EXPECT_FLOAT_EQ(user_._fSpeedScale, 0.0f);
  EXPECT_EQ(linesWith("[dallow-ActorLua-Attribute-]"), 0);
}

// A kind's speed is the run speed times its factor; a kind outside the
// table asks nothing and is 0, and so is a run speed that is no finite
// number (or none as a float).
TEST_F(UserSpeedTest, EachKindIsTheRunSpeedTimesItsFactor) {
  setRunSpeed(4.0);
  const struct {
    int kind;
    float want;
  } kinds[] = {{0, 2.0f}, {1, 4.0f}, {2, 8.0f}, {5, 10.0f}, {6, 2.0f}, {7, 0.0f}};
  for (const auto& k : kinds) EXPECT_FLOAT_EQ(user_.getSpeed(k.kind), k.want) << k.kind;
  const double readsInRange = global("reads");
  EXPECT_EQ(readsInRange, 6);
  EXPECT_EQ(user_.getSpeed(-1), 0.0f);
  EXPECT_EQ(user_.getSpeed(8), 0.0f);
  EXPECT_EQ(global("reads"), readsInRange);

  for (const double bad : {kInf, -kInf, kNaN, 1e39}) {
    SCOPED_TRACE(bad);
    setRunSpeed(bad);
    EXPECT_EQ(user_.getSpeed(1), 0.0f);
    EXPECT_EQ(user_.getSpeed(6), 0.0f);
  }
  // Never set: the reader's default, 0.
  ASSERT_TRUE(run("extra = {}"));
  EXPECT_EQ(user_.getSpeed(1), 0.0f);
}

// The server's speed property (46, a hundredth of a unit), the scripts'
// SetSpeed and getSpeed all reach the one value.
TEST_F(UserSpeedTest, TheSpeedPropertyAndTheScriptsShareTheRunSpeed) {
  EXPECT_TRUE(user_.updatePro(46, 250));
  EXPECT_EQ(runSpeed(), 2.5);
  EXPECT_FLOAT_EQ(user_.getSpeed(1), 2.5f);
  ASSERT_TRUE(run("u:SetSpeed(1.5) speed = u:getSpeed(6)"));
  EXPECT_FLOAT_EQ(static_cast<float>(global("speed")), 0.75f);
  EXPECT_EQ(runSpeed(), 1.5);
  EXPECT_TRUE(run("speed = nil"));
}

// Scripts that do not know "EXTRA" yet: the write is dropped and the read
// is 0, each with the attribute reader's line, and nothing is asked of
// "Attribute".
TEST_F(UserSpeedTest, WithoutTheAttributeTypeTheUserStandsStill) {
  zephrin::attributeTypeEnum().clear();
  user_.setMoveSpeed(3.0f, 1);
  EXPECT_EQ(user_.getSpeed(1), 0.0f);
  EXPECT_EQ(global("writes"), 0);
  EXPECT_EQ(global("reads"), 0);
  EXPECT_EQ(linesWith("sAtrTypeName=EXTRA is not index of"), 2);
}

}  // namespace
}  // namespace cvchars::test
