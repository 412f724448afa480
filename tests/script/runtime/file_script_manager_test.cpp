// "DoFile" from a script of the manager's main state: the file runs in the
// same state, missing files and files behind links out of the installation
// give false.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvix/kernel/kernel_dir.h"
#include "runtime_fixture.h"
#include "script/file_script.h"
#include "script/lua_buffer_script.h"

namespace {

// The scripts run in the manager's main state, which the tests share, so each test sets its
// globals back to nil at the end.
class FileScriptManager : public orvix::test::ManagerTest {
 protected:
  FileScriptManager() : inside_(std::filesystem::path(q5Kernel_GetKernelDir())) {}

  void SetUp() override {
    ManagerTest::SetUp();
    // A static local is initialised once per process, so the classes are registered by the first
    // test and reused by later ones.
    static const bool registered = [this] {
      orvix::kernel::regLuaBuffer(L);
      orvix::kernel::regFileScript(L);
      return true;
    }();
    (void)registered;
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    q5Kernel_CreateDirectory("/sfm");
    ASSERT_TRUE(q5Kernel_MountVFS("/sfm", orvix::kernel::VFS_TYPE_PHYSICS, inside_.path().c_str()));
    // Messages from mounting must not count when a test looks at the log.
    log_.clear();
  }
  void TearDown() override {
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/sfm");
    ManagerTest::TearDown();
  }

  // lua_isstring accepts numbers too, so 42 reads as "42". Other values give their type name,
  // "nil" or "boolean", which is why the chunks store tostring(...) of a result.
  std::string global(const char* name) {
    lua_getglobal(L, name);
    std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : lua_typename(L, lua_type(L, -1));
    lua_pop(L, 1);
    return text;
  }

  orvix::test::TempDir inside_;
  orvix::test::TempDir outside_;
};

TEST_F(FileScriptManager, RunsFilesInTheSameState) {
  inside_.write("set.lua", "fromFile = (fromFile or 0) + 41");
  // 1 + 41 = 42 needs the file to see this state's global; a separate state would leave it at 1.
  ASSERT_TRUE(manager_->DoString("fromFile = 1 ok = tostring(DoFile('/sfm/set.lua'))"));
  EXPECT_EQ(global("fromFile"), "42");
  EXPECT_EQ(global("ok"), "true");
  ASSERT_TRUE(manager_->DoString("missing = tostring(DoFile('/sfm/none.lua'))"));
  EXPECT_EQ(global("missing"), "false");
  manager_->DoString("fromFile = nil ok = nil missing = nil");
}

TEST_F(FileScriptManager, FilesBehindLinksOutOfTheInstallationAreRefused) {
  outside_.write("evil.lua", "ranOutside = true");
  // The path looks as if it were inside the mount, but the link leads out of it.
  std::filesystem::create_directory_symlink(outside_.path(), inside_.file("out"));
  ASSERT_TRUE(manager_->DoString("refused = tostring(DoFile('/sfm/out/evil.lua'))"));
  EXPECT_EQ(global("refused"), "false");
  EXPECT_EQ(global("ranOutside"), "nil");
  // The message names the path through the link, not its target.
  EXPECT_EQ(orvix::test::CountLines(log_, "[DoFile] " + inside_.file("out") +
                                              "/evil.lua lies outside the "
                                              "installation folder " +
                                              q5Kernel_GetKernelDir() + ", refused.\r\n"),
            1);
  manager_->DoString("refused = nil");
}

}  // namespace
