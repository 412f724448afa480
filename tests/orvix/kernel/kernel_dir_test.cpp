/*
 * Checks that the kernel directory is captured once: when the process changes its working
 * directory, the returned pointer and its text stay the same.
 */
#include "orvix/kernel/kernel_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

TEST(KernelDir, IsTheWorkingDirectoryOfTheFirstCallAndStays) {
  const std::string before = platform::currentDirectory();
  const char* first = q5Kernel_GetKernelDir();
  // Another test may have asked first, from this same working directory.
  EXPECT_EQ(std::string(first), before);
  orvix::test::TempDir elsewhere;
  ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
  EXPECT_EQ(q5Kernel_GetKernelDir(), first);
  EXPECT_EQ(std::string(q5Kernel_GetKernelDir()), before);
  // The working directory belongs to the whole process, so later tests need it back.
  ASSERT_EQ(chdir(before.c_str()), 0);
}

}  // namespace
