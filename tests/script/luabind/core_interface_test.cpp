// Properties of the core's C interface that luabind depends on: userdata
// blocks aligned for any object, and lua_tointeger keeping the whole
// lua_Integer range.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <cstddef>
#include <cstdint>

namespace {

class LuabindCoreInterface : public ::testing::Test {
 protected:
  void SetUp() override { L = luaL_newstate(); }
  void TearDown() override { lua_close(L); }
  lua_State* L = nullptr;
};

// luabind constructs each instance's holder, declared with the alignment of
// std::max_align_t, in a block from lua_newuserdata; malloc gives that
// alignment, the core's userdata blocks give 8 bytes only.
TEST_F(LuabindCoreInterface, UserdataBlocksAreAlignedForAnyObject) {
  for (size_t size : {1u, 8u, 16u, 24u, 40u, 100u}) {
    void* block = lua_newuserdata(L, size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u)
        << "block of " << size << " bytes at " << block;
    lua_pop(L, 1);
  }
}

TEST_F(LuabindCoreInterface, UserdataBlocksAreAlignedForPointersAndDoubles) {
  for (size_t size : {1u, 8u, 16u, 24u, 40u, 100u}) {
    void* block = lua_newuserdata(L, size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(double), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(void*), 0u);
    lua_pop(L, 1);
  }
}

struct IntegerCase {
  double number;
  lua_Integer expected;
};

// lua_Integer is ptrdiff_t (64 bits here): lua_tointeger keeps every whole
// number of that range. The core cuts numbers to the int range instead
// (4294967295 reads as 2147483647), which luabind's conversions to unsigned
// int and to 64-bit integers inherit.
TEST_F(LuabindCoreInterface, ToIntegerKeepsNumbersBeyondTheIntRange) {
  const IntegerCase cases[] = {
      {4294967295.0, 4294967295LL},   {2147483648.0, 2147483648LL},
      {-2147483649.0, -2147483649LL}, {1099511627776.0, 1099511627776LL},  // 2^40
      {-4294967296.5, -4294967296LL},  // towards zero, as a C cast
  };
  for (const IntegerCase& c : cases) {
    lua_pushnumber(L, c.number);
    EXPECT_EQ(lua_tointeger(L, -1), c.expected) << "number " << c.number;
    lua_pop(L, 1);
  }
}

TEST_F(LuabindCoreInterface, ToIntegerWithinTheIntRange) {
  const IntegerCase cases[] = {
      {0.0, 0}, {2147483647.0, 2147483647}, {-2147483648.0, -2147483647 - 1}, {3.9, 3}, {-3.9, -3},
  };
  for (const IntegerCase& c : cases) {
    lua_pushnumber(L, c.number);
    EXPECT_EQ(lua_tointeger(L, -1), c.expected) << "number " << c.number;
    lua_pop(L, 1);
  }
  lua_pushstring(L, "12");
  EXPECT_EQ(lua_tointeger(L, -1), 12);
  lua_pushstring(L, "twelve");
  EXPECT_EQ(lua_tointeger(L, -1), 0);
  lua_pop(L, 2);
}

}  // namespace
