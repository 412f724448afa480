/*
 * Points the font code at a generated fontconfig file, then checks the family list, the best-match
 * search and the choice of system fonts. The active configuration is shared by the whole process:
 * useFontConfiguration replaces it, later queries read it, and the fixture puts the system's own
 * back after each test. Results depend on the font packages installed on the machine.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fonts_conf_writer.h"
#include "support/temp_dir.h"

namespace {

using orvix::test::kDejaVuFontFolder;
using orvix::test::kWenQuanYiFontFolder;
using orvix::test::TempDir;
using orvix::test::writeTestFontsConf;

// Lets a test choose its fonts through a configuration written to its own temporary folder.
class FontCatalogueTest : public ::testing::Test {
 protected:
  // Without the Chinese folder the catalogue holds no face that covers Chinese, which the fallback
  // test relies on.
  void useTestFonts(bool withChinese = true) {
    ASSERT_TRUE(platform::useFontConfiguration(writeTestFontsConf(dir_, withChinese).c_str()));
  }
  // Null selects the system's configuration, so no test leaves the process using a file from a
  // deleted folder.
  void TearDown() override { platform::useFontConfiguration(nullptr); }

  TempDir dir_;
};

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(FontCatalogueTest, ListsTheFamiliesOfTheConfiguredFoldersSortedAndOnce) {
  useTestFonts();
  const std::vector<std::string> families = platform::installedFontFamilies();
  EXPECT_TRUE(contains(families, "DejaVu Sans"));
  EXPECT_TRUE(contains(families, "DejaVu Serif"));
  EXPECT_TRUE(contains(families, "WenQuanYi Micro Hei"));
  EXPECT_FALSE(contains(families, "Liberation Sans")) << "only the named folders are read";
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  // Equal names are neighbours in a sorted list, so finding no equal pair side by side means there
  // are no duplicates.
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

TEST_F(FontCatalogueTest, BestMatchNamesTheFaceAndItsFile) {
  useTestFonts();
  // A request and the face it should find. With a null language there is nothing to cover, so
  // covers is expected to be false.
  struct Case {
    const char* family;
    const char* language;
    const char* folder;
    const char* fileName;
    bool covers;
  };
  const Case cases[] = {
      {"DejaVu Serif", "en", kDejaVuFontFolder, "DejaVuSerif.ttf", true},
      {"DejaVu Sans Mono", nullptr, kDejaVuFontFolder, "DejaVuSansMono.ttf", false},
      // No SimSun here: the language decides, and only WenQuanYi covers it.
      {"SimSun", "zh-cn", kWenQuanYiFontFolder, "wqy-microhei.ttc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    platform::FontMatch match;
    ASSERT_TRUE(platform::matchFont(c.family, c.language, match));
    EXPECT_EQ(match.folder, c.folder);
    EXPECT_EQ(match.fileName, c.fileName);
    // The full path must be the folder and file name joined by a single slash.
    EXPECT_EQ(match.file, std::string(c.folder) + "/" + c.fileName);
    EXPECT_EQ(match.coversLanguage, c.covers);
    // Only checked for being present, because the matched family can differ from the one asked
    // for, as it does for SimSun.
    EXPECT_FALSE(match.family.empty());
  }
}

TEST_F(FontCatalogueTest, LocalChineseFontIsTakenOnlyWhenTheFaceCoversChinese) {
  useTestFonts(true);
  platform::FontMatch match;
  ASSERT_TRUE(platform::findSystemFont(platform::SystemFont::LocalChinese, match));
  EXPECT_EQ(match.fileName, "wqy-microhei.ttc");

  // With the Chinese folder gone the same request still matches, but with a face that lacks the
  // language. The local Chinese lookup therefore has to test coversLanguage; a successful match
  // alone proves nothing.
  useTestFonts(false);
  platform::FontMatch latinOnly;
  ASSERT_TRUE(platform::matchFont("SimSun", "zh-cn", latinOnly)) << "something always matches";
  EXPECT_FALSE(latinOnly.coversLanguage);
  EXPECT_FALSE(platform::findSystemFont(platform::SystemFont::LocalChinese, match));
}

TEST_F(FontCatalogueTest, UnreadableConfigurationIsRefusedAndTheOldOneStays) {
  useTestFonts(true);
  // Three ways to fail: a missing file, valid XML that yields no fonts, and text that is not XML.
  EXPECT_FALSE(platform::useFontConfiguration(dir_.file("missing.conf").c_str()));
  const std::string empty = dir_.write("empty.conf", "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
  EXPECT_FALSE(platform::useFontConfiguration(empty.c_str())) << "a configuration with no fonts";
  EXPECT_FALSE(platform::useFontConfiguration(dir_.write("bad.conf", "not xml <").c_str()));
  // This family comes only from the configuration set at the start, so finding it shows that none
  // of the refused files replaced it.
  EXPECT_TRUE(contains(platform::installedFontFamilies(), "WenQuanYi Micro Hei"));
}

// The system's own configuration maps the game's Latin fonts to the metric
// twins of fonts-liberation2 (scripts/install-deps).
TEST_F(FontCatalogueTest, SystemConfigurationStandsInLiberationForArialAndTimes) {
  ASSERT_TRUE(platform::useFontConfiguration(nullptr));
  platform::FontMatch sans;
  ASSERT_TRUE(platform::findSystemFont(platform::SystemFont::Sans, sans));
  EXPECT_EQ(sans.family, "Liberation Sans");
  EXPECT_EQ(sans.fileName, "LiberationSans-Regular.ttf");
  platform::FontMatch serif;
  ASSERT_TRUE(platform::findSystemFont(platform::SystemFont::Serif, serif));
  EXPECT_EQ(serif.family, "Liberation Serif");
  EXPECT_EQ(serif.fileName, "LiberationSerif-Regular.ttf");
  // Both faces should come from one installed package and so share a folder.
  EXPECT_EQ(serif.folder, sans.folder);
}

}  // namespace
