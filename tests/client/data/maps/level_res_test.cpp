// The level table over generated "level.xml" and region files: the loader
// thread and the waiting rule (forced with latches, never timed), the
// level attributes, names, loading pictures, region lookups and the log
// book queries.
#include "client/data/maps/level_res.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "client/data/data_folder.h"
#include "client/data/mob_db.h"
#include "orvix/kernel/random.h"
#include "orvix/math/vector3f.h"
#include "support/child_process.h"

namespace cvdata::test {
namespace {

// Level 1 sets nearly every attribute, while level 2 leaves them to their defaults. Level 3 has an
// empty name, and -4 occurs twice so that replacement and negative ids are covered.
constexpr const char* kLevels = R"xml(<root>
  <level id="1" name="Town" tree="t.tree" lvl="town.lvl" range="1,2,3,4" minimap="m1"
         navmesh="town.nav" battlefield="3,4" flag_pk="2" No_Teleport="5" mountquality="7"
         canautomove="0" allowmercenary="0" purpose="9" base="11" island="1" battleBGM="war.ogg"
         region="town_regions.xml" friend_teleport="1" friend_summon="2">
    <battlemap name="b1"/><battlemap name="b2"/>
    <loading stylename="town_a"/><loading stylename="town_b"/>
  </level>
  <level id="2" name="Field" range="-10,-20,30,40"/>
  <level id="3" name=""/>
  <level id="-4" name="Old"/>
  <level id="-4" name="Cave" island="2" friend_summon="1"/>
  <default name="Nowhere" purpose="1"/>
</root>)xml";

// Three nested boxes, each inside its parent, so that a point's region depends on the depth asked
// for. The innermost has no name.
constexpr const char* kTownRegions = R"xml(<root>
  <region index="1" boundingbox="0,0,0,1000,100,1000" name="Land">
    <region index="2" boundingbox="0,0,0,500,100,500" name="State">
      <region index="3" boundingbox="0,0,0,100,100,100" name=""/>
    </region>
  </region>
</root>)xml";

class LevelResTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    write("level.xml", kLevels);
    write("town_regions.xml", kTownRegions);
  }
  // The collision loader is shared by the whole process, so one set by a test must not stay for
  // the next.
  void TearDown() override {
    zephrin::SetRegionCollisionLoader(nullptr);
    DataFolderTest::TearDown();
  }
  // Searches for a part of a line, for messages that end in text supplied by the system or the XML
  // reader.
  bool loggedText(const std::string& text) const {
    for (const std::string& line : log_.messages())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// Forces the order without timing: the loader is held by a latch that only the waiting lookup
// releases, so the lookup is certain to find a load in progress.
TEST_F(LevelResTest, LookupWaitsForTheRunningLoader) {
  CLevelRes table;
  std::latch lookupWaits(1);
  std::atomic<bool> signalled{false};
  std::atomic<bool> lookupReturned{false};
  std::atomic<bool> returnedEarly{false};
  table.setWaitHook([&] {
    // The hook may run many times while the lookup waits, but the latch may be counted down only
    // once; the exchange lets just the first call through.
    if (!signalled.exchange(true)) lookupWaits.count_down();
  });
  // The loader holds until the lookup is inside its waiting loop.
  table.setLoaderHook([&] {
    lookupWaits.wait();
    // Taken while the loader is still held. If the lookup had returned without waiting, the flag
    // would already be true here.
    returnedEarly = lookupReturned.load();
  });
  table.startLoadThread();
  // Reliable at this point, because the loader cannot finish before the lookup below starts to
  // wait.
  EXPECT_TRUE(table.isLoading());
  MapInfo& town = table.GetLevel(1);
  lookupReturned = true;
  EXPECT_FALSE(returnedEarly.load());
  EXPECT_TRUE(signalled.load());
  EXPECT_EQ(town.name, "Town");
  EXPECT_TRUE(table.isLoaded());
  EXPECT_FALSE(table.isLoading());
  for (int id : {1, 2, 3, -4}) EXPECT_EQ(table.GetLevel(id).id, id);
  // The file has five level elements, but the two with id -4 share one entry, and the default
  // element is kept outside the table.
  EXPECT_EQ(table.levels().size(), 4u);
  // Started again once loaded: nothing happens.
  table.startLoadThread();
  EXPECT_FALSE(table.isLoading());
}

// The program may end at any point without tearing the table down (the
// client ends with _exit): a lookup after the loader finished joins it, and
// so does the program's own end without a lookup, so the end leaves no
// thread behind.
TEST_F(LevelResTest, AFinishedLoaderIsJoinedByTheNextLookupOrTheEnd) {
  for (const bool lookup : {true, false}) {
    SCOPED_TRACE(lookup ? "lookup" : "end");
    // Runs in a child process, so that ending with _exit and what the sanitizer reports can be
    // observed from outside.
    orvix::test::ChildProcess child([lookup](orvix::test::ChildProcess&) {
      auto* table = new CLevelRes;  // never destroyed, as the program's table
      table->startLoadThread();
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Waits until the table is loaded and the loader has finished, so the thread is over but not
      // yet joined. The limit of ten seconds keeps a stuck loader from hanging this loop.
      while ((!table->isLoaded() || table->isLoading()) && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
      if (lookup && table->GetLevel(1).name != "Town") _exit(10);
      // Stands in for the program's own end, as _exit runs neither destructors nor exit handlers.
      if (!lookup) table->joinLoader();
      _exit(0);
    });
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(child.sanitizerReport(), "");
  }
}

TEST_F(LevelResTest, LookupBeforeLoginLoadsOnTheCallingThread) {
  CLevelRes table;
  bool loaderRan = false;
  // The hook belongs to the loader thread. It staying silent shows that the lookup read the file
  // itself.
  table.setLoaderHook([&] { loaderRan = true; });
  EXPECT_FALSE(table.isLoaded());
  EXPECT_EQ(table.GetLevel(2).name, "Field");
  EXPECT_TRUE(table.isLoaded());
  EXPECT_FALSE(loaderRan);
}

TEST_F(LevelResTest, MissingRootLoadsAnEmptyTable) {
  // The file is well-formed but its root has another name, so even the level with the id asked for
  // is not taken.
  write("level.xml", "<levels><level id=\"1\"/></levels>");
  CLevelRes table;
  table.startLoadThread();
  MapInfo& level = table.GetLevel(1);
  // Compares addresses: the answer is the shared default level, not a new entry. The table counts
  // as loaded even though reading failed.
  EXPECT_EQ(&level, &table.defaultLevel());
  EXPECT_TRUE(table.isLoaded());
  EXPECT_TRUE(logged("[CLevelRes::GetLevel]Load level.xml failed\r\n"));
  EXPECT_TRUE(logged("CLevelRes::GetLevel]Can't find level 1 \r\n"));
  EXPECT_TRUE(table.levels().empty());
}

// A file cut inside its third level: the two levels before the cut were
// read by the XML reader, but the table takes nothing of a broken file.
TEST_F(LevelResTest, ABrokenFileLoadsAnEmptyTableWithTheFatalLine) {
  const std::string levels = kLevels;
  // The search text's first ten characters are "<level id=", so the file stops right before the
  // value of the third id.
  write("level.xml", levels.substr(0, levels.find("<level id=\"3\"") + 10));
  CLevelRes table;
  EXPECT_EQ(&table.GetLevel(1), &table.defaultLevel());
  EXPECT_TRUE(table.isLoaded());
  EXPECT_TRUE(table.levels().empty());
  EXPECT_TRUE(loggedText("[LoadXML]/data/config/level.xml: "));
  EXPECT_TRUE(logged("[CLevelRes::GetLevel]Load level.xml failed\r\n"));
}

// A region reader that throws inside the loader thread: without the catch
// the exception leaves the thread and ends the process.
TEST_F(LevelResTest, ThrowingRegionFileLeavesTheLoaderAlive) {
  // Level 1 names this file, so reading the levels reaches the throwing loader through its region.
  write("town_regions.xml",
        R"xml(<root><region index="1" boundingbox="0,0,0,1,1,1" polygonsoup="x"/></root>)xml");
  zephrin::SetRegionCollisionLoader(
      [](const TiXmlElement&) -> std::unique_ptr<zephrin::RegionCollisionModel> {
        throw std::runtime_error("bad soup");
      });
  CLevelRes table;
  table.startLoadThread();
  table.GetLevel(1);
  // Both flags must reach their final state after the exception too; a lookup would otherwise wait
  // for a loader that is gone.
  EXPECT_TRUE(table.isLoaded());
  EXPECT_FALSE(table.isLoading());
  EXPECT_TRUE(logged("[CLevelRes::loadThreadProc]loading level.xml failed: bad soup\r\n"));
}

TEST_F(LevelResTest, LoaderThatCannotStartLetsTheNextLookupLoad) {
  CLevelRes table;
  // Throws what the std::thread constructor throws when the system has no thread to give.
  table.setThreadStarter([](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  table.startLoadThread();
  // The loading mark must be taken back after the failed start, so that the lookup below reads the
  // file itself instead of waiting.
  EXPECT_FALSE(table.isLoading());
  EXPECT_FALSE(table.isLoaded());
  EXPECT_TRUE(loggedText("[CLevelRes::startLoadThread]cannot start the loader thread"));
  EXPECT_EQ(table.GetLevel(1).name, "Town");
}

TEST_F(LevelResTest, LevelAttributes) {
  CLevelRes table;
  const MapInfo& town = table.GetLevel(1);
  EXPECT_EQ(town.tree, "t.tree");
  EXPECT_EQ(town.levelFile, "town.lvl");
  EXPECT_EQ(town.minimap, "m1");
  EXPECT_EQ(town.navMeshFile, "town.nav");
  EXPECT_EQ(town.battlefield, (std::array<int32_t, 2>{3, 4}));
  EXPECT_EQ(town.battleMaps, (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(town.battleMusic, (std::vector<std::string>{"war.ogg"}));
  EXPECT_EQ(town.flagPK, 2);
  EXPECT_EQ(town.mountQuality, 7);
  EXPECT_FALSE(town.canAutoMove);
  EXPECT_FALSE(town.allowMercenary);
  EXPECT_EQ(town.purpose, 9);
  EXPECT_EQ(town.base, 11);
  EXPECT_TRUE(town.island);
  EXPECT_EQ(town.loadingPictures, (std::vector<std::string>{"town_a", "town_b"}));
  // The number is spread over the flags with its lowest bit last: 5 has bits 0 and 2 set, which
  // land in entries 15 and 13.
  for (int k = 0; k < MapInfo::kNoTeleportFlags; ++k)
    EXPECT_EQ(town.noTeleport[k], k == 13 || k == 15 ? 1 : 0) << k;
  // The region lies two levels deep, so nested ones are found by index as well.
  EXPECT_NE(town.regions.getRegion(3), nullptr);
  EXPECT_EQ(town.friendTeleport, 1);
  EXPECT_EQ(town.friendSummon, 2);

  const MapInfo& field = table.GetLevel(2);
  // Moving automatically and mercenaries are allowed when the attribute is absent; the other
  // attributes default to zero or no.
  EXPECT_TRUE(field.canAutoMove);
  EXPECT_TRUE(field.allowMercenary);
  EXPECT_EQ(field.flagPK, 0);
  EXPECT_FALSE(field.island);
  EXPECT_TRUE(field.regions.regions().empty());
  EXPECT_EQ(field.friendTeleport, 0) << "absent: no";
  EXPECT_EQ(field.friendSummon, 0);
  // A later record of the same id replaces the earlier; island only for 1.
  EXPECT_EQ(table.GetLevel(-4).name, "Cave");
  EXPECT_FALSE(table.GetLevel(-4).island);
  EXPECT_EQ(table.GetLevel(-4).friendTeleport, 0);
  EXPECT_EQ(table.GetLevel(-4).friendSummon, 1);

  MapInfo& fallback = table.defaultLevel();
  EXPECT_EQ(fallback.name, "Nowhere");
  EXPECT_EQ(fallback.purpose, 1);
  EXPECT_TRUE(fallback.canAutoMove);
  EXPECT_EQ(fallback.friendSummon, 0);
  // The default element lists no pictures, so these two names are filled in.
  EXPECT_EQ(fallback.loadingPictures, (std::vector<std::string>{"loading1", "loading2"}));
}

TEST_F(LevelResTest, RangeRules) {
  struct Case {
    int id;
    std::array<float, 4> range;
  };
  write("level.xml", R"xml(<root>
    <level id="1" lvl="a.lvl" range="5,6,7,8"/>
    <level id="2"/>
    <level id="3" range="-10,-20,30,40"/>
    <level id="4" range="1e39,-1e39,30"/>
    <level id="5" range="7"/>
  </root>)xml");
  // Each missing or overflowing value is replaced singly: in level 4 only the 30 is used, and the
  // other three keep -200, -200 and 200.
  const Case cases[] = {
      {1, {1, 0, 0, 0}},            // "lvl": the range is not read
      {2, {-200, -200, 200, 200}},  // neither
      {3, {-10, -20, 30, 40}},
      {4, {-200, -200, 30, 200}},  // values past the float range keep the default
      {5, {7, -200, 200, 200}},
  };
  CLevelRes table;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(table.GetLevel(c.id).range, c.range);
  }
  EXPECT_TRUE(loggedText("[CLevelRes::LoadLevels]value 0 of '1e39,-1e39,30' is not finite"));
}

TEST_F(LevelResTest, NumbersAreHeldAtTheirLimits) {
  write("level.xml", R"xml(<root>
    <level id="99999999999" No_Teleport="99999999999" battlefield="99999999999,-99999999999"
           flag_pk=" 12abc" mountquality="x"/>
  </root>)xml");
  CLevelRes table;
  // The id is held at the largest 32-bit value, so the level must be found under that number.
  const MapInfo& level = table.GetLevel(2147483647);
  EXPECT_EQ(level.id, 2147483647);
  // The smallest value is written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(level.battlefield, (std::array<int32_t, 2>{2147483647, -2147483647 - 1}));
  // The number is held at 2147483647, whose low 31 bits are all set, so every flag comes out as 1.
  for (int k = 0; k < MapInfo::kNoTeleportFlags; ++k) EXPECT_EQ(level.noTeleport[k], 1) << k;
  // Reading skips the leading blank and stops at the first letter; text without digits gives 0.
  EXPECT_EQ(level.flagPK, 12);
  EXPECT_EQ(level.mountQuality, 0);
}

TEST_F(LevelResTest, NamesAndPictures) {
  CLevelRes table;
  EXPECT_EQ(table.GetLevelName(1), "Town");
  EXPECT_EQ(table.GetLevelName(3), "Map:3");
  // Asking for the name has stored the made-up one in the level, so it is there on a later direct
  // access too.
  EXPECT_EQ(table.GetLevel(3).name, "Map:3");
  EXPECT_EQ(table.GetLevelName(42), "Map:42");
  // An unknown id has no level of its own; its name is written into the shared default level.
  EXPECT_EQ(table.defaultLevel().name, "Map:42");
  EXPECT_TRUE(logged("CLevelRes::GetLevel]Can't find level 42 \r\n"));

  // Two generators with the same seed: one feeds the table, the other predicts it. They stay in
  // step only while each picture takes exactly one draw, so an extra call on either side breaks
  // all later rounds.
  orvix::kernel::RandomGenerator generator(1234);
  orvix::kernel::RandomGenerator expected(1234);
  table.setRandomSource([&](uint32_t range) { return generator.next(range); });
  const std::vector<std::string> town{"town_a", "town_b"};
  const std::vector<std::string> fallback{"loading1", "loading2"};
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(std::string(table.GetRandomLoadingPicture(1)), town[expected.next(65536) % 2]);
    // Level 2 has no pictures, so the choice is made among those of the default level.
    EXPECT_EQ(std::string(table.GetRandomLoadingPicture(2)), fallback[expected.next(65536) % 2]);
  }
  // With neither list filled the answer is null, which is why it is compared as a pointer and not
  // turned into a string.
  table.defaultLevel().loadingPictures.clear();
  EXPECT_EQ(table.GetRandomLoadingPicture(2), nullptr);
}

TEST_F(LevelResTest, RegionLookups) {
  CLevelRes table;
  const orvix::math::Vector3f inTown(50, 50, 50);
  const orvix::math::Vector3f inState(300, 50, 300);
  const orvix::math::Vector3f outside(5000, 50, 5000);
  struct Case {
    const orvix::math::Vector3f* at;
    int depth;
    int expected;  // region index, -1 for none
  };
  // The depth limits how far down the search goes: 2 stops at the state, 9 ends at the deepest
  // region there is, and 0 finds nothing. The point at 300 lies outside the innermost box, so
  // depth 3 still gives region 2.
  const Case cases[] = {
      {&inTown, 3, 3},  {&inTown, 9, 3},  {&inTown, 2, 2},   {&inTown, 1, 1},  {&inTown, 0, -1},
      {&inState, 3, 2}, {&inState, 1, 1}, {&outside, 3, -1}, {nullptr, 3, -1},
  };
  for (const Case& c : cases) {
    zephrin::CClientRegion* found = table.FindRegion(1, c.depth, c.at);
    EXPECT_EQ(found != nullptr ? found->getID() : -1, c.expected) << c.depth;
  }
  std::string name;
  table.GetRegionName(1, name, 300, 50, 300);
  EXPECT_EQ(name, "State");
  // The town region's name is empty: the level's name answers.
  table.GetRegionName(1, name, 50, 50, 50);
  EXPECT_EQ(name, "Town");
  // This level has no regions at all, which leads to the level's name as well.
  table.GetRegionName(2, name, 0, 0, 0);
  EXPECT_EQ(name, "Field");
}

TEST_F(LevelResTest, LogBookQueries) {
  write("logBook.xml", R"xml(<root>
    <log id="5" questID1="7" condition1="1" questID2="2" nmapid="30"/>
    <log id="9" questID1="8" condition1="3" questID2="2" nmapid="31"/>
    <log id="12" questID1="2" condition1="2" nmapid="65535"/>
  </root>)xml");
  // The shared instance is used because the queries work on the log book of the shared mob table,
  // whose flags are checked below.
  CLevelRes& table = CLevelRes::instance();
  EXPECT_EQ(table.getBookPointMap(9), 31);
  // The largest 16-bit number has to stay distinct from the -1 that means no such entry.
  EXPECT_EQ(table.getBookPointMap(12), 65535);
  EXPECT_EQ(table.getBookPointMap(6), -1);
  // Condition 3 matches the second quest: entry 5 comes first in id order.
  EXPECT_TRUE(table.setBookPointFlag(2, 3));
  EXPECT_EQ(CMobDB::instance().logs().at(5).flag, 1);
  EXPECT_EQ(CMobDB::instance().logs().at(9).flag, 0);
  // Condition 2 is compared with the first quest and its condition: entry 12 has quest 2 with
  // condition 2. Quest 7 below belongs to entry 5 with condition 1, so asking for condition 2
  // changes nothing.
  EXPECT_TRUE(table.setBookPointFlag(2, 2));
  EXPECT_EQ(CMobDB::instance().logs().at(12).flag, 1);
  EXPECT_FALSE(table.setBookPointFlag(7, 2));
  EXPECT_FALSE(table.setBookPointFlag(99, 3));
}

}  // namespace
}  // namespace cvdata::test
