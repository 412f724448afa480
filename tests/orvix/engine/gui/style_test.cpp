// Reading "guistyle.xml" and looking styles up with their fallbacks.
#include <tinyxml.h>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::engine;
using orvix::test::FirstGuiStyleFixture;
using orvix::test::GuiTest;
using orvix::test::StyleGroupPlan;
using orvix::test::StylePart;
using orvix::test::WriteGuiStyleXml;
using Rect = std::vector<int32_t>;

// Copies the four numbers x, y, width, height into a vector that compares and prints as a whole.
// What an index stands for depends on the control's type and the style's render mode.
Rect partOf(const GUIStyle& style, int index) {
  return Rect(style.parts[index], style.parts[index] + 4);
}

// The lookup gives a reference in every case; a failed one shows as the record named "null", not
// as a null pointer.
const GUIStyle& styleOf(const char* type, const char* name) {
  return GUIStyleMgr::instance().findStyle(type, name);
}

using Styles = GuiTest;

// An unknown name falls back to the type's "default". An unknown type, or a type without a
// "default", ends at the null style, and null arguments take the same path.
TEST_F(Styles, LookUpsFallBackToDefaultThenNull) {
  struct Case {
    const char* type;
    const char* name;
    const char* found;
  };
  // clang-format off
  const Case cases[] = {
    {"button", "pressed", "default"},
    {"button", nullptr, "default"},
    {"window", "plain", "plain"},
    {"nosuchtype", "default", "null"},
    {"label", nullptr, "null"},
    {nullptr, nullptr, "null"},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(styleOf(c.type, c.name).name, c.found)
        << (c.type ? c.type : "(null)") << "/" << (c.name ? c.name : "(null)");
  // Here the type exists but has no "default" to fall back to, unlike the unknown type in the
  // table.
  GUIStyleMgr::instance().loadGUIStyleText(
      WriteGuiStyleXml({{"nodefault", {{"other", "normal", "", {}}}}}));
  // Compares addresses: the answer has to be the one shared null record, not merely a style with
  // the same name.
  EXPECT_EQ(&styleOf("nodefault", "default"), &GUIStyleMgr::instance().nullStyle());
  EXPECT_EQ(styleOf("nodefault", "missing").name, "null");
}

TEST_F(Styles, FramePartsByRenderMode) {
  const GUIStyle& button = styleOf("button", "default");
  EXPECT_EQ(button.renderMode, kRenderNormal);
  EXPECT_EQ(button.imageFile, "gui/button.tga");
  EXPECT_EQ(partOf(button, 1), (Rect{0, 0, 32, 16})) << "a missing state copies \"enable\"";
  EXPECT_EQ(partOf(button, 2), (Rect{0, 32, 32, 16}));
  EXPECT_EQ(partOf(button, 3), (Rect{0, 0, 32, 16}));
  const GUIStyle& window = styleOf("window", "default");
  EXPECT_EQ(window.renderMode, kRenderNine);
  // In nine-part mode the first nine indices are pieces of the frame, and 4 is the middle one.
  EXPECT_EQ(partOf(window, 4), (Rect{8, 8, 16, 16}));
  EXPECT_EQ(partOf(window, 1), (Rect{0, 0, 0, 0})) << "a missing nine-part piece is zero";
}

TEST_F(Styles, TypeSpecificParts) {
  const GUIStyle& window = styleOf("window", "default");
  // The buttons come after the frame's own parts, so a nine-part window has its close button at 9
  // and its help button at 10. In normal mode the frame needs four and the close button is at 4,
  // as the clamping test below shows.
  EXPECT_EQ(partOf(window, 9), (Rect{-20, 4, 16, 16}));
  // The fifth and sixth numbers of the close button's rectangle go to the extra fields.
  EXPECT_EQ(window.extra[0], 1);
  EXPECT_EQ(window.extra[1], 0);
  EXPECT_EQ(window.styleName1, "closebox");
  EXPECT_EQ(partOf(window, 10), (Rect{-40, 4, 16, 16})) << "blanks after the commas";
  const GUIStyle& check = styleOf("checkbox", "default");
  EXPECT_EQ(partOf(check, 4), partOf(check, 0)) << "uncheckmouseon copies uncheckenable";
  EXPECT_EQ(partOf(check, 5), partOf(check, 1));
  EXPECT_EQ(check.extra[0], 1);
  const GUIStyle& three = styleOf("checkbox", "three");
  // The three-piece style leaves gaps in the numbering: 0 and 2 are filled here while 1 stays
  // zero, so code drawing it cannot walk the parts one after another.
  EXPECT_EQ(partOf(three, 0), (Rect{0, 0, 4, 16}));
  EXPECT_EQ(partOf(three, 1), (Rect{0, 0, 0, 0})) << "the partition part is replaced";
  EXPECT_EQ(partOf(three, 2), (Rect{8, 0, 4, 16}));
  EXPECT_EQ(partOf(three, 16), (Rect{4, 48, 4, 16}));
  const GUIStyle& bar = styleOf("scrollbar", "default");
  EXPECT_EQ(bar.renderMode, kRenderNull);
  EXPECT_EQ(partOf(bar, 5), (Rect{24, 0, 12, 10}));
  const GUIStyle& cell = styleOf("cell", "default");
  EXPECT_EQ(cell.renderMode, kRenderNormal) << "cells are always normal";
  EXPECT_EQ(partOf(cell, 11), (Rect{1, 2, 3, 4}));
  const GUIStyle& list = styleOf("listbox", "default");
  EXPECT_EQ(list.styleName1, "listbar");
  // For a list box this field holds a render mode, while for a window it belongs to the close
  // button. It can be read only with the type in mind.
  EXPECT_EQ(list.extra[0], kRenderThree);
  EXPECT_EQ(partOf(styleOf("progressbar", "default"), 4), (Rect{0, 8, 100, 8}));
  const GUIStyle& page = styleOf("pagebar", "default");
  EXPECT_EQ(partOf(page, 9), (Rect{0, 0, 9, 9}));
  EXPECT_EQ(partOf(page, 12), (Rect{9, 0, 9, 9}));
}

TEST_F(Styles, NumbersAreClampedWhenRead) {
  GUIStyleMgr::instance().loadGUIStyleText(
      WriteGuiStyleXml({{"window",
                         {{"huge",
                           "normal",
                           "",
                           {StylePart("enable", "99999999999,-99999999999,40000,-3"),
                            {"closebutton", {{"rect", "-2147483648,0,5,5,2147483647,-7"}}}}}}}}));
  const GUIStyle& huge = styleOf("window", "huge");
  // Numbers are held between -16384 and 16384. The first two would not fit in 32 bits at all;
  // 40000 would, but is cut as well, and -3 passes unchanged.
  EXPECT_EQ(partOf(huge, 0), (Rect{16384, -16384, 16384, -3}));
  EXPECT_EQ(partOf(huge, 4), (Rect{-16384, 0, 5, 5}));
  EXPECT_EQ(huge.extra[0], 16384);
  EXPECT_EQ(huge.extra[1], -7);
}

TEST_F(Styles, GroupsAfterTheFirstGuiElementAnyNameAndSkippedEntries) {
  std::vector<StyleGroupPlan> groups = {
      {"", {{"lost", "normal", "", {}}}},
      {"edit", {{"", "normal", "", {}}, {"kept", "normal", "", {}, "anything"}}},
      {"list", {{"late", "normal", "", {}}}, "sibling"},
  };
  GUIStyleMgr::instance().loadGUIStyleText(WriteGuiStyleXml(groups));
  EXPECT_EQ(styleOf("edit", "kept").name, "kept");
  EXPECT_EQ(styleOf("list", "late").name, "late") << "a later sibling of any name is a group";
  // Two entries were written for this group, and the one without a name was dropped, so just
  // "kept" counts.
  EXPECT_EQ(GUIStyleMgr::instance().groups().at("edit").size(), 1u);
}

TEST_F(Styles, ReloadUpdatesInPlaceAndKeepsTheImage) {
  // Taken before the reload, since a control holds its style by address and a record moved by the
  // reload would leave it pointing at the wrong place.
  const GUIStyle* before = &styleOf("button", "default");
  GUIStyleMgr::instance().loadGUIStyleText(
      WriteGuiStyleXml({{"button", {{"default", "partition_three", "", {}}}}}));
  EXPECT_EQ(&styleOf("button", "default"), before) << "records stay where controls hold them";
  EXPECT_EQ(before->renderMode, kRenderThree);
  EXPECT_EQ(before->imageFile, "gui/button.tga");
  // The style manager is one shared instance, so the changed render mode of the button would
  // otherwise reach beyond this test.
  GUIStyleMgr::instance().loadGUIStyleText(WriteGuiStyleXml(FirstGuiStyleFixture()));
}

// Mounts a temporary folder into the virtual file system, so that the loader reads real files
// through the kernel's paths.
class StyleFiles : public GuiTest {
 public:
  void SetUp() override {
    GuiTest::SetUp();
    q5Kernel_CreateDirectory("/guistyles");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/guistyles", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }
  void TearDown() override {
    // Unmounts first, while the kernel set up by the base fixture and the folder member both still
    // exist.
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/guistyles");
    GuiTest::TearDown();
  }
  orvix::test::TempDir folder_;
};

TEST_F(StyleFiles, LoadsAFileAndLogsMissingOrOversizedOnes) {
  orvix::test::CaptureAppender log;
  folder_.write("guistyle.xml",
                WriteGuiStyleXml({{"slider", {{"default", "normal", "slider.tga", {}}}}}));
  EXPECT_TRUE(GUIStyleMgr::instance().loadGUIStyle("/guistyles/guistyle.xml"));
  EXPECT_EQ(styleOf("slider", nullptr).imageFile, "slider.tga");
  GUIStyleMgr::setConfigFolder("/guistyles/");
  EXPECT_TRUE(GUIStyleMgr::instance().loadGUIStyle(""));
  // The folder is a static setting that outlives the test, so it is set back as soon as the load
  // that needs it is done.
  GUIStyleMgr::setConfigFolder("");
  EXPECT_FALSE(GUIStyleMgr::instance().loadGUIStyle("/guistyles/missing.xml"));
  EXPECT_TRUE(log.contains("[GUIStyleMgr::loadGUIStyle]: load failed./guistyles/missing.xml.\r\n"));
  // One byte above the limit, the smallest size that has to be refused.
  folder_.write("huge.xml", std::string(static_cast<size_t>(kStyleFileLimit) + 1, ' '));
  EXPECT_FALSE(GUIStyleMgr::instance().loadGUIStyle("/guistyles/huge.xml"));
  EXPECT_TRUE(log.contains("file too large./guistyles/huge.xml"));
  // A file that can be read but holds no element counts as a failed load, just like a missing one.
  folder_.write("empty.xml", "no element here");
  EXPECT_FALSE(GUIStyleMgr::instance().loadGUIStyle("/guistyles/empty.xml"));
}

}  // namespace
