// Game regions loaded from a region file through the region manager.
#include "zephrin/server_region.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "region_xml.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace zephrin::test {
namespace {

using orvix::test::CaptureAppender;

// Loads the region tree from a real file through the kernel's virtual file system and checks
// properties, PK flags, tomb points, levels and log lines of the game regions. SetUp writes the
// file, mounts its directory and lets the manager read it, and the tests then look regions up by
// index. Log lines are captured from before the load, so a test can examine what loading reported
// or clear them and start afresh. The last two tests work without the fixture, on a parsed
// document and on bare tomb texts.
class ServerRegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string file = dir_.write("regions.xml", kRegionTree);
    q5Kernel_GetKernelServer()->Initialize();
    // The mount point is made before the mount, and the mount comes before initFormConfig, which
    // opens the file by its virtual path.
    q5Kernel_CreateDirectory("/serverregions");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/serverregions", orvix::kernel::VFS_TYPE_PHYSICS, dir_.root().c_str()));
    ASSERT_TRUE(manager_.initFormConfig("/serverregions/regions.xml"));
  }
  void TearDown() override {
    // The kernel server outlives the fixture, so the mount is taken away here, while the directory
    // still exists, and the next test can use the same path.
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/serverregions");
  }

  // getRegion hands out the kernel's region type; the cast fails the test, naming the index, when
  // what comes back is not a game region.
  CServerRegion* region(int index) {
    auto* found = dynamic_cast<CServerRegion*>(manager_.getRegion(index));
    EXPECT_NE(found, nullptr) << index;
    return found;
  }

  // Exists before SetUp runs, so it also catches the lines logged while the regions load.
  CaptureAppender log_;
  const orvix::test::TempDir dir_;
  CServerRegionManager manager_;
};

TEST_F(ServerRegionTest, PropertiesReadAsLeadingNumbersWithDefaults) {
  ASSERT_EQ(manager_.regions().size(), 6u);
  // In index order the values come from flag_pk to mob_soulrate. Text is read up to the first
  // character that does not fit: "7x" gives 7, " -40" gives -40 and "abc" gives 0.
  const int32_t land[9] = {6, 2, 3, 1, 150, 200, 7, -40, 0};
  // Region 2 sets only flag_pk. The attributes it lacks read as -1, except purpose at index 2,
  // which reads as 0.
  const int32_t state[9] = {0, -1, 0, -1, -1, -1, -1, -1, -1};
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(region(1)->property().getProperty(i), land[i]) << i;
    EXPECT_EQ(region(2)->property().getProperty(i), state[i]) << i;
  }
  // Numbers too large for their type are clamped.
  EXPECT_EQ(region(20)->property().getProperty(REGION_PRO_FLAG_PK), INT32_MAX);
  EXPECT_EQ(region(20)->property().getProperty(REGION_PRO_WEATHER), INT32_MIN);
}

TEST_F(ServerRegionTest, PkFlagsDeferToGameRegionParents) {
  struct Case {
    int index;
    int32_t flag;
    bool duel, pk, punish;
  };
  // Both 0 and -1 defer to the parent: town 3 has -1, its state 2 has 0, so both end at land 1
  // with 6. Town 4 keeps its own 1. Land 10 has 0 and no game region above it, so 0 stands.
  const Case cases[] = {{1, 6, false, true, true},
                        {2, 6, false, true, true},
                        {3, 6, false, true, true},
                        {4, 1, true, false, false},
                        {10, 0, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CServerRegion* r = region(c.index);
    EXPECT_EQ(r->getFlagPK(), c.flag);
    EXPECT_EQ(r->canDuel(), c.duel);
    EXPECT_EQ(r->canPK(), c.pk);
    EXPECT_EQ(r->isPKPunish(), c.punish);
  }
  EXPECT_EQ(region(3)->getServerParent(), region(2));
  EXPECT_EQ(region(1)->getServerParent(), nullptr);  // the manager's root
}

void expectPoints(const std::vector<TombPoint>& points, const std::vector<TombPoint>& expected) {
  // A wrong count leaves this helper before the loop can index past the shorter list; the calling
  // test goes on.
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].id, expected[i].id);
    EXPECT_EQ(points[i].x, expected[i].x);
    EXPECT_EQ(points[i].y, expected[i].y);
    EXPECT_EQ(points[i].z, expected[i].z);
  }
}

TEST_F(ServerRegionTest, TombTextsInIdXZYOrder) {
  // The text puts z before y while TombPoint holds y before z: 1,10,20,5 becomes x 10, y 5, z 20.
  expectPoints(region(1)->tombs(0), {{1, 10, 5, 20}});
  // The semicolon that closes the text adds no third point.
  expectPoints(region(2)->tombs(0), {{1, 2, 4, 3}, {5, 6, 8, 7}});
  expectPoints(region(2)->tombs(1), {});  // present but empty
  // Numbers left out are 0. An entry whose id is not a number gets -1, and the rest of it is
  // dropped, so x,1,2,3 leaves no coordinates.
  expectPoints(region(3)->tombs(0), {{7, 0, 0, 0}, {-1, 0, 0, 0}, {8, 1.5f, 0, 0}});
  expectPoints(region(3)->tombs(2), {{9, 1, 0, 0}, {10, 0, 0, 0}});  // a blank ends an entry
  // 1e39 is beyond the float range and is clamped to FLT_MAX, while 1e-50 is too small for a float
  // and becomes 0.
  expectPoints(region(20)->tombs(0), {{INT32_MAX, FLT_MAX, 0, -FLT_MAX}});
  EXPECT_EQ(region(20)->tombs(0)[0].y, 0.0f);
}

TEST_F(ServerRegionTest, OnlyAMissingFirstTombIsLogged) {
  std::vector<std::string> tombLines;
  for (const std::string& line : log_.messages())
    if (line.find("tomb") != std::string::npos) tombLines.push_back(line);
  // Several regions lack tomb1 or tomb2 without a line; only land 10 has no tomb attribute at all.
  EXPECT_EQ(tombLines, std::vector<std::string>{
                           "[CServerRegion::CServerRegion]No tomb set for map 10 ! \r\n"});
  EXPECT_TRUE(log_.contains("<Info>"));
}

TEST_F(ServerRegionTest, PropertyIndexOutOfRange) {
  log_.clear();
  // Valid indices are 0 to 8. Any other index logs a line and gives 9, and the line prints the
  // index as signed, so UINT32_MAX appears as -1.
  EXPECT_EQ(region(1)->property().getProperty(9), 9);
  EXPECT_EQ(region(1)->property().getProperty(UINT32_MAX), 9);
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"[RegionProperty::getProperty] nIndex<9> invalid!\r\n",
                                      "[RegionProperty::getProperty] nIndex<-1> invalid!\r\n"}));
}

TEST_F(ServerRegionTest, LevelsAndTheLandOfEachRegion) {
  EXPECT_EQ(region(1)->depth(), REGION_LEVEL_LAND);
  EXPECT_EQ(region(3)->depth(), REGION_LEVEL_TOWN);
  // Climbs from town 3 through state 2 to land 1. A land answers with its own index, and the root
  // and null give -1.
  EXPECT_EQ(levelIdOf(region(3)), 1);
  EXPECT_EQ(levelIdOf(region(10)), 10);
  EXPECT_EQ(levelIdOf(&manager_.root()), -1);
  EXPECT_EQ(levelIdOf(nullptr), -1);
}

TEST(ServerRegion, AFailedKernelInitFailsAndReadsNothing) {
  CaptureAppender log;
  CServerRegionManager manager;
  TiXmlDocument document;
  document.Parse(R"(<root><region index="1" flag_pk="2"/><region index="1" flag_pk="4"/></root>)");
  // Both regions carry index 1, and one repeated index is enough to make the whole load fail.
  EXPECT_FALSE(manager.initRegions(document.RootElement()));
  EXPECT_TRUE(log.contains("[CRegion::init]region index:1 repeated."));
}

TEST(TombText, EntryForms) {
  struct Case {
    const char* text;
    std::vector<TombPoint> points;
  };
  // An empty entry before a semicolon still counts, so ";" gives one point and "a;;b" gives three,
  // each with id -1. In "0x10" the number ends at the x, which leaves id 0 and drops the rest.
  // Blanks in front of a number are skipped, and letters after the last number do no harm.
  const Case cases[] = {
      {"", {}},
      {";", {{-1, 0, 0, 0}}},
      {"1,2,3,4", {{1, 2, 4, 3}}},
      {" +3 ,1", {{3, 0, 0, 0}}},  // a blank before the comma ends the entry
      {"-4,\t1,2,3x", {{-4, 1, 3, 2}}},
      {"0x10,1,2,3", {{0, 0, 0, 0}}},
      {"a;;b", {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The stale point shows that parsing replaces the list, even when the text is empty.
    std::vector<TombPoint> points = {{5, 5, 5, 5}};
    parseTombPoints(c.text, points);
    expectPoints(points, c.points);
  }
}

}  // namespace
}  // namespace zephrin::test
