// Free space and the folder write test, for real and through their seams.
#include "platform/disk_space.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace platform {
namespace {

// Puts both seams back to empty functions when the test's scope ends, even after a failed ASSERT
// returns early, so a fake source or error cannot reach the next test.
struct SeamReset {
  ~SeamReset() {
    setFreeSpaceSource({});
    setWriteTestError({});
  }
};

TEST(DiskSpace, FreeSpaceOfARealFolderAndThroughTheSeam) {
  SeamReset reset;
  orvix::test::TempDir folder;
  uint64_t bytes = 0;
  ASSERT_TRUE(freeSpaceBytes(folder.root(), bytes));
  EXPECT_GT(bytes, 0u);
  // A path that does not exist fails; it is not answered from the existing folder above it.
  EXPECT_FALSE(freeSpaceBytes(folder.file("missing/deeper"), bytes));

  setFreeSpaceSource([](const std::string& path, uint64_t& out) {
    // The value needs more than 32 bits, so a narrowed count would fail below, and it is given
    // only when the path arrives unchanged.
    out = path == "/data" ? 5'000'000'000ull : 0;
    return true;
  });
  ASSERT_TRUE(freeSpaceBytes("/data", bytes));
  EXPECT_EQ(bytes, 5'000'000'000ull);
}

TEST(DiskSpace, WriteTestLeavesNoFileBehind) {
  SeamReset reset;
  orvix::test::TempDir folder;
  EXPECT_EQ(testFolderWrite(folder.root()), FolderWrite::kWritable);
  EXPECT_EQ(testFolderWrite(folder.root() + "/"), FolderWrite::kWritable);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(DiskSpace, OnlyDeniedAndReadOnlyMeanNotWritable) {
  SeamReset reset;
  orvix::test::TempDir folder;
  const struct {
    int error;
    FolderWrite expected;
  } cases[] = {{EACCES, FolderWrite::kNotWritable},
               {EPERM, FolderWrite::kNotWritable},
               {EROFS, FolderWrite::kNotWritable},
               {EIO, FolderWrite::kWritable},
               {ENOSPC, FolderWrite::kWritable}};
  for (const auto& c : cases) {
    // Each pass replaces the previous error source. The lambda refers to the table entry, so the
    // table must outlive the call below.
    setWriteTestError([&](const std::string&) { return c.error; });
    EXPECT_EQ(testFolderWrite(folder.root()), c.expected) << c.error;
  }
}

}  // namespace
}  // namespace platform
