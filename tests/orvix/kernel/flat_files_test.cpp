// The kernel's flat file, directory and stream functions over the process's
// kernel server, with a temporary disk folder mounted at "/flat".
#include "orvix/kernel/flat_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/vfs.h"
#include "platform/paths.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::TempDir;

// Mounts a fresh disk folder for each test in the file system of the one kernel server. The server
// outlives the test, so TearDown has to undo both the mount and any change of current directory.
class FlatFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    // The result is not checked, because the directory may remain from an earlier test.
    q5Kernel_CreateDirectory("/flat");
    ASSERT_TRUE(q5Kernel_MountVFS("/flat", VFS_TYPE_PHYSICS, disk_.path().c_str()));
    ASSERT_TRUE(q5Kernel_SetCurrentDirectory("/"));
  }
  void TearDown() override {
    // Steps out of "/flat" before it is unmounted, since a test may have left it as the current
    // directory.
    q5Kernel_SetCurrentDirectory("/");
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/flat");
  }

  // Turns a getter that fills a caller's buffer into one that returns a string. The buffer starts
  // zeroed, so a getter that writes nothing gives an empty text.
  static std::string text(uint32_t (*get)(const char*, char*, uint32_t), const char* path) {
    char buffer[256] = {};
    get(path, buffer, sizeof buffer);
    return buffer;
  }

  // Destroyed after TearDown has run, so the folder outlives its mount.
  TempDir disk_;
};

TEST_F(FlatFiles, CombinePathJoinsWithOneSeparator) {
  const struct {
    const char* path;
    const char* base;
    const char* result;
  } cases[] = {
      {"a.txt", "data", "data/a.txt"},
      {"a.txt", "data/", "data/a.txt"},
      {"sub/a.txt", "/flat", "/flat/sub/a.txt"},
      // A rooted path ignores the base; no base gives the full path.
      {"/x/a.txt", "data", "/x/a.txt"},
      {"a.txt", "", "/a.txt"},
      {"a.txt", nullptr, "/a.txt"},
  };
  for (const auto& c : cases) {
    char buffer[64];
    // On success the result is the caller's own buffer, which lets the call be used in an
    // expression. A null result means failure.
    const char* result = CombinePath(c.path, c.base, buffer, sizeof buffer);
    ASSERT_EQ(result, buffer) << c.path << " on " << (c.base ? c.base : "(null)");
    EXPECT_STREQ(buffer, c.result);
  }
}

TEST_F(FlatFiles, CombinePathRefusesWhatDoesNotFit) {
  char buffer[11];
  EXPECT_EQ(CombinePath("a.txt", "data", buffer, 11), buffer);  // "data/a.txt" + zero: 11
  // "data/ab.txt" has 11 characters and needs 12 bytes with its zero, one more than there is. A
  // path that does not fit is refused, not cut.
  EXPECT_EQ(CombinePath("ab.txt", "data", buffer, 11), nullptr);
  EXPECT_EQ(CombinePath("a", "0123456789", buffer, 11), nullptr);      // base and separator fill it
  EXPECT_EQ(CombinePath("/0123456789", "data", buffer, 11), nullptr);  // full path too long
  // A null path or buffer is refused, in contrast to a null base, which is a valid way to ask for
  // the full path.
  EXPECT_EQ(CombinePath(nullptr, "data", buffer, 11), nullptr);
  EXPECT_EQ(CombinePath("a", "data", nullptr, 11), nullptr);
}

TEST(FlatFileExt, IsEverythingAfterTheLastPoint) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"a.b.c", "c"},
      {"model.DDS", "DDS"},
      {"noext", ""},
      {"trailing.", ""},
      {"dir.d/name", "d/name"},  // the whole path is looked at
      {"", ""},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    // Starts with old text, so that a path without an extension has to clear the string and not
    // just leave it alone.
    std::string extension = "stale";
    q5Kernel_GetFileExt(c.path, extension);
    EXPECT_EQ(extension, c.extension) << (c.path ? c.path : "(null)");
  }
}

TEST_F(FlatFiles, FileDirAndNameOfFullPaths) {
  // The directory keeps its final slash, so directory and name put together give the full path
  // again.
  EXPECT_EQ(text(&q5Kernel_GetFileDir, "/flat/maps/a.xml"), "/flat/maps/");
  EXPECT_EQ(text(&q5Kernel_GetFileName, "/flat/maps/a.xml"), "a.xml");
  EXPECT_EQ(text(&q5Kernel_GetFileDir, "\\flat\\b.txt"), "/flat/");
  ASSERT_TRUE(q5Kernel_SetCurrentDirectory("/flat"));
  EXPECT_EQ(text(&q5Kernel_GetFullPath, "c.txt"), "/flat/c.txt");
  // A null buffer of size 0 asks for the size needed, the closing zero included: 11 characters, so
  // 12.
  EXPECT_EQ(q5Kernel_GetFullPath("c.txt", nullptr, 0), std::strlen("/flat/c.txt") + 1);
}

TEST_F(FlatFiles, MountTypesOutsideOneToSixAreRefused) {
  for (int32_t type : {0, 7, -1}) EXPECT_FALSE(q5Kernel_MountVFS("/flat", type, "/")) << type;
  EXPECT_FALSE(q5Kernel_MountVFS(nullptr, VFS_TYPE_PHYSICS, "/"));
}

TEST_F(FlatFiles, WriteThenReadThroughTheModeBits) {
  q5File* out = q5Kernel_OpenFile("/flat/note.txt", 2);  // write
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(q5Kernel_WriteFile(out, "one\r\ntwo", 8), 8u);
  // Closed before the disk copy is compared, since written bytes may be held back until then.
  q5Kernel_CloseFile(out);
  EXPECT_EQ(disk_.read("note.txt"), "one\r\ntwo");
  EXPECT_TRUE(q5Kernel_IsFileExist("/flat/note.txt"));
  EXPECT_TRUE(q5Kernel_IsFileReady("/flat/note.txt"));
  EXPECT_FALSE(q5Kernel_IsFileReady("/flat/none.txt"));

  // Bit 1 reads. Adding 16 turns CR LF into LF, so the 8 bytes on disk arrive as 7, while 32 and
  // 64 leave the bytes as they are here.
  const struct {
    uint32_t mode;
    const char* content;
  } reads[] = {{1, "one\r\ntwo"}, {1 | 16, "one\ntwo"}, {1 | 32 | 64, "one\r\ntwo"}};
  for (const auto& r : reads) {
    q5File* in = q5Kernel_OpenFile("/flat/note.txt", r.mode);
    ASSERT_NE(in, nullptr) << r.mode;
    char buffer[32] = {};
    const uint32_t got = q5Kernel_ReadFile(in, buffer, sizeof buffer);
    // Uses the returned count, which is the number of bytes after the translation and not the
    // number taken from the disk.
    EXPECT_EQ(std::string(buffer, got), r.content) << "mode " << r.mode;
    q5Kernel_CloseFile(in);
  }

  // With the append bit the old contents stay and the new byte lands behind them.
  q5File* append = q5Kernel_OpenFile("/flat/note.txt", 2 | 4);  // write, append
  ASSERT_NE(append, nullptr);
  q5Kernel_WriteFile(append, "!", 1);
  q5Kernel_CloseFile(append);
  EXPECT_EQ(disk_.read("note.txt"), "one\r\ntwo!");

  EXPECT_EQ(q5Kernel_OpenFile("/flat/none.txt", 1), nullptr);
  EXPECT_EQ(q5Kernel_OpenFile(nullptr, 1), nullptr);
  EXPECT_EQ(q5Kernel_ReadFile(nullptr, nullptr, 4), 0u);
}

TEST_F(FlatFiles, DirectoriesAndSearches) {
  EXPECT_TRUE(q5Kernel_CreateDirectory("/flat/maps"));
  EXPECT_TRUE(q5Kernel_IsDirectory("/flat/maps"));
  EXPECT_FALSE(q5Kernel_IsDirectory("/flat/none"));
  // Written straight into the disk folder, so the search has to find files that were not created
  // through the kernel.
  disk_.write("maps/a.xml", "<a/>");
  disk_.write("maps/b.xml", "<b/>");

  uint32_t handle = 0;
  // A set, because the order of a search is not relied on. Other entries may turn up as well,
  // since just the two names are asked for.
  std::set<std::string> names;
  for (const char* name = q5Kernel_FindFirstFile("/flat/maps", &handle); name != nullptr;
       name = q5Kernel_FindNextFile(handle))
    names.insert(name);
  EXPECT_NE(handle, 0u);
  q5Kernel_FindClose(handle);
  EXPECT_TRUE(names.count("a.xml") == 1 && names.count("b.xml") == 1);

  EXPECT_EQ(q5Kernel_FindFirstFile("/flat/none", &handle), nullptr);
  // The handle still held the value of the closed search, so a failed search has to reset it to 0.
  EXPECT_EQ(handle, 0u);
  // "/flat" exists, so it is the null handle pointer that is refused: without a handle the search
  // could be neither continued nor closed.
  EXPECT_EQ(q5Kernel_FindFirstFile("/flat", nullptr), nullptr);
}

TEST_F(FlatFiles, DirectoryStackNeverMovesTheProcess) {
  // Kept to show that the kernel's current directory is separate from that of the process, which
  // other code in the process may depend on.
  const std::string processDirectory = platform::currentDirectory();
  ASSERT_TRUE(q5Kernel_CreateDirectory("/flat/maps"));
  q5Kernel_PushCurrentDirectory();
  ASSERT_TRUE(q5Kernel_SetCurrentDirectory("/flat/maps"));
  char buffer[64];
  q5Kernel_GetCurrentDirectory(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/flat/maps");
  EXPECT_EQ(platform::currentDirectory(), processDirectory);
  // Brings back the "/" that was current at the push.
  q5Kernel_PopCurrentDirectory();
  q5Kernel_GetCurrentDirectory(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/");
  q5Kernel_PopCurrentDirectory();  // empty again: nothing changes
  q5Kernel_GetCurrentDirectory(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/");
  EXPECT_FALSE(q5Kernel_SetCurrentDirectory("/flat/none"));
}

TEST_F(FlatFiles, MountedPathToRealNamesTheDiskFolder) {
  char buffer[512];
  ASSERT_TRUE(q5Kernel_MountedPathToReal("/flat", buffer, sizeof buffer));
  // Looks for the last part of the folder's name alone, as the rest of the real path may be
  // spelled differently.
  EXPECT_NE(std::string(buffer).find(disk_.path().filename().string()), std::string::npos);
  EXPECT_FALSE(q5Kernel_MountedPathToReal("/var", buffer, sizeof buffer));
}

TEST_F(FlatFiles, StreamsOpenLoadAndFailWithTheirLine) {
  disk_.write("s.txt", "line\r\n");
  FileStream* stream = q5Kernel_OpenStream("/flat/s.txt", 1 | 16, false, 0);
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(stream->load());
  char buffer[8] = {};
  // The six bytes on disk come back as five, because bit 16 drops the CR.
  EXPECT_EQ(stream->read(buffer, stream->size()), 5u);
  EXPECT_STREQ(buffer, "line\n");
  q5Kernel_CloseStream(stream);

  CaptureAppender log;
  EXPECT_EQ(q5Kernel_OpenStream("/flat/none.txt", 1, false, 0), nullptr);
  EXPECT_TRUE(log.contains("[q5Kernel_OpenStream]Open /flat/none.txt failed.\r\n"));
  // Closing a null stream is allowed, so a caller need not check a failed open before closing.
  q5Kernel_CloseStream(nullptr);
}

}  // namespace

// The kernel's root file system mounts packs: their files open and read
// through the flat functions and count as ready.
TEST_F(FlatFiles, RootMountsPacksAndAnswersReadiness) {
  namespace fx = orvix::test;
  const fx::Bytes text = fx::toBytes("pack contents\n");
  // The entry is stored as "/ui/Layout.xml" but asked for below as "ui/layout.xml" and
  // "UI/layout.xml", which shows that names in a pack match without regard to case.
  const fx::Bytes pack = fx::makePack(2, {fx::packEntry("/ui/Layout.xml", text, true)});
  const std::string packPath = (disk_.path() / "ui.bxp").string();
  FILE* out = std::fopen(packPath.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(pack.data(), 1, pack.size(), out);
  // The pack has to be complete on disk before it is mounted.
  std::fclose(out);

  q5Kernel_CreateDirectory("/packed");
  ASSERT_TRUE(q5Kernel_MountVFS("/packed", VFS_TYPE_BXP, packPath.c_str()));
  EXPECT_TRUE(q5Kernel_IsFileReady("/packed/ui/layout.xml"));
  EXPECT_FALSE(q5Kernel_IsFileReady("/packed/ui/missing.xml"));
  // Readiness is not limited to files: a mounted directory counts too.
  EXPECT_TRUE(q5Kernel_IsFileReady("/flat"));
  EXPECT_FALSE(q5Kernel_IsFileReady(nullptr));

  q5File* file = q5Kernel_OpenFile("/packed/UI/layout.xml", 1);  // read
  ASSERT_NE(file, nullptr);
  char buffer[64] = {};
  EXPECT_EQ(q5Kernel_ReadFile(file, buffer, sizeof buffer), text.size());
  EXPECT_EQ(std::string(buffer), "pack contents\n");
  q5Kernel_CloseFile(file);
  // TearDown takes care of "/flat" alone, so this mount has to be undone here, before the folder
  // that holds the pack goes away.
  EXPECT_TRUE(q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/packed"));
}
