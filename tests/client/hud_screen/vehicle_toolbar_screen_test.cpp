// The vehicle tool bar on a real window, from the sample set's layout: the
// seat's skills in their cells, and the repeat's highlight shader on the
// repeating cell only, also after the repeat moved to another slot and
// once it stopped. A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "action_bar_screen_styles.h"
#include "client/characters/client_char_base.h"
#include "client/hud/recording_action_bar_world.h"
#include "client/hud/toolbars/vehicle_toolbar.h"
#include "orvix/engine/gui/gui_services.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"

namespace vehicle_toolbar_screen {

using client::hud::CDlgVehicleMainToolbar;
using namespace orvix::engine;
using orvix::test::Rgba;

// Solid colours far apart in at least one channel, so a sampled pixel can be told from the others
// even after slight filtering. The first five fill the style picture, and red fills the icon.
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kSelectYellow{255, 255, 0, 255};
const Rgba kLockMagenta{255, 0, 255, 255};
const Rgba kButtonOlive{128, 128, 0, 255};
const Rgba kRed{255, 0, 0, 255};
// The red icon through the highlight shader.
const Rgba kPink{255, 128, 128, 255};

// The bar moved to (4, 4); its grid at (2, 2) of the frame, cells of 24.
constexpr int kGridLeft = 6, kGridTop = 6, kCell = 24;

// Colour adds texture and vertex colour, while alpha multiplies them, so a fully transparent texel
// stays transparent under the highlight.
std::string HighlightShaderText() {
  using namespace orvix::glrender::interface_shader_parts;
  return InterfaceShaderPass(
      "gui_teambutton", "POSITION, COLOR0, UV0",
      std::string(kSolid) + kBlend + "\t\t\tztest = FALSE\n" + kStencilAndMasks,
      "\t\t\t\tcolorop = (ADDS, TEXTURE, DIFFUSE, NONE, 1)\n"
      "\t\t\t\talphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n");
}

// Time read from this source stands still, so the number of frames drawn cannot change what a
// check sees.
uint32_t noFrameTime() { return 0; }

// Compares red, green and blue, each within the tolerance inclusive; alpha is ignored. With 24,
// plain red against kPink fails on green, where the difference is 128.
bool near(const Rgba& got, const Rgba& want, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

// Every skill's icon is the red middle of the icon picture.
class ScreenWorld : public client::hud::test::RecordingActionBarWorld {
 public:
  // The skill id is ignored, so the cells share one icon and a colour difference between them must
  // come from how the cell is drawn.
  void iconPicture(uint32_t, std::string& texture, int32_t rect[4]) override {
    texture = "/vehiclescreen/icons.png";
    rect[0] = rect[1] = 3;
    rect[2] = rect[3] = 6;
  }
};

class SeatOfEight : public client::characters::VehicleSeat {
 public:
  SeatOfEight() {
    for (uint32_t i = 0; i < 8; ++i) {
      // Ids 100 to 107, the same range SetUp adds to the action bar world at level 1; change both
      // together.
      seatRecord.skill[i] = 100 + i;
      seatRecord.skilllevel[i] = 1;
    }
  }
  bool isDriver() const override { return true; }
  uint8_t position() const override { return 0; }
  uint32_t skillLevel(uint32_t index) const override { return index < 8 ? 1 : 0; }
  const client::characters::VehicleSeatRecord* record() const override { return &seatRecord; }
  client::characters::VehicleSeatRecord seatRecord;
};

class SeatedWorld : public client::hud::VehicleToolbarWorld {
 public:
  bool hasUser() override { return true; }
  bool hasVehicle() override { return true; }
  // Points into this object, so the seat lives as long as the world that hands it out.
  const client::characters::VehicleSeat* seat() override { return &seat_; }

 private:
  SeatOfEight seat_;
};

class VehicleToolbarOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "vehicle tool bar screen test"; }
  const char* mountFolder() const override { return "/vehiclescreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage(
        {kWindowNavy, kCellGrey, kSelectYellow, kLockMagenta, kButtonOlive});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    // The rectangle is a place in the blocks picture, so reordering the colours in styleImage
    // changes what it cuts out.
    return ActionBarScreenStyles("/vehiclescreen/blocks.png", "20,4,4,4");
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal failure in the base only leaves the base's own SetUp, so without this check the code
    // below would go on with an unprepared device.
    if (HasFatalFailure()) return;
    // The slots' labels "1" to "8" are text.
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    int errorLine = 0;
    ASSERT_NE(device_->LoadShader(HighlightShaderText().c_str(), &errorLine), nullptr) << errorLine;
    // The sample's own layout is copied into the test folder, which is then mounted as /data/gui,
    // so changes to the sample's cell positions reach this test.
    std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/maintoolbar_vehicle.xml");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    folder_.write("maintoolbar_vehicle.xml", text.str());
    folder_.write("icons.png", orvix::test::SolidBlocksImage({kRed}));
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    SetGuiFrameIntervalSource(&noFrameTime);
    for (uint16_t id = 100; id < 108; ++id) world_.addSkill(id, 1);
    // Both worlds are handed over as plain pointers to fixture members, so TearDown has to clear
    // them before the fixture is destroyed.
    client::hud::SetActionBarWorld(&world_);
    client::hud::SetVehicleToolbarWorld(&seated_);
  }

  void TearDown() override {
    // The picture is saved first, while the windows and the device still exist.
    if (HasFailure() && saveDrawn("vehicle_toolbar.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "vehicle_toolbar.png").c_str());
    // The dialogs go before the worlds are cleared, so none outlives the data it shows.
    CDlgMgr::instance().destroyAll();
    client::hud::SetVehicleToolbarWorld(nullptr);
    client::hud::SetActionBarWorld(nullptr);
    SetGuiFrameIntervalSource(nullptr);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  void drawScreen() {
    drawFrame("maintoolbar_vehicle");
    host_->pumpUntil([] { return true; });
  }
  static int cellX(int cell) { return kGridLeft + cell * kCell; }
  // Counts matching pixels; the right and bottom edges are exclusive.
  int count(int left, int top, int width, int height, const Rgba& colour, int tolerance = 24) {
    int found = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) found += near(pixelAt(x, y), colour, tolerance);
    return found;
  }
  // The highlighted cells among the eight, by their icons' middles.
  std::vector<int> highlighted() {
    // Samples the middle 8 x 8 of each 24-pixel cell, clear of its borders, and needs more than 40
    // of those 64 pixels pink. Cell 5 is read from x = 6 + 5 * 24 + 8 = 134 to 141. The result is
    // in ascending order, so comparing it with a one-element list also proves the other seven
    // cells plain.
    std::vector<int> cells;
    for (int cell = 0; cell < 8; ++cell)
      if (count(cellX(cell) + 8, kGridTop + 8, 8, 8, kPink) > 40) cells.push_back(cell);
    return cells;
  }

  ScreenWorld world_;
  SeatedWorld seated_;
};

TEST_F(VehicleToolbarOnScreen, TheHighlightFollowsTheRepeatingCellOnly) {
  CDlgVehicleMainToolbar* toolbar = CDlgVehicleMainToolbar::Instance();
  // kGridLeft and kGridTop are this position plus the grid's offset of 2, so they must move with
  // it.
  toolbar->SetPosition(4, 4);
  toolbar->Show(true, false);
  drawScreen();
  // Proves the icons are really drawn; otherwise an empty bar would also pass the check for no
  // highlight.
  EXPECT_GT(count(cellX(0) + 8, kGridTop + 8, 8, 8, kRed), 40) << "the first skill's icon";
  EXPECT_EQ(highlighted(), std::vector<int>{});
  toolbar->startAutoUse(2, 1000);
  drawScreen();
  EXPECT_EQ(highlighted(), std::vector<int>{2});
  // Started without stopping the repeat on cell 2, so the check covers the old cell losing its
  // highlight as well as the new one gaining it.
  toolbar->startAutoUse(5, 1000);
  drawScreen();
  EXPECT_EQ(highlighted(), std::vector<int>{5});
  toolbar->stopAutoUse();
  // The pixels come from the last drawn frame, so each change needs a new draw before it is
  // checked.
  drawScreen();
  EXPECT_EQ(highlighted(), std::vector<int>{});
}

}  // namespace vehicle_toolbar_screen
