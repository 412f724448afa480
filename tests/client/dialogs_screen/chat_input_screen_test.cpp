// The chat input and its emoticons on a real window under Xvfb: the
// channel caption drawn and redrawn for another channel, the say label
// widened for a whisper target (its text reaching past the label's first
// width, the edit box moved by the same amount), and a face of "face.xml"
// drawn as its image, both in the emoticon grid (its icon) and inline in a
// rich-text line with its code. A failed check keeps the drawn frame's
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/social/channel_colors.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_face.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_manager.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/gui_font_support.h"
#include "support/layout_writer.h"

namespace chat_input_screen {
namespace {

using client::dialogs::CDlgChat;
using client::dialogs::CDlgChatFace;
using orvix::test::Rgba;

constexpr const char* kFolder = "/chatscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

// The input's row: the channel caption, the emoticon button, the say
// label and the edit box, left to right.
constexpr int kRowTop = 8, kRowHeight = 20;
// Spans on the row don't overlap: the caption covers x 4 to 64, the button 68 to 88, the say label
// 92 to 140 and the edit box 140 to 312. The edit box starts exactly where the label ends, so any
// growth of the label has to push it.
constexpr int kTypeLeft = 4, kTypeWidth = 60;
constexpr int kSayLeft = 92, kSayWidth = 48;
constexpr int kEditLeft = 140, kEditWidth = 172;
// The emoticon panel below it, one 28-pixel cell per face.
constexpr int kPanelTop = 60, kCell = 28;

// The window sits at the screen's origin, so the row constants serve both as positions inside the
// window and as the pixel positions the tests read back.
std::string ChatScreenLayout() {
  orvix::test::LayoutControl window{"window", "chat", {0, 0, 320, 40}, {}, "", "default"};
  window.children.push_back(
      {"label", "chat.label.type", {kTypeLeft, kRowTop, kTypeWidth, kRowHeight}});
  window.children.push_back({"button", "chat.button.face", {68, kRowTop, 20, kRowHeight}});
  // The say label starts with the normal speaker text, as the sample's
  // layout has it, so the first caption keeps its width.
  window.children.push_back(
      {"label", "chat.label.say", {kSayLeft, kRowTop, kSayWidth, kRowHeight}, {}, "Say:"});
  window.children.push_back(
      {"edit", "chat.edit.msg", {kEditLeft, kRowTop, kEditWidth, kRowHeight}});
  return orvix::test::WriteAttributeLayout({window});
}

// The grid is 112 by 28 pixels at 4, 4 in the panel, which makes one row of four slots. The single
// face written by SetUp takes the first, and the label at x 150 stays clear of the grid's right
// edge at 116.
std::string FacePanelLayout() {
  orvix::test::LayoutControl window{"window", "chatface", {0, kPanelTop, 200, 60},
                                    {},       "",         "default"};
  orvix::test::LayoutControl cell{"cell", "chatface.cell.icon", {4, 4, kCell * 4, kCell}};
  cell.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
  window.children.push_back(cell);
  window.children.push_back({"label", "chatface.label.roomin", {150, 4, 32, 32}});
  return orvix::test::WriteAttributeLayout({window});
}

// Each test gets a freshly shown chat dialog over resource files written to a temporary mount.
// Both dialogs are singletons, so TearDown has to destroy them or the next test would meet the old
// ones.
class ChatInputOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "chat input screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kCellGrey, kCellGrey});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowAndCellStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the steps below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write("chat.xml", ChatScreenLayout());
    folder_.write("chatface.xml", FacePanelLayout());
    // The grid icon is red and 32 pixels wide, the inline image green and 16, so a pixel's colour
    // tells which of the two pictures was drawn.
    folder_.write("icon1.png", dialog_screen::SolidIconPng(kRed, 32));
    folder_.write("icon.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n") +
                                  "<icon id=\"1\" file=\"" + kFolder +
                                  "/icon1.png\" rect=\"0,0,32,32\"/>\n</icons>\n");
    folder_.write("smile.png", dialog_screen::SolidIconPng(kGreen, 16));
    folder_.write("face.xml", std::string("<root><face id=\"1\" str=\"smile\" file=\"") + kFolder +
                                  "/smile.png\" width=\"16\" height=\"16\"/></root>");
    // The %s takes the whisper target's name: "Alexander" gives "To Alexander:", the text whose
    // width the whisper test measures.
    folder_.write("stringres.xml",
                  "<root><string id=\"CHATTYPE_NORMAL\" str=\"Normal\"/>"
                  "<string id=\"CHATTYPE_TEAM\" str=\"Team\"/>"
                  "<string id=\"CHATTYPE_PLAYER\" str=\"Whisper\"/>"
                  "<string id=\"CHAT_PLAYER_HEAD\" str=\"To %s:\"/>"
                  "<string id=\"CHAT_OTHER_HEAD\" str=\"Say:\"/></root>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    // The dialog is first asked for only after its layout, icons and strings are written and the
    // folders are mounted.
    ASSERT_TRUE(folders_->mounted());
    CDlgChat* chat = CDlgChat::Instance();
    ASSERT_NE(chat, nullptr);
    chat->Show(true, false);
  }

  void TearDown() override {
    // The picture is kept first, while the window and its last frame still exist.
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    // Only the face test creates the log, so the reference is empty in the others. The manager
    // destroys the widget before the reference is dropped.
    if (log_) orvix::engine::GUIManager::instance().destroyWidget(log_.get());
    log_.reset();
    // The face panel goes before the chat dialog, because showFor handed it that dialog's edit
    // box.
    CDlgChatFace::destroy();
    CDlgChat::destroy();
    // The colour table is shared by the whole process and would otherwise carry over into the next
    // test.
    client::dialogs::ChannelColorTable::shared().forget();
    folders_.reset();
    orvix::font::TextMapRegistry::instance().clearPages();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  static bool near(const Rgba& got, const Rgba& want, int tolerance) {
    return dialog_screen::NearColour(got, want, tolerance);
  }
  // The row's ink (pixels far from the window's navy) between left and
  // right, as one 0/1 mark per pixel.
  std::string rowInk(int left, int right) {
    // The marks run row by row, so a 60-pixel span gives 60 * 20 = 1200 characters. Two strings
    // taken over the same span compare position by position.
    std::string marks;
    for (int y = kRowTop; y < kRowTop + kRowHeight; ++y)
      for (int x = left; x < right; ++x) marks += near(pixelAt(x, y), kWindowNavy, 96) ? '0' : '1';
    return marks;
  }
  static int inkOf(const std::string& marks) {
    return static_cast<int>(std::count(marks.begin(), marks.end(), '1'));
  }
  // The rightmost column with ink between left and right; -1 for none.
  int rightmostInk(int left, int right) {
    // Columns are scanned from the right, so the first inked pixel found settles the answer.
    for (int x = right - 1; x >= left; --x)
      for (int y = kRowTop; y < kRowTop + kRowHeight; ++y)
        if (!near(pixelAt(x, y), kWindowNavy, 96)) return x;
    return -1;
  }
  void drawTwice(const char* waitFor) {
    drawFrame(waitFor);
    drawFrame(waitFor);
  }

  orvix::utils::AutoRef<orvix::engine::GUI_editlog> log_;
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(ChatInputOnScreen, TheChannelCaptionIsDrawnAndRedrawnForAnotherChannel) {
  CDlgChat& chat = *CDlgChat::Instance();
  chat.setChatType(0);
  drawTwice("chat");
  const std::string normal = rowInk(kTypeLeft, kTypeLeft + kTypeWidth);
  EXPECT_GT(inkOf(normal), 10) << "\"Normal\" drawn";
  chat.setChatType(1);
  drawTwice("chat");
  // The span is the same as for the first caption, so the inequality below means different pixels,
  // not a different length.
  const std::string team = rowInk(kTypeLeft, kTypeLeft + kTypeWidth);
  EXPECT_GT(inkOf(team), 10) << "\"Team\" drawn";
  EXPECT_NE(team, normal) << "another caption";
}

TEST_F(ChatInputOnScreen, AWhisperTargetWidensTheSayLabelAndMovesTheEditBox) {
  CDlgChat& chat = *CDlgChat::Instance();
  chat.setChatType(0);
  drawTwice("chat");
  const int before = rightmostInk(kSayLeft, 320);
  ASSERT_GT(before, kSayLeft) << "\"Say:\" drawn";
  ASSERT_EQ(chat.findCtrl("chat.label.say")->getWidth(), kSayWidth);
  chat.setWhisperTarget("Alexander");
  chat.setChatType(3);
  drawTwice("chat");
  // The growth is measured with the test font instead of being written as a number, so the
  // expectations follow the font's real widths.
  const int32_t grown =
      orvix::test::GuiTestTextWidth(u"To Alexander:") - orvix::test::GuiTestTextWidth(u"Say:");
  ASSERT_GT(grown, 20);
  orvix::engine::Widget* say = chat.findCtrl("chat.label.say");
  EXPECT_EQ(say->getWidth(), kSayWidth + grown);
  EXPECT_EQ(chat.editBox()->getX(), kEditLeft + grown);
  // The box loses in width what it gains in x, so its right edge stays at 140 + 172 = 312, inside
  // the 320-pixel window.
  EXPECT_EQ(chat.editBox()->getWidth(), kEditWidth - grown);
  const int after = rightmostInk(kSayLeft, 320);
  // Half the growth is enough to prove the shift and leaves room for blank space around the last
  // glyph.
  EXPECT_GT(after, before + grown / 2) << "the longer text drawn further right";
  EXPECT_LT(after, kSayLeft + kSayWidth + grown) << "inside the widened label";
}

TEST_F(ChatInputOnScreen, AFaceShowsAsItsImageInTheGridAndInARichTextLine) {
  CDlgChatFace& panel = *CDlgChatFace::Instance();
  panel.showFor(CDlgChat::Instance()->editBox(), true);
  ASSERT_EQ(panel.faceList().size(), 1u);
  // Left, top, width and height: the log starts at y 140, below the panel, which ends at 120.
  const int32_t rect[4] = {10, 140, 300, 40};
  log_ = orvix::utils::AutoRef<orvix::engine::GUI_editlog>(
      orvix::engine::GUIManager::instance().createWidget("editlog", "chatScreenLog", "", nullptr,
                                                         rect, 3));
  ASSERT_TRUE(log_);
  // The code is a # followed by the str attribute from face.xml.
  log_->addLine("hi #smile", true);
  drawTwice("chatface");
  // The middle of the first slot: x 4 + 14 = 18, y 60 + 4 + 14 = 78.
  EXPECT_TRUE(near(pixelAt(4 + kCell / 2, kPanelTop + 4 + kCell / 2), kRed, 8))
      << "the face's icon in its grid slot";
  const orvix::engine::LogLine& line = log_->lines().back();
  ASSERT_EQ(line.rows.size(), 1u);
  orvix::engine::Widget* emote = nullptr;
  // The face is recognised by its 16 by 16 size from face.xml, as the line also holds the text
  // "hi".
  for (const orvix::engine::LogPiece& piece : line.rows[0].pieces)
    if (piece.width == 16 && piece.height == 16) emote = piece.label.get();
  ASSERT_NE(emote, nullptr) << "the code became the face";
  int32_t area[4];
  emote->getScreenRect(area);
  // Eight pixels in from the corner is the middle of the 16-pixel image, away from its edges.
  expectPixel(area[0] + 8, area[1] + 8, kGreen, "the face's image inline");
}

}  // namespace
}  // namespace chat_input_screen
