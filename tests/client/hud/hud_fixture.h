#pragma once
// Fixture of the main-screen tests: the dialog fixture with its folder
// mounted as the engine's GUI folder ("/data/gui"), so dialogs read their
// layouts where the client reads them.
#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/config.h"
#include "orvix/engine/gui/dialogs/dialog_fixture.h"

namespace client::hud::test {

class HudTest : public orvix::test::DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_EQ(orvix::engine::Config::instance().getGuiPath(), "/data/gui/");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }
  void TearDown() override {
    DialogTest::TearDown();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }

  // A layout of one window with one button, named by the file.
  void writeWindowLayout(const std::string& file, const std::string& window) {
    orvix::test::LayoutControl root{"window", window, {10, 10, 100, 80}};
    root.children.push_back({"button", window + ".button.ok", {5, 5, 40, 20}});
    writeLayout(file, orvix::test::WriteAttributeLayout({root}));
  }
};

}  // namespace client::hud::test
