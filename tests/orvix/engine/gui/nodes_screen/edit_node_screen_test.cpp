// Edit boxes drawn by their own node on a real window under Xvfb. A click
// through XTest gives a box the focus and keys typed through XTest appear
// as white glyphs at their labels, in the order typed; the caret stands
// after the text and alternates with the test's frame clock; a password
// box draws one star per character, each narrower than the letter it
// hides.
#include <X11/keysym.h>

#include "dialog_screen_fixture.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/nodes/edit_node.h"
#include "screen_text_support.h"
#include "support/gui_font_support.h"

namespace edit_node_screen {

using namespace orvix::engine;
using namespace orvix::test::dialog_screen;

uint32_t g_editFrameMs = 0;
uint32_t editFrameInterval() { return g_editFrameMs; }

class EditNodeScreen : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
    // The caret shows only while the manager's window is active.
    GUIManager::instance().setRenderWindow(&host_->window());
    g_editFrameMs = 0;
    SetGuiFrameIntervalSource(&editFrameInterval);
    watched_ = "";
  }
  void TearDown() override {
    SetGuiFrameIntervalSource(nullptr);
    GUIManager::instance().setFocus(nullptr);
    GUIManager::instance().setRenderWindow(nullptr);
    for (auto& box : boxes_) GUIManager::instance().destroyWidget(box.get());
    boxes_.clear();
    orvix::font::TextMapRegistry::instance().clearPages();
    DialogScreenTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  GUI_edit* makeBox(const char* name, int32_t y) {
    const int32_t rect[4] = {20, y, 200, 30};
    orvix::utils::AutoRef<GUI_edit> box(
        GUIManager::instance().createWidget("edit", name, "", nullptr, rect, 3));
    EXPECT_TRUE(box);
    box->setColor(255, 255, 255, 255);
    boxes_.push_back(box);
    return box.get();
  }

  void focusByClick(GUI_edit* box) {
    pointAt(box->getX() + 100, box->getY() + 15);
    screen_.button(true);
    screen_.button(false);
    ASSERT_TRUE(pumpUntil([&] { return GUIManager::instance().getFocus() == box; }))
        << "the click never gave the box the focus";
  }

  static std::u16string textOf(GUI_edit* box) {
    box->prepareCaption();
    return box->getCaptionW();
  }

  static bool white(const Rgba& p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; }

  int inkIn(int32_t x, int32_t y, int32_t w, int32_t h) {
    int count = 0;
    for (int32_t py = y; py < y + h; ++py)
      for (int32_t px = x; px < x + w; ++px)
        if (white(pixelAt(px, py))) ++count;
    return count;
  }
  int inkOf(const Widget* label) {
    int32_t rect[4];
    label->getScreenRect(rect);
    return inkIn(rect[0], rect[1], rect[2], rect[3]);
  }

  std::vector<orvix::utils::AutoRef<GUI_edit>> boxes_;
};

TEST_F(EditNodeScreen, TypedTextShowsAsGlyphsWithABlinkingCaret) {
  GUI_edit* box = makeBox("typedBox", 40);
  ASSERT_NE(dynamic_cast<GUIVNode_edit*>(box->getNode()), nullptr);
  focusByClick(box);
  for (KeySym key : {XK_H, XK_i}) ASSERT_TRUE(screen_.press(key));
  ASSERT_TRUE(pumpUntil([&] { return textOf(box) == u"Hi"; })) << "the keys never arrived";
  g_editFrameMs = 10;
  drawFrame();
  drawFrame();
  const auto& chars = box->lines()[0].chars;
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].label->getCaptionW(), u"H");
  EXPECT_EQ(chars[1].label->getCaptionW(), u"i");
  EXPECT_LT(chars[0].label->getX(), chars[1].label->getX()) << "in the order typed";
  const int hInk = inkOf(chars[0].label);
  const int iInk = inkOf(chars[1].label);
  EXPECT_GT(hInk, 10) << "the H is drawn";
  EXPECT_GT(iInk, 3) << "the i is drawn";
  EXPECT_GT(hInk, iInk) << "an H has more ink than an i";

  // The caret: a bar at the end of the "i", inverted (black on black) once the
  // frame clock passes 0.25 s, and back again 0.25 s later.
  auto* node = dynamic_cast<GUIVNode_edit*>(box->getNode());
  int32_t rect[4];
  chars[1].label->getScreenRect(rect);
  const int32_t caretX = node->getX() - 2, caretY = rect[1];
  const int32_t caretW = 8, caretH = rect[3];
  ASSERT_TRUE(node->caretPhase());
  ASSERT_EQ(node->getWideText(), u"|") << "the window is active and the box focused";
  const int shown = inkIn(caretX, caretY, caretW, caretH);
  g_editFrameMs = 300;
  drawFrame();
  ASSERT_FALSE(node->caretPhase());
  // The area takes in the end of the "i" as well: the bar is what goes.
  const int inverted = inkIn(caretX, caretY, caretW, caretH);
  EXPECT_GT(shown - inverted, 5) << "the inverted caret is black on black";
  drawFrame();
  ASSERT_TRUE(node->caretPhase());
  EXPECT_EQ(inkIn(caretX, caretY, caretW, caretH), shown);
}

TEST_F(EditNodeScreen, PasswordBoxShowsStars) {
  GUI_edit* plain = makeBox("plainShown", 40);
  GUI_edit* secret = makeBox("secretShown", 100);
  secret->setEditMode(kEditModePassword);
  focusByClick(secret);
  for (KeySym key : {XK_M, XK_M, XK_M}) ASSERT_TRUE(screen_.press(key));
  ASSERT_TRUE(pumpUntil([&] { return secret->length() == 3; })) << "the keys never arrived";
  plain->setCaption(u"MMM");
  drawFrame();
  drawFrame();
  EXPECT_EQ(textOf(secret), u"MMM") << "the box keeps the text";
  const auto& stars = secret->lines()[0].chars;
  const auto& letters = plain->lines()[0].chars;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stars[i].label->getCaptionW(), u"*");
    EXPECT_LT(stars[i].width, letters[i].width) << "a star is narrower than an M";
    const int starInk = inkOf(stars[i].label);
    EXPECT_GT(starInk, 3) << "star " << i << " is drawn";
    EXPECT_LT(starInk, inkOf(letters[i].label)) << "and is no M";
  }
}

}  // namespace edit_node_screen
