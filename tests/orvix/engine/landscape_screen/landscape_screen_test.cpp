// A landscape node over a bumpy 129-pixel terrain drawn by the view under
// Xvfb on the OpenGL device, the camera looking down at a slant so that
// the near tiles take full detail and the far ones coarser levels, the
// picture cleared to magenta: inside the ground no magenta pixel shows (no
// crack between tiles of different levels), and a tile named in
// "InvisiblePatch" shows magenta at its centre.
#include <gtest/gtest.h>

// Before the image libraries' headers, whose FAR and NEAR macros would
// break the frustum's plane names.
#include "orvix/engine/frustum.h"
// clang-format off
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/landscape_impl.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "support/cannot_run.h"
#include "support/colour_quads.h"
#include "support/landscape_writer.h"
#include "support/temp_dir.h"
// clang-format on

namespace orvix::test {
namespace {

constexpr uint32_t kGroundShader = 741;
constexpr ScreenRgb kMagenta{255, 0, 255};

class LandscapeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startScreenEngine();
    orvix::basic::RegisterImageClasses();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    orvix::engine::Nlandscape::landscapeLoaderEnabled = true;
    // Rolling hills, 8 units high at most, and a white light map.
    Bytes heights(129 * 129);
    for (int r = 0; r < 129; ++r)
      for (int c = 0; c < 129; ++c)
        heights[static_cast<size_t>(r * 129 + c)] =
            static_cast<uint8_t>(127 + 120 * std::sin(c * 0.11) * std::cos(r * 0.07));
    write("height.png", WritePng(129, 129, PNG_COLOR_TYPE_GRAY, 8, heights));
    write("light.png", WritePng(4, 4, PNG_COLOR_TYPE_GRAY, 8, Bytes(16, 255)));
    LandscapeText text;
    text.heightFile = "/lscreen/height.png";
    text.lightFile = "/lscreen/light.png";
    text.scale = "1,8,1";
    text.withTiles(16);
    std::ofstream(disk_.path() / "ground.landscape") << text.text();
    q5Kernel_CreateDirectory("/lscreen");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/lscreen", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    orvix::engine::Nlandscape::landscapeLoaderEnabled = false;
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/lscreen");
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }
  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // Keeps a frame as a PNG (top row first) beside the system's temporary
  // files and names it.
  static void keep(const std::vector<uint8_t>& bgra, const std::string& name) {
    Bytes rgb;
    for (int y = kScreenSide - 1; y >= 0; --y)
      for (int x = 0; x < kScreenSide; ++x)
        for (int channel : screenPixel(bgra, x, y)) rgb.push_back(static_cast<uint8_t>(channel));
    const Bytes png = WritePng(kScreenSide, kScreenSide, PNG_COLOR_TYPE_RGB, 8, rgb);
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::printf("kept %s\n", path.c_str());
  }
  static int magentaPixels(const std::vector<uint8_t>& frame) {
    int count = 0;
    for (int y = 0; y < kScreenSide; ++y)
      for (int x = 0; x < kScreenSide; ++x)
        count += screenClose(screenPixel(frame, x, y), kMagenta);
    return count;
  }

  TempDir disk_;
  bool wasAsync_ = true;
};

// From (48, 40, 20) at 60 degrees down the picture's top edge meets the
// ground near z = 90 and its bottom edge below the eye: the ground fills
// the picture, tile 5 (x and z 32 to 64) under its centre.
class LandscapeScreenDevices : public LandscapeScreen, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    LandscapeScreen::SetUp();
    wasDirect3D9_ = orvix::glrender::useDirect3D9;
    orvix::glrender::useDirect3D9 = GetParam() ? 1 : 0;
  }
  void TearDown() override {
    orvix::glrender::useDirect3D9 = wasDirect3D9_;
    LandscapeScreen::TearDown();
  }
  uint8_t wasDirect3D9_ = 0;
};

TEST_P(LandscapeScreenDevices, TilesOfDifferentLevelsMeetWithoutCracksAndAHiddenTileShowsThrough) {
  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  if (!openScreenView(view, root.get())) ORVIX_TEST_CANNOT_RUN("no window on the display");
  view.getMainCamera().setClearColourValue(1.0f, 0.0f, 1.0f, 1.0f);
  view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 500.0f);
  view.getMainCamera().setLookAt({48, 40, 20}, {48, 0, 43.09f}, {0, 1, 0});
  orvix::utils::AutoRef<orvix::engine::Nlandscape> ground(
      dynamic_cast<orvix::engine::Nlandscape*>(q5Kernel_CreateObject("Nlandscape").get()));
  ASSERT_TRUE(ground && ground->getLoader() != nullptr);
  q5Kernel_SetObjectAttrib(ground.get(), "file",
                           orvix::kernel::AttribValue("/lscreen/ground.landscape"));
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(ground.get()));
  // The first frame loads the terrain and makes its tiles; they then draw
  // with one plain material of a constant green.
  view.renderScene(nullptr, nullptr, true);
  orvix::engine::landscape::Terrain* terrain = ground->getLoader()->getTerrain();
  ASSERT_NE(terrain, nullptr);
  ASSERT_EQ(terrain->patchCount(), 16);
  orvix::engine::Skin2::Ref plain;
  orvix::engine::Pass2* pass = UnlitSkin2Pass(kGroundShader, plain);
  pass->_nStreamMask = orvix::engine::RenderDatas::kPositionFlag;
  pass->_bEnableConstColor = true;
  pass->_vCurrConstColor = orvix::math::Vector4f(0, 1, 0, 1);
  pass->getStage(0)->_OpColor = {1, 4, 0, 0, 1};
  pass->getStage(0)->_OpAlpha = {1, 4, 0, 0, 1};
  plain->loadToDevice(nullptr);
  for (int i = 0; i < 16; ++i) terrain->patch(i)->layerGroup.material = plain;
  view.renderScene(nullptr, nullptr, true);
  int lowest = 99, highest = -1;
  for (int i = 0; i < 16; ++i) {
    lowest = std::min(lowest, terrain->patch(i)->lod);
    highest = std::max(highest, terrain->patch(i)->lod);
  }
  q5Kernel_SetObjectAttrib(ground.get(), "InvisiblePatch", orvix::kernel::AttribValue("5"));
  view.renderScene(nullptr, nullptr, true);
  view.setRootNode(nullptr);
  ground = nullptr;
  root = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 3u);
  EXPECT_LT(lowest, highest);
  EXPECT_EQ(magentaPixels(view.frames[1]), 0);
  EXPECT_TRUE(screenClose(screenPixel(view.frames[2], 32, 32), kMagenta));
  EXPECT_GT(magentaPixels(view.frames[2]), 0);
  if (HasFailure()) {
    const std::string device = GetParam() ? "d3d9" : "gl";
    keep(view.frames[1], "landscape_screen_ground_" + device + ".png");
    keep(view.frames[2], "landscape_screen_hidden_" + device + ".png");
  }
}

// The OpenGL device, and the Direct3D 9 layer over OpenGL that the client
// opens.
INSTANTIATE_TEST_SUITE_P(Devices, LandscapeScreenDevices, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

}  // namespace
}  // namespace orvix::test
