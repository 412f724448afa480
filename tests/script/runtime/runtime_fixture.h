// Helpers of the script runtime's tests: log lines by their message, and a
// kernel with a temporary disk folder mounted at "/rt".
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <filesystem>
#include <string>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace orvix::test {

// The number of captured lines whose message (after the logger's tag and
// time stamp) is exactly the text.
inline int CountLines(const CaptureAppender& log, const std::string& message) {
  int count = 0;
  for (const std::string& line : log.lines())
    if (line.size() >= message.size() &&
        line.compare(line.size() - message.size(), message.size(), message) == 0 &&
        (line.size() == message.size() || line[line.size() - message.size() - 1] == ' '))
      ++count;
  return count;
}

// The manager's state with a clean stack check around each test.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = LuaManager::getInstance();
    L = manager_->getCurrentState();
    ASSERT_NE(L, nullptr);
    top_ = lua_gettop(L);
    log_.clear();  // the manager's start-up line, when this test made it
  }
  void TearDown() override { EXPECT_EQ(lua_gettop(L), top_) << "the stack was left changed"; }

  LuaManager* manager_ = nullptr;
  lua_State* L = nullptr;
  int top_ = 0;
  CaptureAppender log_;
};

// A temporary disk folder mounted at "/rt", the current directory "/".
class MountedFolderTest : public ManagerTest {
 protected:
  MountedFolderTest() = default;
  // The folder is made inside the given one.
  explicit MountedFolderTest(const std::filesystem::path& parent) : disk_(parent) {}

  void SetUp() override {
    ManagerTest::SetUp();
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    q5Kernel_CreateDirectory("/rt");
    ASSERT_TRUE(q5Kernel_MountVFS("/rt", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
    ASSERT_TRUE(q5Kernel_SetCurrentDirectory("/"));
    log_.clear();  // the kernel's start-up lines
  }
  void TearDown() override {
    q5Kernel_SetCurrentDirectory("/");
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/rt");
    ManagerTest::TearDown();
  }

  TempDir disk_;
};

}  // namespace orvix::test
