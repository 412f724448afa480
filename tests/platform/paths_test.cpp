/*
 * Checks the conversion of backslashes, the test for absolute paths, the current directory and the
 * resolving of links and dots. The file system cases work in temporary directories and compare
 * with canonical paths, since the temporary directory may itself lie behind a link.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

using namespace platform;

TEST(Paths, BackslashesBecomeSlashes) {
  EXPECT_EQ(nativePath("a\\b/c\\d.log"), "a/b/c/d.log");
  EXPECT_EQ(nativePath("..\\system\\x.xml"), "../system/x.xml");
  EXPECT_EQ(nativePath(""), "");
}

TEST(Paths, RootedPathsAreAbsolute) {
  EXPECT_TRUE(isAbsolutePath("/tmp/x"));
  EXPECT_TRUE(isAbsolutePath("\\tmp\\x"));
  EXPECT_FALSE(isAbsolutePath("log/x"));
  // A drive letter does not root a path; only a leading slash or backslash does.
  EXPECT_FALSE(isAbsolutePath("c:x"));
  EXPECT_FALSE(isAbsolutePath(""));
}

TEST(Paths, CurrentDirectoryFollowsChanges) {
  orvix::test::TempDir dir;
  const std::string before = currentDirectory();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(std::filesystem::path(currentDirectory()), std::filesystem::canonical(dir.path()));
  // The working directory belongs to the whole process, so it is put back before the temporary
  // directory goes away and before other tests use relative paths.
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(Paths, ResolvedPathFollowsLinksAndDots) {
  orvix::test::TempDir dir;
  const std::string root = std::filesystem::canonical(dir.path()).string();
  std::filesystem::create_directories(dir.path() / "inside/deeper");
  std::filesystem::create_directories(dir.path() / "outside");
  std::filesystem::create_directory_symlink(dir.path() / "outside", dir.path() / "inside/jump");
  // In "inside/jump/../inside" the link leads to root/outside, ".." then gives root, and the last
  // part gives root/inside. Removing the dots from the text first would give root/inside/inside
  // instead. An empty result means that there is no answer.
  const struct {
    std::string path;
    std::string base;
    std::string expected;
  } cases[] = {
      {root + "/inside", "", root + "/inside"},
      {root + "/inside/", "", root + "/inside"},
      {"inside/deeper", root, root + "/inside/deeper"},
      {"inside\\deeper\\..", root, root + "/inside"},
      // The missing rest is kept after the resolved part, dots removed.
      {"inside/missing/x/../y", root, root + "/inside/missing/y"},
      {"inside/../../x", root, std::filesystem::path(root).parent_path().string() + "/x"},
      // Links are followed before ".." is applied.
      {"inside/jump", root, root + "/outside"},
      {"inside/jump/../inside", root, root + "/inside"},
      {"inside/jump/new/file", root, root + "/outside/new/file"},
      // A relative path without an absolute base has no answer.
      {"inside", "", ""},
      {"inside", "relative", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resolvedPath(c.path, c.base), c.expected) << c.path << " against " << c.base;
}

}  // namespace
