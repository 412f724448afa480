// The GUI manager's fonts: files through the virtual file system, the
// configured fonts with the default system font in place of one that cannot
// be loaded, and the look-up by name.

#include "gui_node_fixture.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/flat_files.h"
#include "platform/fonts.h"
#include "support/capture_appender.h"
#include "support/engine_xml_writer.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::engine;
using orvix::test::ConfigFontPlan;

// SetUp copies this file into its own folder, so a machine without it fails there with the install
// hint instead of in the middle of a test.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each test gets a fresh folder mounted at "/font" with one genuine font and one file that only
// has a font's extension. A failed ASSERT in SetUp skips the test body, but TearDown still runs.
class GUIFontsTest : public orvix::test::GuiNodeTest {
 protected:
  void SetUp() override {
    GuiNodeTest::SetUp();
    ASSERT_TRUE(platform::useFontConfiguration(nullptr));
    ASSERT_TRUE(q5Font_Init());
    const std::string bytes = orvix::test::ReadWholeFile(kDejaVuSans);
    ASSERT_FALSE(bytes.empty()) << "scripts/install-deps installs fonts-dejavu-core";
    folder_.write("DejaVuSans.ttf", bytes);
    folder_.write("notafont.ttf", "these bytes are no font");
    q5Kernel_CreateDirectory("/font");
    ASSERT_TRUE(q5Kernel_MountVFS("/font", 2, folder_.root().c_str()));
  }
  void TearDown() override {
    // The manager holds font handles, so it goes while the font library is still up. The fallback
    // font is cleared next, so that no handle from this test stays set for the following one.
    GUIManager::destroyInstance();
    set_fallback_font(nullptr);
    ovFont_Shutdown();
    GuiNodeTest::TearDown();
  }

  // A fixture member, so it is destroyed after TearDown, when the manager and the fonts are gone.
  orvix::test::TempDir folder_;
};

TEST_F(GUIFontsTest, LoadFontSaysWhyAFileIsRefused) {
  GUIManager& manager = GUIManager::instance();
  orvix::test::CaptureAppender log;
  EXPECT_TRUE(manager.LoadFont("/font/DejaVuSans.ttf"));
  // Two different refusals with a line each: this path leads to no file, while notafont.ttf below
  // exists but does not parse. The log texts are matched literally, with their uneven spacing.
  EXPECT_FALSE(manager.LoadFont("/font/absent.ttf"));
  EXPECT_TRUE(log.contains("GUIManager::LoadFont]: Can't seek the font file </font/absent.ttf>."));
  EXPECT_FALSE(manager.LoadFont("/font/notafont.ttf"));
  EXPECT_TRUE(log.contains("GUIManager::LoadFont]:invalid font file </font/notafont.ttf>."));
}

TEST_F(GUIFontsTest, ConfiguredFontsLoadAndAMissingOneTakesTheDefaultSystemFont) {
  ConfigFontPlan label{"labelfont", "DejaVuSans.ttf", 14};
  // SetUp writes no missing.ttf, so this entry has to take the substitute.
  ConfigFontPlan title{"titlefont", "missing.ttf", 20};
  ASSERT_TRUE(Config::instance().initializeFromText(orvix::test::WriteEngineXml({label, title})));
  GUIManager& manager = GUIManager::instance();
  orvix::test::CaptureAppender log;
  manager.createFonts();
  manager.createFonts();  // once only
  ASSERT_EQ(manager.fonts().size(), 2u);
  orvix::font::FontHandle labelFont = manager.fonts().at("labelfont");
  orvix::font::FontHandle titleFont = manager.fonts().at("titlefont");
  ASSERT_NE(labelFont, nullptr);
  ASSERT_NE(titleFont, nullptr);
  // The size comes from the plan, so the substitute face still opens at the configured 20.
  EXPECT_EQ(ovFont_GetFontSize(titleFont), 20);
  // Code page 936: the face that covers Chinese stands in.
  platform::FontMatch chinese;
  // The expected face is asked from the platform, which keeps the test independent of the fonts a
  // machine has.
  ASSERT_TRUE(platform::findSystemFont(platform::SystemFont::LocalChinese, chinese));
  EXPECT_TRUE(log.contains("find sys font: " + chinese.family));
  EXPECT_NE(manager.defaultSystemFont().find(chinese.fileName), std::string::npos);

  // Null and an unknown name both give the first font by name: "labelfont" sorts before
  // "titlefont".
  EXPECT_EQ(manager.findFont(nullptr), labelFont);
  EXPECT_EQ(manager.findFont("titlefont"), titleFont);
  EXPECT_EQ(manager.findFont("nosuchfont"), labelFont) << "the first font by name";
  EXPECT_EQ(FindGUIFont("titlefont"), titleFont) << "the text segments' lookup";
  EXPECT_EQ(manager.internalFontName(), "times.ttf");
}

}  // namespace

namespace {

TEST_F(GUIFontsTest, ALongCaptionIsCutToItsAreaAndCentred) {
  ConfigFontPlan label{"labelfont", "DejaVuSans.ttf", 14};
  ASSERT_TRUE(Config::instance().initializeFromText(orvix::test::WriteEngineXml({label})));
  GUIManager::instance().createFonts();
  WidgetRef button = make("button", {10, 10, 90, 24});
  button->setCaption("A caption far too long for its button");
  WidgetRef fitting = make("button", {10, 50, 200, 24});
  fitting->setCaption("OK");
  frame();

  NodeContainerV* cut = nodeOf(button.get());
  const std::u16string& shown = cut->getWideText();
  // Guards the substr below: with fewer than 3 units the unsigned subtraction would wrap round.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
  EXPECT_LT(shown.size(), button->getCaptionW().size());
  int32_t x = 0, y = 0, width = 0, height = 0;
  cut->getTextExtent(&x, &y, &width, &height);
  EXPECT_LE(width, cut->textArea()[2]);
  // One unit more would not have fitted.
  const std::u16string longer = button->getCaptionW().substr(0, shown.size() - 2) + u"...";
  // With 12 units shown, 9 come from the caption and 3 are dots; the longer text takes 10 and the
  // dots. Its width, in measured[2], must exceed the area, which proves the cut is the longest
  // that fits.
  int32_t measured[4];
  cut->measureText(longer.c_str(), static_cast<int32_t>(longer.size()), "labelfont", measured);
  EXPECT_GT(measured[2], cut->textArea()[2]);

  NodeContainerV* whole = nodeOf(fitting.get());
  EXPECT_EQ(whole->getWideText(), u"OK");
  whole->getTextExtent(&x, &y, &width, &height);
  // Integer division: a text 21 wide would start at 10 + 89 + 1 = 100.
  EXPECT_EQ(whole->getX(), 10 + (200 - width) / 2 + 1) << "centred in the area";
}

}  // namespace

namespace {

// "/fontsys" shows the folder of the system's stand-in for the internal
// font "times.ttf": Liberation Serif, from fonts-liberation2.
TEST_F(GUIFontsTest, SystemFontsFolderIsMountedWithTheSerifStandIn) {
  GUIManager& manager = GUIManager::instance();
  ASSERT_TRUE(manager.mountSystemFonts());
  platform::FontMatch serif;
  ASSERT_TRUE(platform::findSystemFont(platform::SystemFont::Serif, serif));
  EXPECT_EQ(serif.family, "Liberation Serif") << "scripts/install-deps installs fonts-liberation2";
  const std::string path = "/fontsys/" + serif.fileName;
  EXPECT_TRUE(q5Kernel_IsFileReady(path.c_str()));
  orvix::test::CaptureAppender log;
  EXPECT_TRUE(manager.LoadFont(path.c_str()));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(manager.LoadFont("/fontsys/no-such-face.ttf"));
  EXPECT_TRUE(log.contains("Can't seek the font file </fontsys/no-such-face.ttf>."));

  // The internal font is loaded from there on the first font creation.
  ASSERT_TRUE(Config::instance().initializeFromText(orvix::test::WriteEngineXml({})));
  // Drops the refusal provoked above, so that only lines from createFonts count.
  log.clear();
  manager.createFonts();
  EXPECT_FALSE(log.contains(path)) << "no line refuses the internal font";
  EXPECT_EQ(manager.internalFontName(), "times.ttf");
}

TEST_F(GUIFontsTest, DestroyInstanceTwiceDoesNothingTheSecondTime) {
  GUIManager* first = &GUIManager::instance();
  EXPECT_EQ(&GUIManager::instance(), first);
  // From here on the pointer taken above dangles and is not used again.
  GUIManager::destroyInstance();
  GUIManager::destroyInstance();
  // A new manager is told by its empty state, not by its address, which the allocator may hand out
  // again.
  GUIManager& second = GUIManager::instance();
  EXPECT_FALSE(second.isInitialized());
  EXPECT_TRUE(second.fonts().empty());
}

}  // namespace
