// The speech bubbles on a real window under Xvfb: three speakers with
// their head points on one line, the middle one behind the camera. The two
// in front draw their bubble's frame in its colour above their heads with
// the pointer under it; nothing is drawn where the hidden one's bubble
// would stand. A moved head moves its bubble. A failed check keeps the
// drawn frame's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/dialogs/social/bubbles/chat_bleb.h"
// The screen fixture brings the X headers: after the game's.
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace chat_bleb_screen {
namespace {

using client::characters::CClientCharBase;
using client::dialogs::ChatBleb;
using client::dialogs::DlgChatBleb;
using orvix::kernel::bxMPID;
using orvix::test::Rgba;

constexpr const char* kFolder = "/blebscreen";
const Rgba kFrameNavy{0, 0, 128, 255};
const Rgba kPointerOrange{255, 128, 0, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kSeeThrough{0, 0, 0, 0};
constexpr int kHeadY = 150;

// The bubble: a see-through root, the frame and the pointer in styles of
// their own, the text log.
std::string BubbleScreenLayout() {
  orvix::test::LayoutControl root{"window", "chat_bleb", {0, 0, 300, 140}};
  root.children.push_back({"window", "chat_bleb.window.window", {0, 0, 300, 110}, {}, "", "frame"});
  root.children.push_back({"editlog", "char_bleb.editlog.msg", {5, 5, 290, 100}});
  root.children.push_back({"window", "chat_bleb.window.tail", {0, 107, 29, 23}, {}, "", "pointer"});
  return orvix::test::WriteAttributeLayout({root});
}

class Speaker : public CClientCharBase {
 public:
  Speaker(uint32_t key, int32_t x, int32_t y, float depth) : CClientCharBase(0) {
    _nCharType = 1;
    MPID.key = key;
    MPID.index = 0;
    _nHeadScreenX = x;
    _nHeadScreenY = y;
    _fScreenZ = depth;
  }
  void moveHead(int32_t x, int32_t y) {
    _nHeadScreenX = x;
    _nHeadScreenY = y;
  }
};

class BubblesOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "speech bubble screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kFrameNavy, kPointerOrange, kSeeThrough});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const std::string image = std::string(kFolder) + "/blocks.png";
    return {{"window",
             {{"default", "partition_nine", image, orvix::test::NineSameParts("36,4,4,4")},
              {"frame", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")},
              {"pointer", "partition_nine", image, orvix::test::NineSameParts("20,4,4,4")}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write(DlgChatBleb::kLayout, BubbleScreenLayout());
    folder_.write("stringres.xml", "<root/>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    client::dialogs::SpeechBubbleServices s;
    s.speaker = [this](int32_t category, const bxMPID& key) -> CClientCharBase* {
      if (category != 0) return nullptr;
      for (Speaker* speaker : {&left_, &hidden_, &right_})
        if (speaker->getMPID() == key) return speaker;
      return nullptr;
    };
    s.viewSize = [] {
      return std::pair<int32_t, int32_t>(orvix::test::kScreenWidth, orvix::test::kScreenHeight);
    };
    client::dialogs::SetSpeechBubbleServices(std::move(s));
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    bubbles_.reset();
    client::dialogs::SetSpeechBubbleServices({});
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The bubbles' pictures reach the device on a pass of their own.
  void drawBubbles() {
    drawFrame("");
    drawFrame("");
  }

  // Pixels near the colour in the rectangle.
  int count(int left, int top, int width, int height, const Rgba& colour) {
    int found = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, orvix::test::kScreenHeight); ++y)
      for (int x = std::max(left, 0); x < std::min(left + width, orvix::test::kScreenWidth); ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 24) ? 1 : 0;
    return found;
  }

  // Where the bubble over a head point stands: its frame and its pointer.
  struct Place {
    int left, top, width, height;
    int pointerLeft, pointerTop;
  };
  Place placeOver(int x, int y) const {
    const int frameHeight = textHeight_ + 10;
    const int left = x - DlgChatBleb::kMinFrameWidth / 2;
    const int top = y - frameHeight - DlgChatBleb::kPointerHeight;
    return {left,
            top,
            DlgChatBleb::kMinFrameWidth,
            frameHeight,
            left + (DlgChatBleb::kMinFrameWidth - DlgChatBleb::kPointerWidth) / 2,
            top + textHeight_ + 7};
  }

  // The frame's edge (left of the text) in its colour, and the pointer's
  // middle in the pointer's colour.
  void expectBubble(const Place& at, const char* who) {
    SCOPED_TRACE(who);
    const int edge = count(at.left + 1, at.top + 1, 3, at.height - 2, kFrameNavy);
    EXPECT_GE(edge, 3 * (at.height - 2) * 3 / 4) << "the frame's left edge";
    EXPECT_GT(count(at.pointerLeft + 4, at.pointerTop + 6, DlgChatBleb::kPointerWidth - 8,
                    DlgChatBleb::kPointerHeight - 12, kPointerOrange),
              20)
        << "the pointer under the frame";
    EXPECT_EQ(count(at.left - 4, at.top - 6, at.width + 8, 4, kFrameNavy), 0)
        << "nothing above the frame";
  }
  void expectNothing(const Place& at, const char* what) {
    SCOPED_TRACE(what);
    const int area = at.width * (at.height + DlgChatBleb::kPointerHeight);
    EXPECT_EQ(count(at.left, at.top, at.width, at.height + DlgChatBleb::kPointerHeight, kBlack),
              area)
        << "only the cleared ground";
  }

  std::unique_ptr<dialog_screen::ClientFolders> folders_;
  std::unique_ptr<ChatBleb> bubbles_ = std::make_unique<ChatBleb>();
  Speaker left_{1, 70, kHeadY, 0.5f};
  Speaker hidden_{2, 160, kHeadY, 2.0f};
  Speaker right_{3, 250, kHeadY, 0.9f};
  int textHeight_ = 0;
};

TEST_F(BubblesOnScreen, TwoBubblesOverTheirHeadsAndNoneForTheSpeakerBehindTheCamera) {
  bubbles_->show("a", left_, 0);
  bubbles_->show("b", hidden_, 0);
  bubbles_->show("c", right_, 0);
  ASSERT_EQ(bubbles_->createdCount(), 3u) << "every speaker has its bubble";
  EXPECT_EQ(bubbles_->shownCount(), 2u) << "the one behind the camera hidden";
  const DlgChatBleb* hiddenBubble = bubbles_->bubble(0, hidden_.getMPID());
  ASSERT_NE(hiddenBubble, nullptr);
  EXPECT_FALSE(hiddenBubble->isShow());
  textHeight_ = bubbles_->bubble(0, left_.getMPID())->textHeight();
  ASSERT_GT(textHeight_, 0) << "the text laid out";
  ASSERT_EQ(bubbles_->bubble(0, right_.getMPID())->textHeight(), textHeight_);
  drawBubbles();
  expectBubble(placeOver(70, kHeadY), "the left speaker");
  expectBubble(placeOver(250, kHeadY), "the right speaker");
  expectNothing(placeOver(160, kHeadY), "the speaker behind the camera");

  // The heads move: the next frame step takes their bubbles along.
  left_.moveHead(70, kHeadY + 60);
  bubbles_->update(0.1f);
  drawBubbles();
  expectBubble(placeOver(70, kHeadY + 60), "the left speaker moved down");
  expectNothing(placeOver(70, kHeadY), "where the left bubble stood");
  expectBubble(placeOver(250, kHeadY), "the right speaker in place");
  expectNothing(placeOver(160, kHeadY), "the speaker still behind the camera");
}

}  // namespace
}  // namespace chat_bleb_screen
