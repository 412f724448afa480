// The local player's region tracking over two nested regions of a map and
// a recording world: which moves check the region, the request 1191, the
// server's confirmation with its music, small-map row, "REGION_NAME" hint
// and world-map script call, the PK kinds' texts, and region property 2.
#include <gtest/gtest.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/map_info.h"
#include "client/data/string_res.h"
#include "client/data/text_outputs.h"
#include "kind_points_fixture.h"
#include "region_script_classes.h"
#include "script/lua_manager.h"
#include "suite_data_folder.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;
using orvix::math::Vector3f;

// Town 1 (safe, music, a world-map image, purpose 2) holds the yard 2
// (no name, no music, no image, PK kind 4, purpose 3), x and z 10..20.
// Regions 10..18 are far away, one per PK kind 0..8.
std::string regionTree() {
  std::string text =
      "<root><region index=\"1\" boundingbox=\"0,0,0,100,100,100\" name=\"Town\" "
      "music=\"town.ogg\" map=\"town.png\" flag_pk=\"1\" purpose=\"2\">"
      "<region index=\"2\" boundingbox=\"10,0,10,20,100,20\" name=\"\" flag_pk=\"4\" "
      "purpose=\"3\"/></region>";
  for (int kind = 0; kind <= 8; ++kind) {
    const int at = 1000 + kind * 10;
    text += "<region index=\"" + std::to_string(10 + kind) + "\" boundingbox=\"" +
            std::to_string(at) + ",0,0," + std::to_string(at + 5) + ",10,5\" name=\"Kind" +
            std::to_string(kind) + "\" flag_pk=\"" + std::to_string(kind) + "\"/>";
  }
  return text + "</root>";
}

constexpr const char* kStrings = R"xml(<root>
  <string id="REGION_NAME" str="%x:%s/%x:%s"/>
  <string id="REGION_PK_SAFE" str="safe" colorhex="00ff00"/>
  <string id="REGION_PK_SAFE_PROMPT" str="no fights"/>
  <string id="REGION_PK_FREE" str="free" colorhex="ff0000"/>
  <string id="REGION_PK_FREE_PROMPT" str="fights"/>
  <string id="REGION_PK_COMMON" str="common" colorhex="ffff00"/>
  <string id="REGION_PK_COMMON_PROMPT" str="punished"/>
  <string id="REGION_PK_UNKNOW" str="unknown" colorhex="123456"/>
  <string id="REGION_PK_UNKNOW_PROMPT" str="who knows"/>
</root>)xml";

// The points with the requests they sent.
class RegionPoints : public RecordingKindPoints {
 public:
  std::vector<std::vector<uint8_t>> sent;
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    sent.emplace_back(bytes, bytes + length);
  }
};

// The world with its music switches and small-map rows.
class RegionWorld : public KindWorld {
 public:
  std::vector<std::string> seen;
  void switchRegionMusic(const std::vector<std::string>& playlist) override {
    std::string line = "music";
    for (const std::string& file : playlist) line += " " + file;
    seen.push_back(line);
  }
  void showSmallMapRegion(const char* name, const char* prompt, uint32_t colour) override {
    char text[128];
    std::snprintf(text, sizeof text, "smallMap %s|%s|%06x", name, prompt, colour);
    seen.push_back(text);
  }
};

// A local player that counts the refreshes of its path dots.
class PathUser : public CClientCharUser {
 public:
  PathUser() : CClientCharUser(0) {}
  int refreshed = 0;

 protected:
  void refreshPathDots() override { ++refreshed; }
};

// The 20 bytes of 1191: the id, two zero bytes, the index and the position.
std::vector<uint8_t> regionRequest(int32_t index, const Vector3f& at) {
  std::vector<uint8_t> bytes(20, 0);
  bytes[0] = 1191 & 0xFF;
  bytes[1] = 1191 >> 8;
  std::memcpy(&bytes[4], &index, 4);
  std::memcpy(&bytes[8], &at.x, 4);
  std::memcpy(&bytes[12], &at.y, 4);
  std::memcpy(&bytes[16], &at.z, 4);
  return bytes;
}

class UserRegionsTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    data_.open({{"stringres.xml", kStrings}});
    cvdata::StringRes::instance().load();
  }
  static void TearDownTestSuite() {
    cvdata::StringRes::instance().clearStrings();
    data_.close();
  }
  void SetUp() override {
    KindTest::SetUp();
    RegisterRegionScriptClasses();
    ASSERT_NO_FATAL_FAILURE(LoadRegions(map_, regionTree().c_str()));
    map_.purpose = 7;
    world_.map = &map_;
    world_.user = &user_;
    client::characters::setCharacterWorld(&world_);
    client::characters::setCharKindPoints(&points_);
    cvdata::GetTextOutputs().chatSystemLine = [this](const char*, const char* text) {
      hints_.push_back(text);
    };
  }
  void TearDown() override {
    cvdata::GetTextOutputs().chatSystemLine = nullptr;
    EXPECT_TRUE(run("WorldMap = nil; changed = nil; collectgarbage()"));
    KindTest::TearDown();
  }

  // Everything the world, the hints and the script saw, in that order.
  std::vector<std::string> shownSince() {
    std::vector<std::string> all = std::exchange(world_.seen, {});
    for (std::string& hint : std::exchange(hints_, {})) all.push_back("hint " + hint);
    return all;
  }

  cvdata::MapInfo map_;
  RegionWorld world_;
  RegionPoints points_;
  PathUser user_;
  std::vector<std::string> hints_;
  static SuiteDataFolder data_;
};

SuiteDataFolder UserRegionsTest::data_;

// The first position always checks (the check starts far above); a move
// of 0.7 (0.49 squared) keeps the region found, one of 0.71 checks again.
TEST_F(UserRegionsTest, OnlyAMoveOfMoreThanHalfASquaredUnitChecks) {
  const Vector3f start(9.5f, 1.0f, 15.0f);
  user_.setPosition(start);
  EXPECT_EQ(user_._nRegionIndexByPos, 1);
  ASSERT_EQ(points_.sent.size(), 1u);
  EXPECT_EQ(points_.sent[0], regionRequest(1, start));

  user_.setPosition(Vector3f(10.2f, 1.0f, 15.0f));
  EXPECT_EQ(user_._nRegionIndexByPos, 1);
  EXPECT_EQ(points_.sent.size(), 1u);

  user_.setPosition(start);
  const Vector3f inYard(10.21f, 1.0f, 15.0f);
  user_.setPosition(inYard);
  EXPECT_EQ(user_._nRegionIndexByPos, 2);
  ASSERT_EQ(points_.sent.size(), 2u);
  EXPECT_EQ(points_.sent[1], regionRequest(2, inYard));
  EXPECT_FLOAT_EQ(user_._vRegionCheckPos.x, 10.21f);
}

// Back into the confirmed region before the server answers: the region
// found follows, nothing is sent. A region found again sends nothing.
TEST_F(UserRegionsTest, WalkingBackBeforeTheAnswerSendsNothing) {
  user_.setPosition(Vector3f(5.0f, 1.0f, 5.0f));
  EXPECT_EQ(user_.onChangeRegion(1), 0);
  user_.setPosition(Vector3f(15.0f, 1.0f, 15.0f));
  ASSERT_EQ(points_.sent.size(), 2u);
  user_.setPosition(Vector3f(5.0f, 1.0f, 5.0f));
  EXPECT_EQ(user_._nRegionIndexByPos, 1);
  EXPECT_EQ(user_._nRegionIndex, 1);
  user_.setRegionIndexByPos(1);
  EXPECT_EQ(points_.sent.size(), 2u);
}

// Without a map, or outside every region, the check only moves on.
TEST_F(UserRegionsTest, NoMapOrNoRegionOnlyMovesTheCheck) {
  world_.map = nullptr;
  user_.setPosition(Vector3f(5.0f, 1.0f, 5.0f));
  EXPECT_FLOAT_EQ(user_._vRegionCheckPos.y, 1.0f);
  world_.map = &map_;
  user_.setPosition(Vector3f(-50.0f, 1.0f, -50.0f));
  EXPECT_FLOAT_EQ(user_._vRegionCheckPos.x, -50.0f);
  EXPECT_EQ(user_._nRegionIndexByPos, -1);
  EXPECT_TRUE(points_.sent.empty());
  // The reset makes even a small move check again.
  user_.resetRegionCheck();
  EXPECT_FLOAT_EQ(user_._vRegionCheckPos.y, 999999.0f);
}

// A position that is not finite is not checked: the next finite one still
// is, where an infinite check position would have left every later
// distance undefined.
TEST_F(UserRegionsTest, ANonFinitePositionIsNotChecked) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  user_.setPosition(Vector3f(inf, 1.0f, 5.0f));
  user_.setPosition(Vector3f(5.0f, nan, 5.0f));
  EXPECT_FLOAT_EQ(user_._vRegionCheckPos.y, 999999.0f);
  EXPECT_TRUE(points_.sent.empty());
  user_.setPosition(Vector3f(5.0f, 1.0f, 5.0f));
  EXPECT_EQ(user_._nRegionIndexByPos, 1);
  EXPECT_EQ(points_.sent.size(), 1u);
}

// The yard confirmed: the town's music (the yard has none), its name
// (the yard's is empty), the unknown kind of PK kind 4 on the small map
// and in the hint with colour << 8 | 0xff, the town (the yard has no map
// image) to the world map, and the path dots refreshed while a path runs.
TEST_F(UserRegionsTest, AConfirmedRegionShowsItsMusicNameAndKind) {
  ASSERT_TRUE(
      run("changed = {}\n"
          "WorldMap = {onPlayerChangeRegion = function(region)\n"
          "  changed[#changed + 1] = region:getID() .. ' ' .. region._sRegionName\n"
          "end}"));
  user_._vecPath.push_back(Vector3f(1, 0, 1));
  EXPECT_EQ(user_.onChangeRegion(2), 0);
  EXPECT_EQ(user_._nRegionIndex, 2);
  EXPECT_EQ(shownSince(),
            (std::vector<std::string>{"music town.ogg", "smallMap Town|who knows|123456",
                                      "hint 123456ff:Town/123456ff:unknown"}));
  EXPECT_EQ(shown("table.concat(changed, ',')"), "1 Town");
  EXPECT_EQ(user_.refreshed, 1);

  // The same index again changes nothing and shows nothing.
  EXPECT_EQ(user_.onChangeRegion(2), 0);
  EXPECT_TRUE(shownSince().empty());
  EXPECT_EQ(shown("#changed"), "1");
  EXPECT_EQ(user_.refreshed, 1);
}

// PK kinds 0/1 safe, 2/3 free, 6/7 common, anything else unknown.
TEST_F(UserRegionsTest, ThePkKindsTexts) {
  const char* const expected[] = {
      "smallMap Kind0|no fights|00ff00", "smallMap Kind1|no fights|00ff00",
      "smallMap Kind2|fights|ff0000",    "smallMap Kind3|fights|ff0000",
      "smallMap Kind4|who knows|123456", "smallMap Kind5|who knows|123456",
      "smallMap Kind6|punished|ffff00",  "smallMap Kind7|punished|ffff00",
      "smallMap Kind8|who knows|123456",
  };
  const char* const hints[] = {"safe",    "safe",   "free",   "free",   "unknown",
                               "unknown", "common", "common", "unknown"};
  for (int kind = 0; kind <= 8; ++kind) {
    user_.onChangeRegion(10 + kind);
    const std::vector<std::string> seen = shownSince();
    ASSERT_EQ(seen.size(), 2u) << kind;
    EXPECT_EQ(seen[0], expected[kind]);
    EXPECT_EQ(seen[1].substr(seen[1].rfind(':') + 1), hints[kind]) << kind;
  }
}

// An index that names no client region, or no map: only the index
// changes. Without "WorldMap" (or its function) the call is skipped
// silently; a failing one writes its line and the rest is shown.
TEST_F(UserRegionsTest, NothingToShowAndTheWorldMapScript) {
  EXPECT_EQ(user_.onChangeRegion(99), 0);
  EXPECT_EQ(user_._nRegionIndex, 99);
  world_.map = nullptr;
  EXPECT_EQ(user_.onChangeRegion(1), 0);
  EXPECT_EQ(user_._nRegionIndex, 1);
  EXPECT_TRUE(shownSince().empty());
  world_.map = &map_;
  user_._nRegionIndex = -1;
  log_.clear();
  user_.onChangeRegion(1);
  EXPECT_EQ(shownSince().size(), 3u);
  ASSERT_TRUE(run("WorldMap = {}"));
  user_.onChangeRegion(-1);
  user_.onChangeRegion(1);
  EXPECT_EQ(lineCount(), 0);
  ASSERT_TRUE(run("WorldMap = {onPlayerChangeRegion = function() error('broken') end}"));
  user_.onChangeRegion(-1);
  user_.onChangeRegion(1);
  EXPECT_EQ(linesWith(failureLine("WorldMap.onPlayerChangeRegion", "")), 1);
  EXPECT_EQ(shownSince().size(), 6u);
}

// Property 2 of the confirmed region and of the region at a position,
// else the map's purpose, else 0.
TEST_F(UserRegionsTest, RegionPropertyTwoFallsBackToTheMapsPurpose) {
  struct Case {
    bool map;
    int index;
    int current;
  };
  const Case current[] = {{true, 1, 2}, {true, 2, 3}, {true, 99, 7}, {true, -1, 7}, {false, 2, 0}};
  for (const Case& c : current) {
    world_.map = c.map ? &map_ : nullptr;
    user_._nRegionIndex = c.index;
    EXPECT_EQ(user_.getCurRegionProperty2(), c.current) << c.map << " " << c.index;
  }
  world_.map = &map_;
  user_._nRegionIndexByPos = 2;
  EXPECT_EQ(user_.getRegionProperty2At(Vector3f(15, 1, 15)), 3);
  EXPECT_EQ(user_.getRegionProperty2At(Vector3f(50, 1, 50)), 2);
  EXPECT_EQ(user_.getRegionProperty2At(Vector3f(-50, 1, -50)), 7);
  EXPECT_EQ(user_.getRegionProperty2At(Vector3f(std::nanf(""), 1, 1)), 7);
  world_.map = nullptr;
  EXPECT_EQ(user_.getRegionProperty2At(Vector3f(15, 1, 15)), 0);
}

}  // namespace
}  // namespace cvchars::test
