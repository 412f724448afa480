/*
 * Tests calculations on item records and the Lua view of them. The plain tests call the C++
 * functions directly with tables of cases, for effect arithmetic and for the types derived from
 * nType and the function entries. The script tests register the bindings when the Lua state lacks
 * them, hand records to Lua as globals and check methods and constants from there.
 */
#include "zephrin/item_info_script.h"

#include <gtest/gtest.h>

#include <vector>

#include <luabind/luabind.hpp>

#include "codec_fixture.h"
#include "zephrin/item_info.h"

namespace zephrin::test {
namespace {

TEST(ItemInfoTest, CalcAffect) {
  // Mode 1 scales b by c / 256, so 100 * 128 / 256 = 50; mode 2 negates, and mode 3 does both. The
  // last row multiplies to 2^32, which wraps to 0 in 32 bits.
  struct Case {
    int32_t a, b, c, expected;
  } modes[] = {{3, 100, 128, -50},
               {7, 100, 128, 100},
               {1, 100, 128, 50},
               {2, 5, 0, -5},
               {1, -3, 1, -1},                // the shift is arithmetic
               {2, INT32_MIN, 0, INT32_MIN},  // the negation wraps
               {1, 0x10000, 0x10000, 0}},
    percents[] = {{128, 100, 50, 125},
                  {-128, 100, 50, 125},
                  {255, 100, 50, 150},
                  {255, INT32_MAX, 1, INT32_MIN}};
  for (const Case& c : modes) EXPECT_EQ(CalcAffectByMode(c.a, c.b, c.c), c.expected) << c.a;
  // The share a / 256 of c is added to b, with the sign of a ignored: 100 + 50 * 128 / 256 = 125.
  // A value of 255 adds the whole of c, giving 150 where plain scaling would give 149. The sum
  // wraps past INT32_MAX.
  for (const Case& c : percents)
    EXPECT_EQ(CalcAffectByPercentAbs(c.a, c.b, c.c), c.expected) << c.a;
}

TEST(ItemInfoTest, WeaponHolyAndQualityTypes) {
  ItemInfoBase weapon;
  weapon.nType = 0x200;
  weapon.functionId[2] = 1;
  // The upper half is 0x2D, which together with function id 1 marks the entry whose Y value is
  // returned.
  weapon.valueX[2] = 0x2D0000;
  weapon.valueY[2] = 0x10000;
  EXPECT_EQ(getItemWeaponType(weapon), 0x10000u);
  EXPECT_EQ(getUpgradeQualityType(weapon), 2);
  weapon.valueY[2] = 0x6000;
  EXPECT_EQ(getUpgradeQualityType(weapon), 0);
  // One additional type bit is enough: the weapon lookup wants exactly 0x200 and now gives 0,
  // although the function entry is unchanged.
  weapon.nType = 0x201;
  EXPECT_EQ(getItemWeaponType(weapon), 0u);
  EXPECT_EQ(getUpgradeQualityType(weapon), 1);
  // The holy type is read from the same entry, still holding 0x6000 from above.
  weapon.nType = 0x20000000;
  EXPECT_EQ(getItemHolyType(weapon), 0x6000u);
  weapon.nType = 0x800;
  EXPECT_EQ(getUpgradeQualityType(weapon), 3);
}

// The grip value of a weapon: the Y value of the first of its eight
// functions with id 1 and 0x2D as the upper half of its X value; 0 for
// any item whose type is not exactly the weapon's.
TEST(ItemInfoTest, TheGripValueIsTheFirstGripFunctionsY) {
  struct Function {
    int index;
    uint16_t id;
    uint32_t x, y;
  };
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<Function> functions;
    uint32_t grip;
  };
  // The rows pin down the comparison: 0x2DFFFF matches because the lower half is ignored, while
  // 0x12D0000 does not, since its upper half is 0x12D and is compared whole.
  const Case cases[] = {
      {"no function", 0x200, {}, 0},
      {"the first function", 0x200, {{0, 1, 0x2D0000, 0x400}}, 0x400},
      {"the last of the eight", 0x200, {{0, 1, 0x2C0000, 5}, {7, 1, 0x2DFFFF, 9}}, 9},
      {"the first of two", 0x200, {{3, 1, 0x2D0001, 0x100}, {5, 1, 0x2D0000, 0x800}}, 0x100},
      {"another function id", 0x200, {{0, 2, 0x2D0000, 0x400}}, 0},
      {"more than 0x2D in the upper half", 0x200, {{0, 1, 0x12D0000, 0x400}}, 0},
      {"a weapon with another bit", 0x201, {{0, 1, 0x2D0000, 0x400}}, 0},
      {"another kind", 0x400, {{0, 1, 0x2D0000, 0x400}}, 0},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps functions of an earlier row from carrying over.
    ItemInfoBase info;
    info.nType = c.type;
    for (const Function& f : c.functions) {
      info.functionId[f.index] = f.id;
      info.valueX[f.index] = f.x;
      info.valueY[f.index] = f.y;
    }
    EXPECT_EQ(getItemWeaponType(info), c.grip) << c.what;
  }
}

class ItemInfoScriptTest : public CodecTest {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    // The global tells whether the classes are already registered in this Lua state, so they are
    // not registered twice. The pop keeps the stack balanced in both cases.
    lua_getglobal(L, "ItemInfoBase");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!registered) {
      registerItemInfoScript(L);
      luabind::module(L)[calcAffectScope()];
    }
    registerBattleConstants(L);
  }
};

TEST_F(ItemInfoScriptTest, TheScriptView) {
  ItemInfoBase info;
  info.nID = 77;
  info.nType = 0x20000000;
  info.functionId[5] = 33;
  info.useCondition[2] = 9;
  info.flags = 0x404;
  ItemSet set;
  set.functionId[3] = 4;
  set.valueX[0] = -7;
  // Lua receives plain pointers to the two locals, not copies, so the globals must not be used
  // after this test returns.
  manager_->getGlobals()["info"] = &info;
  manager_->getGlobals()["set"] = &set;
  EXPECT_TRUE(
      check("info.nID == 77 and info:Is_SellItem() and info:Is_Holy() and "
            "not info:isWeapon() and info:havefunc(33) == 5 and info:havefunc(2) == -1"));
  // An index outside the functions, such as -1, reads as 0. The flags 0x404 have two bits set,
  // which satisfy the trade and bind-obtained checks but not the bind-used one.
  EXPECT_TRUE(
      check("info:getItemInfoBaseFunc(-1) == 0 and info:getUseCondition(2) == 9 and "
            "info:getUseCondition(3) == 0 and info:isTrade() and info:isBindObtained() "
            "and not info:isBindUsed()"));
  EXPECT_TRUE(
      check("set:GetItemSetFunc(4) == 0 and set:GetItemSetFunc(3) == 4 and "
            "set:GetItemSetValueX(0) == -7"));
  EXPECT_TRUE(
      check("info:Is_1h_Weapon(0x100) and not info:Is_1h_Weapon(0x200) and "
            "info:Is_2h_Weapon(0x200)"));
  EXPECT_TRUE(
      check("CalcAffectByPercentAbs(-128, 100, 50) == 125 and getUpgradeQualityType(info) == 0"));
  EXPECT_TRUE(
      check("BATTLETYPE.BATTLETYPE_PVPVERBAL == 9 and FRIEND_DELETE_ALL_FLAG == -255 and "
            "RARE.MANUFACTURE_SKILL_CONSUME == 210 and WEAPONTYPE.WEAPONTYPE_16 == 65536 "
            "and BATTLE_TARGETTYPE_SELFONLY == 32 and RECIPE_NUM_PER_PAGE == nil"));
  EXPECT_TRUE(check("LevelMobGenData ~= nil"));
  // Drops the script's references and collects them while info and set still exist.
  run("info = nil set = nil collectgarbage()");
}

}  // namespace
}  // namespace zephrin::test
