#pragma once
// The landscape screen tests' world: the kernel and the render, image and
// world classes, a bumpy 129-pixel tiled terrain written into a folder
// mounted at "/lscreen", synchronous loading, and the picture's helpers (a
// failed check keeps its frame as a PNG). The devices' variant runs on the
// OpenGL device or the Direct3D 9 layer over it.
#include <gtest/gtest.h>

// Before the image libraries' headers, whose FAR and NEAR macros would
// break the frustum's plane names.
#include "orvix/engine/frustum.h"
// clang-format off
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "support/landscape_writer.h"
#include "support/temp_dir.h"
// clang-format on

namespace orvix::test {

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

// The parameter: the Direct3D 9 layer (true) or the OpenGL device.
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

}  // namespace orvix::test
