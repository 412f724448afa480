// Edit boxes drawn by their own node on a real window under Xvfb. A click
// through XTest gives a box the focus and keys typed through XTest appear
// as white glyphs at their labels, in the order typed; the caret stands
// after the text and alternates with the test's frame clock; a password
// box draws one star per character, each narrower than the letter it
// hides. A box read from a generated attribute-form layout with the edit
// keys takes Chinese text pushed as SDL text input and draws it as its
// glyphs, and draws the character that Shift+Left selects on the selected
// label style.
#include <SDL.h>
#include <X11/keysym.h>

#include <cstring>

#include "dialog_screen_fixture.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/nodes/edit_node.h"
#include "screen_text_support.h"
#include "support/gui_font_support.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"
#include "support/temp_dir.h"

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
    int32_t rect[4];
    box->getScreenRect(rect);
    pointAt(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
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

// WenQuanYi Micro Hei with DejaVu Sans for Latin letters and digits, as
// the game pairs its GUI fonts, in place of the test font.
orvix::font::FontHandle g_chineseFont = nullptr;

const Rgba kSelectedCyan{0, 255, 255, 255};

class EditLayoutScreen : public EditNodeScreen {
 protected:
  // The block styles, and a label style "selected" on the cyan block.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    std::vector<orvix::test::StyleGroupPlan> plans = BlockStyles();
    plans.push_back({"label",
                     {{"selected",
                       "normal",
                       "/dlgscreen/blocks.png",
                       {orvix::test::StylePart("enable", "52,4,4,4")}}}});
    return plans;
  }

  void SetUp() override {
    EditNodeScreen::SetUp();
    const std::string bytes =
        orvix::test::ReadWholeFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    ASSERT_FALSE(bytes.empty()) << "scripts/install-deps installs fonts-wqy-microhei";
    ASSERT_TRUE(ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), "wqy"));
    g_chineseFont = ovFont_CreateFont("wqy", "", 16, 936, "DejaVuSans.ttf", "Book", 0, nullptr);
    ASSERT_NE(g_chineseFont, nullptr);
    SetGUIFontLookup([](const char*) { return g_chineseFont; });
  }
  void TearDown() override {
    EditNodeScreen::TearDown();
    g_chineseFont = nullptr;  // the font system released it on its way down
  }

  // The longest run of white pixels down one column of the rectangle.
  int longestColumnRun(int32_t x, int32_t y, int32_t h) {
    int best = 0, run = 0;
    for (int32_t py = y; py < y + h; ++py) {
      run = white(pixelAt(x, py)) ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
  int cyanIn(const int32_t rect[4]) {
    int count = 0;
    for (int32_t py = rect[1]; py < rect[1] + rect[3]; ++py)
      for (int32_t px = rect[0]; px < rect[0] + rect[2]; ++px) {
        const Rgba p = pixelAt(px, py);
        if (p[0] < 60 && p[1] > 200 && p[2] > 200) ++count;
      }
    return count;
  }
};

TEST_F(EditLayoutScreen, ChineseTextInputShowsAsItsGlyphsAndTheSelectionInItsStyle) {
  // The window at (40, 40), 300 x 120; the box at (10, 10), 260 x 60 inside
  // it, read with the edit keys of the attribute form.
  orvix::test::LayoutControl window{"window", "editScrWin", {40, 40, 300, 120}};
  orvix::test::LayoutControl edit{"edit", "editScrBox", {10, 10, 260, 60}};
  edit.attributes = {
      {"multiline", "1"}, {"rowspace", "3"}, {"maxlength", "40"}, {"autoreturn", "1"}};
  window.children = {edit};
  folder_.write("edit.xml", orvix::test::WriteAttributeLayout({window}));
  auto* dialog = new orvix::test::PlainRecordingDialog();
  ASSERT_TRUE(dialog->Create("/dlgscreen/edit.xml", true, false));
  auto* box = dynamic_cast<GUI_edit*>(named("editScrBox"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(dynamic_cast<GUIVNode_edit*>(box->getNode()), nullptr);
  EXPECT_TRUE(box->isMultiLine());
  EXPECT_TRUE(box->getAutoReturn());
  EXPECT_EQ(box->getRowSpace(), 3);
  box->setColor(255, 255, 255, 255);
  watched_ = "editScrWin";
  drawFrame();
  focusByClick(box);

  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = host_->window().GetWindowId();
  std::strcpy(event.text.text, "\xE4\xB8\xAD\xE6\x96\x87");
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  ASSERT_TRUE(pumpUntil([&] { return box->length() == 2; })) << "the text never arrived";
  EXPECT_EQ(textOf(box), u"\u4e2d\u6587");
  drawFrame();
  drawFrame();
  const auto& chars = box->lines()[0].chars;
  ASSERT_EQ(chars.size(), 3u) << "two characters and the end";
  EXPECT_EQ(chars[0].label->getCaptionW(), u"\u4e2d");
  EXPECT_EQ(chars[1].label->getCaptionW(), u"\u6587");
  int32_t zhong[4], wen[4];
  chars[0].label->getScreenRect(zhong);
  chars[1].label->getScreenRect(wen);
  EXPECT_LT(zhong[0], wen[0]) << "in the order given";
  EXPECT_GE(chars[0].width, 14) << "a full-width glyph of the Chinese face";
  const int zhongInk = inkOf(chars[0].label), wenInk = inkOf(chars[1].label);
  EXPECT_GT(zhongInk, 20) << "the first character is drawn";
  EXPECT_GT(wenInk, 20) << "the second character is drawn";
  // The glyphs themselves: the middle stroke of the first runs down most of
  // its height, while the second has no such stroke.
  int zhongStroke = 0, wenStroke = 0;
  for (int32_t dx = -2; dx <= 2; ++dx) {
    zhongStroke =
        std::max(zhongStroke, longestColumnRun(zhong[0] + zhong[2] / 2 + dx, zhong[1], zhong[3]));
    wenStroke = std::max(wenStroke, longestColumnRun(wen[0] + wen[2] / 2 + dx, wen[1], wen[3]));
  }
  EXPECT_GE(zhongStroke, 10) << "the long middle stroke";
  EXPECT_LT(wenStroke, zhongStroke - 3) << "no long middle stroke";
  EXPECT_EQ(cyanIn(zhong), 0) << "nothing is selected yet";

  // Shift+Left through XTest selects the second character: its label is
  // drawn on the selected style, the first one not. The window reads Shift's
  // state when it handles Left, so Shift shows as held first.
  ASSERT_TRUE(screen_.key(XK_Shift_L, true));
  const bool shiftHeld = pumpUntil([] {
    return GUIManager::instance().isKeyDown(115) || GUIManager::instance().isKeyDown(116);
  });
  if (shiftHeld) screen_.press(XK_Left);
  const bool selected = shiftHeld && pumpUntil([&] { return box->hasSelection(); });
  screen_.key(XK_Shift_L, false);
  ASSERT_TRUE(shiftHeld) << "Shift never showed as held";
  ASSERT_TRUE(selected) << "Shift+Left never selected";
  drawFrame();
  drawFrame();
  EXPECT_EQ(box->getSelectedText(), u"\u6587");
  chars[1].label->getScreenRect(wen);
  ASSERT_NE(chars[1].label->getStyle(), nullptr);
  EXPECT_EQ(chars[1].label->getStyle()->name, "selected");
  EXPECT_GT(cyanIn(wen), wen[2] * wen[3] / 3) << "the selected character's label is cyan";
  EXPECT_EQ(cyanIn(zhong), 0) << "the other stays unselected";
  EXPECT_GT(inkOf(chars[1].label), 10) << "its glyph still shows over the style";
  CDlgMgr::instance().destroyDialog(dialog);
}

}  // namespace edit_node_screen
