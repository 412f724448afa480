/*
 * Loads trees of axis-aligned boxes from XML into a CRegionManager and checks the geometry, point
 * lookup, index rules and refusal of bad input. Most tests pass text through loadRegions to
 * initRegions; the file test goes through initFormConfig and a folder mounted in the kernel's
 * virtual tree. Loaded regions hang below the manager's root() and are also found by index with
 * getRegion, so the tests look at both the tree and the index table. Where input is refused, a
 * CaptureAppender that exists before the load picks up the log lines.
 */
#include "orvix/kernel/region.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;

// Parses a region document and loads it into the manager.
bool loadRegions(CRegionManager& manager, const std::string& xml) {
  // The document dies when this function returns, so nothing read later through the manager may
  // depend on its XML elements.
  TiXmlDocument document;
  document.Parse(xml.c_str());
  return manager.initRegions(document.RootElement());
}

// A boundingbox lists the minimum x,y,z and then the maximum x,y,z. Region 1 holds 2 and 4, 2
// holds 3, and 7 stands apart at the top level. Siblings do not overlap, so a point has a single
// chain of regions around it.
const char* kNested = R"(<root>
  <region index="1" boundingbox="0,0,0,100,100,100">
    <region index="2" boundingbox="10,10,10,40,40,40">
      <region index="3" boundingbox="20,20,20,30,30,30"/>
    </region>
    <region index="4" boundingbox="60,60,60,90,90,90"/>
  </region>
  <region index="7" boundingbox="200,0,0,300,100,100"/>
</root>)";

TEST(CRegion, BoxCentreExtentAndDistances) {
  CRegionManager manager;
  ASSERT_TRUE(
      loadRegions(manager, R"(<root><region index="5" boundingbox="0,0,0,10,10,10"/></root>)"));
  const CRegion* region = manager.getRegion(5);
  ASSERT_NE(region, nullptr);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(region->centre()[axis], 5.0f);
    EXPECT_FLOAT_EQ(region->halfExtent()[axis], 5.0f);
  }
  struct Case {
    float point[3];
    bool inside;
    float distance;
  };
  // Inside, the distance runs to the nearest face: (1,5,5) is 1 from x=0. Outside, it is the
  // straight line to the box: (13,14,5) is 3 past in x and 4 past in y, so sqrt(9+16) = 5. The
  // value is positive in both cases, and only the return value tells the side.
  const Case cases[] = {
      {{1, 5, 5}, true, 1.0f},   {{13, 14, 5}, false, 5.0f},
      {{5, 5, 5}, true, 5.0f},   {{10, 10, 10}, true, 0.0f},  // faces count as inside
      {{5, -2, 5}, false, 2.0f},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that left the output unwritten would fail the comparison.
    float distance = -1;
    EXPECT_EQ(region->getDistance(c.point, &distance), c.inside);
    EXPECT_FLOAT_EQ(distance, c.distance);
  }
  EXPECT_EQ(region->depth(), 1);
  EXPECT_EQ(region->parent(), &manager.root());
}

TEST(CRegion, MissingBoxIsLargeDefaultAndMissingIndexIsZero) {
  CRegionManager manager;
  ASSERT_TRUE(loadRegions(manager, "<root><region/></root>"));
  const CRegion* region = manager.getRegion(0);
  ASSERT_NE(region, nullptr);
  EXPECT_FLOAT_EQ(region->centre()[1], 0.0f);
  EXPECT_FLOAT_EQ(region->halfExtent()[2], 100000.0f);
}

// Index texts are read like atoi, without its undefined overflow: a number
// beyond 32 bits is held at the nearest limit.
TEST(CRegion, IndexTextsReadLikeAtoiAndClampAtTheLimits) {
  struct Case {
    const char* text;
    int expected;
  };
  // Leading blanks are skipped and reading stops at the first non-digit, so " 7x" gives 7, and
  // text without digits gives 0. The lowest int is written as a subtraction because 2147483648
  // does not fit in an int.
  const Case cases[] = {
      {"12", 12},
      {" 7x", 7},
      {"-3", -3},
      {"abc", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    // A new manager for each text keeps an index loaded by an earlier case from satisfying this
    // lookup.
    CRegionManager manager;
    const std::string xml = std::string("<root><region index=\"") + c.text + "\"/></root>";
    ASSERT_TRUE(loadRegions(manager, xml)) << c.text;
    EXPECT_NE(manager.getRegion(c.expected), nullptr) << c.text;
  }
}

TEST(CRegionManager, FindsMostNestedRegion) {
  CRegionManager manager;
  ASSERT_TRUE(loadRegions(manager, kNested));
  // start is the index of the region where the search begins, and -1 names none. An expected value
  // of -100 is this table's own mark for a null result and must not be used as a region index.
  struct Case {
    float point[3];
    int start;
    int expected;
  };
  const Case cases[] = {
      {{25, 25, 25}, -1, 3},  // inside 1, 2 and 3
      {{15, 15, 15}, -1, 2},  // inside 2 but not 3
      {{50, 50, 50}, -1, 1},  // inside 1 only
      {{70, 70, 70}, -1, 4}, {{250, 50, 50}, -1, 7}, {{500, 500, 500}, -1, -100},  // nowhere
      {{25, 25, 25}, 2, 3},   // start below the top
      {{25, 25, 25}, 99, 3},  // unknown start falls back
      {{70, 70, 70}, 2, 4},   // start that does not hold the point falls back
  };
  for (const Case& c : cases) {
    CRegion* found = manager.findRegion(c.point, c.start);
    if (c.expected == -100) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr) << c.expected;
      EXPECT_EQ(found->index(), c.expected);
    }
  }
  // Nested regions are counted along with top-level ones, but the root is not. Depth counts the
  // steps from the root: 1, 2, then 3.
  EXPECT_EQ(manager.regions().size(), 5u);
  EXPECT_EQ(manager.getRegion(3)->depth(), 3);
}

TEST(CRegionManager, DuplicateTopLevelIndexFailsTheLoad) {
  CaptureAppender log;
  CRegionManager manager;
  EXPECT_FALSE(loadRegions(manager, R"(<root><region index="1"/><region index="1"/></root>)"));
  EXPECT_TRUE(log.contains("[CRegion::init]region index:1 repeated.\r\n"));
  EXPECT_TRUE(log.contains("[CRegionManager::initFormConfig]init root region 1 failed\r\n"));
  EXPECT_EQ(manager.root().children().size(), 1u);  // the failed one was destroyed
}

// Indices are shared by the whole manager, not by one parent: the child of region 2 collides with
// top-level region 1. Unlike a repeated top-level index, this leaves the load successful and the
// sibling 3 in place.
TEST(CRegionManager, DuplicateNestedIndexDropsOnlyThatRegion) {
  CaptureAppender log;
  CRegionManager manager;
  ASSERT_TRUE(loadRegions(manager, R"(<root>
      <region index="1" boundingbox="0,0,0,10,10,10"/>
      <region index="2" boundingbox="20,0,0,30,10,10"><region index="1"/><region index="3"/></region>
    </root>)"));
  EXPECT_TRUE(log.contains("[CRegion::init]p_region->init failed!\r\n"));
  EXPECT_EQ(manager.getRegion(2)->children().size(), 1u);
  EXPECT_NE(manager.getRegion(3), nullptr);
}

// A bound that is not a finite number (NaN, an infinity, or a box so wide
// that its faces overflow) would hold points in no defined way and give
// distances that cannot be ordered: that region is refused with an Error
// line, at the top level and nested, and the others load and answer lookups.
TEST(CRegionManager, NonFiniteBoundsRefuseOnlyThatRegion) {
  // In the fourth box each bound fits in a float, but the width of 6e38 exceeds the float limit of
  // about 3.4e38. In the last one 1e39 is already too large by itself.
  const char* boxes[] = {"nan,0,0,10,10,10", "0,0,0,10,nan,10", "-inf,0,0,inf,10,10",
                         "-3e38,0,0,3e38,10,10", "0,0,0,1e39,10,10"};
  for (const char* box : boxes) {
    SCOPED_TRACE(box);
    CaptureAppender log;
    CRegionManager manager;
    const std::string xml = std::string(R"(<root><region index="1" boundingbox=")") + box +
                            R"("/><region index="2" boundingbox="0,0,0,100,100,100">)" +
                            R"(<region index="3" boundingbox=")" + box + R"("/>)" +
                            R"(<region index="4" boundingbox="0,0,0,10,10,10"/></region></root>)";
    // A refused box does not fail the load, even at the top level, whereas a repeated top-level
    // index does.
    ASSERT_TRUE(loadRegions(manager, xml));
    EXPECT_TRUE(log.contains("<Error>"));
    EXPECT_TRUE(log.contains("[CRegion::init]region index:1 boundingbox '" + std::string(box) +
                             "' is not finite.\r\n"));
    EXPECT_TRUE(log.contains("[CRegion::init]region index:3 boundingbox"));
    EXPECT_EQ(manager.getRegion(1), nullptr);
    EXPECT_EQ(manager.getRegion(3), nullptr);
    EXPECT_EQ(manager.root().children().size(), 1u);
    EXPECT_EQ(manager.getRegion(2)->children().size(), 1u);
    const float point[3] = {5, 5, 5};
    EXPECT_EQ(manager.findRegion(point, -1), manager.getRegion(4));
    // Region 1 was refused, so its index is an unknown start and the search falls back to the
    // whole tree.
    EXPECT_EQ(manager.findRegion(point, 1), manager.getRegion(4));
  }
}

TEST(CRegionManager, ChildReusingParentIndexIsReplacedButStillFreed) {
  CRegionManager manager;
  ASSERT_TRUE(
      loadRegions(manager, R"(<root><region index="4"><region index="4"/></region></root>)"));
  // The child registers while index 4 is still free, so no repeat is reported. Afterwards
  // getRegion cannot reach the child, and cleanup that went by the index table alone would leak
  // it.
  EXPECT_EQ(manager.getRegion(4)->depth(), 1);   // the parent's entry replaced the child's
  ASSERT_TRUE(loadRegions(manager, "<root/>"));  // reload frees both (ASan checks)
  EXPECT_TRUE(manager.regions().empty());
}

TEST(CRegion, ContainsByDescentOrByBox) {
  CRegionManager manager;
  ASSERT_TRUE(loadRegions(manager, kNested));
  // Region 3 is two levels below 1, so containment reaches past direct children. The pairs 2 and
  // 4, and 1 and 7, are neither nested nor overlapping.
  EXPECT_TRUE(manager.getRegion(1)->contains(manager.getRegion(3)));
  EXPECT_FALSE(manager.getRegion(3)->contains(manager.getRegion(1)));
  EXPECT_FALSE(manager.getRegion(2)->contains(manager.getRegion(4)));
  EXPECT_FALSE(manager.getRegion(1)->contains(manager.getRegion(7)));
}

TEST(CRegionManager, LoadsFileAndRefusesOneWithoutRoot) {
  const orvix::test::TempDir dir;
  const std::string good = dir.write("good.xml", kNested);
  dir.write("bad.xml", "<regions><region index=\"1\"/></regions>");
  // Region files are read through the kernel's file functions: the folder
  // is mounted into the virtual tree.
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_CreateDirectory("/regiontest");
  ASSERT_TRUE(
      q5Kernel_MountVFS("/regiontest", orvix::kernel::VFS_TYPE_PHYSICS, dir.root().c_str()));

  CaptureAppender log;
  CRegionManager manager;
  EXPECT_TRUE(manager.initFormConfig("/regiontest/good.xml"));
  EXPECT_EQ(manager.regions().size(), 5u);
  EXPECT_FALSE(manager.initFormConfig("/regiontest/bad.xml"));
  EXPECT_TRUE(log.contains("<Fatal>"));
  EXPECT_TRUE(log.contains(
      "[CRegionManager::initFormConfig]Load /regiontest/bad.xml failed,no 'root' node\r\n"));
  EXPECT_FALSE(manager.initFormConfig("/regiontest/missing.xml"));
  EXPECT_FALSE(manager.initFormConfig(good.c_str()));  // a disk path outside every mount
  EXPECT_FALSE(manager.initFormConfig(nullptr));
  // The mount belongs to the kernel server rather than to a local of this test, so it must be
  // removed by hand while dir still exists.
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/regiontest");
}

// A derived manager makes its own region class that reads one more attribute.
struct NamedRegion : CRegion {
  using CRegion::CRegion;
  std::string name;
  bool init(TiXmlElement* element) override {
    // Attribute returns null when the attribute is absent, and a std::string must not be assigned
    // null; name then stays empty. The base init still has to run, and its result is passed on so
    // that a refused region is refused here too.
    if (const char* text = element->Attribute("name")) name = text;
    return CRegion::init(element);
  }
};

struct NamedManager : CRegionManager {
  CRegion* createRegion(CRegion* parent) override {
    // adopt takes over ownership through the unique_ptr and hands back a plain pointer. A null
    // parent stands for the root, so a top-level region still gets a real parent.
    return adopt(std::make_unique<NamedRegion>(this, parent != nullptr ? parent : &root()));
  }
};

TEST(CRegionManager, DerivedManagersBuildTheirOwnRegions) {
  NamedManager manager;
  ASSERT_TRUE(loadRegions(
      manager,
      R"(<root><region index="1" name="harbour"><region index="2" name="pier"/></region></root>)"));
  // The static_cast is valid only because createRegion builds the regions at both levels. A plain
  // CRegion made for the nested element would make this access undefined.
  EXPECT_EQ(static_cast<NamedRegion*>(manager.getRegion(2))->name, "pier");
  EXPECT_EQ(static_cast<NamedRegion*>(manager.getRegion(1))->name, "harbour");
}

}  // namespace
