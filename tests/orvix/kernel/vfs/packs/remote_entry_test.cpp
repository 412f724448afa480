#include "orvix/kernel/vfs/remote_entry.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <string>

#include "orvix/kernel/vfs/file_verify.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;

void setTime(const std::string& path, time_t seconds) {
  timeval times[2]{};
  times[0].tv_sec = times[1].tv_sec = seconds;
  ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST(CheckLocalFile, TellsMissingResizedAndRetimedCopies) {
  test::TempDir dir;
  const std::string path = dir.write("a.bin", Bytes(10, 'a'));
  setTime(path, 1700000000);
  struct Case {
    std::string path;
    uint64_t time;
    uint32_t size;
    bool differs;
    uint32_t localSize;
  };
  const Case cases[] = {
      {path, 1700000000, 10, false, 10},
      {path, 1700000002, 10, false, 10},  // two seconds apart still match
      {path, 1699999998, 10, false, 10},
      {path, 1700000003, 10, true, 10},
      {path, 1699999997, 10, true, 10},
      {path, 1700000000, 11, true, 10},
      {dir.file("missing.bin"), 1700000000, 10, true, 0},
      {dir.path().string(), 0, 0, true, 0},  // a folder is no copy
  };
  for (const Case& c : cases) {
    uint32_t localSize = 99;
    EXPECT_EQ(CheckLocalFile(c.path.c_str(), c.time, c.size, &localSize), c.differs)
        << c.path << " " << c.time;
    EXPECT_EQ(localSize, c.localSize);
  }
  EXPECT_FALSE(CheckLocalFile(path.c_str(), 1700000000, 10, nullptr));
}

TEST(NeedsDownload, ChecksAnEntryOnceAndThenGoesByItsState) {
  int checks = 0;
  bool differs = false;
  const RemoteCheckLocal check = [&](const char*, uint64_t, uint32_t, uint32_t* localSize) {
    ++checks;
    *localSize = 5;
    return differs;
  };
  RemoteFileEntry entry;
  EXPECT_FALSE(NeedsDownload(entry, check, false));
  EXPECT_EQ(entry.state.load(), kRemoteValid);
  EXPECT_EQ(entry.localSize, 5u);
  EXPECT_FALSE(NeedsDownload(entry, check, false));
  EXPECT_EQ(checks, 1);  // checked once only

  RemoteFileEntry stale;
  differs = true;
  EXPECT_TRUE(NeedsDownload(stale, check, false));
  EXPECT_EQ(stale.state.load(), kRemoteStale);

  RemoteFileEntry unchecked;
  EXPECT_TRUE(NeedsDownload(unchecked, nullptr, false));  // no check: must fetch
  EXPECT_EQ(unchecked.state.load(), kRemoteStale);

  const std::pair<uint32_t, bool> byState[] = {{kRemoteStale, true},
                                               {kRemoteFetching, false},
                                               {kRemoteFailed, false},
                                               {kRemoteValid, false}};
  for (const auto& [state, needed] : byState) {
    RemoteFileEntry e;
    e.state = state;
    EXPECT_EQ(NeedsDownload(e, check, false), needed) << state;
    EXPECT_EQ(e.state.load(), state);
  }
  RemoteFileEntry skipped;
  skipped.state = kRemoteStale;
  EXPECT_FALSE(NeedsDownload(skipped, check, true));
  EXPECT_EQ(skipped.state.load(), kRemoteValid);
}

TEST(PatchVersion, ParsesFourNumbersAndFormatsTheFolder) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"1.2.3.4", 0x01020304u},
      {"0.0.0.0", 0u},
      {"255.0.10.1", 0xFF000A01u},
      {"1.2.3", 0u},
      {"", 0u},
      {"a.b.c.d", 0u},
      {"1.2.3.4x", 0u},
      {"256.1.1.1", 0x00010101u},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParsePatchVersion(text), value) << text;
  EXPECT_EQ(ParsePatchVersion(nullptr), 0u);
  EXPECT_EQ(PatchFolder(0x01020304u), "/pv_1.2.3.4");
  EXPECT_EQ(PatchFolder(0xFF000A01u), "/pv_255.0.10.1");
  EXPECT_EQ(PatchFolder(0), "");
}

TEST(JoinWithSlash, PutsExactlyOneSlashBetween) {
  EXPECT_EQ(JoinWithSlash("http://h/base/", "/data/a"), "http://h/base/data/a");
  EXPECT_EQ(JoinWithSlash("http://h/base", "data/a"), "http://h/base/data/a");
  EXPECT_EQ(JoinWithSlash("http://h/base/", "data"), "http://h/base/data");
  EXPECT_EQ(JoinWithSlash("", "/x"), "/x");
  EXPECT_EQ(JoinWithSlash("/root", ""), "/root");
}

TEST(MakeRemoteEntry, BuildsAddressAndLocalPathOfMainAndPatchRoots) {
  RemoteFileListItem item{"/data/config/a.xml", 10, 1700000000, 0x1234, 0x01020304, 0xABCDEF};
  RemoteFileEntry main;
  ASSERT_TRUE(MakeRemoteEntry(item, 0, "", "http://patch/game/", "/home/p/game", main));
  EXPECT_EQ(main.url, "http://patch/game/pv_1.2.3.4/data/config/a.xml");
  EXPECT_EQ(main.localPath, "/home/p/game/data/config/a.xml");
  EXPECT_EQ(main.size, 10u);
  EXPECT_EQ(main.modifiedTime, 1700000000u);
  EXPECT_EQ(main.checksum, 0x1234);
  EXPECT_EQ(main.crc, 0xABCDEFu);
  EXPECT_EQ(main.state.load(), kRemoteUnchecked);

  item.patchVersion = 0;
  RemoteFileEntry patch;
  ASSERT_TRUE(MakeRemoteEntry(item, 2, "ext1", "http://patch/game/", "/home/p/game/", patch));
  EXPECT_EQ(patch.url, "http://patch/game/ext1/data/config/a.xml");
  EXPECT_EQ(patch.localPath, "/home/p/game/ext1/data/config/a.xml");
  EXPECT_EQ(patch.rootIndex, 2u);
}

TEST(MakeRemoteEntry, RefusesNamesThatLeaveTheFolder) {
  const std::pair<std::string, std::string> refused[] = {
      {"/../outside", ""}, {"/data/../../x", ""}, {"/data\\..\\x", ""}, {"//host/x", ""},
      {"/c:/x", ""},       {"/ok", ".."},         {"/ok", "a/b"},       {"/ok", "c:"},
  };
  for (const auto& [path, root] : refused) {
    test::CaptureAppender log(LOG_ERROR);
    RemoteFileEntry entry;
    EXPECT_FALSE(MakeRemoteEntry(RemoteFileListItem{path}, 1, root, "http://h/", "/local", entry))
        << path << root;
    EXPECT_TRUE(log.contains("would leave the store's folder")) << path;
    EXPECT_TRUE(entry.url.empty());
  }
}

TEST(DamagedLocalCopy, ZeroHeadWithoutChecksumIsDamaged) {
  const Bytes zeros20(20, 0);
  Bytes tailData(20, 0);
  tailData[16] = 1;  // only the first 16 bytes count
  Bytes headData(20, 0);
  headData[15] = 1;
  EXPECT_TRUE(IsDamagedLocalCopy(zeros20.data(), 20, 0));
  EXPECT_FALSE(IsDamagedLocalCopy(zeros20.data(), 20, 0x55));
  EXPECT_TRUE(IsDamagedLocalCopy(tailData.data(), 20, 0));
  EXPECT_FALSE(IsDamagedLocalCopy(headData.data(), 20, 0));
  EXPECT_FALSE(IsDamagedLocalCopy(zeros20.data(), 14, 0));
  EXPECT_TRUE(IsDamagedLocalCopy(zeros20.data(), 15, 0));
}

TEST(Checksum16, SumsLittleEndianWordsAndAnOddByte) {
  const uint8_t three[] = {1, 2, 3};
  uint32_t raw = 0;
  EXPECT_EQ(Checksum16(three, 3, &raw), 0xFDFB);
  EXPECT_EQ(raw, 0x0204u);
  const uint8_t carry[] = {0xFF, 0xFF, 0x02, 0x00};  // 0xFFFF + 2 folds to 0x0002
  EXPECT_EQ(Checksum16(carry, 4, &raw), static_cast<uint16_t>(~0x0002));
  EXPECT_EQ(raw, 0x10001u);
  EXPECT_EQ(Checksum16(nullptr, 0, &raw), 0xFFFF);
}

TEST(VerifyFile, ChecksSumAndCrcOfTheFile) {
  test::TempDir dir;
  const Bytes data = test::sampleText(30);
  const std::string path = dir.write("f.txt", data);
  const std::string zeros = dir.write("z.bin", Bytes(2, 0));
  const uint16_t sum = Checksum16(data.data(), data.size());
  const uint32_t crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
  const auto size = static_cast<uint32_t>(data.size());
  EXPECT_TRUE(VerifyFile(path.c_str(), sum, crc, size));
  EXPECT_TRUE(VerifyFile(path.c_str(), sum, 0, size));
  EXPECT_FALSE(VerifyFile(path.c_str(), sum, crc ^ 1, size));
  EXPECT_FALSE(VerifyFile(path.c_str(), sum ^ 1, crc, size));
  EXPECT_FALSE(VerifyFile(dir.file("missing").c_str(), sum, crc, size));
  EXPECT_FALSE(VerifyFile(zeros.c_str(), 0xFFFF, 0, 2));  // all zero, no CRC: damaged
  EXPECT_TRUE(VerifyFile(zeros.c_str(), 0xFFFF, 0, 1));
}

}  // namespace
}  // namespace orvix::kernel
