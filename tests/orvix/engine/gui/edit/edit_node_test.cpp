// The edit box's render node with the test font: element labels and the
// password mask, row splitting at line breaks and with automatic return
// (the caret follows; a lone element too wide for the box stays put), row
// alignment, the selected style only while focused, vertical scrolling, the
// caret blinking with the frame clock, and the refusals that keep the row
// pitch positive.
#include <string>

#include "edit_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/nodes/edit_node.h"
#include "support/capture_appender.h"
#include "support/gui_font_support.h"
#include "support/gui_style_writer.h"

namespace edit_node_tests {

using namespace orvix::engine;
using orvix::test::GuiTestTextWidth;

// The test manager that gives each widget its node as the GUI manager does.
class NodeBuildingManager : public orvix::test::GuiTestManager {
 public:
  orvix::utils::AutoRef<Widget> createWidget(const char* type, const char* name,
                                             const char* caption, Container* parent,
                                             const int32_t rect[4], int32_t windowz) override {
    orvix::utils::AutoRef<Widget> widget =
        GuiTestManager::createWidget(type, name, caption, parent, rect, windowz);
    if (widget) AttachWidgetNode(widget.get());
    return widget;
  }
};

uint32_t g_frameMs = 0;
uint32_t frameInterval() { return g_frameMs; }

class EditNode : public orvix::test::EditTest {
 public:
  void SetUp() override {
    EditTest::SetUp();
    RegisterGUINodeClasses();
    manager_ = std::make_unique<NodeBuildingManager>();
    ASSERT_TRUE(orvix::test::StartGuiTestFont(12));
    // Label looks of the two selection styles.
    using orvix::test::StylePart;
    GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(
        {{"label",
          {{"default", "normal", "parts.png", {StylePart("enable", "0,0,4,4")}},
           {"selected", "normal", "parts.png", {StylePart("enable", "4,0,4,4")}}}}}));
    g_frameMs = 0;
    SetGuiFrameIntervalSource(&frameInterval);
  }
  void TearDown() override {
    SetGuiFrameIntervalSource(nullptr);
    manager_->setFocus(nullptr);
    EditTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  static GUIVNode_edit* nodeOf(GUI_edit* edit) {
    return dynamic_cast<GUIVNode_edit*>(edit->getNode());
  }

  // One frame of the node's own work; the font step first, as the frame
  // step runs it before the caret is drawn.
  static void frame(GUI_edit* edit) {
    GUIVNode_edit* node = nodeOf(edit);
    node->syncFromWidget();
    node->updateText();
  }

  static std::u16string labelCaptions(const GUI_edit* edit, size_t row) {
    std::u16string text;
    for (const EditChar& element : edit->lines()[row].chars)
      if (element.kind == kEditCharChar && element.label != nullptr)
        text += element.label->getCaptionW();
    return text;
  }

  static std::string styles(const GUI_edit* edit) {
    std::string text;
    for (const EditLine& line : edit->lines()) {
      if (!text.empty()) text += " / ";
      for (const EditChar& element : line.chars) {
        if (element.kind == kEditCharEnd) continue;
        const GUIStyle* style = element.label->getStyle();
        text += style != nullptr && style->name == "selected" ? 'S' : '-';
      }
    }
    return text;
  }
};

TEST_F(EditNode, TheNodeOfAnEditBoxRefusesOtherWidgets) {
  auto edit = makeEdit();
  ASSERT_NE(nodeOf(edit.get()), nullptr) << "created for the edit type";
  auto button = make<GUI_button>("button", {0, 0, 10, 10});
  orvix::utils::AutoRef<GUIVNode_edit> spare(q5Kernel_CreateObject("GUIVNode_edit"));
  ASSERT_TRUE(spare);
  EXPECT_FALSE(spare->setWidget(button.get()));
  EXPECT_EQ(spare->getWidget(), nullptr);
}

TEST_F(EditNode, ElementsAreMeasuredAndPasswordBoxesShowStars) {
  auto plain = makeEdit(false, "plainBox");
  plain->setCaption(u"Wi");
  frame(plain.get());
  const auto& chars = plain->lines()[0].chars;
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(labelCaptions(plain.get(), 0), u"Wi");
  EXPECT_EQ(chars[1].x, chars[0].width) << "the second follows the first";
  EXPECT_EQ(chars[0].width + chars[1].width, GuiTestTextWidth(u"Wi")) << "no kerning pair here";
  EXPECT_GT(plain->lineHeight(), 0);
  EXPECT_TRUE(chars[0].label->isShown());
  EXPECT_EQ(chars[0].label->getX(), 2 + chars[0].x) << "inside the 2-pixel border";

  auto secret = makeEdit(false, "secretBox", 120);
  secret->setEditMode(kEditModePassword);
  secret->setCaption(u"pass");
  frame(secret.get());
  EXPECT_EQ(labelCaptions(secret.get(), 0), u"****");
  const int32_t star = GuiTestTextWidth(u"*");
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(secret->lines()[0].chars[i].x, static_cast<int32_t>(i) * star);
}

TEST_F(EditNode, RowsSplitAtLineBreaksAndWrapWithTheCaret) {
  auto edit = makeEdit(true);
  edit->setCaption(u"ab\ncd");
  frame(edit.get());
  EXPECT_EQ(rows(edit.get()), "ab| / cd$");
  const int32_t pitch = edit->lineHeight() + edit->getRowSpace();
  EXPECT_EQ(edit->lines()[1].chars[0].label->getY() - edit->lines()[0].chars[0].label->getY(),
            pitch);

  // Ten "m" are wider than 40 pixels: the row is continued below, and the
  // caret at the end follows the elements that moved.
  auto wrapped = makeEdit(true, "wrapped", 120);
  const int32_t rect[4] = {10, 120, 44, 100};
  wrapped->setRect(rect);
  wrapped->setAutoReturn(true);
  wrapped->setCaption(u"mmmmmmmmmm");
  frame(wrapped.get());
  const int32_t m = GuiTestTextWidth(u"m");
  const size_t perRow = static_cast<size_t>(40 / m);
  ASSERT_GT(wrapped->lines().size(), 1u) << rows(wrapped.get());
  EXPECT_EQ(wrapped->lines()[0].chars.size(), perRow) << rows(wrapped.get());
  for (const EditLine& line : wrapped->lines()) EXPECT_LE(line.chars.size(), perRow + 1);
  EXPECT_EQ(wrapped->caretLine(), static_cast<int32_t>(wrapped->lines().size()) - 1);
  EXPECT_EQ(wrapped->caretColumn(), static_cast<int32_t>(wrapped->lines().back().chars.size()) - 1)
      << "before the end element";
}

TEST_F(EditNode, AnElementWiderThanTheBoxStaysAloneOnItsRow) {
  // A text area 1 pixel wide: every element is too wide on its own. The
  // layout ends with one element a row.
  auto edit = makeEdit(true);
  const int32_t rect[4] = {10, 10, 5, 100};
  edit->setRect(rect);
  edit->setAutoReturn(true);
  edit->setCaption(u"abc");
  frame(edit.get());
  EXPECT_EQ(rows(edit.get()), "a / b / c / $");
  frame(edit.get());
  EXPECT_EQ(rows(edit.get()), "a / b / c / $") << "a second layout moves nothing";
}

TEST_F(EditNode, RowsAlignByTheHorizontalCaptionAlignment) {
  struct Case {
    int32_t align;
    int32_t shift;  // of the row's first element, in (content - row) halves
  };
  const int32_t width = GuiTestTextWidth(u"a") + GuiTestTextWidth(u"b");
  for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 1}}) {
    auto edit = makeEdit();
    edit->setCapAlignH(c.align);
    edit->setCaption(u"ab");
    frame(edit.get());
    const int32_t spare = 196 - width;
    EXPECT_EQ(edit->lines()[0].chars[0].x, c.shift == 2 ? spare : c.shift * (spare / 2)) << c.align;
    manager_->destroyWidget(edit.get());
  }
}

TEST_F(EditNode, TheSelectionIsStyledOnlyWhileFocused) {
  auto edit = makeEdit(true);
  edit->setCaption(u"abcde\nfgh");
  frame(edit.get());
  edit->setCursor(0, 3, false);
  edit->setCursor(1, 2, true);
  frame(edit.get());
  EXPECT_EQ(styles(edit.get()), "------ / ---") << "not focused";
  manager_->setFocus(edit.get());
  edit->setSelectionChanged(true);
  frame(edit.get());
  EXPECT_EQ(styles(edit.get()), "---SSS / SS-");
  // The same selection made backwards.
  edit->setCursor(1, 2, false);
  edit->setCursor(0, 3, true);
  frame(edit.get());
  EXPECT_EQ(styles(edit.get()), "---SSS / SS-");
}

TEST_F(EditNode, ScrollingFollowsTheCaretDownTheRows) {
  auto edit = makeEdit(true);
  const int32_t rect[4] = {10, 10, 200, 44};  // 40 pixels of text area
  edit->setRect(rect);
  edit->setCaption(u"1\n2\n3\n4\n5\n6\n7\n8");
  frame(edit.get());
  const int32_t pitch = edit->lineHeight() + edit->getRowSpace();
  const int32_t fit = 40 / pitch;
  ASSERT_GE(fit, 1);
  ASSERT_LT(fit, 8);
  GUI_scrollbar* bar = edit->existingScrollBar();
  ASSERT_NE(bar, nullptr) << "a multi-line box has its bar";
  EXPECT_TRUE(bar->isEnabled());
  edit->setCursor(7, 0, false);
  frame(edit.get());
  EXPECT_EQ(edit->lastVisibleLine(), 7);
  // The caret's row shows last, fit rows above it (the partly shown row
  // at the bottom counts).
  EXPECT_EQ(edit->firstVisibleLine(), 7 - fit);
  EXPECT_EQ(bar->getPosition(), 7 - fit);
  EXPECT_EQ(edit->scrollY(), pitch * (7 - fit));
  EXPECT_EQ(edit->lines()[7].chars[0].label->getY(),
            2 + 7 * pitch - edit->scrollY() + edit->lines()[0].chars[0].y);
}

TEST_F(EditNode, TheCaretBlinksWithTheFrameClockAndNeedsTheFocus) {
  auto edit = makeEdit();
  edit->setCaption(u"ab");
  edit->setColor(255, 0, 0, 255);
  frame(edit.get());
  GUIVNode_edit* node = nodeOf(edit.get());
  EXPECT_EQ(node->getWideText(), u"") << "no caret without the focus";
  manager_->setFocus(edit.get());
  g_frameMs = 100;
  frame(edit.get());
  EXPECT_EQ(node->getWideText(), u"|");
  EXPECT_TRUE(node->caretPhase());
  EXPECT_FLOAT_EQ(node->getTextColour().v[0], 1.0f);
  // After the end of the text, half the caret's width to the left.
  int32_t ex = 0, ey = 0, caretWidth = 0, caretHeight = 0;
  node->getTextExtent(&ex, &ey, &caretWidth, &caretHeight);
  const auto& chars = edit->lines()[0].chars;
  EXPECT_EQ(node->getX(), 10 + 2 + chars[1].x + chars[1].width - caretWidth / 2);
  frame(edit.get());
  EXPECT_TRUE(node->caretPhase()) << "0.2 s";
  frame(edit.get());
  EXPECT_FALSE(node->caretPhase()) << "0.3 s: flipped";
  EXPECT_FLOAT_EQ(node->getTextColour().v[0], 0.0f) << "red inverted";
  EXPECT_FLOAT_EQ(node->getTextColour().v[1], 1.0f);
  edit->setEnable(false);
  frame(edit.get());
  EXPECT_EQ(node->getWideText(), u"") << "disabled";
}

TEST_F(EditNode, NegativeRowSpaceIsRefused) {
  orvix::test::CaptureAppender log;
  auto edit = makeEdit(true);
  edit->setRowSpace(3);
  edit->setRowSpace(-20);
  EXPECT_EQ(edit->getRowSpace(), 3);
  EXPECT_TRUE(log.contains("GUI_edit::setRowSpace"));
}

}  // namespace edit_node_tests
