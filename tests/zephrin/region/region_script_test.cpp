// The regions as scripts see them.
#include "zephrin/region_script.h"

#include <gtest/gtest.h>
#include <lua.h>
#include <tinyxml.h>

#include <luabind/luabind.hpp>
#include <string>

#include "region_xml.h"
#include "script/kernel_script.h"
#include "script/lua_manager.h"
#include "zephrin/server_region.h"

namespace zephrin::test {
namespace {

// Checks what Lua scripts can read and call on server regions. SetUp loads the region tree into a
// manager owned by the fixture and publishes four of its regions as Lua globals, and the tests
// then evaluate Lua expressions against them. The Lua state comes from the shared LuaManager and
// carries over between tests, while the regions go with the fixture, so TearDown has to drop the
// globals first.
class RegionScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = LuaManager::getInstance();
    L = manager_->getCurrentState();
    ASSERT_NE(L, nullptr);
    orvix::script::regKernelScript(L);
    // The classes are registered only if an earlier test has not done so in this state. The pop
    // removes the value that lua_getglobal pushed, nil or not.
    lua_getglobal(L, "CServerRegion");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!registered) registerRegionScript(L);
    TiXmlDocument document;
    document.Parse(kRegionTree);
    ASSERT_TRUE(regions_.initRegions(document.RootElement()));
    for (int index : {1, 3, 4, 10})
      manager_->getGlobals()["region" + std::to_string(index)] =
          static_cast<CServerRegion*>(regions_.getRegion(index));
  }
  // One nil is enough, since Lua fills the remaining names with nil. The collection then frees the
  // wrappers while the regions still exist.
  void TearDown() override { run("region1, region3, region4, region10 = nil; collectgarbage()"); }

  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  bool check(const std::string& expression) {
    // Comparing with true makes the stored value a boolean whatever the expression gives, so the
    // cast below finds the type it needs. A chunk that fails to run counts as false.
    if (!run("__region_check = (" + expression + ") == true")) return false;
    return luabind::object_cast<bool>(manager_->getGlobals()["__region_check"]);
  }

  LuaManager* manager_ = nullptr;
  lua_State* L = nullptr;
  CServerRegionManager regions_;
};

TEST_F(RegionScriptTest, ParentsAndPkFlags) {
  EXPECT_TRUE(check("region3:getParent():getParent() == region1"));
  EXPECT_TRUE(check("region1:getParent() == nil"));
  EXPECT_TRUE(check("region3:canPK() and region3:isPKPunish() and not region3:canDuel()"));
  EXPECT_TRUE(check("region4:canDuel() and not region4:canPK()"));
  EXPECT_TRUE(check("not region10:canPK() and not region10:canDuel()"));
}

TEST_F(RegionScriptTest, KernelRegionMembers) {
  EXPECT_TRUE(check("region3._nRegionIndex == 3 and region3._nRegionLevel == 3"));
  EXPECT_TRUE(check("region3._nLevelID == 1 and region10._nLevelID == 10"));
  // The call answers with a number: the point lies 10 units from the nearest face of town 3's box
  // and gives 10, while a point outside gives -1.
  EXPECT_TRUE(check("region3:isInRegion(Vector3f(10, 50, 30)) == 10"));
  EXPECT_TRUE(check("region3:isInRegion(Vector3f(150, 50, 30)) == -1"));
  ASSERT_TRUE(run("box = region4:getBoundingBox(); centre = region4:getBoundingBoxCenter()"));
  // The extent is half the size: town 4 is 100 high, so extent.y is 50.
  EXPECT_TRUE(check("box.min.x == 200 and box.max.z == 300 and box.extent.y == 50"));
  EXPECT_TRUE(check("centre.x == 250 and centre.y == 50 and centre.z == 250"));
  // Scripts may read the index but not assign it, so the chunk has to fail.
  EXPECT_FALSE(run("region3._nRegionIndex = 5"));
  run("box = nil; centre = nil");
}

TEST_F(RegionScriptTest, LevelTableIsMadeAnew) {
  ASSERT_TRUE(run("REGION_LEVEL.extra = 1"));
  registerRegionLevels(L);
  EXPECT_TRUE(check("REGION_LEVEL.extra == nil and REGION_LEVEL.REGION_LEVEL_LAND == 1"));
  EXPECT_TRUE(
      check("REGION_LEVEL.REGION_LEVEL_STATE == 2 and REGION_LEVEL.REGION_LEVEL_TOWN == 3"));
  EXPECT_TRUE(check("REGION_LEVEL.REGION_LEVEL_TINY == 4 and REGION_LEVEL.REGION_MAX == 5"));
}

}  // namespace
}  // namespace zephrin::test
