/*
 * Exercises the file layer on real files: whole-file helpers, the buffered File, the unbuffered
 * DirectFile, path helpers and lock files. Each test works in its own fresh folder, so names can
 * repeat between tests and nothing outlives them. Many checks read a file back through a second
 * route, such as readWholeFile after a DirectFile write, to show what has really reached the disk.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it with everything in it afterwards,
// including after a failed assertion.
class FileHelpersTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvix-files-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string
    // and names the real folder only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string path(const std::string& name) const { return (root_ / name).string(); }

  fs::path root_;
};

TEST_F(FileHelpersTest, WritesReadsAndReadsAtOffsets) {
  const std::string file = path("a.bin");
  ASSERT_TRUE(writeWholeFile(file.c_str(), "0123456789", 10));
  std::vector<uint8_t> all;
  // The last argument is the largest size accepted, and it is inclusive: ten bytes pass a limit of
  // 10 and fail a limit of 9.
  ASSERT_TRUE(readWholeFile(file.c_str(), all, 10));
  EXPECT_EQ(std::string(all.begin(), all.end()), "0123456789");
  EXPECT_FALSE(readWholeFile(file.c_str(), all, 9));  // larger than allowed
  File pack;
  ASSERT_TRUE(pack.open(file.c_str(), "rb"));
  EXPECT_EQ(pack.size(), 10);
  char buffer[8] = {};
  // Offset 7 of a ten-byte file leaves three bytes, so a request for eight gives a short count and
  // not an error.
  EXPECT_EQ(pack.readAt(7, buffer, 8), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(pack.readAt(10, buffer, 8), 0u);
  // An offset too large for a signed file position must read nothing, not wrap round to a position
  // inside the file.
  EXPECT_EQ(pack.readAt(UINT64_MAX, buffer, 8), 0u);
  File moved(std::move(pack));
  // A move hands over the open stream, so the source has to report itself closed; otherwise both
  // objects would close the same stream.
  EXPECT_FALSE(pack.isOpen());
  EXPECT_TRUE(moved.isOpen());
}

TEST_F(FileHelpersTest, FoldersAreNotFiles) {
  File pack;
  // Linux lets a folder be opened for reading, so open has to turn it down itself.
  EXPECT_FALSE(pack.open(root_.c_str(), "rb"));
  EXPECT_FALSE(pack.open(path("missing").c_str(), "rb"));
  EXPECT_FALSE(fileExists(root_.c_str()));
  PathStatus status;
  ASSERT_TRUE(statPath(root_.c_str(), status));
  EXPECT_TRUE(status.isDirectory);
  // A folder's size is reported as 0, whatever number the file system keeps for it.
  EXPECT_EQ(status.size, 0u);
}

TEST_F(FileHelpersTest, MakesParentFoldersAndSetsTimes) {
  const std::string file = path("x/y/z/file.txt");
  ASSERT_TRUE(makeParentDirs(file.c_str()));
  EXPECT_TRUE(fs::is_directory(root_ / "x/y/z"));
  // Only the folders above the last component are made; the file itself is left to the caller.
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(makeParentDirs(file.c_str()));  // again: already there
  ASSERT_TRUE(writeWholeFile(file.c_str(), "t", 1));
  ASSERT_TRUE(setFileTime(file.c_str(), 1234567890));
  PathStatus status;
  ASSERT_TRUE(statPath(file.c_str(), status));
  EXPECT_EQ(status.modifiedTime, 1234567890u);
  EXPECT_FALSE(makeParentDirs(path("x/y/z/file.txt/inner/f").c_str()));  // a file in the way
  // Takes the owner's write bit away, so the next call has something to restore.
  fs::permissions(file, fs::perms::owner_read);
  ASSERT_TRUE(makeWritable(file.c_str()));
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(removeFile(file.c_str()));
  EXPECT_FALSE(removeFile(file.c_str()));
}

// Only a regular file gets its owner write bit; a link is refused without
// touching its target, and so are folders and missing paths.
TEST_F(FileHelpersTest, OnlyARegularFileIsMadeWritableByTheRegularFileCall) {
  const std::string file = path("config.xml");
  const std::string target = path("target.xml");
  const std::string link = path("link.xml");
  std::ofstream(file) << "a";
  std::ofstream(target) << "b";
  fs::create_symlink(target, link);
  fs::create_directories(path("folder"));
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  fs::permissions(target, fs::perms::owner_read);

  EXPECT_TRUE(makeRegularFileWritable(file.c_str()));
  // Compares the whole mode, not just one bit: group read must survive and no one but the owner
  // may gain write access.
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(makeRegularFileWritable(file.c_str()));  // already writable
  EXPECT_FALSE(makeRegularFileWritable(link.c_str()));
  // A call that followed the link would have added the write bit here.
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read);
  EXPECT_FALSE(makeRegularFileWritable(path("folder").c_str()));
  EXPECT_FALSE(makeRegularFileWritable(path("missing.xml").c_str()));
  EXPECT_FALSE(makeRegularFileWritable(nullptr));
}

TEST_F(FileHelpersTest, LockFilesExcludeEachOtherAndAreSeenHeld) {
  const std::string lock = path("f.lock");
  int error = 0;
  LockFile first, second;
  ASSERT_TRUE(first.open(lock.c_str(), error));
  ASSERT_TRUE(first.tryLock());
  // The holder is in this same process, so the probe only works with locks that belong to an open
  // file; per-process locks would look free to their own process.
  EXPECT_TRUE(lockFileHeld(lock.c_str()));
  ASSERT_TRUE(second.open(lock.c_str(), error));
  EXPECT_FALSE(second.tryLock());  // the lock belongs to the open file, not the process
  first.unlock();
  // The second object still has the file open at this point, which shows that an open lock file
  // without a lock does not count as held.
  EXPECT_FALSE(lockFileHeld(lock.c_str()));
  EXPECT_TRUE(second.tryLock());
  // Closing without unlock must release the lock too.
  second.close();
  EXPECT_FALSE(lockFileHeld(lock.c_str()));
  // A lock file that does not exist counts as not held.
  EXPECT_FALSE(lockFileHeld(path("none.lock").c_str()));
  LockFile missingFolder;
  EXPECT_FALSE(missingFolder.open(path("no/such/f.lock").c_str(), error));
  EXPECT_EQ(error, ENOENT);
}

// A lock is worth only as much as the name others open: the open file must
// still be the one the path names.
TEST_F(FileHelpersTest, ALockFileKnowsWhetherItsPathStillNamesIt) {
  const std::string lock = path("g.lock");
  const std::string other = path("other");
  // One way of disturbing the lock file while it is open. The change gets the lock's path and a
  // spare path in the same folder, and named says whether the path should still lead to the open
  // file.
  struct Case {
    const char* what;
    void (*change)(const std::string& lock, const std::string& other);
    bool named;
  };
  const Case cases[] = {
      {"untouched", [](const std::string&, const std::string&) {}, true},
      {"deleted", [](const std::string& l, const std::string&) { fs::remove(l); }, false},
      {"replaced",
       [](const std::string& l, const std::string& o) {
         std::ofstream(o) << "x";
         fs::rename(o, l);
       },
       false},
      {"deleted and made again",
       [](const std::string& l, const std::string&) {
         fs::remove(l);
         std::ofstream(l) << "";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LockFile file;
    int error = 0;
    ASSERT_TRUE(file.open(lock.c_str(), error));
    // The file stays open across the change. That keeps the old file alive, so a new file made
    // under the same name cannot be given the same inode and be mistaken for it.
    c.change(lock, other);
    EXPECT_EQ(file.isNamedBy(lock.c_str()), c.named);
    // Clears whatever the change left, so the next case's open creates its own lock file; removing
    // a missing file is harmless.
    fs::remove(lock);
  }
  LockFile closed;
  EXPECT_FALSE(closed.isNamedBy(lock.c_str()));
  int error = 0;
  ASSERT_TRUE(closed.open(lock.c_str(), error));
  EXPECT_FALSE(closed.isNamedBy(nullptr));
  closed.close();
  EXPECT_FALSE(closed.isNamedBy(lock.c_str()));
}

// Files below, at and above the sizes where the stream's buffer changes
// (one block, 64 KiB) read back whole, a few bytes at a time, at offsets and
// after a move.
TEST_F(FileHelpersTest, FilesOfEverySizeReadBackTheSameBytes) {
  for (const size_t size : {size_t{0}, size_t{100}, size_t{4095}, size_t{4096}, size_t{5000},
                            size_t{65535}, size_t{65536}, size_t{200000}}) {
    std::string bytes(size, '\0');
    // Letters repeat every 26 bytes, and the extra term shifts the pattern every 977 bytes, so a
    // block read from the wrong place shows up. Byte 0 is 'a', byte 1 is 'h', and byte 977 is 'c'
    // where it would be 'b' without the shift.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 977) % 26);
    const std::string name = path("f" + std::to_string(size));
    ASSERT_TRUE(writeWholeFile(name.c_str(), bytes.data(), bytes.size()));
    File file;
    ASSERT_TRUE(file.open(name.c_str(), "rb"));
    EXPECT_EQ(file.size(), static_cast<int64_t>(size));
    // Asks for ten bytes more than the file holds, so the count returned must stop at the real
    // end.
    std::string whole(size + 10, '\0');
    EXPECT_EQ(file.read(whole.data(), whole.size()), size);
    EXPECT_EQ(whole.substr(0, size), bytes) << size;
    // The checks below need a window of three bytes; with size 0, size - 3 would wrap to a huge
    // offset.
    if (size < 3) continue;
    std::string part(3, '\0');
    // The read above left the position at the end, so readAt has to go back by itself and must not
    // reuse stale buffered bytes.
    EXPECT_EQ(file.readAt(size / 2, part.data(), 3), 3u);
    EXPECT_EQ(part, bytes.substr(size / 2, 3));
    File moved(std::move(file));
    EXPECT_EQ(moved.readAt(size - 3, part.data(), 3), 3u);
    EXPECT_EQ(part, bytes.substr(size - 3));
    File assigned;
    // Move assignment is checked apart from move construction, since the buffer and position have
    // to follow the stream in both.
    assigned = std::move(moved);
    ASSERT_TRUE(assigned.seek(1, 0));
    EXPECT_EQ(assigned.read(part.data(), 3), 3u);
    EXPECT_EQ(part, bytes.substr(1, 3));
  }
  // Written through the buffer, then read back through the same file.
  File both;
  ASSERT_TRUE(both.open(path("rw.bin").c_str(), "w+b"));
  const std::string text(9000, 'w');
  EXPECT_EQ(both.write(text.data(), text.size()), text.size());
  // Nothing was flushed or closed since the write, so the size has to include bytes still in the
  // buffer.
  EXPECT_EQ(both.size(), 9000);
  std::string back(9000, '\0');
  // Switching from writing to reading on one stream needs a flush or a seek between them; readAt
  // must see to that itself.
  EXPECT_EQ(both.readAt(0, back.data(), back.size()), 9000u);
  EXPECT_EQ(back, text);
}

TEST_F(FileHelpersTest, DirectFileEmptiesThenAppendsEachWriteAtOnce) {
  const std::string file = path("direct.log");
  ASSERT_TRUE(writeWholeFile(file.c_str(), "old contents", 12));
  DirectFile direct;
  EXPECT_FALSE(direct.write("x", 1));  // nothing open yet
  // Creating over an existing file drops its twelve old bytes; later writes then follow one
  // another.
  ASSERT_TRUE(direct.create(file.c_str()));
  EXPECT_TRUE(direct.write("first\r\n", 7));
  std::vector<uint8_t> seen;
  ASSERT_TRUE(readWholeFile(file.c_str(), seen, 100));  // there before close: no buffer
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "first\r\n");
  EXPECT_TRUE(direct.write("second", 6));
  // An empty write succeeds and adds nothing, as the final contents show.
  EXPECT_TRUE(direct.write("", 0));
  direct.close();
  EXPECT_FALSE(direct.isOpen());
  EXPECT_FALSE(direct.write("x", 1));
  ASSERT_TRUE(readWholeFile(file.c_str(), seen, 100));
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "first\r\nsecond");
  // Missing parent folders are not made here, unlike with makeParentDirs.
  EXPECT_FALSE(direct.create(path("no/such/direct.log").c_str()));
  EXPECT_FALSE(direct.create(nullptr));
}

}  // namespace
}  // namespace platform
