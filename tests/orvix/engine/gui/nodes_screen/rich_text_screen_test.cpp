// The rich text log and the tooltip on a real window under Xvfb. A chat
// log is drawn with a "\c" colour, a red tag, a link and an emote: the red
// segment's ink is red and the emote's image stands inline. XTest moves the
// pointer over the link: its pieces take the hyperlink colour; a click
// gives the log event 9 and the log holds the link text. Over a control
// with a tooltip text, the tooltip appears once the test's frame clock has
// passed 0.25 s, placed by the tooltip rule.
#include "dialog_screen_fixture.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "screen_text_support.h"
#include "support/gui_font_support.h"

namespace rich_text_screen {

using namespace orvix::engine;
using namespace orvix::test::dialog_screen;

const Rgba kEmoteGreen{0, 255, 0, 255};

class RichTextScreen : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
  }
  void TearDown() override {
    CDlgMgr::instance().destroyAll();
    if (log_) GUIManager::instance().destroyWidget(log_.get());
    log_.reset();
    orvix::font::TextMapRegistry::instance().clearPages();
    DialogScreenTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The number of pixels in the rectangle for which the test holds.
  int countPixels(const int32_t rect[4], const std::function<bool(const Rgba&)>& test) {
    int count = 0;
    for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
      for (int x = rect[0]; x < rect[0] + rect[2]; ++x)
        if (test(pixelAt(x, y))) ++count;
    return count;
  }

  void screenRectOf(Widget* widget, int32_t rect[4]) { widget->getScreenRect(rect); }

  orvix::utils::AutoRef<GUI_editlog> log_;
};

TEST_F(RichTextScreen, ChatLogDrawsColoursLinksAndEmotesAndTheLinkAnswersThePointer) {
  std::vector<uint8_t> green(16 * 16 * 4);
  for (size_t i = 0; i < green.size(); i += 4) {
    green[i + 1] = 255;
    green[i + 3] = 255;
  }
  folder_.write("face.png", orvix::test::WritePng(16, 16, PNG_COLOR_TYPE_RGB_ALPHA, 8, green));
  FaceTable::instance().addFace("9", "/dlgscreen/face.png", 0, 0, 1, 1, 16, 16);
  const int32_t rect[4] = {10, 10, 300, 120};
  log_ = orvix::utils::AutoRef<GUI_editlog>(
      GUIManager::instance().createWidget("editlog", "chatLog", "", nullptr, rect, 3));
  ASSERT_TRUE(log_);
  ASSERT_NE(dynamic_cast<GUIVNode_editlog*>(log_->getNode()), nullptr);
  log_->addLine("\\cffff00Sun: [^c=ff0000ff]RED[^] see [^h=1:2^c=ffffffff]LINK[^] #9 end", true);
  watched_ = "";
  drawFrame();
  drawFrame();
  const LogLine& line = log_->lines().back();
  ASSERT_EQ(line.rows.size(), 1u);
  const auto& pieces = line.rows[0].pieces;
  Widget* red = nullptr;
  Widget* link = nullptr;
  Widget* emote = nullptr;
  for (const LogPiece& piece : pieces) {
    if (piece.label->getCaptionW() == u"RED") red = piece.label.get();
    if (piece.label->getCaptionW() == u"LINK") link = piece.label.get();
    if (piece.width == 16 && piece.height == 16) emote = piece.label.get();
  }
  ASSERT_TRUE(red && link && emote);
  int32_t area[4];
  screenRectOf(red, area);
  EXPECT_GT(countPixels(area, [](const Rgba& p) { return p[0] > 180 && p[1] < 70 && p[2] < 70; }),
            3)
      << "the red segment's ink is red";
  EXPECT_EQ(countPixels(area, [](const Rgba& p) { return p[1] > 180 && p[2] < 70; }), 0)
      << "no yellow ink in the red segment";
  screenRectOf(emote, area);
  expectPixel(area[0] + 8, area[1] + 8, kEmoteGreen, "the emote's image inline");
  int32_t linkArea[4];
  screenRectOf(link, linkArea);
  EXPECT_GT(emote->getX(), link->getX()) << "the emote follows the link in the row";

  // Pointing at the link: its pieces take the hyperlink colour.
  auto orange = [](const Rgba& p) { return p[0] > 180 && p[1] > 70 && p[1] < 180 && p[2] < 60; };
  EXPECT_EQ(countPixels(linkArea, orange), 0);
  pointAt(linkArea[0] + linkArea[2] / 2, linkArea[1] + linkArea[3] / 2);
  ASSERT_TRUE(pumpUntil([&] { return GUIManager::instance().getHover() == link; }))
      << "the pointer never reached the link";
  drawFrame();
  EXPECT_GT(countPixels(linkArea, orange), 3) << "the link in the hyperlink colour";

  // A click: event 9 on the log, which then holds the link text.
  GUIEvent event;
  while (GUIManager::instance().takeEvent(&event)) {
  }
  screen_.button(true);
  screen_.button(false);
  bool linked = false;
  ASSERT_TRUE(pumpUntil([&] {
    while (GUIManager::instance().takeEvent(&event))
      if (event.type == kEventHyperLink && event.widget.get() == log_.get()) linked = true;
    return linked;
  })) << "no event 9 on the log";
  EXPECT_EQ(log_->getHyperText(), "1:2");
}

TEST_F(RichTextScreen, TooltipAppearsWhenTheFrameClockPassesTheDelay) {
  openDialog();
  Widget* button = named("dlgScreenBtn");
  ASSERT_NE(button, nullptr);
  button->setPrompt("Press me");
  drawFrame();
  pointAt(100, 75);
  ASSERT_TRUE(pumpUntil([&] { return GUIManager::instance().getHover() == button; }));
  deliverEvents();
  CDlgPrompt::update(0.2f);
  EXPECT_FALSE(CDlgPrompt::isShown()) << "0.2 s of frames: not yet";
  CDlgPrompt::update(0.05f);
  ASSERT_TRUE(CDlgPrompt::isShown());
  Widget* tooltip = CDlgPrompt::instance()->getWindow();
  const int32_t W = tooltip->getWidth(), H = tooltip->getHeight();
  EXPECT_EQ(W, orvix::test::GuiTestTextWidth(u"Press me") + 20);
  // Centred over the button (60, 60, 80, 30), 5 pixels above it.
  EXPECT_EQ(tooltip->getX(), 60 + (80 - W) / 2);
  EXPECT_EQ(tooltip->getY(), 60 - H - 5);
  watched_ = "";
  drawFrame();
  drawFrame();
  const int32_t text[4] = {tooltip->getX() + 10, tooltip->getY() + 10, W - 20, H - 20};
  EXPECT_GT(countPixels(text, [](const Rgba& p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; }),
            5)
      << "the tooltip's text is drawn";
}

}  // namespace rich_text_screen
