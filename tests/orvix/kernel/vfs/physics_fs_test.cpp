/*
 * Tests the disk-backed file system on a temporary folder that the fixture fills and makes
 * current, so relative names resolve there. Handles from Open and streams from OpenStream both
 * count as open files until they are closed through the file system. Where a log line is part of
 * the expected result, a capture object is made just before the call, so it sees only the lines of
 * that call.
 */
#include "vfs/disk/physics_fs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "support/vfs_test_helpers.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::endsWith;
using orvix::test::TempDir;

class DiskFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 17 bytes hold three CR LF pairs, so text mode reads 14. The mixed case of the name lets
    // the tests ask for it in other spellings.
    tree.write("Text/Lines.TXT", "one\r\ntwo\r\n\r\nthree");
    tree.write("bin.dat", "0123456789");
    ASSERT_TRUE(fs.SetCurrentDirectory(tree.root().c_str()));
  }

  // Declared before fs, so the folder is destroyed after the file system that works in it.
  TempDir tree;
  q5PhysicsFS fs;
};

TEST_F(DiskFolder, OpenModesMapToRuntimeModes) {
  struct Case {
    uint32_t flags;
    bool opens;
    std::string contentAfter;  // after writing "W" at the start
  };
  // The read-only case shows that a write through such a handle leaves the file alone. KEEP and
  // TEXT only modify an access flag; on their own they are refused just as 0 is.
  const Case cases[] = {
      {VFS_OPEN_READ, true, "0123456789"},
      {VFS_OPEN_READ | VFS_OPEN_WRITE, true, "W"},                           // emptied ("w+")
      {VFS_OPEN_READ | VFS_OPEN_WRITE | VFS_OPEN_KEEP, true, "W123456789"},  // kept ("r+")
      {VFS_OPEN_WRITE, true, "W"},
      {VFS_OPEN_APPEND, true, "0123456789W"},
      {0, false, "0123456789"},
      {VFS_OPEN_KEEP, false, "0123456789"},
      {VFS_OPEN_TEXT, false, "0123456789"},
  };
  for (const Case& c : cases) {
    // The case before may have emptied or changed the file, so each one starts from the same ten
    // digits.
    tree.write("bin.dat", "0123456789");
    CaptureAppender capture;
    q5File* file = fs.Open("bin.dat", c.flags);
    ASSERT_EQ(file != nullptr, c.opens) << c.flags;
    if (file == nullptr) {
      ASSERT_EQ(capture.lines().size(), 1u);
      EXPECT_TRUE(endsWith(capture.lines()[0], "[q5PhysicsFS::Open] Invalid open mode: " +
                                                   std::to_string(c.flags) + ".\n"));
    } else {
      file->Write("W", 1);
      fs.Close(file);
    }
    EXPECT_EQ(tree.read("bin.dat"), c.contentAfter) << c.flags;
  }
  CaptureAppender capture;
  // A valid mode with a missing file takes the other failure path: the log names the full disk
  // path instead of the mode.
  EXPECT_EQ(fs.Open("missing/none.bin", VFS_OPEN_READ), nullptr);
  EXPECT_TRUE(capture.contains("Open " + tree.file("missing/none.bin") + " failed\r\n"));
}

TEST_F(DiskFolder, HandleReadsSeeksAndSizes) {
  q5File* file = fs.Open("BIN.DAT", VFS_OPEN_READ);
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->name(), "BIN.DAT");  // the caller's spelling
  EXPECT_EQ(std::string(file->directory()), tree.root());
  EXPECT_EQ(fs.GetOpenFileCount(), 1u);
  EXPECT_TRUE(fs.IsFileOpen(tree.file("BIN.DAT").c_str()));
  EXPECT_FALSE(fs.IsFileOpen(tree.file("bin.dat2").c_str()));
  EXPECT_EQ(file->GetSize(), 10);
  char buffer[100];
  file->Seek(6, 0);
  // Ten bytes less position 6 leaves 4, so the read is cut short and sets the end-of-file state.
  EXPECT_EQ(file->Read(buffer, 100), 4u);
  EXPECT_TRUE(file->IsEof());
  // Origin 2 counts from the end, 10 - 3 = 7, and the seek clears the end-of-file state.
  EXPECT_EQ(file->Seek(-3, 2), 7);
  EXPECT_FALSE(file->IsEof());
  file->Seek(1, 5);  // unknown origin
  EXPECT_EQ(file->Tell(), 7);
  fs.Close(file);
  EXPECT_EQ(fs.GetOpenFileCount(), 0u);
  fs.Close(file);  // closed already: nothing happens
  EXPECT_EQ(fs.Read(nullptr, buffer, 1), 0u);
}

TEST_F(DiskFolder, TextModeFoldsLineEndsButPositionsCountFileBytes) {
  q5File* file = fs.Open("text/lines.txt", VFS_OPEN_READ | VFS_OPEN_TEXT);
  ASSERT_NE(file, nullptr);
  std::string text(64, '\0');
  text.resize(file->Read(text.data(), 64));
  EXPECT_EQ(text, "one\ntwo\n\nthree");
  // The size stays that of the file on disk. For a text read it is an upper bound, so the length
  // of the text must come from the result of Read.
  EXPECT_EQ(file->GetSize(), 17);
  fs.Close(file);
}

TEST_F(DiskFolder, TextWritesKeepBytes) {
  q5File* file = fs.Open("written.txt", VFS_OPEN_WRITE | VFS_OPEN_TEXT);
  ASSERT_NE(file, nullptr);
  // Folding happens only on reading: a line feed written in text mode is not expanded to CR LF.
  file->Write("a\nb\n", 4);
  fs.Close(file);
  EXPECT_EQ(tree.read("written.txt"), "a\nb\n");
}

TEST_F(DiskFolder, StreamsLoadWholeFiles) {
  FileStream* stream = fs.OpenStream("Text/LINES.txt", VFS_OPEN_READ | VFS_OPEN_TEXT, 0, false);
  ASSERT_NE(stream, nullptr);
  // Opening only prepares the stream; its content and its size in memory come with load.
  EXPECT_EQ(stream->getState(), STREAM_PENDING);
  EXPECT_EQ(std::string(stream->getDirectory()), tree.file("Text"));
  EXPECT_TRUE(stream->load());
  EXPECT_EQ(stream->size(), 14u);  // smaller than the 17 bytes of the file
  EXPECT_STREQ(reinterpret_cast<const char*>(stream->getBuffer()), "one\ntwo\n\nthree");
  EXPECT_TRUE(stream->isTextMode());
  EXPECT_EQ(fs.GetOpenFileCount(), 1u);  // a stream keeps the file system in use
  fs.CloseStream(stream);
  EXPECT_EQ(fs.GetOpenFileCount(), 0u);

  stream = fs.OpenStream("bin.dat", VFS_OPEN_READ, 0, false);
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(fs.LoadStream(stream));
  EXPECT_EQ(stream->size(), 10u);
  // Two zero bytes follow the content and are not part of size(), so the buffer must hold at least
  // size() + 2 bytes. Text can then be used as a terminated string without a copy.
  EXPECT_EQ(stream->getBuffer()[10], 0);
  EXPECT_EQ(stream->getBuffer()[11], 0);
  fs.CloseStream(stream);

  // A missing file is refused when the stream is opened, before any load.
  EXPECT_EQ(fs.OpenStream("missing.bin", VFS_OPEN_READ, 0, false), nullptr);
  EXPECT_EQ(fs.OpenStream("Text", VFS_OPEN_READ, 0, false), nullptr);  // a folder
}

TEST_F(DiskFolder, StreamWhoseFileVanishedFails) {
  FileStream* stream = fs.OpenStream("bin.dat", VFS_OPEN_READ, 0, false);
  ASSERT_NE(stream, nullptr);
  // The name and the VFS directory do not choose the file that is loaded. They are joined in the
  // log line, "/data/" + "bin.dat", beside the disk path that was tried.
  stream->setName("bin.dat");
  stream->setVfsDirectory("/data/");
  // The file goes away after OpenStream has found it, so only load can notice. This also shows
  // that load opens the file by its path: a descriptor opened earlier would still read a deleted
  // file on POSIX systems. Error 2 in the log is ENOENT.
  ASSERT_TRUE(fs.Delete("bin.dat"));
  CaptureAppender capture;
  EXPECT_FALSE(stream->load());
  EXPECT_EQ(stream->getState(), STREAM_FAILED);
  // Waiting on a failed stream returns false instead of blocking.
  EXPECT_FALSE(stream->waitLoaded());
  EXPECT_TRUE(capture.contains("[OpenPhysicFile]VFSPath:/data/bin.dat(" + tree.file("bin.dat") +
                               ") failed, error=2.\r\n"));
  fs.CloseStream(stream);
}

TEST_F(DiskFolder, TempFileNameSkipsExistingNames) {
  TempDir temp;
  const char* previous = getenv("TMPDIR");
  // Copied because the text that getenv returns may change with the setenv below.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("TMPDIR", temp.root().c_str(), 1);
  temp.write("tmp00000000", "");
  temp.write("tmp00000001", "");
  char buffer[512];
  // Without a buffer the result is the size needed, with the terminator. The name tmp00000000
  // serves for the length because the number has eight digits in each of these names.
  EXPECT_EQ(fs.GetTempFileName(nullptr, 0), temp.file("tmp00000000").size() + 1);
  // With a buffer the result is 0 even on success; the name itself is the answer. Numbers 0 and 1
  // are taken, so 2 is the first free one.
  EXPECT_EQ(fs.GetTempFileName(buffer, sizeof buffer), 0u);
  EXPECT_EQ(std::string(buffer), temp.file("tmp00000002"));
  EXPECT_EQ(fs.GetTempFileName(buffer, 0), 0u);
  // The environment belongs to the whole process, so later tests need the old value back, or no
  // variable if there was none.
  if (previous != nullptr)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(DiskFolder, SearchHandles) {
  uint32_t handle = 0;
  EXPECT_STREQ(fs.FindFirst("text", &handle), ".");
  // Handles count from 1, which leaves 0 free to mean no search.
  EXPECT_EQ(handle, 1u);
  EXPECT_STREQ(fs.FindNext(handle), "..");
  EXPECT_STREQ(fs.FindNext(handle), "Lines.TXT");
  EXPECT_EQ(fs.FindNext(handle), nullptr);
  EXPECT_EQ(fs.FindNext(0), nullptr);
  EXPECT_EQ(fs.FindNext(2), nullptr);
  fs.FindClose(handle);
  EXPECT_EQ(fs.FindNext(handle), nullptr);
  // A search needs a folder. On failure the handle is set to 0, unlike q5Kernel_SysFindFirst,
  // which leaves it untouched.
  EXPECT_EQ(fs.FindFirst("bin.dat", &handle), nullptr);
  EXPECT_EQ(handle, 0u);
}

TEST_F(DiskFolder, ParentTestIgnoresCase) {
  // The child need not exist, but the parent must be a folder: bin.dat is refused below although
  // its path is a true prefix.
  EXPECT_TRUE(fs.IsParentOf(tree.file("TEXT").c_str(), tree.file("text/a/b/c.txt").c_str()));
  EXPECT_FALSE(fs.IsParentOf(tree.file("bin.dat").c_str(), tree.file("bin.dat/x").c_str()));
  EXPECT_FALSE(fs.IsParentOf(tree.file("Text").c_str(), tree.file("Tex").c_str()));
  CaptureAppender capture;
  EXPECT_FALSE(fs.IsParentOf(nullptr, "x"));
  EXPECT_TRUE(capture.contains("[q5PhysicsFS::IsParentOf] Invalid arguments: 0x00000000, 0x"));
}

TEST_F(DiskFolder, MountingOperationsAreRefused) {
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  // Filled beforehand so that the last check can show that the refused path conversions leave an
  // empty string and not old content.
  char buffer[8] = "filled";
  const Case cases[] = {
      {[&] { EXPECT_FALSE(fs.MountVFS("/x", 2, "y")); }, "[q5PhysicsFS::MountVFS] Not support.\n"},
      {[&] { EXPECT_FALSE(fs.UnmountVFS("/x")); }, "[q5PhysicsFS::UnmountVFS] Not support.\n"},
      {[&] { EXPECT_FALSE(fs.ForceCreateDir("a/b")); },
       "[q5PhysicsFS::ForceCreateDir] Not implement.\n"},
      {[&] { EXPECT_EQ(fs.MountedPathToReal("/x", buffer, sizeof buffer), 0u); },
       "[q5PhysicsFS::MountedPathToReal] Physics file system does not support mounting.\n"},
      {[&] { EXPECT_EQ(fs.RealPathToMounted("/x", buffer, sizeof buffer), 0u); },
       "[q5PhysicsFS::RealPathToMounted] Physics file system does not support mounting.\n"},
  };
  for (const Case& c : cases) {
    CaptureAppender capture;
    c.call();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(endsWith(capture.lines()[0], c.line)) << capture.lines()[0];
    EXPECT_EQ(capture.lines()[0].rfind("<Info>", 0), 0u);
  }
  EXPECT_STREQ(buffer, "");
}

TEST_F(DiskFolder, WorkingFolderBelongsToThisFileSystem) {
  q5PhysicsFS other;
  // The name is relative to the folder set before, so this moves from the root of the tree into
  // Text.
  ASSERT_TRUE(fs.SetCurrentDirectory("text"));
  EXPECT_TRUE(fs.IsFileExist("lines.txt"));
  EXPECT_FALSE(other.IsFileExist("lines.txt"));
  // A file is no working folder.
  EXPECT_FALSE(fs.SetCurrentDirectory("lines.txt"));
  EXPECT_TRUE(fs.IsDriveRoot("/"));
  EXPECT_FALSE(fs.IsDriveRoot("/a"));
  EXPECT_EQ(fs.GetType(), VFS_TYPE_PHYSICS);
}

}  // namespace
