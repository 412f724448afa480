// The page bar (range, arrows, wheel, caption) and the list window (rows
// built from the item template, stacked inside the borders, selection and
// its style, clearing), and their layout keys in both forms.
#include <climits>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "orvix/engine/gui/gui_listwindow.h"
#include "orvix/engine/gui/gui_pagebar.h"
#include "support/gui_style_writer.h"

namespace page_list_tests {

using orvix::engine::CDlgBase;
using orvix::engine::CDlgMgr;
using orvix::engine::GUI_listwindow;
using orvix::engine::GUI_pagebar;
using orvix::engine::MouseInput;
using orvix::test::DialogTest;
using orvix::test::LayoutControl;
using orvix::test::StylePart;

// Tests use the raw pointers that make() returns, while made_ holds the references to those
// widgets until TearDown. The style and layout helpers fix the sizes from which the expected
// numbers in the tests are worked out.
class PageAndList : public DialogTest {
 public:
  // The type name picks the widget class at run time and T is what the caller expects: a name that
  // makes another class gives null, not a wrongly typed pointer. The caller must not destroy the
  // result, as TearDown does that.
  template <class T>
  T* make(const char* type, const char* name, std::vector<int32_t> rect) {
    // createWidget gets a bare pointer and cannot see the length, so a short list is padded with
    // zeros: {10, 10} becomes {10, 10, 0, 0}.
    rect.resize(4, 0);
    auto widget = root_->createWidget(type, name, "", nullptr, rect.data(), 3);
    // The local reference ends with this function. The copy kept here is what the returned raw
    // pointer relies on.
    made_.push_back(widget);
    return dynamic_cast<T*>(widget.get());
  }

  // The widgets are destroyed through root_ before the base class tears its own state down, and
  // the references are dropped once destroyWidget has seen them.
  void TearDown() override {
    for (auto& widget : made_) root_->destroyWidget(widget.get());
    made_.clear();
    DialogTest::TearDown();
  }

  // The value is the button for presses and releases and the notch for the wheel. A notch of -1
  // has to be given as 0xFFFFFFFF, since the field is unsigned.
  static MouseInput input(int32_t action, uint32_t value, int32_t x, int32_t y) {
    MouseInput in;
    in.action = action;
    in.value = value;
    in.position = orvix::engine::PackPosition(x, y);
    return in;
  }

  // A page bar style whose arrows are 10 x 12.
  void loadPageBarStyle() {
    // The nine border parts are 2 x 2 throughout, so the arrow areas expected by the tests can
    // come from the arrow part alone.
    std::vector<orvix::test::StyleChildPlan> parts;
    for (const char* name : {"lefttop", "top", "righttop", "left", "body", "right", "leftbottom",
                             "bottom", "rightbottom"})
      parts.push_back(StylePart(name, "0,0,2,2"));
    parts.push_back(StylePart("arrow", "0,0,10,12"));
    // The style is loaded under the name "default" for page bars. A test has to load it first and
    // then call setStyle(nullptr) on its bar to get the arrow sizes.
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(
        {{"pagebar", {{"default", "partition_nine", "parts.png", parts}}}}));
  }

  // A dialog whose list window "lwRead" (selected style "picked") has an
  // item template of a 24-pixel row (style "plain") with a label.
  std::string writeListWindowLayout() {
    LayoutControl window{"window", "lwWin", {0, 0, 300, 200}, {0, 0, 8, 8}};
    LayoutControl list{"listwindow", "lwRead", {0, 0, 250, 150}, {0, 0, 8, 8}};
    list.attributes = {{"selstyle", "picked"}};
    // The tests lean on three values here: the height of 24, the style "plain" and the caption
    // "row", by which the label is found again. Change them together with the checks.
    list.innerXml =
        "<itemtemplate><window id=\"tplRow\" style=\"plain\"><rect value=\"0,0,50,24\" "
        "align=\"0,0,8,8\"/><label id=\"tplLabel\" caption=\"row\"><rect "
        "value=\"1,1,30,10\" align=\"0,0,8,8\"/></label></window></itemtemplate>";
    window.children = {list};
    return writeLayout("lw.xml", orvix::test::WriteAttributeLayout({window}));
  }

  // Holds the widgets from make() so that TearDown can destroy them, also when an assertion ends a
  // test early.
  std::vector<orvix::utils::AutoRef<orvix::engine::Widget>> made_;
};

TEST_F(PageAndList, APageBarKeepsItsPageWithinItsRange) {
  // As made: the caption that createWidget writes would be a custom one.
  orvix::utils::AutoRef<GUI_pagebar> made(q5Kernel_CreateObject("GUI_pagebar"));
  GUI_pagebar* bar = made.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getCaption(), "1/100");
  EXPECT_FALSE(bar->isCustomCaption());
  // Clears the flag first, so that the check after the two refused pages shows that they did not
  // set it.
  bar->setCaptionChanged(false);
  // 0 and 101 lie one step outside 1..100 and are dropped, not clamped: clamping 101 would have
  // left the page at 100, not 1.
  bar->setPage(0);
  bar->setPage(101);
  EXPECT_EQ(bar->getPage(), 1);
  EXPECT_FALSE(bar->isCaptionChanged());
  bar->setPage(100);
  EXPECT_EQ(bar->getPage(), 100);
  EXPECT_TRUE(bar->isCaptionChanged());
  EXPECT_EQ(bar->getCaption(), "1/100") << "page changes do not rewrite the caption";
  // A limit may not meet the other end: a minimum of 100 is refused while the maximum is 100, and
  // a maximum of 1 while the minimum is 1.
  bar->setMin(100);
  EXPECT_EQ(bar->getMin(), 1);
  bar->setMax(1);
  EXPECT_EQ(bar->getMax(), 100);
  // From here the page of 100 lies above the maximum of 50, so code that reads the page cannot
  // take it to be inside the range after a change of the limits.
  bar->setMax(50);
  EXPECT_EQ(bar->getMax(), 50);
  EXPECT_EQ(bar->getPage(), 100) << "setMax never moves the page";
  bar->setCaption("custom");
  EXPECT_TRUE(bar->isCustomCaption());
}

TEST_F(PageAndList, TheWheelStepsThePageOverTheBarOnly) {
  auto* bar = make<GUI_pagebar>("pagebar", "pgWheel", {10, 10, 100, 20});
  bar->setPage(5);
  // The bar covers x 10 to 110 and y 10 to 30, so (20, 15) is over it. A notch of +1 takes one off
  // the page, 5 to 4, and the answer is 0.
  EXPECT_EQ(bar->processMouse(input(orvix::engine::kActionWheel, 1, 20, 15), root_), 0);
  EXPECT_EQ(bar->getPage(), 4);
  // (200, 150) misses the bar: the answer is 2 and the page stays.
  EXPECT_EQ(bar->processMouse(input(orvix::engine::kActionWheel, 1, 200, 150), root_), 2);
  EXPECT_EQ(bar->getPage(), 4);
  // With the wheel ignored, a point over the bar gets the same answer, 2, as a point beside it.
  bar->setIgnoreMouseWheel(true);
  EXPECT_EQ(bar->processMouse(input(orvix::engine::kActionWheel, 1, 20, 15), root_), 2);
  // Takes away any focus the input gave the bar while the bar still exists, as TearDown is about
  // to destroy it.
  root_->setFocus(nullptr);
}

TEST_F(PageAndList, ArrowPressesStepThePageWithTheLeftButtonOnly) {
  loadPageBarStyle();
  auto* bar = make<GUI_pagebar>("pagebar", "pgArrows", {10, 10, 100, 20});
  // The bar was made without a style name; this call makes it take up the default style loaded
  // above, and with it the arrow sizes.
  bar->setStyle(nullptr);
  // Arrows 10 x 12 at x 1 and 100 - 1 - 10, centred in the height.
  EXPECT_EQ(std::vector<int32_t>(bar->leftArrowArea(), bar->leftArrowArea() + 4),
            (std::vector<int32_t>{1, 4, 10, 12}));
  // The areas are relative to the bar, with y = (20 - 12) / 2 = 4. On the screen the right arrow
  // spans x 99 to 109 and y 14 to 26, so the presses at (105, 20) hit it; x 12 is 2 inside the bar
  // and hits the left one.
  EXPECT_EQ(std::vector<int32_t>(bar->rightArrowArea(), bar->rightArrowArea() + 4),
            (std::vector<int32_t>{89, 4, 10, 12}));
  bar->setPage(5);
  int clicks = 0;
  bar->setClickCallback([&](orvix::engine::Widget*) { ++clicks; });
  using orvix::engine::kActionButtonDown;
  using orvix::engine::kActionButtonUp;
  // Right arrow: up one, arrow state 2 until the release.
  bar->processMouse(input(kActionButtonDown, orvix::engine::kButtonLeft, 105, 20), root_);
  // Checked before the release: the step comes with the press, and the release just resets the
  // arrow state.
  EXPECT_EQ(bar->getPage(), 6);
  EXPECT_EQ(bar->getArrowState(), GUI_pagebar::kArrowRight);
  bar->processMouse(input(kActionButtonUp, orvix::engine::kButtonLeft, 105, 20), root_);
  EXPECT_EQ(bar->getArrowState(), GUI_pagebar::kArrowNone);
  // Left arrow: down one.
  bar->processMouse(input(kActionButtonDown, orvix::engine::kButtonLeft, 12, 20), root_);
  EXPECT_EQ(bar->getPage(), 5);
  EXPECT_EQ(bar->getArrowState(), GUI_pagebar::kArrowLeft);
  bar->processMouse(input(kActionButtonUp, orvix::engine::kButtonLeft, 12, 20), root_);
  // The middle: no step.
  bar->processMouse(input(kActionButtonDown, orvix::engine::kButtonLeft, 60, 20), root_);
  bar->processMouse(input(kActionButtonUp, orvix::engine::kButtonLeft, 60, 20), root_);
  EXPECT_EQ(bar->getPage(), 5);
  // A right-button press does nothing.
  EXPECT_EQ(
      bar->processMouse(input(kActionButtonDown, orvix::engine::kButtonRight, 105, 20), root_), 0);
  EXPECT_EQ(bar->getPage(), 5);
  EXPECT_EQ(bar->getArrowState(), GUI_pagebar::kArrowNone);
  // A lower bound is enough here; the test does not fix which of the presses above call back.
  EXPECT_GE(clicks, 1);
  // A press can leave the bar with the focus and the capture. Both are cleared before TearDown
  // destroys it.
  root_->setFocus(nullptr);
  root_->setCapture(nullptr);
}

// Steps at the ends of the int32 range are taken in 64 bits: neither the
// wheel nor an arrow wraps the page around into the range.
TEST_F(PageAndList, StepsAtTheEndsOfTheRangeDoNotWrap) {
  loadPageBarStyle();
  auto* bar = make<GUI_pagebar>("pagebar", "pgWrap", {10, 10, 100, 20});
  bar->setStyle(nullptr);
  // The minimum goes down first, while the maximum is still 100, so neither call meets the rule
  // that the limits must not touch.
  bar->setMin(INT32_MIN);
  bar->setMax(INT32_MAX);
  bar->setPage(INT32_MAX);
  // If this start page were refused, the bar would stand at 1 and the checks below would test no
  // overflow.
  ASSERT_EQ(bar->getPage(), INT32_MAX);
  // In 32 bits INT32_MAX + 1 would wrap to INT32_MIN, which is inside this range, so a range check
  // after the step could not catch it.
  bar->processMouse(input(orvix::engine::kActionButtonDown, orvix::engine::kButtonLeft, 105, 20),
                    root_);
  bar->processMouse(input(orvix::engine::kActionButtonUp, orvix::engine::kButtonLeft, 105, 20),
                    root_);
  EXPECT_EQ(bar->getPage(), INT32_MAX);
  // A wheel notch of -1 (towards the user) is page + 1.
  bar->processMouse(input(orvix::engine::kActionWheel, 0xFFFFFFFFu, 20, 15), root_);
  EXPECT_EQ(bar->getPage(), INT32_MAX);
  bar->setPage(INT32_MIN);
  // The mirror case: -2147483648 - 1 is below the minimum and must not come out as INT32_MAX.
  bar->processMouse(input(orvix::engine::kActionWheel, 1, 20, 15), root_);
  EXPECT_EQ(bar->getPage(), INT32_MIN);
  root_->setFocus(nullptr);
  root_->setCapture(nullptr);
}

// A row template: a window 30 high with one label.
TiXmlElement rowTemplate(const char* style = nullptr) {
  TiXmlDocument document;
  document.Parse(
      "<window version=\"2\" id=\"row\"><rect value=\"0,0,50,30\" align=\"0,0,8,8\"/>"
      "<label id=\"rowLabel\" caption=\"x\"><rect value=\"2,2,20,10\" align=\"0,0,8,8\"/></label>"
      "</window>");
  // The element is copied with its children because the one inside the document is destroyed with
  // it on return.
  TiXmlElement element(*document.FirstChildElement("window"));
  // A null style leaves the attribute out altogether, which is not the same as writing an empty
  // one.
  if (style != nullptr) element.SetAttribute("style", style);
  return element;
}

TEST_F(PageAndList, ListWindowRowsStackInsideTheBorders) {
  auto* list = make<GUI_listwindow>("listwindow", "lwStack", {10, 10, 200, 150});
  ASSERT_NE(list, nullptr);
  // Left, top and right can be read off the row rectangles below: x is 4, y starts at 6 and the
  // width is 200 - 4 - 8 = 188.
  const int32_t border[4] = {4, 6, 8, 2};
  list->setBorder(border);
  // The template has to be in place before the first insertRow, which builds its row from it and
  // answers the new row's index.
  list->setTemplate(rowTemplate());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list->insertRow(-1), i);
  // Before row 0: the new row comes first; -1 appends.
  CDlgBase* first = list->getRow(0);
  EXPECT_EQ(list->insertRow(0), 0);
  EXPECT_NE(list->getRow(0), first);
  EXPECT_EQ(list->getRow(1), first);
  EXPECT_EQ(list->insertRow(-1), 4);
  // Negative indexes count from the end: with five rows -1 is row 4, while -6 would be one before
  // row 0 and gives null, as 5 does past the end.
  EXPECT_EQ(list->getRow(-1), list->getRow(4));
  EXPECT_EQ(list->getRow(5), nullptr);
  EXPECT_EQ(list->getRow(-6), nullptr);
  // The rows are laid out before their rectangles are read.
  list->updateLayout();
  for (int32_t row = 0; row < list->rowCount(); ++row) {
    const orvix::engine::Widget* window = list->getRow(row)->getWindow();
    // Row 2 lies at y = 6 + 30 * 2 = 66. The width is stretched from the template's 50 to 188,
    // while the height of 30 is the template's own.
    EXPECT_EQ(rectOf(window), (std::vector<int32_t>{4, 6 + 30 * row, 188, 30})) << row;
    EXPECT_EQ(window->getParent(), list);
    // The row's controls belong to the row's dialog.
    EXPECT_EQ(window->getOwnerDialog(), list->getRow(row));
  }
  // Five pixels into row 2: y = 71, and (71 - 6) / 30 = 2. rowAtPoint takes screen coordinates,
  // hence the conversion.
  int32_t x = 20, y = 6 + 30 * 2 + 5;
  list->clientToScreen(&x, &y);
  EXPECT_EQ(list->rowAtPoint(x, y), 2);
}

TEST_F(PageAndList, SelectionStylesRowsAndPostsItsEvent) {
  auto* list = make<GUI_listwindow>("listwindow", "lwSelect", {10, 10, 200, 150});
  // The normal style is taken from the template's window, so it needs no setter call here.
  list->setTemplate(rowTemplate("plain"));
  EXPECT_EQ(list->getNormalStyle(), "plain");
  list->setSelStyle("picked");
  for (int i = 0; i < 3; ++i) list->insertRow(-1);
  orvix::engine::GUIEvent drained;
  // Empties the queue, so that the event read at its back below is the one from setSelect.
  while (root_->takeEvent(&drained)) {
  }
  list->setSelect(1, true);
  ASSERT_FALSE(root_->events().empty());
  EXPECT_EQ(root_->events().back().type, orvix::engine::kEventSelection);
  EXPECT_EQ(root_->events().back().data1, 1u);
  // The unsigned form of -1, the same value that getSelect gives when no row is selected.
  EXPECT_EQ(root_->events().back().data2, 0xFFFFFFFFu);
  list->setSelect(2, false);
  EXPECT_EQ(list->getSelect(), 2);
  // Clearing moves the selection up with every removal: 2, 1, 0, then -1.
  list->clearRows();
  EXPECT_EQ(list->getSelect(), -1);
  EXPECT_EQ(list->rowCount(), 0);
}

TEST_F(PageAndList, ATemplateWithoutAWindowMakesNoRow) {
  auto* list = make<GUI_listwindow>("listwindow", "lwEmpty", {10, 10, 200, 150});
  TiXmlElement label("label");
  list->setTemplate(label);
  // As an argument -1 means append; as an answer it means that no row was made.
  EXPECT_EQ(list->insertRow(-1), -1);
  EXPECT_EQ(list->rowCount(), 0);
}

TEST_F(PageAndList, PageBarAndListWindowKeysOfTheLayoutForms) {
  // The expected text joins the custom flag and both limits, as in "custom 1 3..20", so that one
  // comparison covers the three.
  struct Case {
    bool attributeForm;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string inner;
    std::string expected;
  };
  // The two forms differ for "0": the attribute leaves the bar custom, while the element with
  // value 0 turns the flag off. An element without a value turns it on.
  const std::vector<Case> cases = {
      {true, {{"customcaption", "1"}, {"max", "20"}, {"min", "3"}}, "", "custom 1 3..20"},
      // The loader's caption already made it custom; "0" does not undo it.
      {true, {{"customcaption", "0"}}, "", "custom 1 1..100"},
      {false, {}, "<customcaption/><max value=\"40\"/><min value=\"2\"/>", "custom 1 2..40"},
      {false, {}, "<customcaption value=\"0\"/>", "custom 0 1..100"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // The index goes into the names of the window, the bar and the file, so that a lookup by name
    // cannot hit another case's control.
    const std::string name = "pgKeys" + std::to_string(index);
    LayoutControl window{"window", "pgWin" + std::to_string(index), {0, 0, 200, 200}, {0, 0, 8, 8}};
    LayoutControl bar{"pagebar", name, {0, 0, 100, 20}, {0, 0, 8, 8}};
    bar.attributes = c.attributes;
    bar.innerXml = c.inner;
    window.children = {bar};
    // The index moves on inside this call, so the messages below number the cases from 1.
    const std::string file =
        writeLayout("pg" + std::to_string(index++) + ".xml",
                    c.attributeForm ? orvix::test::WriteAttributeLayout({window})
                                    : orvix::test::WriteElementLayout({window}));
    // Made with new but not deleted here: destroyDialog takes it back at the end of the round.
    auto* dialog = new CDlgBase();
    ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
    auto* read = dynamic_cast<GUI_pagebar*>(dialog->findCtrl(name.c_str()));
    ASSERT_NE(read, nullptr) << index;
    EXPECT_EQ("custom " + std::to_string(read->isCustomCaption()) + " " +
                  std::to_string(read->getMin()) + ".." + std::to_string(read->getMax()),
              c.expected)
        << index;
    CDlgMgr::instance().destroyDialog(dialog);
  }

  const std::string file = writeListWindowLayout();
  auto* dialog = new CDlgBase();
  ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
  auto* read = dynamic_cast<GUI_listwindow*>(dialog->findCtrl("lwRead"));
  ASSERT_NE(read, nullptr);
  // The selected style is the list's own attribute; the normal one comes from the window inside
  // the item template.
  EXPECT_EQ(read->getSelStyle(), "picked");
  EXPECT_EQ(read->getNormalStyle(), "plain");
  ASSERT_EQ(read->insertRow(-1), 0);
  CDlgBase* row = read->getRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getWindow()->getHeight(), 24);
  // The row's label was read in the attribute form, under its own name.
  bool labelRead = false;
  for (const auto& [widget, entry] : row->controls())
    if (widget->getCaption() == "row") labelRead = true;
  EXPECT_TRUE(labelRead);
  // Rows are dialogs of their own, so they are removed before the dialog that holds the list.
  read->clearRows();
  CDlgMgr::instance().destroyDialog(dialog);
}

// The creation flag: a dialog created with it starts each list window of
// its layout with three rows of the item template, one under the other; a
// reload adds none; without the flag the list starts empty.
TEST_F(PageAndList, ACreationFlagStartsTheListWindowWithThreeTemplateRows) {
  const std::string file = writeListWindowLayout();
  for (const bool flag : {false, true}) {
    auto* dialog = new CDlgBase();
    // The flag has to be set before Create, which reads the layout and makes the starting rows.
    dialog->setCreationFlag(flag);
    ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
    auto* list = dynamic_cast<GUI_listwindow*>(dialog->findCtrl("lwRead"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), flag ? 3 : 0) << flag;
    if (flag) {
      list->updateLayout();
      for (int32_t i = 0; i < 3; ++i) {
        CDlgBase* row = list->getRow(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_NE(row, dialog);
        EXPECT_EQ(row->getWindow()->getParent(), list) << i;
        EXPECT_EQ(row->getWindow()->getHeight(), 24) << i;
        // Compares neighbours, not fixed positions: the distance must be the template's height of
        // 24 wherever the first row starts.
        if (i > 0)
          EXPECT_EQ(row->getWindow()->getY(), list->getRow(i - 1)->getWindow()->getY() + 24) << i;
      }
      EXPECT_NE(list->getRow(0), list->getRow(1)) << "each row a dialog of its own";
      // Loads the same file into the living dialog. The list pointer is used again afterwards, so
      // this also relies on the reload keeping the list widget; adding rows again would give 6.
      ASSERT_TRUE(dialog->load(file.c_str(), true));
      EXPECT_EQ(list->rowCount(), 3) << "a reload keeps the rows";
    }
    list->clearRows();
    CDlgMgr::instance().destroyDialog(dialog);
  }
}

}  // namespace page_list_tests
