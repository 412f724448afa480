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
  EXPECT_FALSE(isAbsolutePath("c:x"));
  EXPECT_FALSE(isAbsolutePath(""));
}

TEST(Paths, CurrentDirectoryFollowsChanges) {
  orvix::test::TempDir dir;
  const std::string before = currentDirectory();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(std::filesystem::path(currentDirectory()),
            std::filesystem::canonical(dir.path()));
  ASSERT_EQ(chdir(before.c_str()), 0);
}

}  // namespace
