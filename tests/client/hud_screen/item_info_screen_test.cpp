// The item window and its compare window on a real window, with the
// sample set's two layouts: a sword shown while a sword is worn opens
// both, each sized to its tooltip; an XTest drag of the item window by
// its margin moves it, and after the game update's docking step the
// compare window is drawn 2 px right of it at the same top: the two
// pixel columns between them show the screen behind. A failed check
// keeps the drawn picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/data/string_res.h"
#include "client/hud/common/info_dialogs.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/data_config_mount.h"
#include "zephrin/item.h"

namespace item_info_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kWindowTeal{40, 140, 150, 255};
const Rgba kScreenBlack{0, 0, 0, 255};
constexpr uint32_t kShownSword = 41;
constexpr uint32_t kWornSword = 42;
constexpr int32_t kSwordPosition = 7;

class ItemInfoOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "item information test"; }
  const char* mountFolder() const override { return "/hudinfo"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowTeal});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    return {{"window",
             {{"default", "normal", "/hudinfo/blocks.png", {StylePart("enable", "4,4,4,4")}}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    for (const char* file : {"iteminfo.xml", "itemcompare.xml"}) {
      std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/" + file);
      ASSERT_TRUE(in) << file;
      std::stringstream text;
      text << in.rdbuf();
      folder_.write(file, text.str());
    }
    cvdata::test::TestItem shown = cvdata::test::ItemOfKind(kShownSword, 0x200, 100);
    shown.name = "Long blade";
    cvdata::test::TestItem worn = cvdata::test::ItemOfKind(kWornSword, 0x200, 100);
    worn.name = "Old blade";
    folder_.write("config/item.bin", cvdata::test::itemBin({shown, worn}));
    // Short texts of the tooltip's lines, so that both windows fit.
    folder_.write("config/stringres.xml",
                  "<root><string id=\"EQUIP_CURRENT\" str=\"Worn now:\"/>"
                  "<string id=\"ITEM_IS_UNTRADE\" str=\"Kept\"/>"
                  "<string id=\"STRING_ITEM_ENDURE\" str=\"%d/%d\"/>"
                  "<string id=\"ITEM_LEVEL\" str=\"Lv %d\"/></root>");
    config_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root() + "/config");
    ASSERT_TRUE(config_->mounted());
    cvdata::StringRes::instance().load();
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    ASSERT_TRUE(LuaManager::getInstance()->DoString("Func = { doExe = function() return '' end }"));
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    worn_.nID = kWornSword;
    worn_.cSlot = kSwordPosition;
    worn_.wCountOrEndure = 100;
    client::hud::InfoDialogServices services;
    services.wornItem = [this](int32_t position) {
      return position == kSwordPosition ? &worn_ : nullptr;
    };
    client::hud::SetInfoDialogServices(std::move(services));
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("item_info.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "item_info.png").c_str());
    client::hud::SetInfoDialogServices({});
    client::hud::DlgItemInfo::destroy();
    client::hud::DlgItemCompare::destroy();
    CDlgMgr::instance().destroyAll();
    LuaManager::getInstance()->DoString("Func = nil");
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    orvix::font::TextMapRegistry::instance().clearPages();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    std::filesystem::remove(folder_.root() + "/config/stringres.xml");
    cvdata::StringRes::instance().load();
    config_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  void draw() {
    drawFrame("item_info");
    host_->pumpUntil([] { return true; });
  }

  static bool near(const Rgba& a, const Rgba& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 12) return false;
    return true;
  }
  // The colour of each pixel of a row from x to x + count - 1, as 'w' for
  // the windows' teal, '.' for the screen behind and '?' for anything else.
  std::string row(int x, int y, int count) {
    std::string out;
    for (int at = x; at < x + count; ++at) {
      const Rgba p = pixelAt(at, y);
      out += near(p, kWindowTeal) ? 'w' : near(p, kScreenBlack) ? '.' : '?';
    }
    return out;
  }

  // An XTest drag with the left button from one point of the window to
  // another in steps; the events handed to the dialogs.
  void dragFromTo(int fromX, int fromY, int toX, int toY) {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(fromX, fromY));
    screen_.button(true);
    ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() != nullptr; }))
        << "the press never arrived";
    deliverEvents();
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
      ASSERT_NO_FATAL_FAILURE(movePointerTo(fromX + (toX - fromX) * step / kSteps,
                                            fromY + (toY - fromY) * step / kSteps));
      deliverEvents();
    }
    screen_.button(false);
    ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() == nullptr; }))
        << "the release never arrived";
    deliverEvents();
    screen_.parkPointerOff(where_);
  }

  std::unique_ptr<orvix::test::DataConfigMount> config_;
  zephrin::Item worn_;
};

TEST_F(ItemInfoOnScreen, AfterADragTheCompareWindowIsDrawnTwoPixelsRightOfTheItemWindow) {
  client::hud::DlgItemInfo* info = client::hud::DlgItemInfo::Instance();
  zephrin::Item sword;
  sword.nID = kShownSword;
  sword.nUID = 7;
  sword.wCountOrEndure = 100;
  info->showItem(sword);
  info->Show(true, true);
  ASSERT_TRUE(client::hud::DlgItemCompare::isShow());
  GUI_window* infoWindow = info->getWindow();
  GUI_window* compareWindow = client::hud::DlgItemCompare::existing()->getWindow();
  ASSERT_EQ(infoWindow->getX(), 150) << "the sample layout's home";
  ASSERT_GT(infoWindow->getWidth(), 34) << "sized to a tooltip with text";
  const int32_t width = infoWindow->getWidth();
  ASSERT_LT(30 + width + 2 + compareWindow->getWidth(), orvix::test::kScreenWidth)
      << "both fit after the drag";

  // The drag takes the window by its top left margin, 120 px left and 30
  // px down; the game update docks the compare window after it.
  const int fromX = infoWindow->getX() + 5, fromY = infoWindow->getY() + 5;
  ASSERT_NO_FATAL_FAILURE(dragFromTo(fromX, fromY, fromX - 120, fromY + 30));
  ASSERT_EQ(infoWindow->getX(), 30) << "the drag moved the window";
  ASSERT_EQ(infoWindow->getY(), 140);
  info->dockCompare();
  draw();

  const int right = infoWindow->getX() + width;  // the first column right of the item window
  const int top = infoWindow->getY();
  EXPECT_EQ(compareWindow->getX(), right + 2);
  EXPECT_EQ(compareWindow->getY(), top);
  // Two rows inside both windows' top margins: the item window's last
  // columns, two columns of the screen, the compare window's first.
  for (const int y : {top + 2, top + 8}) {
    EXPECT_EQ(row(right - 3, y, 7), "www..ww") << "row " << y;
    EXPECT_EQ(row(infoWindow->getX() - 2, y, 4), "..ww") << "the item window's left edge";
  }
  EXPECT_EQ(row(right - 3, top - 2, 7), ".......") << "nothing above both windows";
}

}  // namespace item_info_screen
