#pragma once
// Fixture of the dialogs' tests: the dialog fixture with its folder mounted
// as the engine's GUI folder ("/data/gui"), so dialogs read their layouts
// where the client reads them, and the neighbour table emptied at the end.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/dialog_neighbours.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/dialogs/dialog_fixture.h"

namespace client::dialogs::test {

class DialogsTest : public orvix::test::DialogTest {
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
    Neighbours().clear();
    DialogTest::TearDown();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }

  // The log lines that hold the text.
  int logLines(const std::string& text) const {
    int lines = 0;
    for (const std::string& line : log_.messages())
      if (line.find(text) != std::string::npos) ++lines;
    return lines;
  }
};

}  // namespace client::dialogs::test
