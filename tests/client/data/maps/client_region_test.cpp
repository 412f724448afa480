// Client regions read from region elements: the chain lookups, the derived
// rectangles, the region-list flag, the polygon-soup outline and the script
// view.
#include "client/data/maps/client_region.h"

#include <gtest/gtest.h>
#include <lua.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <luabind/luabind.hpp>
#include <memory>
#include <string>

#include "client/bindings/binding_steps.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace zephrin::test {
namespace {

// Land 1 (music, folder, map) holds 2 (no music, hidden) which holds 3 (its
// own map, contour range with width 0) and 4 (hideRegion 2, no map but a
// contour range). Land 5 has no name and no map.
constexpr const char* kClientRegionTree = R"xml(<root>
  <region index="1" boundingbox="0,0,0,1000,100,1000" name="Land" music="land.ogg" folder="land"
          map="land.png" contourhighlight="land_hi.png" contour_range="1,2,300,400"
          maprange="5,6,700,800">
    <region index="2" boundingbox="0,0,0,500,100,500" name="State" hideRegion="1">
      <region index="3" boundingbox="10,0,20,110,100,220" name="" map="town.png"
              contour_range="10,20,0,5"/>
      <region index="4" boundingbox="200,0,200,300,100,300" name="Field" music="field.ogg"
              hideRegion="2" contourhighlight="x.png" contour_range="1,1,50,50"/>
    </region>
  </region>
  <region index="5" boundingbox="-100,0,-100,-50,10,-50"/>
</root>)xml";

// Gives each test the region tree above and a log to look into; a test may load its own elements
// on top.
class ClientRegionTest : public ::testing::Test {
 protected:
  void SetUp() override { load(kClientRegionTree); }
  // The loader is set through a free function and can capture a test's local variables by
  // reference, so it must be taken away before another test loads regions.
  void TearDown() override { SetRegionCollisionLoader(nullptr); }

  // The document is destroyed on return while the regions are used afterwards, so nothing in a
  // region may point into it. A failed assertion here ends only this helper, not the calling test.
  void load(const char* text) {
    TiXmlDocument document;
    document.Parse(text);
    ASSERT_TRUE(regions_.initRegions(document.RootElement()));
  }
  // Gives null both for an unknown index and for a region that is not a client region.
  CClientRegion* region(int index) {
    return dynamic_cast<CClientRegion*>(regions_.getRegion(index));
  }
  // Makes a null pointer visible as its own value: constructing a string from null is undefined,
  // and the tests distinguish null from an empty text.
  static std::string text(const char* value) { return value != nullptr ? value : "(null)"; }
  // Compares whole messages, including the line end.
  bool logged(const std::string& message) const {
    const std::vector<std::string> lines = log_.messages();
    return std::find(lines.begin(), lines.end(), message) != lines.end();
  }

  // Declared before the regions, so it is constructed first and destroyed last.
  orvix::test::CaptureAppender log_;
  CClientRegionManager regions_;
};

TEST_F(ClientRegionTest, ChainLookupsTakeTheNearestValue) {
  struct Case {
    int index;
    const char* name;
    const char* music;
    const char* folder;
    const char* contour;
    const char* highlight;
    int hasMap;
    bool shown;
  };
  // Region 3 has an empty name and takes "State" from its parent, while its music comes from two
  // levels up. Region 4 names a highlight, but without a map of its own it takes both pictures
  // from region 1. Hiding is not inherited: region 3 is shown although 2 is hidden, and the value
  // 2 of region 4 does not hide it.
  const Case cases[] = {
      {1, "Land", "land.ogg", "land", "land.png", "land_hi.png", 1, true},
      {2, "State", "land.ogg", "land", "land.png", "land_hi.png", 1, false},
      {3, "State", "land.ogg", "land", "town.png", "land_hi.png", 3, true},
      {4, "Field", "field.ogg", "land", "land.png", "land_hi.png", 1, true},
      {5, "region unnamed", "", "(null)", "(null)", "(null)", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CClientRegion* r = region(c.index);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->getRegionName()), c.name);
    EXPECT_EQ(r->getMusic(), c.music);
    EXPECT_EQ(text(r->getFolder()), c.folder);
    EXPECT_EQ(text(r->getContour()), c.contour);
    EXPECT_EQ(text(r->getContourHighLight()), c.highlight);
    const CClientRegion* withMap = r->getRegionHasMap();
    EXPECT_EQ(withMap != nullptr ? withMap->getID() : -1, c.hasMap);
    EXPECT_EQ(r->isShowInRegionList(), c.shown);
  }
  // A region with its own map answers itself, not its parent.
  EXPECT_EQ(region(3)->getRegionHasMap(), region(3));
  // The note concerns the region's own attribute, so it appears although the lookup finds music in
  // the parent.
  EXPECT_TRUE(logged("[CClientRegion::init]no music set in region:2\r\n"));
}

TEST_F(ClientRegionTest, RangesFallBackToTheBoxRectangle) {
  struct Case {
    int index;
    bool contour;
    float expected[4];
  };
  // A rectangle is x, z, width and depth. Region 3's box runs from (10, 20) to (110, 220), which
  // gives {10, 20, 100, 200}; region 5's from -100 to -50 gives a width of 50.
  const Case cases[] = {
      {1, true, {1, 2, 300, 400}},
      {1, false, {5, 6, 700, 800}},
      // Width 0: the box's x, z, width and depth.
      {3, true, {10, 20, 100, 200}},
      {3, false, {10, 20, 100, 200}},
      // No "map": neither the highlight nor the contour range was read.
      {4, true, {200, 200, 100, 100}},
      {5, false, {-100, -100, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CClientRegion* r = region(c.index);
    const float* range = c.contour ? r->getContourRange() : r->getMapRange();
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(range[k], c.expected[k]) << k;
    // The derived rectangle is stored: the same values on the next call.
    const float* again = c.contour ? r->getContourRange() : r->getMapRange();
    // Compares addresses: both calls must hand out the same array, not a second one with equal
    // values.
    EXPECT_EQ(again, range);
  }
  // This accessor shows only the region's own value, whereas getContourHighLight also searches the
  // parents.
  EXPECT_TRUE(region(4)->contourHighLight().empty());
}

// A value past the float range keeps its default (0) instead of becoming
// an infinity that the map would draw with.
TEST_F(ClientRegionTest, NonFiniteRangeValuesKeepTheirDefault) {
  // Only the value that is too large is dropped. The widths 30 and 50 are not zero, so the box is
  // not used instead, and the 2.0 checked below is the attribute's own. Blanks around a value are
  // allowed.
  load(R"xml(<root><region index="7" boundingbox="0,0,0,10,10,10" map="m.png"
      contour_range="1e39,2,30,40" maprange="3, -1e40 ,50,60"/></root>)xml");
  const float* contour = region(7)->getContourRange();
  EXPECT_EQ(contour[0], 0.0f);
  EXPECT_EQ(contour[1], 2.0f);
  const float* map = region(7)->getMapRange();
  EXPECT_EQ(map[0], 3.0f);
  EXPECT_EQ(map[1], 0.0f);
  EXPECT_EQ(map[3], 60.0f);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(contour[k]) && std::isfinite(map[k]));
  EXPECT_TRUE(
      logged("[CClientRegion::init]value 0 of '1e39,2,30,40' is not finite, default kept\r\n"));
}

// A recording outline: a disc of radius 10 around (50, 50) in x and z.
class DiscOutline : public RegionCollisionModel {
 public:
  void bounds(float centre[3], float halfExtent[3]) const override {
    centre[0] = 50, centre[1] = 5, centre[2] = 50;
    halfExtent[0] = 10, halfExtent[1] = 5, halfExtent[2] = 10;
  }
  // Height is ignored, so the outline is a disc in x and z, and its corners differ from those of
  // its bounds.
  bool contains(const float p[3]) const override {
    return std::hypot(p[0] - 50.0f, p[2] - 50.0f) <= 10.0f;
  }
};

TEST_F(ClientRegionTest, PolygonSoupOutlineBoundsTheRegion) {
  std::vector<std::string> seen;
  // Called for each region element, and answers null where there is no soup, which leaves that
  // region with its box.
  SetRegionCollisionLoader([&seen](const TiXmlElement& element) {
    const char* soup = element.Attribute("polygonsoup");
    if (soup != nullptr) seen.push_back(soup);
    return soup != nullptr ? std::make_unique<DiscOutline>() : nullptr;
  });
  load(R"xml(<root><region index="8" boundingbox="0,0,0,1000,10,1000" polygonsoup="soup.nif"
      matrix="1,0,0,0"/><region index="9" boundingbox="0,0,0,10,10,10"/></root>)xml");
  EXPECT_EQ(seen, std::vector<std::string>{"soup.nif"});
  CClientRegion* r = region(8);
  ASSERT_TRUE(r->hasCollision());
  // The box alone would give a centre of 500 and a half extent of 500, so 50 and 10 prove that the
  // outline's bounds have replaced it.
  EXPECT_FLOAT_EQ(r->centre()[0], 50.0f);
  EXPECT_FLOAT_EQ(r->halfExtent()[2], 10.0f);
  const float centre[3] = {50, 5, 50};
  // The point is 9 away on both axes, within the half extent of 10, but hypot(9, 9) is about 12.7
  // and so beyond the radius. A test against the box alone would accept it.
  const float corner[3] = {59, 5, 59};  // inside the box, outside the disc
  float distance = 0;
  EXPECT_TRUE(r->getDistance(centre, &distance));
  EXPECT_FALSE(r->getDistance(corner, &distance));
  EXPECT_FALSE(region(9)->hasCollision());
}

TEST_F(ClientRegionTest, PolygonSoupWithoutCollisionModelsKeepsTheBox) {
  // No loader is set in this test, so both elements name a soup that nothing can read.
  load(R"xml(<root><region index="8" boundingbox="0,0,0,100,10,100" polygonsoup="soup.nif"/>
      <region index="9" boundingbox="0,0,0,10,10,10" polygonsoup="other.nif"/></root>)xml");
  EXPECT_FALSE(region(8)->hasCollision());
  EXPECT_FLOAT_EQ(region(8)->halfExtent()[0], 50.0f);
  const float corner[3] = {99, 5, 99};
  // Inside a box half extents of 50 reach from the centre to the edge, so a point at 99 counts.
  // The distance may be left out by passing null.
  EXPECT_TRUE(region(8)->getDistance(corner, nullptr));
  // Two regions name a soup, but at most one message may mention it; none at all is accepted too.
  size_t notes = 0;
  for (const std::string& line : log_.messages())
    notes += line.find("polygonsoup") != std::string::npos;
  EXPECT_LE(notes, 1u);
}

class ClientRegionScriptTest : public ClientRegionTest {
 protected:
  // The regions must exist before they are handed to Lua, so the base fixture runs first.
  void SetUp() override {
    ClientRegionTest::SetUp();
    manager_ = LuaManager::getInstance();
    L = manager_->getCurrentState();
    ASSERT_NE(L, nullptr);
    // The classes come from the master registration, as at start-up (once
    // a process; a later call registers nothing).
    cvbind::regAllLua();
    // Lua gets plain pointers to regions that the fixture owns; they are valid only until the
    // fixture is destroyed.
    for (int index : {1, 2, 5})
      manager_->getGlobals()["cregion" + std::to_string(index)] = region(index);
  }
  // The Lua state outlives the fixture, so its references are cleared and collected while the
  // regions still exist. The assignment has one value for four names, and Lua sets the remaining
  // ones to nil as well.
  void TearDown() override {
    run("cregion1, cregion2, cregion5, kids = nil; collectgarbage()");
    ClientRegionTest::TearDown();
  }
  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  // True only if the expression is exactly true: nil, a number or a script error gives false. The
  // result travels through a global variable.
  bool check(const std::string& expression) {
    if (!run("__cregion_check = (" + expression + ") == true")) return false;
    return luabind::object_cast<bool>(manager_->getGlobals()["__cregion_check"]);
  }

  LuaManager* manager_ = nullptr;
  lua_State* L = nullptr;
};

TEST_F(ClientRegionScriptTest, MembersAndRanges) {
  EXPECT_TRUE(check("cregion1._sContour == 'land.png' and cregion1._sRegionName == 'Land'"));
  EXPECT_TRUE(check("cregion1._sContourHighLight == 'land_hi.png'"));
  // The vector's z and w are width and depth: 300 comes from the contour range and 800 from the
  // map range.
  EXPECT_TRUE(check("cregion1._v4fMiniMapRect.z == 300 and cregion1:getMapRange().w == 800"));
  EXPECT_TRUE(check("cregion1:getContourRange().x == 1 and cregion1:getID() == 1"));
  // Both sides reach Lua by different ways, so this also needs == to recognise the same region.
  EXPECT_TRUE(check("cregion2:getRegionHasMap() == cregion1"));
  EXPECT_TRUE(check("cregion5:getRegionHasMap() == nil and cregion5._sContour == nil"));
  EXPECT_TRUE(check("not cregion2:isShowInRegionList() and cregion5:isShowInRegionList()"));
  EXPECT_TRUE(check("cregion2:getParent() == cregion1 and not cregion1:canPK()"));
}

TEST_F(ClientRegionScriptTest, ChildListsIterateAndCount) {
  ASSERT_TRUE(run("kids = CClientRegionVector(); getChildClientRegions(cregion2, kids)"));
  EXPECT_TRUE(check("kids:size() == 2"));
  // The ids 3 and 4 add up to 7, so both children are visited, each once.
  EXPECT_TRUE(
      check("(function() local ids = 0 for r in kids.iter do ids = ids + r:getID() end "
            "return ids end)() == 7"));
  // The same list is used again: its two old entries must be gone, as region 5 has no children.
  ASSERT_TRUE(run("getChildClientRegions(cregion5, kids)"));
  EXPECT_TRUE(check("kids:size() == 0"));
}

TEST_F(ClientRegionScriptTest, KernelOnlyChildGivesANullEntry) {
  // A region of the base class registers under region 5. It is no client region, so the list keeps
  // a null entry for it rather than skipping it, and the size still equals the number of children.
  orvix::kernel::CRegion plain(&regions_, region(5));
  CClientRegionVector kids;
  // An old entry placed there first, to show that the call empties the list before filling it.
  kids.push_back(region(1));
  getChildClientRegions(region(5), kids);
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(kids[0], nullptr);
  ASSERT_TRUE(run("kids = CClientRegionVector(); getChildClientRegions(cregion5, kids)"));
  EXPECT_TRUE(check("kids:size() == 1"));
  // A null region also empties the list.
  getChildClientRegions(nullptr, kids);
  EXPECT_TRUE(kids.empty());
  run("kids = nil; collectgarbage()");
}

}  // namespace
}  // namespace zephrin::test
