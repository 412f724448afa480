#pragma once
// The looks the dialogs' screen tests share: the styles drawn from the
// fixture's picture of solid blocks (block 0 the window, block 1 the cell
// body, block 2 the selection, block 3 the lock), a solid square icon, and
// the colour test of a read pixel, and the drawn frame kept after a
// failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "screen_gui_fixture.h"

namespace dialog_screen {

using orvix::test::Rgba;

// The nine-part window style and the cell style "default" over the picture
// "<folder>/blocks.png".
inline std::vector<orvix::test::StyleGroupPlan> WindowAndCellStyles(const std::string& folder) {
  using orvix::test::StylePart;
  const std::string image = folder + "/blocks.png";
  std::vector<orvix::test::StyleChildPlan> cell = {
      StylePart("bodysquar", "20,4,4,4"), StylePart("select", "36,4,4,4"),
      StylePart("lock", "52,4,4,4"), StylePart("active", "36,4,4,4")};
  for (int edge = 0; edge < 8; ++edge)
    cell.push_back(StylePart("edge" + std::to_string(edge), "20,4,4,4"));
  return {{"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
          {"cell", {{"default", "", image, cell}}}};
}

// The window and cell styles, and the button style "default" drawn in the
// picture's block 2 in every state.
inline std::vector<orvix::test::StyleGroupPlan> WindowCellAndButtonStyles(
    const std::string& folder) {
  using orvix::test::StylePart;
  std::vector<orvix::test::StyleGroupPlan> groups = WindowAndCellStyles(folder);
  groups.push_back({"button",
                    {{"default",
                      "normal",
                      folder + "/blocks.png",
                      {StylePart("enable", "36,4,4,4"), StylePart("mouseon", "36,4,4,4"),
                       StylePart("mousedown", "36,4,4,4"), StylePart("disable", "36,4,4,4")}}}});
  return groups;
}

// A PNG of side x side pixels of one colour.
inline std::vector<uint8_t> SolidIconPng(const Rgba& colour, int side) {
  std::vector<uint8_t> rows;
  for (int i = 0; i < side * side; ++i)
    for (int c = 0; c < 4; ++c) rows.push_back(static_cast<uint8_t>(colour[c]));
  return orvix::test::WritePng(side, side, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

// Red, green and blue each within the tolerance.
inline bool NearColour(const Rgba& got, const Rgba& want, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

// After a failed test: the drawn frame saved by save as "<test>.png" in
// the working folder, its path told on the error output.
inline void KeepDrawnOnFailure(const std::function<bool(const std::string&)>& save) {
  if (!::testing::Test::HasFailure()) return;
  const std::string name =
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png";
  if (save(name))
    std::fprintf(stderr, "the drawn picture: %s\n",
                 (std::filesystem::current_path() / name).c_str());
}

// The client's folders on the test's folder while it lives: the engine's
// GUI folder "/data/gui" mounted on it, the data folder the test's mount
// point, the string table read and the icon table emptied, its textures
// made by the device. At the end the icons and strings go, the data folder
// is the one before and the GUI folder is unmounted.
class ClientFolders {
 public:
  ClientFolders(const std::string& diskFolder, const std::string& mountFolder,
                orvix::glrender::IRenderDevice* device)
      : dataDirectory_(cvdata::DataDirectory()) {
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    mounted_ = q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, diskFolder.c_str());
    cvdata::SetDataDirectory(mountFolder + "/");
    cvdata::StringRes::instance().load();
    cvdata::CIconRes::instance().Unload();
    cvdata::CIconRes::setRenderDevice(device);
  }
  ~ClientFolders() {
    cvdata::CIconRes::instance().Unload();
    cvdata::ReleaseIconDeviceImages();
    cvdata::StringRes::instance().clearStrings();
    cvdata::SetDataDirectory(dataDirectory_);
    if (mounted_) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }
  ClientFolders(const ClientFolders&) = delete;
  ClientFolders& operator=(const ClientFolders&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string dataDirectory_;
  bool mounted_ = false;
};

}  // namespace dialog_screen
