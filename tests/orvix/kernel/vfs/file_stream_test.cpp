/*
 * Checks file streams from opening to closing, both for files held in the tree of q5AbstractFS and
 * for files in a mounted disk folder. A stream from OpenStream starts without content; LoadStream,
 * load() or the background pool fills it, and then it reads like a buffer in memory. The tests
 * therefore load or wait before they look at content, and close each opened stream through the
 * file system that gave it. Open handles and mounts are watched as well, since an open stream
 * holds on to both.
 */
#include "orvix/kernel/vfs/file_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "support/vfs_test_helpers.h"
#include "vfs/disk/physics_fs.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::TempDir;
using orvix::test::writeFile;

// Reads the whole stream whatever its position was, and leaves the position at the end. The stream
// must be loaded first: before that size() is 0 and the result is an empty string, which looks the
// same as an empty file.
std::string contents(FileStream* stream) {
  std::string bytes(stream->size(), '\0');
  stream->seek(0, 0);
  if (!bytes.empty()) stream->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

// A stream without an owner or a file shows the state before a load: size 0 and end of file at
// once, so a read of one byte gives 0 bytes.
TEST(FileStream, BeforeLoadingNothingCanBeRead) {
  PhysicFileStream stream(nullptr, "", 0);
  char buffer[4];
  EXPECT_EQ(stream.getState(), STREAM_PENDING);
  EXPECT_EQ(stream.size(), 0u);
  EXPECT_TRUE(stream.eof());
  EXPECT_EQ(stream.read(buffer, 1), 0u);
  EXPECT_EQ(stream.tell(), 0u);
  EXPECT_EQ(stream.getBuffer(), nullptr);
  // No load was queued for this stream, so the state is moved on by hand before waitLoaded() is
  // called. Both STREAM_FAILED and STREAM_CREATED make it give false.
  stream.setState(STREAM_FAILED);
  EXPECT_FALSE(stream.waitLoaded());  // at once
  EXPECT_FALSE(stream.load());        // no owner
  stream.setState(STREAM_CREATED);
  EXPECT_FALSE(stream.waitLoaded());
}

// The loop runs the same check twice: the first pass writes to a pending stream, the second to a
// loaded one, because load() stands at the end of the pass.
TEST(FileStream, WritingIsAlwaysRefused) {
  q5AbstractFS fs;
  ASSERT_TRUE(writeFile(fs, "/f", "abc"));
  FileStream* stream = fs.OpenStream("/f", VFS_OPEN_READ, 0, false);
  ASSERT_NE(stream, nullptr);
  for (int loaded = 0; loaded < 2; ++loaded) {
    // A new appender for each pass keeps the count at exactly one line; the checks come before
    // load(), so nothing the load might log is counted.
    CaptureAppender capture;
    EXPECT_EQ(stream->write("x", 1), 0u);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].rfind("<Error>", 0), 0u);
    EXPECT_TRUE(capture.contains("[FileStream::Write] not support.\r\n"));
    stream->load();
  }
  // The refused writes left the content as it was, and the second load() did not add to it.
  EXPECT_EQ(contents(stream), "abc");
  fs.CloseStream(stream);
}

// Follows one stream through its states in order: opened and pending, loaded by request, read,
// refused a second load, closed. Text mode folds the line end, so the 4 stored bytes of "a\r\nb"
// read back as 3.
TEST(LocalStreams, LoadOnRequestAndReadLikeABuffer) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.CreateDirectory("/d"));
  ASSERT_TRUE(writeFile(fs, "/d/f.txt", "a\r\nb"));
  FileStream* stream = fs.OpenStream("/d/f.txt", VFS_OPEN_READ | VFS_OPEN_TEXT, 0, false);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->getState(), STREAM_PENDING);
  EXPECT_STREQ(stream->getName(), "f.txt");
  EXPECT_STREQ(stream->getDirectory(), "/d/");
  EXPECT_TRUE(stream->isTextMode());
  EXPECT_EQ(fs.GetOpenFileCount(), 1u);  // the stream holds an open handle
  EXPECT_TRUE(fs.LoadStream(stream));
  EXPECT_EQ(contents(stream), "a\nb");
  // contents() left the position at the end, so the stream is moved back before tell() and eof()
  // are checked.
  stream->seek(1, 0);
  EXPECT_EQ(stream->tell(), 1u);
  EXPECT_FALSE(stream->eof());
  CaptureAppender capture;
  EXPECT_FALSE(fs.LoadStream(stream));  // loaded already
  EXPECT_TRUE(capture.contains("[q5AbstractFS::LoadStream]invalid state.\r\n"));
  fs.CloseStream(stream);
  EXPECT_EQ(fs.GetOpenFileCount(), 0u);
  // Closing a null stream is accepted and does nothing the test would notice.
  fs.CloseStream(nullptr);
}

// A relative path still opens against the current directory, here /d/f, but costs an Error line. A
// missing file gives null with a log line, and a directory gives null too.
TEST(LocalStreams, RelativeAndMissingPaths) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.CreateDirectory("/d"));
  ASSERT_TRUE(writeFile(fs, "/d/f", "x"));
  ASSERT_TRUE(fs.SetCurrentDirectory("/d"));
  CaptureAppender capture;
  FileStream* stream = fs.OpenStream("f", VFS_OPEN_READ, 0, false);
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(capture.contains("<Error>"));
  EXPECT_TRUE(capture.contains("OpenStream not complete path f\r\n"));
  fs.CloseStream(stream);
  // Cleared so that the next check can only match text logged by the failing open.
  capture.clear();
  EXPECT_EQ(fs.OpenStream("/d/none", VFS_OPEN_READ, 0, false), nullptr);
  EXPECT_TRUE(capture.contains("[q5AbstractFS::OpenStream] open /d/none failed.\r\n"));
  EXPECT_EQ(fs.OpenStream("/d", VFS_OPEN_READ, 0, false), nullptr);  // a directory
}

// Each file has its own length and letter, so content that ended up in the wrong stream would
// show: file 3 holds 103 times 'd', file 4 holds 104 times 'e'.
TEST(LocalStreams, LoadOnThePool) {
  q5AbstractFS fs;
  std::vector<FileStream*> streams;
  for (int i = 0; i < 8; ++i) {
    const std::string path = "/f" + std::to_string(i);
    ASSERT_TRUE(writeFile(fs, path.c_str(), std::string(100 + i, static_cast<char>('a' + i))));
    streams.push_back(fs.OpenStream(path.c_str(), VFS_OPEN_READ, i, true));
    ASSERT_NE(streams.back(), nullptr);
  }
  for (int i = 0; i < 8; ++i) {
    // With background loading the content may not be there yet when OpenStream returns, so the
    // wait must come before contents().
    ASSERT_TRUE(streams[i]->waitLoaded());
    EXPECT_EQ(contents(streams[i]), std::string(100 + i, static_cast<char>('a' + i)));
    fs.CloseStream(streams[i]);
  }
  EXPECT_EQ(fs.GetOpenFileCount(), 0u);
}

// Twenty files with mixed-case names on disk, which the tests ask for in other cases. Each file
// holds its own number, so a mix-up between streams is seen.
class MountedStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 20; ++i)
      disk.write("Scripts/File" + std::to_string(i) + ".LUA",
                 "line " + std::to_string(i) + "\r\nend\r\n");
    ASSERT_TRUE(fs.CreateDirectory("/data"));
    ASSERT_TRUE(fs.MountVFS("/data", VFS_TYPE_PHYSICS, disk.root().c_str()));
  }

  // Declared before fs and so destroyed after it: the folder still exists while the file system
  // that mounts it goes away.
  TempDir disk;
  q5AbstractFS fs;
};

// The names a stream reports follow the spelling of the request, not of the disk: the file is
// Scripts/File3.LUA, yet the stream says file3.lua in scripts, for the virtual and the real
// directory alike.
TEST_F(MountedStreams, LoadSynchronouslyWithVirtualNames) {
  FileStream* stream =
      fs.OpenStream("/data/scripts/file3.lua", VFS_OPEN_READ | VFS_OPEN_TEXT, 0, false);
  ASSERT_NE(stream, nullptr);
  EXPECT_STREQ(stream->getName(), "file3.lua");
  EXPECT_STREQ(stream->getVfsDirectory(), "/data/scripts/");
  EXPECT_EQ(std::string(stream->getDirectory()), disk.file("scripts"));
  EXPECT_TRUE(stream->load());
  EXPECT_EQ(contents(stream), "line 3\nend\n");
  EXPECT_FALSE(fs.UnmountVFS("/data"));  // the stream still needs the folder's file system
  fs.CloseStream(stream);
  EXPECT_TRUE(fs.UnmountVFS("/data"));
}

// The pool may take the loads in any order, as the waits go by index and each stream is checked
// against its own number. Without VFS_OPEN_TEXT the "\r\n" pairs stay.
TEST_F(MountedStreams, LoadOnThePoolInAnyOrder) {
  std::vector<FileStream*> streams;
  for (int i = 0; i < 20; ++i) {
    const std::string path = "/data/SCRIPTS/file" + std::to_string(i) + ".lua";
    streams.push_back(fs.OpenStream(path.c_str(), VFS_OPEN_READ, i % 3, true));
    ASSERT_NE(streams.back(), nullptr);
  }
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(streams[i]->waitLoaded());
    EXPECT_EQ(contents(streams[i]), "line " + std::to_string(i) + "\r\nend\r\n");
    fs.CloseStream(streams[i]);
  }
}

TEST_F(MountedStreams, ClosingBeforeTheLoadIsSafe) {
  // Streams closed at once: a queued load finds them gone, a running one
  // finishes first.
  for (int i = 0; i < 20; ++i) {
    const std::string path = "/data/scripts/file" + std::to_string(i) + ".lua";
    FileStream* stream = fs.OpenStream(path.c_str(), VFS_OPEN_READ, 0, true);
    ASSERT_NE(stream, nullptr);
    fs.CloseStream(stream);
  }
  // After twenty early closes the pool must still serve a new stream, here on a file whose earlier
  // stream was closed.
  FileStream* last = fs.OpenStream("/data/scripts/file0.lua", VFS_OPEN_READ, 0, true);
  ASSERT_TRUE(last->waitLoaded());
  fs.CloseStream(last);
}

// The last argument asks for background loading, but the setting overrides it and the stream is
// loaded when OpenStream returns.
TEST_F(MountedStreams, ForegroundSettingLoadsAtOnce) {
  SetStreamLoadsInBackground(false);
  FileStream* stream = fs.OpenStream("/data/scripts/file1.lua", VFS_OPEN_READ, 0, true);
  // Restored before the assertion: the setting does not belong to fs, and a failing ASSERT leaves
  // the test at once, which would keep it switched off for the tests that follow.
  SetStreamLoadsInBackground(true);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->getState(), STREAM_LOADED);
  fs.CloseStream(stream);
}

// Inside a mount a directory is refused as a stream in the same way as a missing file.
TEST_F(MountedStreams, MissingFileGivesNull) {
  EXPECT_EQ(fs.OpenStream("/data/scripts/none.lua", VFS_OPEN_READ, 0, false), nullptr);
  EXPECT_EQ(fs.OpenStream("/data/scripts", VFS_OPEN_READ, 0, false), nullptr);
}

}  // namespace
