// Layout files in both forms read into dialogs: placement by the anchoring
// rule, automatic names, multi-instance suffixes, reload reuse, and the
// bounds on file size and nesting.
#include <tinyxml.h>

#include <climits>
#include <string>

#include "dialog_fixture.h"
#include "orvix/engine/gui/dialog_layout.h"
#include "support/non_finite_cases.h"

namespace layout_file_tests {

using orvix::engine::AnchorRect;
using orvix::engine::CDlgBase;
using orvix::engine::CDlgMgr;
using orvix::engine::DlgCtrlDetail;
using orvix::engine::GUI_window;
using orvix::engine::Widget;
using orvix::test::DialogTest;
using orvix::test::LayoutControl;
using orvix::test::WriteAttributeLayout;
using orvix::test::WriteElementLayout;

// One row of the table: values and flags hold x, y, width and height in that order, one flag word
// per value, and width and height are the parent's size.
struct AnchorCase {
  const char* what;
  std::array<int32_t, 4> values;
  std::array<uint32_t, 4> flags;
  int32_t width, height;
  std::array<int32_t, 4> expected;
};

TEST(LayoutAnchoring, TableOfCases) {
  // What the flags do to a value: 1 adds the parent's size (-110 + 400 = 290), 2 and 3 add half of
  // it, rounded down (101 gives 50 - 10 = 40, 51 gives 25 - 10 = 15), and 4 takes ten-thousandths
  // of it (5000 of 400 is 200). For a width, 1 with value 0 therefore fills the parent. In the
  // last row INT32_MIN + INT32_MAX is -1 and needs no clamping, unlike its neighbours.
  const AnchorCase cases[] = {
      {"bottom-right fixed pixels",
       {-110, -30, 100, 20},
       {1, 1, 8, 8},
       400,
       300,
       {290, 270, 100, 20}},
      {"fill the parent", {0, 0, 0, 0}, {0, 0, 1, 1}, 400, 300, {0, 0, 400, 300}},
      {"left edge 50 left of the right edge",
       {-50, 10, 40, 20},
       {1, 0, 0, 0},
       333,
       100,
       {283, 10, 40, 20}},
      {"right half by ten-thousandths",
       {5000, 0, 5000, 10000},
       {4, 0, 4, 4},
       400,
       300,
       {200, 0, 200, 300}},
      {"centre origin by shift", {-10, -10, 20, 20}, {2, 3, 0, 0}, 101, 51, {40, 15, 20, 20}},
      {"sums beyond the 32-bit range are clamped",
       {INT32_MAX, INT32_MIN, INT32_MAX, 0},
       {1, 1, 1, 0},
       INT32_MAX,
       INT32_MAX,
       {INT32_MAX, -1, INT32_MAX, 0}},
  };
  for (const AnchorCase& c : cases) {
    int32_t rect[4];
    AnchorRect(c.values.data(), c.flags.data(), c.width, c.height, rect);
    EXPECT_EQ((std::array<int32_t, 4>{rect[0], rect[1], rect[2], rect[3]}), c.expected) << c.what;
  }
  // The GUI scale touches only values without bit 2 or 3.
  orvix::engine::SetGUIScale(1.5f);
  // At scale 1.5 the values with flag 0 grow, 10 to 15 and 100 to 150, while those with flag 8
  // stay at 10 and 100.
  const int32_t values[4] = {10, 10, 100, 100};
  const uint32_t flags[4] = {0, 8, 0, 8};
  int32_t rect[4];
  // The scale is global and this test has no fixture to restore it. The checks are EXPECTs, which
  // do not leave the function, so the reset to 1.0 is reached even when one fails.
  AnchorRect(values, flags, 400, 300, rect);
  EXPECT_EQ(rect[0], 15);
  EXPECT_EQ(rect[1], 10);
  EXPECT_EQ(rect[2], 150);
  EXPECT_EQ(rect[3], 100);
  orvix::engine::SetGUIScale(1.0f);
  // Ten-thousandths of a huge parent are taken in 64 bits.
  const int32_t big[4] = {10000, 0, 0, 0};
  // The product 10000 * 2000000000 is far beyond 32 bits, although the result after the division
  // fits again.
  const uint32_t relative[4] = {4, 0, 0, 0};
  AnchorRect(big, relative, 2000000000, 1, rect);
  EXPECT_EQ(rect[0], 2000000000);
}

TEST(LayoutAnchoring, PercentRectInSixtyFourBits) {
  // PercentRect takes thousandths of an 800 x 600 area: x and width count against 800, y and
  // height against 600. So 500 gives 300, -1000 gives -800, and 1001 gives 600.6, cut to 600.
  // INT32_MAX gives 1717986917.6, cut likewise.
  const int32_t values[4] = {INT32_MAX, 500, -1000, 1001};
  int32_t rect[4];
  orvix::engine::PercentRect(values, rect);
  EXPECT_EQ(rect[0], 1717986917) << "no 32-bit overflow of the product";
  EXPECT_EQ(rect[1], 300);
  EXPECT_EQ(rect[2], -800);
  EXPECT_EQ(rect[3], 600) << "rounded toward zero";
}

// Adds nothing to the fixture; it gives the tests below their own suite name.
class LayoutFiles : public DialogTest {};

// The attribute form: anchors against the parent, windowz, show, enable,
// automatic names, and the dialog's window.
TEST_F(LayoutFiles, AttributeFormPlacesAndNames) {
  LayoutControl window{"window", "lfWindow", {20, 10, 200, 100}, {0, 0, 8, 8}};
  // Both size flags are 1 with value 0, so the button takes the window's full 200 x 100.
  window.children.push_back({"button", "lfFill", {0, 0, 0, 0}, {0, 0, 1, 1}});
  window.children.push_back({"button", "lfRight", {-50, 10, 40, 20}, {1, 0, 0, 0}});
  // The empty name makes the dialog invent one. Its place comes from ten-thousandths of the
  // window: x and width are half of 200, the height is all of 100.
  window.children.push_back({"label", "", {5000, 0, 5000, 10000}, {4, 0, 4, 4}});
  LayoutControl hidden{"button", "lfHidden", {1, 2, 3, 4}};
  hidden.attributes = {{"show", "0"}, {"enable", "0"}, {"windowz", "5"}};
  window.children.push_back(hidden);
  const std::string file = writeLayout("attr.xml", WriteAttributeLayout({window}, 2, 1));
  // Read before Create because the automatic name is built from it. The label is the fourth
  // control read, after the window and two named buttons, and gets counter + 3: named controls use
  // up a number too.
  const int32_t counter = CDlgBase::autoIdCounter();

  CDlgBase dialog;
  ASSERT_TRUE(dialog.Create(file.c_str(), true, false));
  EXPECT_TRUE(log_.contains("[CDlgBase::Create]["));
  ASSERT_NE(dialog.getWindow(), nullptr);
  EXPECT_STREQ(dialog.getWindow()->GetObjectName(), "lfWindow");
  EXPECT_TRUE(dialog.getAlwaysShow());
  EXPECT_TRUE(dialog.isShow());
  EXPECT_EQ(rectOf(dialog.getWindow()), (std::vector<int32_t>{20, 10, 200, 100}));
  EXPECT_EQ(rectOf(dialog.findCtrl("lfFill")), (std::vector<int32_t>{0, 0, 200, 100}));
  EXPECT_EQ(rectOf(dialog.findCtrl("lfRight")), (std::vector<int32_t>{150, 10, 40, 20}));
  const std::string autoName = "CDlgBase::AutoID(" + std::to_string(counter + 3) + ")";
  Widget* label = dialog.findCtrl(autoName.c_str());
  ASSERT_NE(label, nullptr) << autoName;
  EXPECT_EQ(rectOf(label), (std::vector<int32_t>{100, 0, 100, 100}));
  Widget* plain = dialog.findCtrl("lfFill");
  EXPECT_EQ(plain->getWindowZ(), 3);
  EXPECT_TRUE(plain->isShown());
  EXPECT_TRUE(plain->isEnabled());
  EXPECT_EQ(plain->getOwnerDialog(), &dialog);
  Widget* odd = dialog.findCtrl("lfHidden");
  EXPECT_FALSE(odd->isShown());
  EXPECT_FALSE(odd->isEnabled());
  EXPECT_EQ(odd->getWindowZ(), 5);
  EXPECT_EQ(dialog.GetDlgCtrlDetail(odd)->enabled, 0);
  // The window has a record of its own, next to those of its four children.
  EXPECT_EQ(dialog.controls().size(), 5u);
  // The parent grows: controls follow on relayout, a moved window stays.
  const int32_t bigger[4] = {60, 60, 300, 100};
  // Only the width changes, 200 to 300, so the right-anchored button moves to 300 - 50 = 250 and
  // the filling one becomes 300 wide. The sizes come from the parent's present rect, not from the
  // layout file.
  dialog.getWindow()->setRect(bigger);
  dialog.relayoutChildren(dialog.getWindow());
  EXPECT_EQ(rectOf(dialog.findCtrl("lfRight")), (std::vector<int32_t>{250, 10, 40, 20}));
  EXPECT_EQ(rectOf(dialog.findCtrl("lfFill")), (std::vector<int32_t>{0, 0, 300, 100}));
  // The size returns to the 200 x 100 of the file in both calls; the argument decides whether the
  // position does as well. That lets a window the user has moved stay where it is.
  dialog.OnResize(false);
  EXPECT_EQ(rectOf(dialog.getWindow()), (std::vector<int32_t>{60, 60, 200, 100}))
      << "without applyPosition the window keeps its place";
  dialog.OnResize(true);
  EXPECT_EQ(rectOf(dialog.getWindow()), (std::vector<int32_t>{20, 10, 200, 100}));
  // This dialog lives on the stack, so it is taken off the manager's list here, before TearDown's
  // destroyAll works through what is still registered.
  CDlgMgr::instance().removeDialog(&dialog);
}

// The element form: root without "version" and with version 0, percentrect,
// alignment and the zero-size rule; a "window" holding "image" in the
// attribute form logs one invalid-type line.
TEST_F(LayoutFiles, ElementFormAndVersions) {
  for (bool versionZero : {false, true}) {
    LayoutControl window{"window", versionZero ? "efWin0" : "efWin", {0, 0, 100, 50}};
    LayoutControl centred{"button", versionZero ? "efMid0" : "efMid", {1, 2, 30, 10}};
    centred.attributes = {{"alignH", "middle"}, {"alignV", "bottom"}};
    window.children = {centred};
    // The writer's text ends with the root's closing tag, so inserting before the last "</window>"
    // makes the extra label a child of the window.
    std::string text = WriteElementLayout({window}, versionZero);
    // A control with only "percentrect": drop the writer's rect child.
    text.insert(text.rfind("</window>"),
                "  <label id=\"" + std::string(versionZero ? "efPct0" : "efPct") +
                    "\"><percentrect value=\"500, 500, 0, 0\"/></label>\n");
    const std::string file = writeLayout(versionZero ? "elem0.xml" : "elem.xml", text);
    auto* dialog = new CDlgBase();
    ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
    // Alignment in the element form counts against the 320 x 240 GUI root, not the 100 x 50
    // window: middle gives 1 + 160 = 161 and bottom gives 2 + 240 = 242.
    EXPECT_EQ(rectOf(dialog->findCtrl(versionZero ? "efMid0" : "efMid")),
              (std::vector<int32_t>{161, 242, 30, 10}));
    // The position is 500 thousandths of 800 and of 600, so 400 and 300. A width and height of
    // zero become the GUI root's size, 320 x 240.
    EXPECT_EQ(rectOf(dialog->findCtrl(versionZero ? "efPct0" : "efPct")),
              (std::vector<int32_t>{400, 300, 320, 240}));
    CDlgMgr::instance().destroyDialog(dialog);
  }
  // The attribute form reads the same file shape differently.
  LayoutControl window{"window", "afWin", {0, 0, 100, 50}, {0, 0, 8, 8}};
  // The image child is read twice in this form: as the window's picture, which works, and as a
  // possible control, which fails with the log line. The line therefore does not mean that the
  // picture was lost.
  window.innerXml = "<image texture=\"a.tga\" rect=\"1,2,3,4\"/>";
  const std::string file = writeLayout("image.xml", WriteAttributeLayout({window}));
  log_.clear();
  auto* dialog = new CDlgBase();
  ASSERT_TRUE(dialog->Create(file.c_str(), false, false));
  EXPECT_TRUE(log_.contains("CDlgBase::readCtrl(/gui/image.xml), invalid type image"));
  EXPECT_EQ(dialog->getWindow()->getImageName(), "a.tga");
  EXPECT_EQ(dialog->GetDlgCtrlDetail(dialog->getWindow())->imageName, "a.tga");
  EXPECT_FALSE(dialog->isShow());
  CDlgMgr::instance().destroyDialog(dialog);
}

// Reloading: a control of the same name and class is kept and moved; one
// whose class changed is destroyed and made again.
TEST_F(LayoutFiles, ReloadReusesSameNamedControls) {
  LayoutControl window{"window", "rlWin", {0, 0, 200, 100}, {0, 0, 8, 8}};
  window.children.push_back({"button", "rlKeep", {1, 1, 10, 10}, {0, 0, 8, 8}});
  window.children.push_back({"button", "rlSwap", {2, 2, 10, 10}, {0, 0, 8, 8}});
  const std::string first = writeLayout("reload1.xml", WriteAttributeLayout({window}));
  // Same names in the second file, but one button has a new rect and the other a new type, which
  // covers both ways a reload can go.
  window.children[0].rect = {5, 6, 70, 8};
  window.children[1].type = "label";
  const std::string second = writeLayout("reload2.xml", WriteAttributeLayout({window}));

  CDlgBase dialog;
  ASSERT_TRUE(dialog.Create(first.c_str(), true, false));
  Widget* kept = dialog.findCtrl("rlKeep");
  // The serial is kept, not the pointer: the new label might be allocated where the destroyed
  // button was, and equal addresses would then prove nothing.
  const uint32_t oldSerial = dialog.findCtrl("rlSwap")->getSerial();
  ASSERT_NE(kept, nullptr);
  ASSERT_TRUE(dialog.load(second.c_str(), true));
  EXPECT_EQ(dialog.findCtrl("rlKeep"), kept);
  EXPECT_EQ(rectOf(kept), (std::vector<int32_t>{5, 6, 70, 8}));
  Widget* swapped = dialog.findCtrl("rlSwap");
  ASSERT_NE(swapped, nullptr);
  EXPECT_NE(swapped->getSerial(), oldSerial) << "the button was destroyed, a label made";
  EXPECT_STREQ(swapped->GetClassName(), "GUI_label");
  EXPECT_EQ(swapped->getParent(), dialog.getWindow());
  EXPECT_FALSE(dialog.isReloading());
  // Still three records, the window and two controls: the destroyed button's record did not stay
  // behind next to the label's.
  EXPECT_EQ(dialog.controls().size(), 3u);
  CDlgMgr::instance().removeDialog(&dialog);
}

// Multi-instance suffixes and findCtrl's prefix rule; a second dialog that
// names a control like the first gets that widget with the Warn line.
TEST_F(LayoutFiles, MultiInstanceNamesAndSharedNames) {
  LayoutControl window{"window", "miWin", {0, 0, 200, 100}, {0, 0, 8, 8}};
  window.children.push_back({"button", "btnOK", {1, 1, 10, 10}});
  const std::string text = WriteAttributeLayout({window});
  TiXmlDocument document;
  document.Parse(text.c_str());
  CDlgBase dialog;
  const int32_t counter = CDlgBase::autoIdCounter();
  // Built from a parsed document without a file. The last argument turns on the suffix, which lets
  // several dialogs from one layout coexist although widgets are looked up by name.
  ASSERT_TRUE(dialog.createFromDocument(document, true, false, true));
  Widget* ok = dialog.findCtrl("btnOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(std::string(ok->GetObjectName()),
            "btnOKCDlgBase::AutoID(" + std::to_string(counter + 1) + ")");
  // A lookup by the plain name finds the suffixed control, but the rest of the name must be an
  // automatic suffix: "btn" is also a prefix of the full name and still finds nothing.
  EXPECT_EQ(dialog.findCtrl("btnOKX"), nullptr);
  EXPECT_EQ(dialog.findCtrl("btn"), nullptr);

  CDlgBase first, second, third;
  const int32_t values[4] = {0, 0, 10, 10};
  const uint32_t flags[4] = {0, 0, 8, 8};
  auto* original = first.createCtrl("button", "", "shared", "", values, flags, nullptr, 3);
  ASSERT_NE(original, nullptr);
  // This reference keeps the widget alive through the delCtrl call below, so that its parent can
  // still be read afterwards.
  orvix::utils::AutoRef<Widget> shared(original->widget);
  log_.clear();
  auto* again = second.createCtrl("button", "", "shared", "", values, flags, nullptr, 3);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->widget.get(), shared.get());
  EXPECT_TRUE(log_.contains("[GUIManager::createWidget]<shared> have already existed."));
  // Widget names are shared by all dialogs, so the second createCtrl got the existing widget and
  // became its owner, although the first dialog made it.
  EXPECT_EQ(shared->getOwnerDialog(), &second);
  // The third dialog has no record of this widget. False reports that, but it does not mean that
  // the widget was left alone.
  EXPECT_FALSE(third.delCtrl(shared.get())) << "another dialog's control";
  EXPECT_EQ(shared->getParent(), nullptr) << "destroyed all the same";
  CDlgMgr::instance().removeDialog(&dialog);
}

// Refusals: a missing file, one above the size bound, one without a window,
// elements nested beyond 64 levels, and a document nested beyond the parse
// bound.
TEST_F(LayoutFiles, BoundsAndRefusals) {
  CDlgBase missing;
  EXPECT_FALSE(missing.Create("/gui/none.xml", true, false));
  EXPECT_TRUE(log_.contains("[CDlgBase::load]open /gui/none.xml failed"));
  EXPECT_FALSE(missing.isShow());

  // A valid layout made too large by one comment: the filler alone is as long as the bound, so
  // size is the sole ground for refusal. The log line is the same as for a missing file.
  std::string huge = WriteAttributeLayout({{"window", "hugeWin", {0, 0, 10, 10}}});
  huge +=
      "<!--" + std::string(static_cast<size_t>(orvix::engine::kMaxLayoutFileBytes), 'x') + "-->";
  const std::string hugeFile = writeLayout("huge.xml", huge);
  log_.clear();
  CDlgBase tooLarge;
  EXPECT_FALSE(tooLarge.Create(hugeFile.c_str(), true, false));
  EXPECT_TRUE(log_.contains("[CDlgBase::load]open /gui/huge.xml failed"));
  EXPECT_EQ(named("hugeWin"), nullptr);

  const std::string noWindow = writeLayout("nowin.xml", "<button id=\"nwButton\"/>");
  log_.clear();
  CDlgBase empty;
  EXPECT_FALSE(empty.Create(noWindow.c_str(), true, false));
  EXPECT_TRUE(log_.contains("[CDlgBase::load]/gui/nowin.xml. no root window element"));

  // 70 nested windows: levels beyond 64 are skipped with one Error line.
  std::string nested = "<window version=\"2\" id=\"nest0\"><rect value=\"0,0,10,10\"/>";
  // nest0 is level 1, so nest63 is level 64 and the last one made. The six windows from nest64 on
  // are skipped, yet Create succeeds and keeps the 64 outer ones.
  for (int i = 1; i < 70; ++i)
    nested += "<window id=\"nest" + std::to_string(i) + "\"><rect value=\"0,0,10,10\"/>";
  for (int i = 0; i < 70; ++i) nested += "</window>";
  const std::string nestedFile = writeLayout("nested.xml", nested);
  log_.clear();
  auto* deep = new CDlgBase();
  ASSERT_TRUE(deep->Create(nestedFile.c_str(), true, false));
  EXPECT_NE(deep->findCtrl("nest63"), nullptr);
  EXPECT_EQ(named("nest64"), nullptr);
  EXPECT_TRUE(log_.contains("element <window> nested deeper than 64 levels, skipped."));
  EXPECT_EQ(deep->controls().size(), 64u);
  CDlgMgr::instance().destroyDialog(deep);

  // A control named like its own window, or like the GUI root's child
  // that holds it, would close a loop in the tree: refused.
  const std::string loop = writeLayout(
      "loop.xml",
      "<window id=\"loopWin\"><rect value=\"0,0,50,50\"/><window id=\"loopInner\">"
      "<rect value=\"0,0,20,20\"/><button id=\"loopWin\"/><label id=\"loopInner\"/></window>"
      "</window>");
  log_.clear();
  // A control with a name already in use gets the existing widget. The inner button would thus put
  // the window under its own child, and the label would put loopInner inside itself. Both are
  // refused, the tree keeps its shape, and the records stay at two.
  auto* looped = new CDlgBase();
  ASSERT_TRUE(looped->Create(loop.c_str(), true, false));
  EXPECT_TRUE(
      log_.contains("[Container::addChild]<loopWin> cannot go under itself or its own child."));
  EXPECT_EQ(looped->findCtrl("loopInner")->getParent(), looped->getWindow());
  EXPECT_EQ(looped->getWindow()->getParent(), root_);
  EXPECT_EQ(looped->controls().size(), 2u);
  CDlgMgr::instance().destroyDialog(looped);

  std::string tooDeep;
  // The tags are never closed; their depth of 400 alone is what the log line names. TinyXML parses
  // children by recursion, so unbounded nesting would use up the stack.
  for (int i = 0; i < 400; ++i) tooDeep += "<window>";
  const std::string tooDeepFile = writeLayout("toodeep.xml", tooDeep);
  log_.clear();
  CDlgBase refused;
  EXPECT_FALSE(refused.Create(tooDeepFile.c_str(), true, false));
  EXPECT_TRUE(log_.contains("/gui/toodeep.xml nests deeper than 256 levels"));
}

// The attribute form's display keys: in time order, at most 1024 per track,
// with type and repeat; and the scene child's default camera.
TEST_F(LayoutFiles, DisplayKeysAndScene) {
  LayoutControl window{"window", "dkWin", {0, 0, 100, 100}, {0, 0, 8, 8}};
  std::string keys = "<dyna_display><angle type=\"2\" repeat=\"1\">";
  // Times arrive as 30, 10, nothing, 10. The key without a value is dropped, which leaves three,
  // and the second key at time 10 is placed before the first one.
  keys += "<k value=\"30,3\"/><k value=\"10,1\"/><k/><k value=\"10,2\"/></angle><offsetx>";
  // Six keys more than the 1024 a track can hold. They are dropped with one log line for the whole
  // track, not one for each key.
  for (int i = 0; i < 1030; ++i) keys += "<k value=\"" + std::to_string(i) + ",0\"/>";
  keys += "</offsetx></dyna_display><scene file=\"s.xml\"/>";
  window.innerXml = keys;
  const std::string file = writeLayout("keys.xml", WriteAttributeLayout({window}));
  log_.clear();
  CDlgBase dialog;
  ASSERT_TRUE(dialog.Create(file.c_str(), true, false));
  Widget* win = dialog.getWindow();
  // Tracks are addressed by number: 0 is the angle here and 2 is offsetx, and the next test reads
  // scale as 1.
  const auto& angle = win->displayKeys(0);
  ASSERT_EQ(angle.size(), 3u);
  EXPECT_EQ(angle[0], std::make_pair(10.0f, 2.0f)) << "a later key goes before same-time keys";
  EXPECT_EQ(angle[1], std::make_pair(10.0f, 1.0f));
  EXPECT_EQ(angle[2], std::make_pair(30.0f, 3.0f));
  EXPECT_EQ(win->displayTrackType(0), 2);
  EXPECT_EQ(win->displayTrackRepeat(0), 1);
  EXPECT_EQ(win->displayKeys(2).size(), Widget::kMaxDisplayKeys);
  int overflowLines = 0;
  for (const std::string& line : log_.lines())
    if (line.find("further keys dropped") != std::string::npos) ++overflowLines;
  EXPECT_EQ(overflowLines, 1);
  // The scene child gives a file and no camera, so this element of the matrix comes from the
  // defaults.
  EXPECT_EQ(win->viewMatrix()[14], -5.0f);
  CDlgMgr::instance().removeDialog(&dialog);
}

// A key whose value is no number never reaches the widget's transform.
TEST_F(LayoutFiles, DisplayKeysThatAreNotFiniteAreRefused) {
  LayoutControl window{"window", "nanWin", {0, 0, 100, 100}, {0, 0, 8, 8}};
  // A good key stands before and after the bad ones, which shows that a refusal drops just that
  // key and reading goes on.
  std::string keys = "<dyna_display><scale><k value=\"0,1\"/>";
  for (const char* bad : orvix::test::kNonFiniteTexts)
    keys += std::string("<k value=\"100,") + bad + "\"/>";
  keys += "<k value=\"200,3\"/></scale></dyna_display>";
  window.innerXml = keys;
  const std::string file = writeLayout("nankeys.xml", WriteAttributeLayout({window}));
  log_.clear();
  CDlgBase dialog;
  ASSERT_TRUE(dialog.Create(file.c_str(), true, false));
  const auto& scale = dialog.getWindow()->displayKeys(1);
  ASSERT_EQ(scale.size(), 2u);
  EXPECT_EQ(scale[0], std::make_pair(0.0f, 1.0f));
  EXPECT_EQ(scale[1], std::make_pair(200.0f, 3.0f));
  int refusals = 0;
  // rfind with start 0 matches at the beginning of the line only. The 100 is the time that the bad
  // keys share, so a refusal of the good keys at 0 or 200 would not be counted.
  for (const std::string& line : log_.errorMessages())
    if (line.rfind("[Widget::addDisplayKey] refused (100 ", 0) == 0) ++refusals;
  EXPECT_EQ(refusals, 5);
  CDlgMgr::instance().removeDialog(&dialog);
}

// The common keys of the attribute form, applied in their order around
// the type's reader, and window reader B.
TEST_F(LayoutFiles, AttributeFormCommonKeys) {
  LayoutControl window{"window", "ckWin", {0, 0, 200, 100}, {0, 0, 8, 8}, "Title"};
  window.attributes = {{"movable", "1"},
                       {"scrollbar", "1"},
                       {"autochangeheight", "1"},
                       {"autoscroll", "0"},
                       {"exinfo", "free text"}};
  window.innerXml =
      "<scrollbar kind=\"horizontal\" stopside=\"top\" autohide=\"1\" scrollstep=\"7\"/>";
  LayoutControl button{"button", "ckBtn", {1, 1, 50, 20}, {0, 0, 8, 8}, "Go"};
  button.attributes = {{"border", "1, 2,3,4"},  {"capalignH", "left"}, {"capalignV", "bottom"},
                       {"autoCutCaption", "0"}, {"prompt", "tip"},     {"style", "default"}};
  button.innerXml =
      "<font name=\"titlefont\" color=\"10,20,30,40\" colormouseon=\"1,2,3,4\" "
      "outlinecolor=\"5,6,7\"/>";
  LayoutControl skinned{"label", "ckSkin", {1, 30, 50, 20}, {0, 0, 8, 8}};
  // The uv list has three numbers, and the missing fourth is stored as 0. "skin" and "uv" fill the
  // same record fields as "texture" does for the image name and a rect for its area.
  skinned.innerXml = "<image skin=\"s.tga\" uv=\"0.25,0.5,0.75\"/>";
  window.children = {button, skinned};
  const std::string file = writeLayout("common.xml", WriteAttributeLayout({window}));
  CDlgBase dialog;
  ASSERT_TRUE(dialog.Create(file.c_str(), true, false));
  GUI_window* win = dialog.getWindow();
  EXPECT_TRUE(win->isMovable());
  EXPECT_EQ(win->getCaption(), "Title") << "the caption comes after the reader";
  EXPECT_TRUE(win->isScrollBarShown());
  EXPECT_FALSE(win->getAutoScroll());
  EXPECT_TRUE(win->getScrollAutoHide());
  EXPECT_EQ(win->getScrollStep(), 7);
  EXPECT_EQ(win->getExInfo(), "free text");

  Widget* ok = dialog.findCtrl("ckBtn");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getCaption(), "Go");
  // The border text has a space after its first comma, and the numbers are read correctly despite
  // it.
  EXPECT_EQ((std::vector<int32_t>(ok->getBorder(), ok->getBorder() + 4)),
            (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(ok->getCapAlignH(), 0);
  EXPECT_EQ(ok->getCapAlignV(), 1);
  EXPECT_FALSE(ok->getAutoCutCaption());
  EXPECT_EQ(ok->getPrompt(), "tip");
  EXPECT_EQ(ok->getFont(), "titlefont");
  int32_t colour[4];
  // Slot 0 holds the font's "color" and slot 1 its "colormouseon", each with four parts.
  ASSERT_TRUE(ok->getTextColorSlot(0, colour));
  EXPECT_EQ((std::vector<int32_t>(colour, colour + 4)), (std::vector<int32_t>{10, 20, 30, 40}));
  ASSERT_TRUE(ok->getTextColorSlot(1, colour));
  EXPECT_EQ((std::vector<int32_t>(colour, colour + 4)), (std::vector<int32_t>{1, 2, 3, 4}));
  ok->getOutlineColor(&colour[0], &colour[1], &colour[2], &colour[3]);
  EXPECT_EQ((std::vector<int32_t>(colour, colour + 3)), (std::vector<int32_t>{5, 6, 7}));

  Widget* skin = dialog.findCtrl("ckSkin");
  const DlgCtrlDetail* entry = dialog.GetDlgCtrlDetail(skin);
  EXPECT_EQ(entry->imageName, "s.tga");
  EXPECT_EQ((std::vector<float>(entry->imageRect, entry->imageRect + 4)),
            (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f}));

  // SetCtrlRect truncates and lays out again; Show of a shown dialog does
  // nothing.
  const float rect[4] = {10.9f, 0.0f, 100.7f, 20.0f};
  // The floats are cut, not rounded: 10.9 becomes 10 and 100.7 becomes 100. The new rect goes into
  // the control's record, so later layouts start from it, and the widget moves at once.
  dialog.SetCtrlRect("ckBtn", rect, nullptr);
  EXPECT_EQ((std::vector<int32_t>(entry->rect, entry->rect + 4)),
            (std::vector<int32_t>{1, 30, 50, 20}))
      << "another control's record is untouched";
  const DlgCtrlDetail* okEntry = dialog.GetDlgCtrlDetail(ok);
  EXPECT_EQ((std::vector<int32_t>(okEntry->rect, okEntry->rect + 4)),
            (std::vector<int32_t>{10, 0, 100, 20}));
  EXPECT_EQ(rectOf(ok), (std::vector<int32_t>{10, 0, 100, 20}));
  // An unknown name has no effect, so callers need not check that the control exists.
  dialog.SetCtrlRect("nobody", rect, nullptr);
  win->setVisible(false);
  win->setVisible(true);
  dialog.Show(true, true);
  EXPECT_TRUE(dialog.isShow());
}

// The element form: the window reader's "movable" child, "fontcolor",
// "style" and "font" children, and a control type the form does not know.
TEST_F(LayoutFiles, ElementFormKeys) {
  LayoutControl window{"window", "ekWin", {0, 0, 200, 100}};
  window.innerXml = "<movable/>";
  LayoutControl label{"label", "ekLabel", {1, 2, 30, 10}, {}, "Text", "default"};
  label.innerXml = "<fontcolor value=\"9,8,7,6\"/><font name=\"bigfont\"/>";
  // An unknown type is passed over without failing the load: Create still succeeds and the label
  // beside it is read in full.
  LayoutControl tree{"tree", "ekTree", {1, 2, 30, 10}};
  window.children = {label, tree};
  const std::string file = writeLayout("elemkeys.xml", WriteElementLayout({window}));
  CDlgBase dialog;
  ASSERT_TRUE(dialog.Create(file.c_str(), true, false));
  EXPECT_TRUE(dialog.getWindow()->isMovable()) << "a movable child without a value";
  Widget* text = dialog.findCtrl("ekLabel");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getCaption(), "Text");
  EXPECT_EQ(text->getFont(), "bigfont");
  int32_t colour[4];
  // In this form the "fontcolor" child sets the widget's colour, while the "font" child supplies
  // the font name.
  text->getColor(&colour[0], &colour[1], &colour[2], &colour[3]);
  EXPECT_EQ((std::vector<int32_t>(colour, colour + 4)), (std::vector<int32_t>{9, 8, 7, 6}));
  EXPECT_EQ(named("ekTree"), nullptr) << "not a type of the element form";
}

}  // namespace layout_file_tests
