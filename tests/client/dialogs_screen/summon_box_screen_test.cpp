// The summon confirmation on a real window under Xvfb, on the sample's own
// layout: opened by the summon of a friend whose player has not waived the
// question, it stands in the middle of the screen with its check box drawn
// from bit 35; an XTest click on the box checks it as drawn, and OK stores
// the bit (593) and sends the summon (806) and takes the box off the
// screen. With the bit already set the box is drawn checked, and Cancel
// sends nothing. A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/social/decrease_point_hint.h"
#include "client/dialogs/social/friend_summon.h"
#include "client/game/messages/friend_messages.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"

namespace summon_box_screen {

using client::dialogs::CDecreasePointHint;
using client::dialogs::CDlgEquip;
using namespace orvix::engine;
using orvix::test::Rgba;
namespace msg = cvgame::msg;
using Bytes = std::vector<uint8_t>;

const Rgba kWindowTeal{0, 128, 128, 255};
const Rgba kUncheckedGrey{128, 128, 128, 255};
const Rgba kCheckedYellow{255, 255, 0, 255};
const Rgba kButtonPlum{128, 0, 128, 255};
const Rgba kNothing{0, 0, 0, 255};

// The sample's box, 240 x 120, in the middle of the 320 x 240 screen: at
// (40, 60); its check box at (12, 52), 16 x 16, OK at (24, 84) and Cancel
// at (128, 84), 88 x 24, read near their left ends, clear of the captions.
constexpr int kBoxX = 40, kBoxY = 60;
constexpr int kSkipX = kBoxX + 12 + 8, kSkipY = kBoxY + 52 + 8;
constexpr int kOkX = kBoxX + 24 + 6, kOkY = kBoxY + 84 + 12;
constexpr int kCancelX = kBoxX + 128 + 6, kCancelY = kBoxY + 84 + 12;
// A point of the window's ground clear of its controls.
constexpr int kGroundX = kBoxX + 6, kGroundY = kBoxY + 76;

std::string SampleSummonLayout() {
  std::ifstream in(ORVIX_SAMPLE_SUMMON_LAYOUT, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The friend list's requests, and the switch word the equipment keeps.
class ScreenFriendPort : public client::dialogs::FriendListPort {
 public:
  void send(const msg::Bytes& request) override { sent.push_back(request); }
  int32_t ownDBID() override { return 1000; }
  uint64_t ownSwitches() override { return CDlgEquip::Instance()->optionFlags(); }
  std::vector<msg::Bytes> sent;
};

// The local player may act and the map allows both; the scripts (none
// loaded) and the box are the client's own.
class ScreenSummonHooks : public client::dialogs::FriendSummonHooks {
 public:
  std::optional<int32_t> actionAnswer(int32_t) override { return 0; }
  int32_t mapSummonFlag() override { return 1; }
  int32_t mapTeleportFlag() override { return 1; }
};

class SummonBoxOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "summon box screen test"; }
  const char* mountFolder() const override { return "/summonscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage(
        {kWindowTeal, kUncheckedGrey, kCheckedYellow, kButtonPlum});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    const char* image = "/summonscreen/blocks.png";
    std::vector<orvix::test::StyleChildPlan> three;
    for (const char* state : {"enable", "on", "down", "disable"})
      for (const char* side : {"left", "center", "right"})
        three.push_back(StylePart(std::string(side) + state, "52,4,4,4"));
    return {{"window",
             {{"confirm", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")},
              {"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
            {"checkbox",
             {{"default",
               "normal",
               image,
               {StylePart("uncheckenable", "20,4,4,4"), StylePart("checkenable", "36,4,4,4"),
                StylePart("uncheckdisable", "20,4,4,4"), StylePart("checkdisable", "36,4,4,4")}}}},
            {"button", {{"default", "partition_three", image, three}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
    const std::string layout = SampleSummonLayout();
    ASSERT_NE(layout.find("summon_msgbox.checkbox.1"), std::string::npos)
        << "the sample's layout at " << ORVIX_SAMPLE_SUMMON_LAYOUT;
    folder_.write("summon_msgbox.xml", layout);
    orvix::test::LayoutControl equip{"window", "equip", {0, 0, 20, 20}, {}, "", "default"};
    folder_.write("equip.xml", orvix::test::WriteAttributeLayout({equip}));
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    client::dialogs::EquipServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      switchWords.emplace_back(bytes, bytes + length);
    };
    client::dialogs::SetEquipServices(std::move(services));
    CDlgEquip::Instance()->Show(false, false);
    msg::FriendList friends;
    zephrin::FriendCard card{};
    card.nDBID = 9;
    std::memcpy(card.sName, "Nine", 4);
    friends.friends.push_back({card, 1, 0});
    msg::Bytes bytes;
    msg::encode(friends, bytes);
    ASSERT_EQ(list_.onFriendList(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("summon_box.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "summon_box.png").c_str());
    CDecreasePointHint::destroy();
    CDecreasePointHint::setPending(0, {});
    CDlgEquip::destroy();
    client::dialogs::SetEquipServices({});
    CDlgMgr::instance().destroyAll();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  void drawScreen() {
    drawFrame("summon_msgbox");
    host_->pumpUntil([] { return true; });
  }
  // The summon of Nine (map position 0) opens the box.
  void openBySummon() {
    summon_.summonFriVIP(0);
    ASSERT_TRUE(CDecreasePointHint::isShow());
    drawScreen();
    expectPixel(kGroundX, kGroundY, kWindowTeal, "the box's ground");
    expectPixel(kOkX, kOkY, kButtonPlum, "OK");
    expectPixel(kCancelX, kCancelY, kButtonPlum, "Cancel");
  }

  std::vector<Bytes> switchWords;
  ScreenFriendPort port_;
  client::dialogs::FriendList list_{port_};
  ScreenSummonHooks hooks_;
  client::dialogs::FriendSummon summon_{list_, port_, hooks_};
};

TEST_F(SummonBoxOnScreen, AClickOnTheBoxChecksItAndOkStoresTheBitAndSendsTheSummon) {
  CDlgEquip::Instance()->setOptionFlags(0);
  ASSERT_NO_FATAL_FAILURE(openBySummon());
  expectPixel(kSkipX, kSkipY, kUncheckedGrey, "the check box from bit 35, clear");
  EXPECT_TRUE(port_.sent.empty()) << "the summon waits for the answer";

  clickAndDeliver(kSkipX, kSkipY);
  drawScreen();
  expectPixel(kSkipX, kSkipY, kCheckedYellow, "the check box checked by the click");
  EXPECT_TRUE(switchWords.empty()) << "stored only on an answer";

  clickAndDeliver(kOkX, kOkY);
  EXPECT_FALSE(CDecreasePointHint::isShow());
  EXPECT_TRUE(CDlgEquip::Instance()->optionBit(35));
  ASSERT_EQ(switchWords.size(), 1u);
  EXPECT_EQ(switchWords[0][0] | switchWords[0][1] << 8, 593);
  EXPECT_EQ(port_.sent, (std::vector<msg::Bytes>{{0x26, 0x03, 9, 0, 0, 0}}));
  drawScreen();
  expectPixel(kGroundX, kGroundY, kNothing, "nothing where the box was");
}

TEST_F(SummonBoxOnScreen, WithTheBitSetTheBoxIsDrawnCheckedAndCancelSendsNothing) {
  CDlgEquip::Instance()->setOptionFlags(uint64_t{1} << 35);
  CDecreasePointHint::setPending(9, {});
  CDecreasePointHint::Instance()->Show(true, true);
  drawScreen();
  expectPixel(kSkipX, kSkipY, kCheckedYellow, "the check box from bit 35, set");
  expectPixel(kGroundX, kGroundY, kWindowTeal, "the box's ground");

  clickAndDeliver(kCancelX, kCancelY);
  EXPECT_FALSE(CDecreasePointHint::isShow());
  EXPECT_TRUE(switchWords.empty());
  EXPECT_TRUE(port_.sent.empty());
}

}  // namespace summon_box_screen
