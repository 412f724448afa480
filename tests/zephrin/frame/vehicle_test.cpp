// The vehicle records as scripts see them and the walk over a buff's base
// functions.
#include <cstring>

#include "zephrin/buffer_funcs.h"
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

using VehicleTest = LogicTest;

TEST_F(VehicleTest, AttributesAreReadAndWritten) {
  VehicleAttribute attribute;
  attribute._nCurHP = 40;
  attribute._fExtCritDmgRatio = 1.5f;
  // The global holds a plain pointer to the local object, so script writes land in it directly. It
  // is set to nil at the end, before the object goes out of scope.
  manager_->getGlobals()["vehicle"] = &attribute;
  ASSERT_TRUE(run("vehicle._nMaxEP = vehicle._nCurHP + 2; vehicle._fAttackRange = 2.25"));
  EXPECT_EQ(attribute._nMaxEP, 42);
  EXPECT_EQ(attribute._fAttackRange, 2.25f);
  // 1.5 and 2.25 have exact binary forms, so the trip between float and Lua's double can be
  // compared for equality.
  EXPECT_EQ(value<double>("vehicle._fExtCritDmgRatio"), 1.5);
  manager_->getGlobals()["vehicle"] = luabind::nil;
}

TEST_F(VehicleTest, TypeAndSeatViews) {
  VehicleInfo info;
  info._nDBID = 7;
  std::memcpy(info._szName, "Wagon", 5);
  info._cType = 3;
  info._wIntBase = 65535;
  info._nMoveSpeed = -4;
  SeatInfo seat;
  // The name must be read with the field's size as its limit; a read that looked for a zero byte
  // would run on into the members behind it.
  std::memset(seat._szName, 'S', sizeof seat._szName);  // no zero byte in the field
  seat._bDriveTurn = true;
  seat._bAllowUserSkill = true;
  // Identifier and level both follow from the slot, so a wrong index shows up: slot 7 holds 107
  // and 8.
  for (uint32_t i = 0; i < kSeatSkillCount; ++i) {
    seat._nSkillID[i] = 100 + i;
    seat._nSkillLv[i] = i + 1;
  }
  manager_->getGlobals()["info"] = &info;
  manager_->getGlobals()["seat"] = &seat;
  EXPECT_EQ(value<std::string>("info._sName"), "Wagon");
  EXPECT_EQ(value<std::string>("string.format('%d %d %d %d', info._nDBID, info._cType, "
                               "info._wIntBase, info._nMoveSpeed)"),
            "7 3 65535 -4");
  EXPECT_EQ(value<std::string>("seat._sName"), std::string(32, 'S'));
  EXPECT_EQ(value<std::string>("tostring(seat._bDriveMove) .. tostring(seat._bDriveTurn) .. "
                               "tostring(seat._bAllowUserSkill)"),
            "falsetruetrue");
  struct Case {
    int index;
    uint32_t id;
    uint32_t level;
  };
  // Slot 7 is the last that reads a stored value; 8 and -1 lie outside the array and give 0
  // instead of an error.
  for (const Case& c : {Case{0, 100, 1}, Case{7, 107, 8}, Case{8, 0, 0}, Case{-1, 0, 0}}) {
    const std::string i = std::to_string(c.index);
    EXPECT_EQ(value<uint32_t>("seat:getSkillID(" + i + ")"), c.id) << c.index;
    EXPECT_EQ(value<uint32_t>("seat:getSkillLv(" + i + ")"), c.level) << c.index;
  }
  EXPECT_FALSE(run("info._nDBID = 1")) << "vehicle types are read-only";
  manager_->getGlobals()["info"] = luabind::nil;
  manager_->getGlobals()["seat"] = luabind::nil;
}

// Id 1 gives six entries of which the first, fourth and sixth are valid, id 2 raises an error, and
// other ids give a string in place of a list. Each request is noted with its arguments.
constexpr const char* kBufferStub = R"lua(
Buffer = {}
function Buffer.getBufferBaseFuncList(id, a, b)
  table.insert(calls, id .. ':' .. a .. ':' .. b)
  if id == 1 then
    return {{nFunc = 11, nValue = -1}, {nFunc = 12, nValue = 'x'}, 'junk',
            {nFunc = 13, nValue = 3}, {nValue = 4}, {nFunc = 4000000000, nValue = 5}}
  elseif id == 2 then
    error('no list')
  end
  return 'not a table'
end
)lua";

TEST_F(VehicleTest, BuffFunctionsAreWalkedOneValidEntryPerCall) {
  ASSERT_TRUE(run(kBufferStub));
  uint32_t position = 1;
  std::vector<std::pair<uint32_t, int32_t>> seen;
  std::vector<uint32_t> positions;
  // The position is the 1-based entry to look at next, and the call moves it past the entry it
  // returns. Entry 1 leaves 2; entries 2 and 3 are skipped and 4 leaves 5; entry 5 is skipped and
  // 6 leaves 7. The fourth call finds nothing at 7, returns null and leaves the position there.
  // The fields are copied out before the next call.
  while (LuaBufferFuncData* data = luaGetLuaBufferBaseFunc(1, &position, 8, 9)) {
    seen.emplace_back(data->_nFunc, data->_nValue);
    positions.push_back(position);
  }
  // 4000000000 does not fit a signed 32-bit integer, so the function number has to stay unsigned
  // on its way from Lua.
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, int32_t>>{{11, -1}, {13, 3}, {4000000000u, 5}}));
  EXPECT_EQ(positions, (std::vector<uint32_t>{2, 5, 7}));
  EXPECT_EQ(position, 7u);
  // The list is fetched afresh for each call, so three results and the final null cost four script
  // calls.
  EXPECT_EQ(calls(), "1:8:9 1:8:9 1:8:9 1:8:9");
  // One line for each skipped entry, in list order: the string 'x' as a value, the string 'junk'
  // as an entry, and the absent nFunc. Reaching the end of the list logs nothing.
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "[luaGetLuaBufferBaseFunc - nValue]: nObjType(4) is not number! \r\n",
                            "[luaGetLuaBufferBaseFunc - data]: nObjType(4) is not table! \r\n",
                            "[luaGetLuaBufferBaseFunc - nFunc]: nObjType(0) is not number! \r\n"}));
}

TEST_F(VehicleTest, BuffFunctionFailuresGiveNull) {
  ASSERT_TRUE(run(kBufferStub));
  uint32_t position = 1;
  EXPECT_EQ(luaGetLuaBufferBaseFunc(3, &position, 0, 0), nullptr);
  EXPECT_TRUE(messages().empty()) << "a result that is not a table is checked silently";
  EXPECT_EQ(luaGetLuaBufferBaseFunc(2, &position, 0, 0), nullptr);
  ASSERT_EQ(messages().size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix; the
  // text behind it comes from Lua.
  EXPECT_EQ(
      messages()[0].rfind("[LUA]error occurred when call [luaGetLuaBufferBaseFunc]. bug: ", 0), 0u);
  log_.clear();
  ASSERT_TRUE(run("Buffer = nil"));
  EXPECT_EQ(luaGetLuaBufferBaseFunc(1, &position, 0, 0), nullptr);
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "[luaGetLuaBufferBaseFunc - Buffer]: nObjType(0) is not table! \r\n"});
  // None of the three failures moves the position, so a caller can try again from the same entry.
  EXPECT_EQ(position, 1u);
}

}  // namespace
}  // namespace zephrin::test
