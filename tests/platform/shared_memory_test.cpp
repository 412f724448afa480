// Named shared memory between two mappings.
#include "platform/shared_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <regex>

namespace platform {
namespace {

// Linux lists POSIX shared memory objects under /dev/shm. The name brings its own leading slash,
// so none is added here.
bool nameExists(const std::string& name) {
  struct stat info {};
  return ::stat(("/dev/shm" + name).c_str(), &info) == 0;
}

TEST(SharedMemoryBlock, CreatesAPrivateFreshNameThatASecondMappingShares) {
  SharedMemoryBlock creator;
  int error = 0;
  ASSERT_TRUE(creator.create(65536, error)) << error;
  EXPECT_TRUE(std::regex_match(creator.name(), std::regex("/[0-9A-F]+_[0-9A-F]+_[0-9A-F]+")));
  struct stat info {};
  ASSERT_EQ(::stat(("/dev/shm" + creator.name()).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 65536);
  // Reading the last byte shows that the full length is mapped and starts as zero.
  EXPECT_EQ(creator.data()[65535], 0);

  SharedMemoryBlock other;
  ASSERT_TRUE(other.open(creator.name(), 65536, error)) << error;
  // Written after the second mapping exists, so a copy taken at open time would not show it.
  creator.data()[100] = 42;
  EXPECT_EQ(other.data()[100], 42);

  SharedMemoryBlock second;
  ASSERT_TRUE(second.create(4096, error));
  EXPECT_NE(second.name(), creator.name());
}

// Unlinking takes away only the name. The memory lives on until its last mapping goes, so early
// and creator still share bytes.
TEST(SharedMemoryBlock, AnUnlinkedNameCannotBeOpenedButTheMappingStays) {
  SharedMemoryBlock creator;
  int error = 0;
  ASSERT_TRUE(creator.create(4096, error));
  SharedMemoryBlock early;
  ASSERT_TRUE(early.open(creator.name(), 4096, error));
  EXPECT_TRUE(creator.unlinkName());
  EXPECT_FALSE(nameExists(creator.name()));

  SharedMemoryBlock late;
  EXPECT_FALSE(late.open(creator.name(), 4096, error));
  EXPECT_EQ(error, ENOENT);
  early.data()[7] = 9;
  EXPECT_EQ(creator.data()[7], 9);
}

// The size must be checked when opening: Linux lets a mapping run past the object's end, and
// touching the pages beyond it raises SIGBUS.
TEST(SharedMemoryBlock, OpeningRefusesABlockSmallerThanAsked) {
  SharedMemoryBlock creator;
  int error = 0;
  ASSERT_TRUE(creator.create(4096, error));
  SharedMemoryBlock reader;
  EXPECT_FALSE(reader.open(creator.name(), 65536, error));
  EXPECT_EQ(error, EINVAL);
  EXPECT_FALSE(reader.isOpen());
}

TEST(SharedMemoryBlock, TheCreatorRemovesItsNameWhenItGoes) {
  std::string name;
  {
    SharedMemoryBlock creator;
    int error = 0;
    ASSERT_TRUE(creator.create(4096, error));
    // Copied out, because creator is gone when the name is looked up again.
    name = creator.name();
    EXPECT_TRUE(nameExists(name));
  }
  EXPECT_FALSE(nameExists(name));
}

}  // namespace
}  // namespace platform
