// "homeconfig.xml" read from a generated data folder: every table and key
// id, the numbers that count as missing, and the files that give the empty
// configuration with their log lines.
#include "client/game/home/home_config.h"

#include <gtest/gtest.h>

#include <string>

#include "client/data/data_folder.h"
#include "client/data/string_res.h"
#include "orvix/kernel/xml_text.h"
#include "support/home_config_writer.h"
#include "support/nested_xml.h"

namespace cvgame::home {
namespace {

using test::homeConfigXml;
using test::sampleHomeConfig;

// Writes real files into the data folder and reads them back through LoadHomeConfig, so path,
// parsing and log lines are tested together.
class HomeConfigTest : public cvdata::test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // Only zones 1 and 100 get a string. Zone 200 is left out on purpose of the table, so its name
    // shows what a missing entry gives.
    write("stringres.xml",
          cvdata::test::dataXml({cvdata::test::stringEntry("HOME_ZONE_1", "East"),
                                 cvdata::test::stringEntry("HOME_ZONE_100", "Tower")}));
    cvdata::StringRes::instance().load();
  }
  void TearDown() override {
    remove("stringres.xml");
    // The string table is a shared instance. Loading it again after the file is gone drops the two
    // names, which would otherwise stay for the tests that follow.
    cvdata::StringRes::instance().load();
    DataFolderTest::TearDown();
  }
  HomeConfig loadText(const std::string& text) {
    write(kHomeConfigFile, text);
    return LoadHomeConfig();
  }
  static std::string readFailed() {
    return "[ClientHome::loadConfig]read home config /data/config/homeconfig.xml failed\n";
  }
};

TEST_F(HomeConfigTest, WholeFileGivesEveryTableKeyIdAndZoneName) {
  const HomeConfig config = loadText(homeConfigXml(sampleHomeConfig()));
  HomeConfig expected = sampleHomeConfig();
  // Zone names come from the string table, not from the XML, so they are taken over here to let
  // the comparison cover everything else. They are checked on their own below.
  expected.zoneNames = config.zoneNames;
  EXPECT_EQ(config, expected);
  ASSERT_EQ(config.zoneNames.size(), std::size(kNamedHomeZones));
  EXPECT_EQ(config.zoneNames.at(1), "East");
  EXPECT_EQ(config.zoneNames.at(100), "Tower");
  EXPECT_EQ(config.zoneNames.at(200),
            std::string(cvdata::StringRes::kMissingPrefix) + "HOME_ZONE_200");
  // Zone 12 has no entry at all, unlike zone 200, whose missing string still gives an entry. count
  // asks without throwing, as at would.
  EXPECT_EQ(config.zoneNames.count(12), 0u);
  EXPECT_FALSE(loggedPrefix("[ClientHome::loadConfig]"));
}

// The second and third key elements are left out of the file. The fourth must still arrive, so the
// ids are read independently and a gap doesn't shift or stop the later ones.
TEST_F(HomeConfigTest, AbsentKeyElementsLeaveTheirIdsAtZero) {
  const HomeConfig config =
      loadText(homeConfigXml(sampleHomeConfig(), {.chief = true, .sub = false, .vipChief = false}));
  EXPECT_EQ(config.chiefKeyId, 16001);
  EXPECT_EQ(config.subKeyId, 0);
  EXPECT_EQ(config.vipChiefKeyId, 0);
  EXPECT_EQ(config.vipSubKeyId, 16004);
}

TEST_F(HomeConfigTest, LaterLevelOfAStyleReplacesTheEarlierAndAbsentFieldsTakeDefaults) {
  const HomeConfig config = loadText(
      "<root><mapConfig><level style=\"3\" gui=\"a\" levelid=\"7\"/>"
      "<level style=\"3\" levelid=\"8\"/><level gui=\"nostyle\"/></mapConfig>"
      "<homeunit><hun id=\"4\"/><hun value=\"9\"/></homeunit><keychief/></root>");
  // The second level with style 3 replaces the whole record: its gui is empty, not the earlier
  // "a". A level without a style goes under key -1, and one without a levelid gets 0.
  const std::map<int32_t, HomeLevel> levels = {{3, {"", 8}}, {-1, {"nostyle", 0}}};
  EXPECT_EQ(config.levels, levels);
  // In the units, id and value both default to -1, so the first element gives 4 to -1 and the
  // second gives -1 to 9.
  const std::map<int32_t, int32_t> units = {{4, -1}, {-1, 9}};
  EXPECT_EQ(config.units, units);
  EXPECT_EQ(config.chiefKeyId, 0);
}

// Each text is put into five attributes at once, because the same missing number gives different
// defaults: 0 for key id and level id, -1 for style, unit id and unit value.
TEST_F(HomeConfigTest, NumbersThatAreNotWhole32BitCountAsMissing) {
  struct Case {
    const char* text;
    int32_t id;  // the chief key id read (0 when missing)
  } cases[] = {{"12", 12},
               {" 7 ", 7},
               {"+5", 5},
               {"-2147483648", INT32_MIN},
               {"2147483647", INT32_MAX},
               {"2147483648", 0},
               {"-2147483649", 0},
               {"4000000000", 0},
               {"1.5", 0},
               {"0x10", 0},
               {"12abc", 0},
               {"", 0},
               {"+-3", 0},
               {"--3", 0},
               {"- 3", 0},
               {"abc", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Escaped because the text is pasted between attribute quotes, where a special character would
    // change the XML itself.
    const std::string number = test::escapeHomeText(c.text);
    const HomeConfig config =
        loadText("<root><mapConfig><level style=\"" + number + "\" levelid=\"" + number +
                 "\"/></mapConfig><homeunit><hun id=\"" + number + "\" value=\"" + number +
                 "\"/></homeunit><keychief id=\"" + number + "\"/></root>");
    // 0 can stand for "missing" because no row holds a number whose value is 0. A row with the
    // text "0" would need a flag of its own.
    const bool read = c.id != 0;
    EXPECT_EQ(config.chiefKeyId, c.id);
    // A bad number spoils only its attribute: the element still adds its entry, under the default
    // key.
    ASSERT_EQ(config.levels.size(), 1u);
    EXPECT_EQ(config.levels.begin()->first, read ? c.id : -1);
    EXPECT_EQ(config.levels.begin()->second.levelId, c.id);
    ASSERT_EQ(config.units.size(), 1u);
    EXPECT_EQ(config.units.begin()->first, read ? c.id : -1);
    EXPECT_EQ(config.units.begin()->second, read ? c.id : -1);
  }
}

// A file that can't be opened has its own message, "open ... failed", apart from the "read ...
// failed" of a file whose text can't be used.
TEST_F(HomeConfigTest, MissingFileLogsInfoAndGivesTheEmptyConfiguration) {
  remove(kHomeConfigFile);
  EXPECT_EQ(LoadHomeConfig(), HomeConfig{});
  EXPECT_TRUE(
      logged("[ClientHome::loadConfig]open home config /data/config/homeconfig.xml failed\n"));
}

TEST_F(HomeConfigTest, TextsWithoutARootLogTheErrorAndGiveTheEmptyConfiguration) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no element", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"},
      {"malformed", "<root><keychief id=\"5\"></root"},
      {"nested past the bound", orvix::test::NestedXml(50000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so that the count of 1 below means one error per load and not a sum
    // over the rows.
    log_.clear();
    EXPECT_EQ(loadText(c.text), HomeConfig{});
    EXPECT_EQ(count(readFailed()), 1u);
  }
}

TEST_F(HomeConfigTest, NestingAtTheBoundIsStillRead) {
  std::string text = "<root><keysub id=\"44\"/>";
  // Counting starts at 1 because root is the first level: with a bound of N, root and N - 1 nested
  // elements reach exactly N.
  for (int i = 1; i < orvix::kernel::kMaxXmlNestingDepth; ++i) text += "<a>";
  for (int i = 1; i < orvix::kernel::kMaxXmlNestingDepth; ++i) text += "</a>";
  const HomeConfig config = loadText(text + "</root>");
  EXPECT_EQ(config.subKeyId, 44);
  EXPECT_FALSE(logged(readFailed()));
}

}  // namespace
}  // namespace cvgame::home
