// The installation's tree: disk paths and the disk paths behind virtual
// paths must stay inside the kernel directory, links and ".." included.
#include "orvix/kernel/install_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel_config_fixture.h"

namespace {

using namespace orvix::kernel;
using orvix::test::KernelConfigFixture;

class InstallTree : public KernelConfigFixture {};

// Each row pairs a path with the answer expected once links and ".." are followed. "in/out" lies
// in the tree by its text but leads outside, and "back" is the reverse. "in/not/there/yet" does
// not exist, so the part that does exist decides. kernelDir + "x" shares the prefix without being
// below it: a plain prefix comparison would accept it.
TEST_F(InstallTree, DiskPathsInsideAndOutside) {
  writeInside("in/x.txt");
  std::filesystem::create_directory_symlink(outside_.path(), inside_.file("in/out"));
  std::filesystem::create_directory_symlink(inside_.file("in"), outside_.file("back"));
  const std::string kernelDir = q5Kernel_GetKernelDir();
  // A path without a leading slash, counted from the kernel directory. The rows built on it show
  // that such paths are taken from there and that a backslash separates folders as a slash does.
  const std::string relative = std::filesystem::relative(inside_.path(), kernelDir).string();
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {kernelDir, true},
      {kernelDir + "/", true},
      {inside_.file("in"), true},
      {inside_.file("in/not/there/yet"), true},
      {relative + "/in", true},
      {relative + "\\in\\x.txt", true},
      // A link from outside into the tree is inside.
      {outside_.file("back/x.txt"), true},
      {inside_.file("in/out"), false},
      {inside_.file("in/out/new.txt"), false},
      {inside_.file("in") + "/../../../../../../../../../etc", false},
      {"../" + std::filesystem::path(kernelDir).filename().string() + "x", false},
      {kernelDir + "x", false},
      {outside_.path().string(), false},
      {"/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInsideKernelDir(c.path.c_str()), c.inside) << c.path;
  EXPECT_FALSE(IsInsideKernelDir(nullptr));
}

TEST_F(InstallTree, RefusalLogsOneErrorLine) {
  EXPECT_TRUE(ConfineToKernelDir(inside_.path().c_str(), "Caller"));
  // An accepted path logs nothing, so the list compared below holds the refusal alone.
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(ConfineToKernelDir(outside_.path().c_str(), "Caller"));
  EXPECT_EQ(messages(), (std::vector<std::string>{"[Caller] " + outside_.path().string() +
                                                  " lies outside the installation folder " +
                                                  q5Kernel_GetKernelDir() + ", refused.\r\n"}));
}

TEST_F(InstallTree, VirtualPathsFollowTheirMounts) {
  writeInside("in/x.txt");
  std::filesystem::create_directory_symlink(outside_.path(), inside_.file("in/out"));
  mountInside("/inst", "in");
  // Native code may mount any folder; what lies behind it is still checked.
  q5Kernel_CreateDirectory(track("/elsewhere"));
  ASSERT_TRUE(q5Kernel_MountVFS("/elsewhere", VFS_TYPE_PHYSICS, outside_.path().c_str()));
  q5Kernel_CreateDirectory(track("/shown"));
  // The alias leads to a virtual path and that one to the disk: "/shown/a.txt" becomes
  // "/elsewhere/a.txt" and is refused for the folder behind it.
  ASSERT_TRUE(q5Kernel_MountVFS("/shown", VFS_TYPE_ALIAS, "/elsewhere"));
  const struct {
    const char* path;
    bool allowed;
  } cases[] = {
      {"/inst/x.txt", true},   {"/inst/new.txt", true},
      {"/inst", true},         {"/var/log", true},
      {"/no/such/node", true}, {"/inst/out/x.txt", false},
      {"/elsewhere", false},   {"/elsewhere/a.txt", false},
      {"/shown/a.txt", false}, {"/inst/../elsewhere/a.txt", false},
  };
  // Paths that none of these mounts cover, "/var/log" and "/no/such/node", pass.
  // "/inst/../elsewhere/a.txt" begins in an allowed mount but is judged by where it ends.
  for (const auto& c : cases)
    EXPECT_EQ(ConfineVirtualPathToKernelDir(c.path, "OpenFile"), c.allowed) << c.path;
}

}  // namespace
