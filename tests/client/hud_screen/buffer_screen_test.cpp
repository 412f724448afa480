// The buff bar on a real window, from the sample set's layout: after a VIP
// message the cells show the listed entries' icon colours in list order
// (type order, then a title buff added after), the cells beyond the list
// show only their grids, and an entry taken out moves the later icons one cell on.
// A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "action_bar_screen_styles.h"
#include "client/data/icon_res.h"
#include "client/hud/common/buffer_dialog.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "screen_colour_match.h"
#include "screen_gui_fixture.h"
#include "support/data_config_mount.h"
#include "zephrin/vip_data.h"

namespace buffer_screen {

using client::hud::DlgBuffer;
using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kMark{255, 255, 0, 255};
const Rgba kClear{0, 0, 0, 0};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

// The sample's bar, its window moved from the screen's right edge to
// (8, 8) of the test's smaller screen: cells of 24 pixels 26 apart down.
constexpr int kBarLeft = 8, kBarTop = 8, kPitch = 26, kCell = 24;
constexpr const char* kSampleBarRect = "<rect value=\"-28,40,24,962\" align=\"1,0,0,0\"";
constexpr const char* kTestBarRect = "<rect value=\"8,8,24,962\" align=\"0,0,0,0\"";

// Icons 1 to 4 are the middles of the blocks of the icon picture.
std::string IconTable() {
  std::string text = "<icons>";
  for (int icon = 1; icon <= 4; ++icon)
    text += "<icon id=\"" + std::to_string(icon) + "\" file=\"/buffscreen/icons.png\" rect=\"" +
            std::to_string(16 * (icon - 1) + 3) + ",3,6,6\"/>";
  return text + "</icons>";
}

// A title buff of the equipment's, listed while it is there.
class TitleBuff : public client::hud::BuffData {
 public:
  bool isActive(uint8_t&) override { return true; }
  bool describe(SuPrompt&) override { return false; }
  uint16_t getIcon() const override { return 4; }
};

class BufferOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "buff bar screen test"; }
  const char* mountFolder() const override { return "/buffscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kMark, kClear});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    std::vector<orvix::test::StyleGroupPlan> plans =
        ActionBarScreenStyles("/buffscreen/blocks.png", "36,4,4,4");
    // The sample's frameless buff cells: the icons alone.
    plans[1].styles.push_back({"buffs", "", "/buffscreen/blocks.png", {}});
    plans[0].styles.push_back({"clear",
                               "normal",
                               "/buffscreen/blocks.png",
                               {orvix::test::StylePart("enable", "52,4,4,4")}});
    return plans;
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/buffer.xml");
    ASSERT_TRUE(in) << "the sample's buffer.xml";
    std::stringstream text;
    text << in.rdbuf();
    std::string layout = text.str();
    const size_t rect = layout.find(kSampleBarRect);
    ASSERT_NE(rect, std::string::npos) << "the sample bar's window rectangle";
    layout.replace(rect, std::string(kSampleBarRect).size(), kTestBarRect);
    folder_.write("buffer.xml", layout);
    folder_.write("icons.png", orvix::test::SolidBlocksImage({kRed, kGreen, kBlue, kWhite}));
    // Types 0, 2 and 13 show green, red and blue.
    folder_.write("config/vipbuffinfo.xml",
                  "<root><buff id=\"0\" icon=\"2\"/><buff id=\"2\" icon=\"1\"/>"
                  "<buff id=\"13\" icon=\"3\"/></root>");
    folder_.write("config/icon.xml", IconTable());
    config_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root() + "/config");
    ASSERT_TRUE(config_->mounted());
    cvdata::CIconRes::instance().Unload();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    client::hud::BufferServices services;
    services.serverTime = [] { return 5000u; };
    client::hud::SetBufferServices(std::move(services));
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("buffer_bar.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "buffer_bar.png").c_str());
    DlgBuffer::destroy();
    CDlgMgr::instance().destroyAll();
    client::hud::SetBufferServices({});
    cvdata::CIconRes::instance().Unload();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    config_.reset();
    ScreenGuiTest::TearDown();
  }

  void drawScreen() {
    drawFrame("buffer");
    host_->pumpUntil([] { return true; });
  }

  // The middle of cell k.
  Rgba cellMiddle(int cell) {
    return pixelAt(kBarLeft + kCell / 2, kBarTop + cell * kPitch + kCell / 2);
  }
  void expectCells(const std::vector<Rgba>& colours, const char* when) {
    for (size_t cell = 0; cell < colours.size(); ++cell) {
      const Rgba got = cellMiddle(static_cast<int>(cell));
      EXPECT_TRUE(NearColour(got, colours[cell]))
          << when << ": cell " << cell << " shows " << got[0] << " " << got[1] << " " << got[2];
    }
  }

  std::unique_ptr<orvix::test::DataConfigMount> config_;
};

TEST_F(BufferOnScreen, TheCellsShowTheIconColoursInListOrder) {
  DlgBuffer* bar = DlgBuffer::Instance();
  bar->Show(true, false);
  const std::vector<uint8_t> data =
      zephrin::writeVipBlock({{13, 10, 20}, {2, 3600, 2}, {0, 500, 0}});
  std::vector<uint8_t> message = {0x53, 0x02, static_cast<uint8_t>(data.size()), 0};
  message.insert(message.end(), data.begin(), data.end());
  ASSERT_EQ(bar->onVIPData(message.data(), static_cast<uint32_t>(message.size())), 0);
  TitleBuff title;
  ASSERT_TRUE(bar->addBuff(&title));
  drawScreen();
  // A cell past the list shows nothing, and between the cells the clear
  // window shows nothing either.
  expectCells({kGreen, kRed, kBlue, kWhite, kBlack}, "types 0, 2, 13 and the title");
  EXPECT_TRUE(NearColour(pixelAt(kBarLeft + kCell / 2, kBarTop + kCell + 1), kBlack))
      << "the gap after the first cell";

  bar->removeBuff(bar->getVIPRecord(2));
  drawScreen();
  expectCells({kGreen, kBlue, kWhite, kBlack, kBlack}, "the double experience taken out");
  bar->removeBuff(&title);
}

}  // namespace buffer_screen
