#include "orvix/kernel/vfs/abstract_fs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/kernel/vfs/file.h"
#include "support/capture_appender.h"
#include "support/vfs_test_helpers.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::endsWith;
using orvix::test::listing;
using orvix::test::readFile;
using orvix::test::writeFile;

TEST(AbstractTree, EveryDirectoryListsDotsFirst) {
  q5AbstractFS fs;
  EXPECT_EQ(listing(fs, "/"), (std::vector<std::string>{".", ".."}));
  ASSERT_TRUE(fs.CreateDirectory("/a"));
  ASSERT_TRUE(fs.CreateDirectory("/a/b"));
  ASSERT_TRUE(writeFile(fs, "/a/f.txt", "x"));
  EXPECT_EQ(listing(fs, "/a"), (std::vector<std::string>{".", "..", "b", "f.txt"}));
  EXPECT_EQ(listing(fs, "/a/b"), (std::vector<std::string>{".", ".."}));
  uint32_t handle = 7;
  EXPECT_EQ(fs.FindFirst("/a/f.txt", &handle), nullptr);  // a file is no directory
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(fs.FindFirst("/missing", &handle), nullptr);
}

TEST(AbstractTree, SearchHandlesReuseClosedSlots) {
  q5AbstractFS fs;
  uint32_t first = 0, second = 0, third = 0;
  fs.FindFirst("/", &first);
  fs.FindFirst("/", &second);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  fs.FindClose(first);
  fs.FindFirst("/", &third);
  EXPECT_EQ(third, 1u);
  EXPECT_EQ(fs.FindNext(0), nullptr);
  EXPECT_EQ(fs.FindNext(99), nullptr);
  EXPECT_STREQ(fs.FindNext(second), "..");
  EXPECT_EQ(fs.FindNext(second), nullptr);
  EXPECT_EQ(fs.FindNext(second), nullptr);  // stays at the end
  fs.FindClose(99);
}

TEST(AbstractTree, CreateDirectoryNeedsAllButOneSegment) {
  q5AbstractFS fs;
  EXPECT_FALSE(fs.CreateDirectory("/a/b"));
  EXPECT_TRUE(fs.CreateDirectory("/a"));
  EXPECT_TRUE(fs.CreateDirectory("/a/b"));
  EXPECT_TRUE(fs.IsDirectory("/a/b"));
  EXPECT_TRUE(fs.ForceCreateDir("/x/y/z"));
  EXPECT_TRUE(fs.IsDirectory("/x/y"));
  EXPECT_TRUE(fs.IsDirectory("/x/y/z"));
  EXPECT_TRUE(fs.ForceCreateDir("/x/y/z"));  // existing: nothing to do
  ASSERT_TRUE(writeFile(fs, "/file", "1"));
  EXPECT_FALSE(fs.CreateDirectory("/file/sub"));
  EXPECT_FALSE(fs.CreateDirectory("/file"));  // the file and its bytes stay
  EXPECT_EQ(readFile(fs, "/file"), "1");
  EXPECT_FALSE(fs.CreateDirectory("/"));
  // An existing directory in use survives the re-creation attempt.
  ASSERT_TRUE(fs.SetCurrentDirectory("/a"));
  EXPECT_FALSE(fs.CreateDirectory("/a"));
  EXPECT_TRUE(fs.IsDirectory("/a/b"));
}

TEST(AbstractTree, DeleteRefusals) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/a/b"));
  ASSERT_TRUE(fs.CreateDirectory("/cur"));
  ASSERT_TRUE(writeFile(fs, "/a/f", "data"));
  EXPECT_FALSE(fs.Delete("/a/."));  // normalised: that is /a, which has entries
  EXPECT_FALSE(fs.Delete("/a"));    // not empty
  EXPECT_FALSE(fs.Delete("/"));
  EXPECT_FALSE(fs.Delete("/missing"));
  ASSERT_TRUE(fs.SetCurrentDirectory("/cur"));
  EXPECT_FALSE(fs.Delete("/cur"));  // the current directory
  q5File* open = fs.Open("/a/f", VFS_OPEN_READ);
  EXPECT_FALSE(fs.Delete("/a/f"));  // open
  fs.Close(open);
  uint32_t handle = 0;
  fs.FindFirst("/a/b", &handle);
  EXPECT_FALSE(fs.Delete("/a/b"));  // being searched
  fs.FindClose(handle);
  EXPECT_TRUE(fs.Delete("/a/b"));
  EXPECT_TRUE(fs.Delete("/a/f"));
  EXPECT_TRUE(fs.Delete("/a"));
  EXPECT_FALSE(fs.IsFileExist("/a"));
}

TEST(AbstractTree, DeleteTreeRemovesWhatIsNotInUse) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/t/one/two"));
  ASSERT_TRUE(fs.ForceCreateDir("/t/busy"));
  ASSERT_TRUE(writeFile(fs, "/t/one/two/a", "a"));
  ASSERT_TRUE(writeFile(fs, "/t/one/b", "b"));
  ASSERT_TRUE(writeFile(fs, "/t/busy/open", "c"));
  q5File* open = fs.Open("/t/busy/open", VFS_OPEN_READ);
  ASSERT_NE(open, nullptr);
  // Removed: a, two, b, one. Kept: the open file, so busy and t stay.
  EXPECT_EQ(fs.DeleteTree("/t"), 4u);
  EXPECT_FALSE(fs.IsFileExist("/t/one"));
  EXPECT_TRUE(fs.IsFileExist("/t/busy/open"));
  fs.Close(open);
  EXPECT_EQ(fs.DeleteTree("/t"), 3u);
  EXPECT_FALSE(fs.IsFileExist("/t"));
  EXPECT_EQ(fs.DeleteTree("/t"), 0u);
}

TEST(AbstractTree, RenameRebuildsPathsBelow) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/a/b"));
  ASSERT_TRUE(writeFile(fs, "/a/b/f", "payload"));
  ASSERT_TRUE(writeFile(fs, "/a/g", "other"));
  EXPECT_TRUE(fs.Rename("/a", "z"));
  EXPECT_EQ(readFile(fs, "/z/b/f"), "payload");
  bool exact = false;
  EXPECT_EQ(fs.FindNode("/z/b/f", &exact)->path, "/z/b/f");
  EXPECT_FALSE(fs.IsFileExist("/a"));
  struct Case {
    const char* path;
    const char* name;
  };
  const Case refused[] = {
      {"/z", ""},        {"/z", "x/y"}, {"/z", "x\\y"}, {"/z", ".."}, {"/z/g", "b"},  // taken
      {"/missing", "x"}, {"/", "root"},
  };
  for (const Case& c : refused) EXPECT_FALSE(fs.Rename(c.path, c.name)) << c.path << " " << c.name;
  ASSERT_TRUE(fs.SetCurrentDirectory("/z/b"));
  EXPECT_FALSE(fs.Rename("/z", "q"));  // an ancestor of the current directory
  q5File* open = fs.Open("/z/g", VFS_OPEN_READ);
  EXPECT_FALSE(fs.Rename("/z/g", "h"));
  fs.Close(open);
  EXPECT_TRUE(fs.Rename("/z/g", "h"));
}

TEST(AbstractTree, CurrentDirectoryRules) {
  q5AbstractFS fs;
  char buffer[16];
  EXPECT_EQ(fs.GetCurrentDirectory(nullptr, 0), 2u);
  ASSERT_TRUE(fs.ForceCreateDir("/data/long"));
  ASSERT_TRUE(writeFile(fs, "/data/f", "1"));
  EXPECT_FALSE(fs.SetCurrentDirectory("/data/f"));
  EXPECT_FALSE(fs.SetCurrentDirectory("/nowhere"));
  EXPECT_TRUE(fs.SetCurrentDirectory("data/long"));
  EXPECT_EQ(fs.GetCurrentDirectory(nullptr, 0), 11u);
  EXPECT_EQ(fs.GetCurrentDirectory(buffer, 6), 0u);
  EXPECT_STREQ(buffer, "/data");
  EXPECT_TRUE(fs.SetCurrentDirectory(".."));
  EXPECT_TRUE(fs.IsFileExist("f"));
}

TEST(InMemoryFiles, WriteCloseReopen) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.CreateDirectory("/d"));
  q5File* file = fs.Open("/d/new.bin", VFS_OPEN_WRITE);
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->name(), "new.bin");
  EXPECT_STREQ(file->directory(), "/d/");
  EXPECT_FALSE(fs.IsFileExist("/d/new.bin"));  // appears when closed
  EXPECT_TRUE(fs.IsFileOpen("/d/new.bin"));
  EXPECT_EQ(file->Write("0123456789", 10), 10u);
  EXPECT_EQ(fs.GetOpenFileCount(), 1u);
  fs.Close(file);
  EXPECT_EQ(fs.GetOpenFileCount(), 0u);
  EXPECT_FALSE(fs.IsFileOpen("/d/new.bin"));
  EXPECT_EQ(readFile(fs, "/d/new.bin"), "0123456789");
  EXPECT_FALSE(fs.IsEmpty("/d/new.bin"));
  EXPECT_FALSE(fs.IsDirectory("/d/new.bin"));
}

TEST(InMemoryFiles, OpenModeRules) {
  q5AbstractFS fs;
  ASSERT_TRUE(writeFile(fs, "/f", "abc"));
  struct Case {
    uint32_t mode;
    bool opens;
  };
  const Case cases[] = {
      {VFS_OPEN_READ | VFS_OPEN_WRITE, false},   {VFS_OPEN_APPEND | VFS_OPEN_READ, false},
      {VFS_OPEN_APPEND | VFS_OPEN_WRITE, false}, {VFS_OPEN_READ, true},
      {VFS_OPEN_WRITE | VFS_OPEN_KEEP, true},    {VFS_OPEN_APPEND, true},
  };
  for (const Case& c : cases) {
    CaptureAppender capture;
    q5File* file = fs.Open("/f", c.mode);
    EXPECT_EQ(file != nullptr, c.opens) << c.mode;
    EXPECT_EQ(capture.contains("<Info>"), !c.opens);
    if (!c.opens) {
      ASSERT_EQ(capture.lines().size(), 1u);
      EXPECT_TRUE(endsWith(capture.lines()[0], "[q5AbstractFS::Open] Wrong open mode.\n"));
    }
    fs.Close(file);
  }
  CaptureAppender capture;
  EXPECT_EQ(fs.Open("/missing", VFS_OPEN_READ), nullptr);
  EXPECT_TRUE(capture.contains("[q5AbstractFS::Open]can't open file:/missing\r\n"));
  EXPECT_EQ(fs.Open("/no/such/dir", VFS_OPEN_WRITE), nullptr);  // two names missing
  q5File* first = fs.Open("/f", VFS_OPEN_READ);
  EXPECT_EQ(fs.Open("/f", VFS_OPEN_READ), nullptr);  // open already
  fs.Close(first);
}

TEST(InMemoryFiles, WriteTruncatesAppendAddsKeepOverwrites) {
  q5AbstractFS fs;
  ASSERT_TRUE(writeFile(fs, "/f", "abcdef"));
  ASSERT_TRUE(writeFile(fs, "/f", "XY"));
  EXPECT_EQ(readFile(fs, "/f"), "XY");
  ASSERT_TRUE(writeFile(fs, "/f", "++", VFS_OPEN_APPEND));
  EXPECT_EQ(readFile(fs, "/f"), "XY++");
  ASSERT_TRUE(writeFile(fs, "/f", "k", VFS_OPEN_WRITE | VFS_OPEN_KEEP));
  EXPECT_EQ(readFile(fs, "/f"), "kY++");
  q5File* file = fs.Open("/f", VFS_OPEN_WRITE | VFS_OPEN_KEEP);
  file->Seek(2, 0);
  file->Write("1234", 4);
  EXPECT_EQ(file->GetSize(), 6);
  file->Seek(-100, 1);
  EXPECT_EQ(file->Tell(), 0);
  file->Seek(100, 0);
  EXPECT_EQ(file->Tell(), 6);
  file->Seek(-1, 2);
  EXPECT_EQ(file->Tell(), 5);
  file->Seek(0, 9);  // unknown origin: unchanged
  EXPECT_EQ(file->Tell(), 5);
  fs.Close(file);
  EXPECT_EQ(readFile(fs, "/f"), "kY1234");
}

TEST(InMemoryFiles, ReadersLeaveTheFileAsItWas) {
  q5AbstractFS fs;
  ASSERT_TRUE(writeFile(fs, "/f", "same"));
  q5File* reader = fs.Open("/f", VFS_OPEN_READ);
  reader->Write("changed", 7);  // goes nowhere when closed
  fs.Close(reader);
  EXPECT_EQ(readFile(fs, "/f"), "same");
}

TEST(InMemoryFiles, TextReadFoldsCarriageReturnLineFeed) {
  q5AbstractFS fs;
  ASSERT_TRUE(writeFile(fs, "/t.txt", "a\r\nb\rc\n\r\n\r"));
  EXPECT_EQ(readFile(fs, "/t.txt", VFS_OPEN_READ | VFS_OPEN_TEXT), "a\nb\rc\n\n\r");
  EXPECT_EQ(readFile(fs, "/t.txt"), "a\r\nb\rc\n\r\n\r");  // binary and the file untouched
}

TEST(InMemoryFiles, EmptyAndMissingFiles) {
  q5AbstractFS fs;
  ASSERT_TRUE(writeFile(fs, "/empty", ""));
  EXPECT_TRUE(fs.IsEmpty("/empty"));
  ASSERT_TRUE(fs.CreateDirectory("/dir"));
  EXPECT_TRUE(fs.IsEmpty("/dir"));
  EXPECT_FALSE(fs.IsEmpty("/"));
  EXPECT_FALSE(fs.IsEmpty("/missing"));
  EXPECT_EQ(fs.Tell(nullptr), -1);
  EXPECT_EQ(fs.GetSize(nullptr), -1);
  EXPECT_EQ(fs.Read(nullptr, nullptr, 4), 0u);
  fs.Close(nullptr);
}

TEST(InMemoryFiles, HandlesAnswerFromTheirOwnFileSystem) {
  q5AbstractFS one, two;
  ASSERT_TRUE(writeFile(one, "/f", "abc"));
  q5File* file = one.Open("/f", VFS_OPEN_READ);
  char buffer[4];
  // Asked of the wrong file system, the handle still answers from its own.
  EXPECT_EQ(two.Read(file, buffer, 3), 3u);
  EXPECT_EQ(two.Tell(file), 3);
  one.Close(file);
}

TEST(InMemoryFiles, CopyAndDeepCopy) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/src/sub"));
  ASSERT_TRUE(fs.CreateDirectory("/dst"));
  std::string big(100000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(writeFile(fs, "/src/big", big));
  ASSERT_TRUE(writeFile(fs, "/src/sub/small", "s"));
  EXPECT_TRUE(fs.Copy("/src/big", "/copy"));
  EXPECT_EQ(readFile(fs, "/copy"), big);
  EXPECT_FALSE(fs.Copy("/src/missing", "/x"));
  EXPECT_FALSE(fs.Copy("/src/big", "/no/such/x"));
  EXPECT_EQ(fs.GetOpenFileCount(), 0u);

  EXPECT_TRUE(fs.DeepCopy("/src", "/dst", false));
  EXPECT_TRUE(fs.IsFileExist("/dst/big"));
  EXPECT_FALSE(fs.IsFileExist("/dst/sub"));
  EXPECT_TRUE(fs.DeepCopy("/src", "/dst", true));
  EXPECT_EQ(readFile(fs, "/dst/sub/small"), "s");

  CaptureAppender capture;
  EXPECT_FALSE(fs.DeepCopy("/src", "/nothing", true));
  EXPECT_TRUE(capture.contains("[q5AbstractFS::DeepCopy] Invalid path: /src, /nothing.\n"));
  EXPECT_FALSE(fs.DeepCopy(nullptr, "/dst", true));
  EXPECT_TRUE(capture.contains("[q5AbstractFS::DeepCopy] Invalid arguments: 0x00000000, 0x"));
  // Copying a tree into itself would never end.
  capture.clear();
  EXPECT_FALSE(fs.DeepCopy("/src", "/src/sub", true));
  EXPECT_TRUE(capture.contains("[q5AbstractFS::DeepCopy] Invalid path: /src, /src/sub.\n"));
  EXPECT_FALSE(fs.DeepCopy("/src", "/src", true));
  EXPECT_FALSE(fs.IsFileExist("/src/sub/big"));
}

TEST(InMemoryFiles, TempFileNameSkipsExistingNames) {
  q5AbstractFS fs;
  char buffer[64];
  EXPECT_EQ(fs.GetTempFileName(nullptr, 0), 17u);  // "/tmp/tmp00000000" + 1
  ASSERT_TRUE(fs.CreateDirectory("/tmp"));
  ASSERT_TRUE(writeFile(fs, "/tmp/tmp00000000", ""));
  ASSERT_TRUE(writeFile(fs, "/tmp/tmp00000001", ""));
  EXPECT_EQ(fs.GetTempFileName(buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "/tmp/tmp00000002");
  EXPECT_EQ(fs.GetTempFileName(buffer, 5), 0u);
  EXPECT_STREQ(buffer, "/tmp");
}

TEST(InMemoryFiles, NodeHooksSeeCreationAndRemoval) {
  struct Counting : q5AbstractFS {
    int created = 0;
    int destroyed = 0;
    void OnNodeCreated(VfsNode*) override { ++created; }
    void OnNodeDestroyed(VfsNode*) override { ++destroyed; }
  } fs;
  ASSERT_TRUE(fs.CreateDirectory("/d"));  // the directory with its "." and ".."
  EXPECT_EQ(fs.created, 3);
  ASSERT_TRUE(writeFile(fs, "/d/f", "x"));
  EXPECT_EQ(fs.created, 4);
  EXPECT_EQ(fs.DeleteTree("/d"), 2u);
  EXPECT_EQ(fs.destroyed, 2);
}

}  // namespace
