/*
 * Mounts small generated packs into a root file system and checks what a caller sees through the
 * mount: reads, seeks, text conversion, streams, refusals and unmounting. The fixture writes one
 * pack to a temporary folder, mounts it at "/pack" and keeps what was logged meanwhile. Tests then
 * go either through root_ with "/pack/..." paths or straight to the pack's file system with paths
 * that start at the pack's own root. Handles and streams count as use of the pack, so tests close
 * them before they expect an open count of zero or a successful unmount. Packs with damage, odd
 * sizes or far offsets are built by the tests that need them.
 */
#include "vfs/packs/bxp_fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_system.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"
#include "support/vfs_test_helpers.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::PackForm;

// Seventeen bytes with three CR LF pairs: a plain read gives all 17, a text read drops the three
// CRs and gives 14.
const Bytes kConfig = test::toBytes("<a>\r\n<b/>\r\n</a>\r\n");
const Bytes kBig = test::sampleText(400);

// A pack mounted at "/pack" of a root file system. The pack holds a text
// with CR LF line ends stored plain, a large text stored compressed, an
// empty file, a folder-only entry, a name with "\" separators and a name
// that would climb out of the pack's root.
class BxpFsTest : public testing::TestWithParam<std::tuple<int, PackForm>> {
 protected:
  // The capture is created before the mount because entries are refused while the list is being
  // read in. It ends with this method, so its lines are copied to mountLog_ for the tests.
  void SetUp() override {
    const auto [version, form] = GetParam();
    // Upper-case letters in some stored names let the tests show that neither the case of the list
    // nor that of the caller matters.
    std::vector<test::PackFixtureEntry> entries = {
        test::packEntry("/data/Config/A.XML", kConfig, false, 1700000000u),
        test::packEntry("/data/big.bin", kBig, true),
        test::packEntry("/data/empty.txt", Bytes{}),
        test::packEntry("/data/only/folder/", Bytes{}),
        test::packEntry("/data\\sub\\back.txt", test::toBytes("back")),
        test::packEntry("/../evil.txt", test::toBytes("evil")),
    };
    packPath_ = dir_.write("packs/Test.BXP", test::makePack(version, entries, form));
    ASSERT_TRUE(root_.CreateDirectory("/pack"));
    test::CaptureAppender log;
    ASSERT_TRUE(root_.MountVFS("/pack", VFS_TYPE_BXP, packPath_.c_str()));
    mountLog_ = log.lines();
  }
  // Asks the root which file system serves a path below the mount point; "x" need not exist in the
  // pack. The cast result is used without a test, so call this only while the pack is mounted,
  // never after a successful UnmountVFS.
  CBxpFs& pack() {
    std::string inner;
    return *dynamic_cast<CBxpFs*>(root_.ServingFileSystem("/pack/x", &inner));
  }

  test::TempDir dir_;
  std::string packPath_;
  q5FileSystem root_;
  std::vector<std::string> mountLog_;
};

// Paths given to root_ carry the mount point, paths given to pack() do not. The helper's "<no
// file>" keeps a file that can't be opened apart from an empty one, which reads as "".
TEST_P(BxpFsTest, EveryEntryReadsThroughTheRootByAnyCase) {
  EXPECT_EQ(pack().GetType(), VFS_TYPE_BXP);
  EXPECT_EQ(test::readFile(root_, "/pack/data/config/a.xml"), test::toText(kConfig));
  EXPECT_EQ(test::readFile(root_, "/pack/DATA/Config/a.XML"), test::toText(kConfig));
  EXPECT_EQ(test::readFile(root_, "/pack/data/BIG.bin"), test::toText(kBig));
  EXPECT_EQ(test::readFile(root_, "/pack/data/empty.txt"), "");
  EXPECT_EQ(test::readFile(root_, "/pack/data/sub/back.txt"), "back");
  EXPECT_EQ(test::readFile(root_, "/pack/data/missing.txt"), "<no file>");
  // A separator at the end asks for a folder, never for the file before it.
  EXPECT_EQ(test::readFile(pack(), "/data/big.bin/"), "<no file>");
  EXPECT_EQ(test::readFile(pack(), "/data/empty.txt\\"), "<no file>");
  EXPECT_EQ(test::readFile(pack(), "/data/empty.txt"), "");

  // The listing gives names in lower case. "sub" exists only if "\" was taken as a separator,
  // "only" comes from the folder-only entry, and nothing of the refused entry may show up.
  EXPECT_EQ(test::sortedListing(root_, "/pack/Data"),
            (std::vector<std::string>{".", "..", "big.bin", "config", "empty.txt", "only", "sub"}));
  EXPECT_TRUE(root_.IsDirectory("/pack/data/ONLY/folder"));
  EXPECT_TRUE(root_.IsEmpty("/pack/data/only/folder"));
  EXPECT_TRUE(root_.IsFileExist("/pack/DATA/BIG.BIN"));
  EXPECT_FALSE(root_.IsDirectory("/pack/data/big.bin"));
  // IsEmpty answers for files as well as folders: true for a file of size zero and for a folder
  // without children.
  EXPECT_TRUE(root_.IsEmpty("/pack/data/empty.txt"));
  EXPECT_FALSE(root_.IsEmpty("/pack/data/big.bin"));
}

// A refused entry must be reachable neither inside the pack under its bare name nor in the root
// above the mount point, where "/.." would have led from "/pack". The other entries of the same
// pack stay readable, as the remaining tests show.
TEST_P(BxpFsTest, NamesThatClimbOutOfThePackAreRefused) {
  bool logged = false;
  // The refusal may be any of the lines logged during the mount, so each is searched.
  for (const std::string& line : mountLog_)
    logged |= line.find("entry </../evil.txt> refused") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(test::readFile(root_, "/pack/evil.txt"), "<no file>");
  EXPECT_EQ(test::readFile(root_, "/evil.txt"), "<no file>");
  EXPECT_FALSE(root_.IsFileExist("/evil.txt"));
}

// Origins are 0 for the start, 1 for the current position and 2 for the end. Targets outside the
// file are moved to its nearest end instead of failing.
TEST_P(BxpFsTest, PositionsClampToTheReadableSize) {
  q5File* file = root_.Open("/pack/data/big.bin", VFS_OPEN_READ);
  ASSERT_NE(file, nullptr);
  const auto size = static_cast<int32_t>(kBig.size());
  EXPECT_EQ(file->GetSize(), size);
  char buffer[100];
  // The rows run in order on one handle, so a row with origin 1 builds on the row before it. After
  // {5, 0} the position is 5; {-50, 1} would give -45 and stops at 0; {7, 1} then gives 7. An
  // origin of 9 is unknown and leaves the position where {-5, 2} put it, at size - 5.
  const struct {
    int32_t offset, origin, position;
  } seeks[] = {
      {-10, 2, size - 10}, {5, 0, 5},         {-50, 1, 0},      {7, 1, 7},
      {100, 2, size},      {-5, 2, size - 5}, {3, 9, size - 5},
  };
  for (const auto& seek : seeks) {
    root_.Seek(file, seek.offset, seek.origin);
    EXPECT_EQ(root_.Tell(file), seek.position) << seek.offset << "/" << seek.origin;
  }
  // Ten bytes remain, so a request for 100 returns 10 and leaves the position at the end; the next
  // read returns 0 and is no error.
  root_.Seek(file, -10, 2);
  EXPECT_EQ(root_.Read(file, buffer, sizeof buffer), 10u);
  EXPECT_EQ(std::string(buffer, 10), test::toText(Bytes(kBig.end() - 10, kBig.end())));
  EXPECT_EQ(root_.Tell(file), size);
  EXPECT_EQ(root_.Read(file, buffer, sizeof buffer), 0u);
  root_.Close(file);
  EXPECT_EQ(pack().GetOpenFileCount(), 0u);
}

// Two handles on one entry share the unpacked data in the pack. If the text handle removed its CRs
// in that shared data, the plain handle would read 14 bytes instead of 17, which is why the text
// handle reads first here.
TEST_P(BxpFsTest, TextHandlesConvertTheirOwnCopyOfTheSharedData) {
  q5File* text = root_.Open("/pack/data/config/a.xml", VFS_OPEN_READ | VFS_OPEN_TEXT);
  q5File* plain = root_.Open("/pack/data/config/a.xml", VFS_OPEN_READ);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(plain, nullptr);
  char buffer[64];
  const uint32_t textLength = root_.Read(text, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, textLength), "<a>\n<b/>\n</a>\n");
  // After the read the text handle reports the converted length, not the size of the entry.
  EXPECT_EQ(root_.GetSize(text), 14);
  const uint32_t plainLength = root_.Read(plain, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, plainLength), test::toText(kConfig));
  EXPECT_EQ(root_.GetSize(plain), static_cast<int32_t>(kConfig.size()));
  // Both handles hold a reference. The count is asked with the path inside the pack, without
  // "/pack".
  EXPECT_EQ(pack().pack().refCount("/data/config/a.xml"), 2u);

  // Capturing starts right before the close, so the message can only stem from the plain handle
  // letting go while the text handle remains.
  test::CaptureAppender log;
  root_.Close(plain);
  EXPECT_TRUE(log.contains("/data/config/a.xml still ref by 1\r\n"));
  root_.Seek(text, 0, 0);
  EXPECT_EQ(root_.Read(text, buffer, 4), 4u);  // the text handle still has its data
  EXPECT_EQ(std::string(buffer, 4), "<a>\n");
  root_.Close(text);
  // Closing the last handle must bring the count back to zero, or the unpacked data would stay in
  // memory.
  EXPECT_EQ(pack().pack().refCount("/data/config/a.xml"), 0u);
}

// The file system is read-only: each changing call must report failure in its own way (null, false
// or a count of 0) and leave the file in place.
TEST_P(BxpFsTest, WritingMountingAndChangingAreRefused) {
  test::CaptureAppender log;
  EXPECT_EQ(root_.Open("/pack/data/big.bin", VFS_OPEN_WRITE), nullptr);
  // The message names the path as the pack sees it, with the mount point already removed.
  EXPECT_TRUE(
      log.contains("[CBxpFs::Open]open </data/big.bin>(mode:4) failed, can't wirte to bxp \r\n"));
  EXPECT_EQ(root_.Open("/pack/data/new.txt", VFS_OPEN_WRITE), nullptr);
  EXPECT_FALSE(root_.Delete("/pack/data/big.bin"));
  EXPECT_EQ(root_.DeleteTree("/pack/data"), 0u);
  EXPECT_FALSE(root_.Rename("/pack/data/big.bin", "other.bin"));
  EXPECT_TRUE(root_.IsFileExist("/pack/data/big.bin"));

  // The text put in first makes a cleared buffer visible: without it, the final check for "" would
  // prove nothing.
  char buffer[16] = "untouched";
  const struct {
    const char* message;
    bool result;
  } refusals[] = {
      {"[CBxpFs::MountVFS] Operation not allowed on this file system.\n",
       pack().MountVFS("/data", 2, "/tmp")},
      {"[CBxpFs::UnmountVFS] Operation not allowed on this file system.\n",
       pack().UnmountVFS("/data")},
      {"[CBxpFs::MountedPathToReal] Zip file system does not support mounting.\n",
       pack().MountedPathToReal("/data", buffer, sizeof buffer) != 0},
      {"[CBxpFs::RealPathToMounted] Zip file system does not support mounting.\n",
       pack().RealPathToMounted("/tmp", buffer, sizeof buffer) != 0},
  };
  for (const auto& refusal : refusals) {
    EXPECT_FALSE(refusal.result) << refusal.message;
    EXPECT_TRUE(log.contains(refusal.message)) << refusal.message;
  }
  EXPECT_STREQ(buffer, "");
}

// An open file and an open stream each block the unmount on their own. Closing the file alone
// isn't enough; only after the stream is closed too does the unmount succeed and the pack's files
// vanish from the root.
TEST_P(BxpFsTest, APackInUseStaysMounted) {
  q5File* file = root_.Open("/pack/data/big.bin", VFS_OPEN_READ);
  // This stream is never loaded: being open is already enough to keep the pack mounted.
  FileStream* stream = root_.OpenStream("/pack/data/empty.txt", VFS_OPEN_READ, 0, false);
  ASSERT_NE(file, nullptr);
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(root_.UnmountVFS("/pack"));
  root_.Close(file);
  EXPECT_FALSE(root_.UnmountVFS("/pack"));
  root_.CloseStream(stream);
  EXPECT_TRUE(root_.UnmountVFS("/pack"));
  EXPECT_FALSE(root_.IsFileExist("/pack/data/big.bin"));
}

// A stream opened with asynchronous false stays pending until load() is called. The other streams
// must get loaded without that call, whether background loading is switched on or off.
TEST_P(BxpFsTest, StreamsLoadAtOnceLaterOrOnThePool) {
  struct Case {
    const char* path;
    uint32_t mode;
    bool asynchronous;
    bool background;
    Bytes expected;
  };
  const Case cases[] = {
      {"/pack/data/BIG.BIN", VFS_OPEN_READ, false, true, kBig},
      {"/pack/data/big.bin", VFS_OPEN_READ, true, true, kBig},
      {"/pack/data/config/a.xml", VFS_OPEN_READ | VFS_OPEN_TEXT, true, false,
       test::toBytes("<a>\n<b/>\n</a>\n")},
      {"/pack/data/config/a.xml", VFS_OPEN_READ, false, false, kConfig},
  };
  for (const Case& c : cases) {
    // The switch is set before the stream is opened, since opening may already start the load. It
    // isn't tied to the root file system and outlasts the loop, so it is set to true again below
    // for the tests that follow.
    SetStreamLoadsInBackground(c.background);
    FileStream* stream = root_.OpenStream(c.path, c.mode, 3, c.asynchronous);
    ASSERT_NE(stream, nullptr) << c.path;
    if (!c.asynchronous) {
      EXPECT_EQ(stream->getState(), STREAM_PENDING);
      EXPECT_TRUE(stream->load());
    }
    // The buffer and size may be looked at only once this returns, because a background load may
    // still be running.
    ASSERT_TRUE(stream->waitLoaded()) << c.path;
    EXPECT_EQ(Bytes(stream->getBuffer(), stream->getBuffer() + stream->size()), c.expected)
        << c.path;
    EXPECT_EQ(stream->getBuffer()[stream->size()], 0);  // readable as a C string
    EXPECT_EQ(stream->isTextMode(), (c.mode & VFS_OPEN_TEXT) != 0);
    // For "/pack/data/BIG.BIN" the last "/" is at index 10, so the name is "BIG.BIN" and the
    // folder "/pack/data/". Both keep the caller's spelling and the mount point.
    const std::string full(c.path);
    EXPECT_STREQ(stream->getName(), full.substr(full.rfind('/') + 1).c_str());
    EXPECT_STREQ(stream->getVfsDirectory(), full.substr(0, full.rfind('/') + 1).c_str());
    root_.CloseStream(stream);
  }
  SetStreamLoadsInBackground(true);
  EXPECT_EQ(pack().GetOpenFileCount(), 0u);
}

// load() answers false for a missing file and for an empty one; only getState() tells them apart.
// A stream that failed must still be closed.
TEST_P(BxpFsTest, StreamsOfMissingOrEmptyFilesFail) {
  FileStream* missing = root_.OpenStream("/pack/data/missing.txt", VFS_OPEN_READ, 0, false);
  ASSERT_NE(missing, nullptr);  // no existence test at open time
  EXPECT_FALSE(missing->load());
  EXPECT_EQ(missing->getState(), STREAM_FAILED);
  EXPECT_FALSE(missing->waitLoaded());
  root_.CloseStream(missing);

  FileStream* empty = root_.OpenStream("/pack/data/empty.txt", VFS_OPEN_READ, 0, false);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->load());  // loaded, but the load answers by size
  EXPECT_EQ(empty->getState(), STREAM_LOADED);
  EXPECT_EQ(empty->size(), 0u);
  root_.CloseStream(empty);
}

// Version 0 runs with the Bxp form alone; versions 1 and 2 run with both forms.
INSTANTIATE_TEST_SUITE_P(Forms, BxpFsTest,
                         testing::Values(std::make_tuple(0, PackForm::Bxp),
                                         std::make_tuple(1, PackForm::Bxp),
                                         std::make_tuple(2, PackForm::Bxp),
                                         std::make_tuple(1, PackForm::Gen),
                                         std::make_tuple(2, PackForm::Gen)));

// Only a pack file that can't be opened makes the mount fail. A pack with an unusable list still
// mounts, as an empty folder, so a successful mount does not prove that the list was read.
TEST(BxpFsMount, MissingPacksFailTheMountAndDamagedOnesHaveNoFiles) {
  test::TempDir dir;
  q5FileSystem root;
  ASSERT_TRUE(root.CreateDirectory("/pack"));
  test::CaptureAppender log;
  const std::string missing = dir.file("missing.bxp");
  EXPECT_FALSE(root.MountVFS("/pack", VFS_TYPE_BXP, missing.c_str()));
  EXPECT_TRUE(log.contains("can't open file " + missing));

  Bytes damaged = test::makePack(1, {test::packEntry("/a.txt", test::toBytes("a"))});
  damaged[7] = 0xFF;  // the list's offset lies far outside the pack
  const std::string path = dir.write("damaged.bxp", damaged);
  ASSERT_TRUE(root.MountVFS("/pack", VFS_TYPE_BXP, path.c_str()));
  EXPECT_EQ(test::listing(root, "/pack"), (std::vector<std::string>{".", ".."}));
  EXPECT_EQ(test::readFile(root, "/pack/a.txt"), "<no file>");
}

// The list stays intact, so the file opens normally. The damage shows at the first read, where the
// data are unpacked: it returns 0 bytes and logs the error.
TEST(BxpFsMount, DataThatCannotBeInflatedFailTheRead) {
  test::TempDir dir;
  test::PackFixtureEntry broken = test::packEntry("/broken.bin", kBig, true);
  // XOR with a value other than zero changes the byte whatever it held, so the entry is damaged
  // for certain.
  broken.stored[broken.stored.size() / 2] ^= 0x5A;
  broken.stored[broken.stored.size() / 2 + 1] ^= 0xA5;
  const std::string path = dir.write("broken.bxp", test::makePack(2, {broken}));
  q5FileSystem root;
  ASSERT_TRUE(root.CreateDirectory("/pack"));
  ASSERT_TRUE(root.MountVFS("/pack", VFS_TYPE_BXP, path.c_str()));
  q5File* file = root.Open("/pack/broken.bin", VFS_OPEN_READ);
  ASSERT_NE(file, nullptr);
  char buffer[16];
  test::CaptureAppender log;
  EXPECT_EQ(root.Read(file, buffer, sizeof buffer), 0u);
  EXPECT_TRUE(log.contains("uncompress error"));
  root.Close(file);
}

// A plain entry storing more bytes than its size reads as long as its size,
// before and after the first read; one storing fewer gives only those.
TEST(BxpFsMount, PlainEntriesReadAsLongAsTheirSizeAndTheirStoredBytesAllow) {
  // Eight bytes are stored but the size says 3, so "abc" is read. The second entry stores two
  // bytes and claims 9, so "xy" is read.
  test::PackFixtureEntry longer = test::packEntry("/longer.txt", test::toBytes("abcdefgh"));
  longer.size = 3;
  test::PackFixtureEntry shorter = test::packEntry("/shorter.txt", test::toBytes("xy"));
  shorter.size = 9;
  test::TempDir dir;
  const std::string path = dir.write("sizes.bxp", test::makePack(1, {longer, shorter}));
  q5FileSystem root;
  ASSERT_TRUE(root.CreateDirectory("/pack"));
  ASSERT_TRUE(root.MountVFS("/pack", VFS_TYPE_BXP, path.c_str()));
  q5File* file = root.Open("/pack/longer.txt", VFS_OPEN_READ);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), 3);
  // The buffer has room for 16 bytes, so a result of 3 comes from the entry's size and not from
  // the request.
  char buffer[16] = {};
  EXPECT_EQ(root.Read(file, buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(file->GetSize(), 3);
  root.Close(file);
  EXPECT_EQ(test::readFile(root, "/pack/shorter.txt"), "xy");
}

// Packs of every form with 64-bit offsets whose data and list lie at and
// beyond 4 GiB, as sparse files: offsets must not be cut to 32 bits anywhere
// between the head, the list and the reads.
class BxpFsBeyondFourGiB : public testing::TestWithParam<std::tuple<int, PackForm>> {};

TEST_P(BxpFsBeyondFourGiB, EntriesAtAndBeyondFourGiBRead) {
  const auto [version, form] = GetParam();
  // The low 32 bits of this value are all zero, so an offset cut to 32 bits would point to the
  // start of the pack and the first entry would read wrong bytes.
  constexpr uint64_t kFourGiB = uint64_t{1} << 32;
  const Bytes first = test::toBytes("first file, at exactly 4 GiB");
  test::TempDir dir;
  const std::string path = test::writeSparsePack(
      dir, "far.bxp",
      test::layPack(version,
                    {test::packEntry("/at.txt", first), test::packEntry("/beyond.bin", kBig, true),
                     test::packEntry("/plain.bin", kConfig)},
                    form, kFourGiB));
  // Makes sure that the file really reaches past 4 GiB; otherwise the reads below would pass
  // without testing a far offset.
  ASSERT_GT(std::filesystem::file_size(path), kFourGiB);
  q5FileSystem root;
  ASSERT_TRUE(root.CreateDirectory("/pack"));
  ASSERT_TRUE(root.MountVFS("/pack", VFS_TYPE_BXP, path.c_str()));
  EXPECT_EQ(test::readFile(root, "/pack/at.txt"), test::toText(first));
  EXPECT_EQ(test::readFile(root, "/pack/beyond.bin"), test::toText(kBig));
  EXPECT_EQ(test::readFile(root, "/pack/plain.bin"), test::toText(kConfig));
  // A stream reads from the same far place.
  FileStream* stream = root.OpenStream("/pack/beyond.bin", VFS_OPEN_READ, 0, false);
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(stream->load());
  EXPECT_EQ(Bytes(stream->getBuffer(), stream->getBuffer() + stream->size()), kBig);
  root.CloseStream(stream);
}

INSTANTIATE_TEST_SUITE_P(Forms, BxpFsBeyondFourGiB,
                         testing::Values(std::make_tuple(1, PackForm::Bxp),
                                         std::make_tuple(2, PackForm::Bxp),
                                         std::make_tuple(1, PackForm::Gen),
                                         std::make_tuple(2, PackForm::Gen)));

}  // namespace
}  // namespace orvix::kernel
