// The rich text log's node with a real font: wrapping by words and by
// CJK characters, the bisection inside a word longer than the row, image
// pieces, alignment, the row-height rule, fit-height and auto-scroll.
#include <string>
#include <vector>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "support/gui_font_support.h"
#include "support/gui_test_fixture.h"

namespace editlog_node_tests {

using orvix::engine::FaceTable;
using orvix::engine::GUI_editlog;
using orvix::engine::GUIVNode_editlog;
using orvix::engine::LogPiece;
using orvix::engine::LogRow;
using orvix::test::GuiTest;

// Pairs one log with the node that lays it out. Tests add text to the log, run the node's layout
// and then read the rows, which are stored in the log's own lines.
class EditLogNode : public GuiTest {
 public:
  // The node class must be registered before makeLog() creates it by name, and the font must be
  // running before any text is measured.
  void SetUp() override {
    GuiTest::SetUp();
    orvix::engine::RegisterGUINodeClasses();
    ASSERT_TRUE(orvix::test::StartGuiTestFont());
  }
  // Takes things down in the reverse order of their making: the node before the log it was given,
  // and the font after both. The log is checked because a test that never calls makeLog() leaves
  // it null.
  void TearDown() override {
    node_.reset();
    if (log_) manager_->destroyWidget(log_.get());
    log_.reset();
    orvix::test::StopGuiTestFont();
    GuiTest::TearDown();
  }

  // Call it once per test: TearDown destroys only the log held last. The returned reference is
  // good for as long as log_ holds that log.
  GUI_editlog& makeLog(int32_t width, int32_t height = 200) {
    log_ = make<GUI_editlog>("editlog", {0, 0, width, height});
    node_ = orvix::utils::AutoRef<GUIVNode_editlog>(q5Kernel_CreateObject("GUIVNode_editlog"));
    EXPECT_TRUE(node_->setWidget(log_.get()));
    return *log_;
  }

  // Expected widths are measured with the same font as the layout, so the tests do not depend on
  // the pixel sizes of its letters.
  int32_t widthOf(const std::u16string& text) { return orvix::test::GuiTestTextWidth(text); }

  // The rows of every line as the captions of their pieces.
  std::vector<std::u16string> rowTexts() {
    // The rows of all lines go into one flat list, without a mark where a new line starts.
    std::vector<std::u16string> rows;
    for (const auto& line : log_->lines())
      for (const LogRow& row : line.rows) {
        std::u16string text;
        for (const LogPiece& piece : row.pieces) text += piece.label->getCaptionW();
        rows.push_back(text);
      }
    return rows;
  }

  orvix::utils::AutoRef<GUI_editlog> log_;
  orvix::utils::AutoRef<GUIVNode_editlog> node_;
};

TEST_F(EditLogNode, WrapsByWordsKeepingTheSpaceAtTheRowEnd) {
  const std::u16string first = u"alpha beta ";
  // Three pixels of slack let the first two words and their trailing space fit, and the assertion
  // makes sure that "gamma" does not, so a break must come before it.
  const int32_t width = widthOf(first) + 3;
  ASSERT_LT(width, widthOf(u"alpha beta gamma"));
  GUI_editlog& log = makeLog(width);
  log.addLineW(u"alpha beta gamma delta", true);
  node_->syncFromWidget();
  const std::vector<std::u16string> rows = rowTexts();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], first);
  std::u16string joined;
  for (const auto& row : rows) {
    joined += row;
    EXPECT_LE(widthOf(row), width);
  }
  // Joining the rows must give the input back exactly, so a space at a break is neither dropped
  // nor doubled.
  EXPECT_EQ(joined, u"alpha beta gamma delta");
  EXPECT_FALSE(log.isLayoutDirty());
}

TEST_F(EditLogNode, BreaksAnywhereAndInsideCjkRuns) {
  const std::u16string cjk = u"\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587";
  // Room for three characters and one pixel more. The text has no spaces, so the break after the
  // third can only come from splitting between characters.
  const int32_t width = widthOf(cjk.substr(0, 3)) + 1;
  GUI_editlog& log = makeLog(width);
  log.addLineW(cjk, true);
  node_->layoutLines();
  std::vector<std::u16string> rows = rowTexts();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], cjk.substr(0, 3));
  // With wordBreak off a word may still be cut anywhere when breakAnywhere
  // is asked: the letters of one word split by characters.
  log.setWordBreak(false);
  // Drops the CJK line, so that rows[0] below is the first row of the long word.
  log.clear();
  log.addLineW(u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", true);
  node_->layoutLines();
  rows = rowTexts();
  ASSERT_GE(rows.size(), 2u);
  // The bisection: the longest prefix that fits, one character more does not.
  EXPECT_LE(widthOf(rows[0]), width);
  // The two bounds pin the cut from both sides: if the row holds 7 letters, 7 must fit and 8 must
  // not. At least two rows exist, so there is a next letter to add.
  const std::u16string word = u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  EXPECT_GT(widthOf(word.substr(0, rows[0].size() + 1)), width);
}

// A row that took nothing would leave as much text over as before, and wrapping would never reach
// the end. So even a log 2 pixels wide gives each W its own row.
TEST_F(EditLogNode, EveryRowTakesAtLeastOneCharacter) {
  GUI_editlog& log = makeLog(2);
  log.addLineW(u"WW", true);
  node_->layoutLines();
  EXPECT_EQ(rowTexts(), (std::vector<std::u16string>{u"W", u"W"}));
}

// A row measures no more of the text than its width can hold: a log-long
// word of 16,384 letters lays out row by row instead of measuring the whole
// rest of it for every row (minutes before, with sanitizers).
TEST_F(EditLogNode, ALongWordIsLaidOutRowByRow) {
  const int32_t width = 120;
  GUI_editlog& log = makeLog(width);
  const std::u16string word(16384, u'm');
  log.addLineW(word, true);
  node_->layoutLines();
  const std::vector<std::u16string> rows = rowTexts();
  ASSERT_GT(rows.size(), 2u);
  std::u16string joined;
  for (const auto& row : rows) joined += row;
  // Compared with the text stored in the segment, not with the 16384 passed in, so the check holds
  // for whatever length the log kept.
  EXPECT_EQ(joined.size(), log_->lines().front().segments.front().text.size())
      << "every letter the log keeps is in a row";
  EXPECT_LE(widthOf(rows[0]), width);
  EXPECT_GT(widthOf(rows[0] + u"m"), width) << "a row still takes as much as fits";
}

// The text alone overruns the 60 pixels and stays whole in row 0. That leaves no room for the 20
// by 18 image, which moves to row 1 and gives that row its height.
TEST_F(EditLogNode, WithoutWordWrapTextStaysOnOneRowButImagesStillWrap) {
  FaceTable::instance().addFace("7", "faces.png", 0, 0, 1, 1, 20, 18);
  GUI_editlog& log = makeLog(60);
  log.setAutoWordwrap(false);
  log.addLineW(u"a long text that is wider than sixty pixels#7", true);
  node_->layoutLines();
  const auto& rows = log.lines().back().rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_GT(rows[0].width, 60);
  ASSERT_EQ(rows[1].pieces.size(), 1u);
  EXPECT_EQ(rows[1].pieces[0].width, 20);
  EXPECT_EQ(rows[1].height, 18);
}

TEST_F(EditLogNode, LineHeightIsTheLowestRowAndAtLeastFive) {
  // No face name here may begin another one: in editlog_test "#12" resolves to face "1" followed
  // by the text "2" although face "12" exists too.
  FaceTable::instance().addFace("h18", "faces.png", 0, 0, 1, 1, 10, 18);
  FaceTable::instance().addFace("h14", "faces.png", 0, 0, 1, 1, 10, 14);
  FaceTable::instance().addFace("h20", "faces.png", 0, 0, 1, 1, 10, 20);
  FaceTable::instance().addFace("tiny", "faces.png", 0, 0, 1, 1, 10, 2);
  GUI_editlog& log = makeLog(200);
  log.setRowSpace(2);
  for (const char16_t* line : {u"#h18", u"#h14", u"#h20"}) log.addLineW(line, true);
  node_->layoutLines();
  EXPECT_EQ(log.getLineHeight(), 14);
  EXPECT_EQ(node_->minRowHeight(), 14);
  EXPECT_EQ(log.getRowSpace(), 2);
  EXPECT_FLOAT_EQ(orvix::engine::GetGUIScale(), 1.0f);
  // Row space follows every row, the last one included: 18 + 14 + 20 plus three times 2 is 58. The
  // scale is 1, so no factor enters the sum.
  EXPECT_EQ(node_->linesHeight(), 18 + 2 + 14 + 2 + 20 + 2);
  log.clear();
  log.addLineW(u"#tiny", true);
  node_->layoutLines();
  // The only row is 2 pixels high, so the lower limit of 5 decides.
  EXPECT_EQ(log.getLineHeight(), 5);
}

// a=1 aligns right and a=2 centres. A text 30 pixels wide in this log of 200 would start at 170 or
// at 85. The label must be moved to the same x as its piece.
TEST_F(EditLogNode, PiecesAlignInTheirRows) {
  GUI_editlog& log = makeLog(200);
  log.addLineW(u"[^a=1^v=0]right[^]", true);
  log.addLineW(u"[^a=2]mid[^]", true);
  node_->layoutLines();
  const LogPiece& right = log.lines().front().rows[0].pieces[0];
  EXPECT_EQ(right.x, 200 - widthOf(u"right"));
  EXPECT_EQ(right.label->getX(), right.x);
  EXPECT_TRUE(right.label->isVisible());
  const LogPiece& mid = log.lines().back().rows[0].pieces[0];
  EXPECT_EQ(mid.x, (200 - widthOf(u"mid")) / 2);
}

TEST_F(EditLogNode, FitHeightGrowsTheLogAndAutoScrollShowsTheNewestLine) {
  GUI_editlog& log = makeLog(200, 40);
  log.setFitHeight(true);
  for (int i = 0; i < 6; ++i) log.addLineW(u"line", true);
  node_->syncFromWidget();
  EXPECT_EQ(log.getHeight(), node_->linesHeight());
  EXPECT_GT(log.getHeight(), 40);

  log.setFitHeight(false);
  const int32_t rect[4] = {0, 0, 200, 40};
  // Fit-height has already made the log taller, so the rect is set back to 40 pixels to have
  // something to scroll.
  log.setRect(rect);
  auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(log.getScrollBar());
  ASSERT_NE(bar, nullptr);
  for (int i = 0; i < 10; ++i) log.addLineW(u"more", true);
  node_->syncFromWidget();
  const int32_t step = node_->minRowHeight() + log.getRowSpace();
  // The division rounds down, and the added step covers the remainder. With 16 rows of 16 pixels
  // and no row space, (256 - 40) / 16 gives 13, which leaves 8 pixels out of view, so the maximum
  // is 14. Standing at the maximum shows the newest line.
  const int32_t maximum = (node_->linesHeight() - 40) / step + 1;
  EXPECT_EQ(bar->getMax(), maximum);
  EXPECT_EQ(bar->getPosition(), maximum);
  EXPECT_TRUE(bar->isEnabled());
}

// A refused widget must not stay attached to the node. The button is destroyed here because
// TearDown only knows about log_.
TEST_F(EditLogNode, RefusesWidgetsThatAreNoLog) {
  auto button = make("button", {0, 0, 10, 10});
  orvix::utils::AutoRef<GUIVNode_editlog> node(q5Kernel_CreateObject("GUIVNode_editlog"));
  EXPECT_FALSE(node->setWidget(button.get()));
  EXPECT_EQ(node->getWidget(), nullptr);
  manager_->destroyWidget(button.get());
}

}  // namespace editlog_node_tests
