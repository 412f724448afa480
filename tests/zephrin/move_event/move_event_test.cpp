// The move-event file read through the virtual file system, and the three
// area shapes.
#include "zephrin/move_event.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "zephrin/config_folder.h"

namespace {

using zephrin::MoveEventConfig;
using zephrin::MoveEventConfigMgr;

// The base class gives each test an in-memory folder mounted at /config. Tests fill it through
// disk_.write, and the manager reads playermoveevent.xml from that folder, so a test must write
// the file before the loadConfig call that is meant to see it.
class MoveEvents : public zephrin::test::ConfigFolderTest {
 protected:
  MoveEvents() : ConfigFolderTest("/config") {}
};

// Mixes usable and broken entries. Npc 10 appears twice to exercise merging; 11 lacks a
// sensibility, the third event an npcid and 12 a checktype. Inside npc 10, one executein has no
// order and one executeout has no func. The last element is complete but isn't named event, so it
// must not be picked up.
const char kFile[] = R"(<?xml version="1.0"?>
<root>
  <event npcid="10" checktype="1" sensibility="5" para1="1.5" para2="2">
    <executein order="2" in_sa="1" func="7" value1="0.5"/>
    <executein order="1" func="8"/>
    <executein order="2" in_sa="2" func="9"/>
    <executein func="3"/>
    <executeout order="4" in_sa="2" func="1"/>
    <executeout order="5"/>
  </event>
  <event npcid="11" checktype="2"/>
  <event checktype="2" sensibility="1"/>
  <event npcid="12" sensibility="1"/>
  <event npcid="10" checktype="3" sensibility="6" para3="9">
    <executein order="3" func="4"/>
  </event>
  <other npcid="13" checktype="1" sensibility="1"/>
</root>
)";

// A bad child costs only itself: npc 10 survives although two of its entries fail. Its executein
// map ends with orders 1, 2 and 3: the first event supplies 1 and 2, and the second adds 3 without
// clearing them. A bad event is dropped whole, which leaves one event in the manager.
TEST_F(MoveEvents, LoadsAndMergesByNpcId) {
  disk_.write("playermoveevent.xml", kFile);
  MoveEventConfigMgr manager;
  ASSERT_TRUE(manager.loadConfig());
  EXPECT_EQ(manager.events().size(), 1u);
  const MoveEventConfig* event = manager.getMoveEventConfig(10);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->_nCheckType, 3);  // the second event overwrites
  EXPECT_EQ(event->sensibility, 6);
  EXPECT_FLOAT_EQ(event->para[0], 1.5f);  // kept: absent the second time
  EXPECT_FLOAT_EQ(event->para[2], 9.0f);
  ASSERT_EQ(event->executein.size(), 3u);
  EXPECT_EQ(event->executein.at(2).func, 9);   // the later one with the same order
  EXPECT_FALSE(event->executein.at(2).in_sa);  // "2" is not 1
  EXPECT_EQ(event->executein.at(3).func, 4);
  // The first entry of order 2 had in_sa="1", but the later one replaced it, so no flagged entry
  // is left. An implementation that set the answer while parsing, without looking at what finally
  // stays in the map, would fail here.
  EXPECT_FALSE(event->hasInSaExecuteIn());
  ASSERT_EQ(event->executeout.size(), 1u);
  EXPECT_FALSE(event->hasInSaExecuteOut());
  EXPECT_EQ(manager.getMoveEventConfig(11), nullptr);
  EXPECT_EQ(manager.getMoveEventConfig(13), nullptr);
  // Each rejection logs twice: first the object that found the fault, then the caller that drops
  // it. A missing id or order appears as 0 in the caller's line, while one that was present is
  // printed as read, such as order 5.
  for (const char* line : {"[MoveEventConfig::init] invalid sensibility! npcid is 11\r\n",
                           "[MoveEventConfigMgr::loadConfig] event init failed! id: 11\r\n",
                           "[MoveEventConfig::init] invalid npcid!\r\n",
                           "[MoveEventConfigMgr::loadConfig] event init failed! id: 0\r\n",
                           "[MoveEventConfig::init] invalid check type! npcid is 12\r\n",
                           "[MoveEventExecuteConfig::init] invalid order!\r\n",
                           "[MoveEventConfig::init] executein init failed! order: 0\r\n",
                           "[MoveEventExecuteConfig::init] invalid func! order is 5\r\n",
                           "[MoveEventConfig::init] executeout init failed! order: 5\r\n"})
    EXPECT_TRUE(logged(line)) << line;
}

// One flagged entry is enough: executein order 1 has no in_sa and order 2 has it. The sensibility
// of "0" also loads, so only an absent one is refused, not a zero.
TEST_F(MoveEvents, InSaFlags) {
  disk_.write("playermoveevent.xml", R"(<root>
    <event npcid="1" checktype="1" sensibility="0">
      <executein order="1" func="1"/><executein order="2" func="1" in_sa="1"/>
      <executeout order="1" func="1" in_sa="1"/>
    </event></root>)");
  MoveEventConfigMgr manager;
  ASSERT_TRUE(manager.loadConfig());
  EXPECT_TRUE(manager.getMoveEventConfig(1)->hasInSaExecuteIn());
  EXPECT_TRUE(manager.getMoveEventConfig(1)->hasInSaExecuteOut());
}

// Only a missing file leaves the manager unloaded and open to another attempt. Once a file has
// been found, even one that can't be parsed, the state is final.
TEST_F(MoveEvents, MissingFileIsRetried) {
  MoveEventConfigMgr manager;
  EXPECT_FALSE(manager.loadConfig());
  EXPECT_TRUE(
      logged("[MoveEventConfigMgr::loadConfig] load /config/playermoveevent.xml failed!\r\n"));
  EXPECT_FALSE(manager.loaded());
  disk_.write("playermoveevent.xml", "this is not xml");
  EXPECT_TRUE(manager.loadConfig());  // loaded, and empty
  EXPECT_TRUE(manager.events().empty());
  disk_.write("playermoveevent.xml", kFile);
  // Success here means "already loaded": kFile would have given one event, yet the map stays
  // empty.
  EXPECT_TRUE(manager.loadConfig());
  EXPECT_TRUE(manager.events().empty());  // never read again
}

TEST(MoveEventNumbers, BoundedParsing) {
  // Covers leading blanks, a plus sign, trailing text and no digits at all (0). Parsing stops at
  // the first character that is no digit, so "1e5" gives 1. Values out of range saturate:
  // 2147483648 is one above INT32_MAX and comes back as INT32_MAX.
  const struct {
    const char* text;
    int32_t value;
  } ints[] = {{"12", 12},
              {" -7x", -7},
              {"abc", 0},
              {"", 0},
              {"2147483647", INT32_MAX},
              {"2147483648", INT32_MAX},
              {"-99999999999999999999", INT32_MIN},
              {"1e5", 1},
              {"+3", 3}};
  for (const auto& c : ints) EXPECT_EQ(zephrin::parseMoveEventInt(c.text), c.value) << c.text;
  EXPECT_FLOAT_EQ(zephrin::parseMoveEventFloat("2.5"), 2.5f);
  EXPECT_FLOAT_EQ(zephrin::parseMoveEventFloat("x"), 0.0f);
  // 1e300 fits a double but not a float, so it becomes infinity with its sign kept; 1e-300 is too
  // small for a float and becomes 0.
  EXPECT_EQ(zephrin::parseMoveEventFloat("1e300"), INFINITY);
  EXPECT_EQ(zephrin::parseMoveEventFloat("-1e300"), -INFINITY);
  EXPECT_EQ(zephrin::parseMoveEventFloat("1e-300"), 0.0f);
}

// The meaning of para depends on checkType: three half-extents for the box (1), squared radius and
// half height for the cylinder (2), squared radius alone for the circle (3).
struct AreaCase {
  int32_t checkType;
  float para[3];
  float pos[3];
  float tolerance;
  bool inside;
};

TEST(MoveEventArea, Shapes) {
  // Borders count as inside: x = 2 gives 4 against a squared radius of 4. The tolerance of -1 must
  // be refused by a check of its own, since the centre would pass the distance test: 0 + 1.414 is
  // still below 4. A tiny negative such as -0.00000001 is treated as no tolerance and passes.
  const AreaCase cases[] = {
      // box, half-extents 1
      {1, {1, 1, 1}, {1, 0, 0}, 0, true},
      {1, {1, 1, 1}, {1.5f, 0, 0}, 0, false},
      {1, {1, 1, 1}, {0, -1.5f, 0}, 0, false},
      {1, {1, 1, 1}, {0, 0, 1.5f}, 0, false},
      {1, {1, 1, 1}, {1.5f, 0, 0}, 0.5f, true},
      // cylinder: squared radius 4, half height 1
      {2, {4, 1, 0}, {2, 0, 0}, 0, true},
      {2, {4, 1, 0}, {2.1f, 0, 0}, 0, false},
      {2, {4, 1, 0}, {0, 0, 2}, 0, true},
      {2, {4, 1, 0}, {0, 1, 0}, 0, true},
      {2, {4, 1, 0}, {0, 1.1f, 0}, 0, false},
      {2, {4, 1, 0}, {2.1f, 0, 0}, 0.3f, true},  // 4.41 - 0.4242 <= 4
      // circle: height ignored, negative tolerance refused
      {3, {4, 0, 0}, {0, 1000, 2}, 0, true},
      {3, {4, 0, 0}, {0, 0, 2.1f}, 0, false},
      {3, {4, 0, 0}, {0, 0, 0}, -1, false},
      {3, {4, 0, 0}, {0, 0, 0}, -0.00000001f, true},
  };
  const float center[3] = {0, 0, 0};
  for (const AreaCase& c : cases) {
    MoveEventConfig config;
    config._nCheckType = c.checkType;
    std::copy(c.para, c.para + 3, config.para);
    EXPECT_EQ(config.checkPosInArea(center, c.pos, c.tolerance), c.inside)
        << c.checkType << " " << c.pos[0] << "," << c.pos[1] << "," << c.pos[2] << " t"
        << c.tolerance;
  }
}

TEST(MoveEventArea, ToleranceWidensTheSquaredRadius) {
  // With a radius of 0 and a tolerance of 1 the limit is the factor itself:
  // a squared distance just below it is inside, just above it outside.
  MoveEventConfig config;
  config._nCheckType = 3;
  config.para[0] = 0;
  const float limit = 1.414f;
  const float center[3] = {0, 0, 0};
  // The margins of 0.1 percent keep rounding in the root and the squaring from deciding the
  // result: the squares are about 1.411 and 1.417, on either side of 1.414.
  const float inside[3] = {std::sqrt(limit) * 0.999f, 0, 0};
  const float outside[3] = {std::sqrt(std::nextafter(limit, 2.0f)) * 1.001f, 0, 0};
  EXPECT_TRUE(config.checkPosInArea(center, inside, 1));
  EXPECT_FALSE(config.checkPosInArea(center, outside, 1));
  // Every ordered comparison with NaN is false, so a check that rejects on "greater than" lets it
  // through. Rewriting that check as "accept when less or equal" would change this result.
  const float nan[3] = {NAN, 0, 0};
  EXPECT_TRUE(config.checkPosInArea(center, nan, 0));  // not greater: passes
}

TEST(MoveEventArea, UnknownShape) {
  orvix::test::CaptureAppender log;
  const float center[3] = {0, 0, 0};
  // The values next to the valid range 1 to 3, and a negative one. The position equals the centre,
  // so nothing but the unknown shape can cause the refusal, and each call must log exactly one
  // line.
  for (int32_t type : {0, 4, -1}) {
    MoveEventConfig config;
    config._nCheckType = type;
    EXPECT_FALSE(config.checkPosInArea(center, center, 0));
  }
  int count = 0;
  for (const std::string& line : log.messages())
    count += line == "[MoveEventConfig::checkPosInArea] invalid _nCheckType\r\n";
  EXPECT_EQ(count, 3);
}

}  // namespace
