// "engine.xml": fonts with their attribute rules and messages, the cull
// distance, the texture layouts handed to their registration points.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "orvix/engine/config.h"
#include "orvix/engine/shader_skin2_table.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/non_finite_cases.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Config;
using orvix::engine::FontConfig;

// One call of a layout hook. A component gives five values, id, x, y, w and h; a size gives as
// many numbers as the reader passed on.
struct LayoutCall {
  int table;
  std::vector<float> values;
};
std::vector<LayoutCall> g_layoutCalls;

// Config is a single instance that keeps its fonts from test to test. The fixture therefore notes
// the count at the start and addresses fonts relative to it, so tests do not depend on their
// order.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_layoutCalls.clear();
    orvix::engine::ConfigHooks hooks;
    hooks.textureLayoutComponent = [](int table, int32_t id, float x, float y, float w, float h) {
      g_layoutCalls.push_back({table, {float(id), x, y, w, h}});
    };
    hooks.textureLayoutSize = [](int table, const int32_t* numbers, int count) {
      LayoutCall call{table, {}};
      for (int i = 0; i < count; ++i) call.values.push_back(float(numbers[i]));
      g_layoutCalls.push_back(call);
    };
    Config::setHooks(hooks);
    first_ = Config::instance().fontCount();
  }
  // The hooks live in the shared instance, so they are emptied again to keep later tests from
  // writing to the log here.
  void TearDown() override { Config::setHooks({}); }
  const FontConfig* font(size_t i) { return Config::instance().getFont(first_ + i); }

  size_t first_ = 0;
  CaptureAppender log_;
};

// The attributes are pasted into one font element; the other members are the record and the exact
// messages expected from it.
struct FontCase {
  const char* label;
  std::string attributes;
  int32_t codePage;
  int32_t subFamily;
  int32_t boldSize;
  int32_t italicLean;
  float shadowX;
  int32_t renderMode;
  bool advance;
  std::vector<std::string> messages;
};

TEST_F(ConfigTest, FontAttributesFollowTheirRules) {
  // Code page 936 is the default, and an unknown charset falls back to it without a message.
  // Unknown sub families and render modes give 0 and a message. Sub family names are matched by
  // exact case, so "Bold" is unknown, while the charset is found in small letters too. A missing
  // size or offset is reported only for a sub family that uses it.
  const FontCase cases[] = {
      {"plain", R"(name="f" file="a.ttf" style="s" size="12")", 936, 0, 0, 0, 0, 0, true, {}},
      {"big5 in small letters", R"(name="f" charset="cc_cp950")", 950, 0, 0, 0, 0, 0, true, {}},
      {"other charset", R"(name="f" charset="CC_ISO8859_1")", 936, 0, 0, 0, 0, 0, true, {}},
      {"bold italic with sizes",
       R"(name="f" subfamily="bold_italic" boldsize="2" italiclean="3" noadvance="1")",
       936,
       6,
       2,
       3,
       0,
       0,
       false,
       {}},
      {"bold italic without sizes",
       R"(name="bi" subfamily="bold_italic")",
       936,
       6,
       0,
       0,
       0,
       0,
       true,
       {"[IteratorEngineConfig]: no attribute <boldsize>! fontname<bi> \r\n",
        "[IteratorEngineConfig]: no attribute <italiclean>! fontname<bi> \r\n"}},
      {"shadow",
       R"(name="sh" subfamily="shadow" shadowoffsetx="1.5")",
       936,
       16,
       0,
       0,
       1.5f,
       0,
       true,
       {"[IteratorEngineConfig]: no attribute <shadowoffsety>! fontname<sh> \r\n"}},
      {"unknown sub family",
       R"(name="u" subfamily="Bold")",
       936,
       0,
       0,
       0,
       0,
       0,
       true,
       {"[IteratorEngineConfig]: invalid sub_family<Bold>! fontname<u> \r\n"}},
      {"render modes", R"(name="m" rendermode="mono")", 936, 0, 0, 0, 0, 2, true, {}},
      {"unknown render mode",
       R"(name="r" rendermode="fancy")",
       936,
       0,
       0,
       0,
       0,
       0,
       true,
       {"[IteratorEngineConfig]: invalid rendermode<fancy>! fontname<r> \r\n"}},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The log collects over the whole test, so it is emptied to leave only this case's messages
    // for the comparison at the end.
    log_.clear();
    // Each reading appends to the fonts already there, so the new record's index is the count
    // before it.
    const size_t before = Config::instance().fontCount();
    ASSERT_TRUE(Config::instance().initializeFromText(
        engineXml("<configfont><font " + c.attributes + "/></configfont>")));
    ASSERT_EQ(Config::instance().fontCount(), before + 1);
    const FontConfig* f = Config::instance().getFont(before);
    EXPECT_EQ(f->codePage, c.codePage);
    EXPECT_EQ(f->subFamily, c.subFamily);
    EXPECT_EQ(f->boldSize, c.boldSize);
    EXPECT_EQ(f->italicLean, c.italicLean);
    EXPECT_FLOAT_EQ(f->shadowOffsetX, c.shadowX);
    EXPECT_EQ(f->renderMode, c.renderMode);
    EXPECT_EQ(f->advance, c.advance);
    // Compares the whole list in order, so an additional message fails the case as much as a
    // missing one.
    EXPECT_EQ(log_.messages(), c.messages);
  }
}

TEST_F(ConfigTest, OneRecordPerNamedFontAndFamiliesCarryOver) {
  ASSERT_TRUE(Config::instance().initializeFromText(engineXml(
      R"(<culldis value="80"/><configfont><font name="a" family="Sans"/><font file="x"/>)"
      R"(<font name="b"/><other name="c"/><font name="d" family="Serif"/></configfont>)")));
  // Of the five children, the font without a name and the element that is not a font make no
  // record, which leaves a, b and d.
  EXPECT_EQ(Config::instance().fontCount(), first_ + 3);
  EXPECT_EQ(font(0)->family, "Sans");
  EXPECT_EQ(font(1)->name, "b");
  // The second font names no family and takes "Sans" from the one before it. The nameless font in
  // between does not reset it.
  EXPECT_EQ(font(1)->family, "Sans");
  EXPECT_EQ(font(2)->family, "Serif");
  // An index past the last font gives null.
  EXPECT_EQ(Config::instance().getFont(first_ + 3), nullptr);
  EXPECT_FLOAT_EQ(Config::instance().getCullDistance(), 80.0f);
  // Puts the distance back, since the shared instance would carry 80 into the next test.
  Config::instance().setCullDistance(50.0f);
}

// The default cull distance from "engine.xml" or a setting: one that is no
// number keeps the distance it had.
TEST_F(ConfigTest, ACullDistanceThatIsNotFiniteIsRefused) {
  Config::instance().setCullDistance(50.0f);
  for (const char* bad : orvix::test::kNonFiniteTexts) {
    log_.clear();
    // A refused distance does not fail the reading: the call still returns true and only logs an
    // error.
    ASSERT_TRUE(Config::instance().initializeFromText(
        engineXml(std::string("<culldis value=\"") + bad + "\"/>")));
    Config::instance().setCullDistance(orvix::test::NonFiniteValue(bad));
    EXPECT_FLOAT_EQ(Config::instance().getCullDistance(), 50.0f) << bad;
    const std::vector<std::string> errors = log_.errorMessages();
    // One error from each way in, first the file and then the setter, each with its own prefix.
    ASSERT_EQ(errors.size(), 2u) << bad;
    EXPECT_EQ(errors[0].rfind("[Config::initialize culldis] refused (", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("[Config::setCullDistance] refused (", 0), 0u) << errors[1];
  }
}

TEST_F(ConfigTest, WrongRootIsReportedAndChangesNothing) {
  // The second argument replaces the root element's name. The font inside is well formed, so an
  // unchanged count shows that the root is checked before any child is read.
  EXPECT_FALSE(Config::instance().initializeFromText(
      engineXml("<configfont><font name=\"a\"/></configfont>", "settings")));
  EXPECT_EQ(Config::instance().fontCount(), first_);
  EXPECT_EQ(
      log_.messages(),
      std::vector<std::string>{
          "[Config::initialize]: Parse the file <engine.xml> failed, root != \"engine\".\r\n"});
}

TEST_F(ConfigTest, MissingFileIsAnError) {
  // Nothing is mounted with an "engine.xml" at this point. The test that does mount one takes it
  // away again, which keeps this one independent of the order.
  EXPECT_FALSE(Config::instance().initialize());
  EXPECT_TRUE(log_.contains("[Config::initialize] open engine.xml failed.\r\n"));
}

// Missing numbers used to be left undefined; they read as 0.
TEST_F(ConfigTest, TextureLayoutsReadMissingValuesAsZero) {
  ASSERT_TRUE(Config::instance().initializeFromText(
      engineXml(R"(<config_character_texture_layout size="7,8">)"
                R"(<component id="1" x="5" w="2"/><component id="2" y="4"/><component x="9"/>)"
                R"(</config_character_texture_layout>)"
                R"(<config_character_cv_texture_layout size="1,2"/>)")));
  // Two components, the first table's size and the second table's size. The component without an
  // id is skipped, and a table's size is reported after its components.
  ASSERT_EQ(g_layoutCalls.size(), 4u);
  EXPECT_EQ(g_layoutCalls[0].values, (std::vector<float>{1, 5, 0, 2, 0}));
  // The second component gives neither x nor w and still has 5 and 2, carried over from the first.
  // Only a value that no component has given yet, such as h, is 0.
  EXPECT_EQ(g_layoutCalls[1].values, (std::vector<float>{2, 5, 4, 2, 0}));
  // The reader passes four numbers for this table and six for the other, and fills those missing
  // from the text with 0.
  EXPECT_EQ(g_layoutCalls[2].values, (std::vector<float>{7, 8, 0, 0}));
  EXPECT_EQ(g_layoutCalls[3].table, 1);
  EXPECT_EQ(g_layoutCalls[3].values, (std::vector<float>{1, 2, 0, 0, 0, 0}));
}

TEST_F(ConfigTest, InitializeReadsEngineXmlFromTheMountedConfigFolder) {
  // The result is ignored on purpose: the kernel server is shared, and an earlier test may have
  // started it.
  q5Kernel_GetKernelServer()->Initialize();  // false when already done
  TempDir disk;
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before it is mounted and read.
  std::ofstream(disk.path() / "engine.xml", std::ios::binary)
      << engineXml(R"(<culldis value="65"/><configfont><font name="mounted" size="14"/>)"
                   R"x(</configfont><shader_skin2><map shader="rock" skin2="createSkin2_Rock()"/>)x"
                   R"(</shader_skin2>)");
  q5Kernel_CreateDirectory("/data");
  q5Kernel_CreateDirectory("/data/config");
  ASSERT_TRUE(
      q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()));
  // The table is global, so an entry for "rock" left by someone else could hide a failure to read
  // this one.
  orvix::engine::clearShaderSkin2Table();
  // The result is kept and checked only after the unmount. A failed ASSERT leaves the test at once
  // and would leave the folder mounted for the tests that follow.
  const bool read = Config::instance().initialize();
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
  ASSERT_TRUE(read);
  ASSERT_EQ(Config::instance().fontCount(), first_ + 1);
  EXPECT_EQ(font(0)->name, "mounted");
  EXPECT_EQ(font(0)->size, 14);
  EXPECT_FLOAT_EQ(Config::instance().getCullDistance(), 65.0f);
  ASSERT_NE(orvix::engine::findShaderSkin2("rock"), nullptr);
  EXPECT_EQ(*orvix::engine::findShaderSkin2("rock"), "createSkin2_Rock()");
  // A complete reading logs nothing at all, not even a notice.
  EXPECT_TRUE(log_.messages().empty());
  Config::instance().setCullDistance(50.0f);
  orvix::engine::clearShaderSkin2Table();
}

// Children with both names fill the table, a later one replacing an
// earlier one; a child lacking either is skipped. A registered reader takes
// the element instead, and its result is the reading's.
TEST_F(ConfigTest, ShaderSkin2TableTakesCompleteChildren) {
  orvix::engine::clearShaderSkin2Table();
  ASSERT_TRUE(Config::instance().initializeFromText(
      engineXml(R"x(<shader_skin2><a shader="water" skin2="createSkin2_Water_NoRefl()"/>)x"
                R"x(<b shader="lava"/><c skin2="createSkin2_NoTex()"/>)x"
                R"x(<d shader="stone" skin2=""/><e shader="water" skin2="createSkin2_Water()"/>)x"
                R"(</shader_skin2>)")));
  // Only "water" and "stone" count: "lava" has no skin2 and the third child has no shader.
  EXPECT_EQ(orvix::engine::shaderSkin2Count(), 2u);
  ASSERT_NE(orvix::engine::findShaderSkin2("water"), nullptr);
  EXPECT_EQ(*orvix::engine::findShaderSkin2("water"), "createSkin2_Water()");
  ASSERT_NE(orvix::engine::findShaderSkin2("stone"), nullptr);
  // An attribute that is present but empty counts as given, so the entry exists with an empty
  // text.
  EXPECT_EQ(*orvix::engine::findShaderSkin2("stone"), "");
  EXPECT_EQ(orvix::engine::findShaderSkin2("lava"), nullptr);
  // Shader names are looked up by exact case.
  EXPECT_EQ(orvix::engine::findShaderSkin2("Water"), nullptr);

  orvix::engine::ConfigHooks hooks;
  hooks.readShaderSkin2Table = [](TiXmlElement*) { return false; };
  // Replaces the fixture's hooks as a whole; the layout hooks are not needed here.
  Config::setHooks(hooks);
  orvix::engine::clearShaderSkin2Table();
  // The element is complete and would fill the table, so the false result and the empty table both
  // show that the hook was used in place of the built-in reader.
  EXPECT_FALSE(Config::instance().initializeFromText(
      engineXml(R"(<shader_skin2><a shader="x" skin2="y"/></shader_skin2>)")));
  EXPECT_EQ(orvix::engine::shaderSkin2Count(), 0u);
}

// Reads the shared instance, so it holds only while no test in the same process changes these
// paths or the terrain distance.
TEST_F(ConfigTest, InitialValues) {
  EXPECT_EQ(Config::instance().getGuiPath(), "/data/gui/");
  EXPECT_EQ(Config::instance().getConfigPath(), "/data/config/");
  EXPECT_EQ(Config::instance().getGameConfigPath(), "/game/config/");
  EXPECT_FLOAT_EQ(Config::instance().getTerrainLoadDistance(), 40.0f);
}

}  // namespace
}  // namespace orvix::test
