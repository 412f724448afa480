/*
 * Unpacks small packs with VFS::extract into a temporary folder and compares the resulting files,
 * their times, the progress calls and the log. The fixture writes one pack of four entries but
 * leaves the output folder uncreated, so a test can tell whether extract made it. A pack that
 * can't be opened or read fails as a whole, while a damaged or refused entry is logged and the
 * others are still written. The last two tests build their own packs for such entries.
 */
#include "vfs/packs/pack_extract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::packEntry;

class PackExtractTest : public testing::Test {
 protected:
  void SetUp() override {
    // The entries differ on purpose: a capital letter in a name, both values of the packing flag,
    // and one entry with time 0.
    entries_ = {
        packEntry("/data/ui/Main.lua", test::sampleText(20), true, 1500000000),
        packEntry("/data/ui/skin/a.png", test::noiseBytes(3000, 5), false, 1500000100),
        packEntry("/data/config/b.xml", test::toBytes("<b/>"), true, 0),
        packEntry("/readme.txt", test::toBytes("read me"), false, 1600000000),
    };
    packPath_ = dir_.write("in/patch.bxp", test::makePack(2, entries_));
    out_ = (dir_.path() / "out").string();
  }

  std::string outFile(const std::string& name) const { return out_ + name; }
  std::vector<std::string> extractedFiles() const {
    std::vector<std::string> files;
    // Iterating over a folder that doesn't exist would throw; here it simply means that nothing
    // was extracted.
    if (!fs::exists(out_)) return files;
    for (const auto& item : fs::recursive_directory_iterator(out_))
      if (item.is_regular_file()) files.push_back(item.path().string().substr(out_.size()));
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    return files;
  }
  static time_t modifiedTime(const std::string& path) {
    // Zeroed first, so a missing file gives time 0 and fails each of the time checks.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtime;
  }

  test::TempDir dir_;
  std::vector<test::PackFixtureEntry> entries_;
  std::string packPath_;
  std::string out_;
};

TEST_F(PackExtractTest, WritesEveryFileWithItsTimeAndReportsEachEntry) {
  test::CaptureAppender log;
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> calls;
  BxpFileList list;
  ASSERT_TRUE(VFS::extract(
      (out_ + "/").c_str(), packPath_.c_str(), nullptr, 0,
      [&](uint32_t a, uint32_t i, uint32_t n, uint32_t user) { calls.emplace_back(a, i, n, user); },
      77, &list));
  // Files are written under lower-case names: "/data/ui/Main.lua" in the pack becomes main.lua on
  // disk.
  EXPECT_EQ(extractedFiles(), (std::vector<std::string>{"/data/config/b.xml", "/data/ui/main.lua",
                                                        "/data/ui/skin/a.png", "/readme.txt"}));
  EXPECT_EQ(test::TempDir::readBytes(outFile("/data/ui/main.lua")), test::sampleText(20));
  EXPECT_EQ(test::TempDir::readBytes(outFile("/data/ui/skin/a.png")), test::noiseBytes(3000, 5));
  EXPECT_EQ(modifiedTime(outFile("/data/ui/main.lua")), 1500000000);
  EXPECT_EQ(modifiedTime(outFile("/readme.txt")), 1600000000);
  EXPECT_NE(modifiedTime(outFile("/data/config/b.xml")), 0);  // time 0: left as written
  ASSERT_EQ(calls.size(), 4u);
  // Progress passes 0, the index counted from 0, the total, and the caller's own value unchanged.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(calls[i], std::make_tuple(0u, i, 4u, 77u));
  EXPECT_EQ(list.size(), 4u);
  EXPECT_TRUE(log.contains("[extract]" + packPath_ + " to " + out_ + " begin\r\n"));
  EXPECT_TRUE(log.contains("[VFS:extract]extract <" + out_ + "/readme.txt> success!\r\n"));
}

TEST_F(PackExtractTest, NamePrefixesChooseFilesByLowerCaseName) {
  struct Case {
    std::vector<const char*> names;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> all = {"/data/config/b.xml", "/data/ui/main.lua",
                                        "/data/ui/skin/a.png", "/readme.txt"};
  // Prefixes are compared as given with the lower-case names, so "/DATA/UI/" matches nothing. They
  // needn't end at a folder: "/readme" selects /readme.txt. Null and empty prefixes are ignored.
  // If no others are left everything is extracted, but beside "/data/config" an empty one doesn't
  // let all files through.
  const Case cases[] = {
      {{"/data/ui/"}, {"/data/ui/main.lua", "/data/ui/skin/a.png"}},
      {{"/DATA/UI/"}, {}},
      {{"/data/ui/main.lua", "/readme"}, {"/data/ui/main.lua", "/readme.txt"}},
      {{nullptr, ""}, all},
      {{nullptr, "/data/config", ""}, {"/data/config/b.xml"}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or files from the case before would be counted as extracted.
    fs::remove_all(out_);
    int progressCalls = 0;
    // Returns true even when no entry matches; choosing nothing isn't a failure.
    ASSERT_TRUE(VFS::extract(
        out_.c_str(), packPath_.c_str(), c.names.data(), static_cast<uint32_t>(c.names.size()),
        [&](uint32_t, uint32_t, uint32_t, uint32_t) { ++progressCalls; }, 0, nullptr));
    EXPECT_EQ(extractedFiles(), c.expected);
    EXPECT_EQ(progressCalls, 4);  // every entry, also the skipped ones
  }
}

TEST_F(PackExtractTest, BackslashesInTheFolderAndPackPathServeAsSeparators) {
  std::string folder = out_ + "\\sub\\";
  ASSERT_TRUE(VFS::extract(folder.c_str(), packPath_.c_str(), nullptr, 0, nullptr, 0, nullptr));
  // On POSIX systems a backslash is an ordinary character in a name, so this path exists only if
  // extract turned the backslashes into separators.
  EXPECT_TRUE(fs::exists(out_ + "/sub/data/ui/skin/a.png"));
}

TEST_F(PackExtractTest, ExistingFilesAreReplaced) {
  // The old text has 24 characters and the new one 7, so writing over it without truncating would
  // leave a visible tail.
  dir_.write("out/readme.txt", test::toBytes("an older and longer text"));
  // With read permission alone, an ordinary user can't open the old file for writing, so extract
  // has to replace it in some other way.
  fs::permissions(outFile("/readme.txt"), fs::perms::owner_read);
  ASSERT_TRUE(VFS::extract(out_.c_str(), packPath_.c_str(), nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(test::toText(test::TempDir::readBytes(outFile("/readme.txt"))), "read me");
}

TEST_F(PackExtractTest, MissingOrDamagedPackFails) {
  test::CaptureAppender log;
  const std::string missing = dir_.file("none.bxp");
  EXPECT_FALSE(VFS::extract(out_.c_str(), missing.c_str(), nullptr, 0, nullptr, 0, nullptr));
  EXPECT_TRUE(log.contains("[extract] open " + missing + " failed\r\n"));
  const std::string damaged =
      dir_.write("damaged.bxp", test::literalBytes("BXP\2\0\0\0\xff\xff\xff\x7f"));
  BxpFileList list;
  // An entry put there beforehand shows that a failed call leaves the caller's list untouched.
  list["/kept"] = BxpFileEntry{"/kept"};
  EXPECT_FALSE(VFS::extract(out_.c_str(), damaged.c_str(), nullptr, 0, nullptr, 0, &list));
  EXPECT_EQ(list.size(), 1u);
  // The pack is read before anything is created, so neither failure leaves an output folder.
  EXPECT_FALSE(fs::exists(out_));
}

TEST(PackExtract, DamagedEntriesAreLoggedAndTheOthersWritten) {
  test::TempDir dir;
  auto shortData = packEntry("/short.txt", test::toBytes("only this"), true, 1400000000);
  shortData.size = 100;  // the list promises more than the data hold
  auto badZip = packEntry("/bad.txt", test::sampleText(10), true, 1400000000);
  badZip.stored[2] ^= 0x5A;
  badZip.stored[3] ^= 0x5A;
  auto outside = packEntry("/outside.txt", test::toBytes("abc"));
  // 1 << 30 is an offset of 1 GiB, far past the end of this small pack.
  outside.offset = 1u << 30;
  // The good entry comes last, so it is written only if extraction carries on after the three
  // damaged ones.
  const std::string pack = dir.write(
      "p.bxp",
      test::makePack(2, {shortData, badZip, outside, packEntry("/good.txt", test::toBytes("g"))}));
  const std::string out = (dir.path() / "out").string();
  test::CaptureAppender log;
  // Damage to single entries doesn't change the result; the caller learns of it from the log
  // alone.
  ASSERT_TRUE(VFS::extract(out.c_str(), pack.c_str(), nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(test::toText(test::TempDir::readBytes(out + "/good.txt")), "g");
  // Written, but logged, not given its time and not reported as a success.
  EXPECT_EQ(test::toText(test::TempDir::readBytes(out + "/short.txt")), "only this");
  EXPECT_TRUE(log.contains("[VFS::extract]unzip <" + out +
                           "/short.txt> size error, size = 9, should be 100.\r\n"));
  struct stat info {};
  stat((out + "/short.txt").c_str(), &info);
  EXPECT_NE(info.st_mtime, 1400000000);
  EXPECT_FALSE(log.contains("<" + out + "/short.txt> success"));
  EXPECT_TRUE(log.contains("[VFS::extract]unzip <" + out + "/bad.txt> failed.\r\n"));
  EXPECT_FALSE(log.contains("<" + out + "/bad.txt> success"));
  EXPECT_TRUE(log.contains("data of /outside.txt"));
  EXPECT_FALSE(log.contains("<" + out + "/outside.txt> success"));
}

TEST(PackExtract, NamesReachingOutsideTheFolderAreRefused) {
  test::TempDir dir;
  // Different ways to leave the folder: ".." at the start, after a folder, with backslashes and
  // alone, a doubled leading slash, and a drive letter.
  const std::vector<std::string> unsafe = {"/../escaped.txt",          "/a/../../escaped2.txt",
                                           "/a\\..\\..\\escaped3.txt", "//escaped4.txt",
                                           "/c:/escaped5.txt",         ".."};
  std::vector<test::PackFixtureEntry> entries;
  for (const auto& name : unsafe) entries.push_back(packEntry(name, test::toBytes("evil")));
  entries.push_back(packEntry("inner.txt", test::toBytes("fine")));  // no leading "/"
  // A name that ends in a slash stands for a folder and produces no file.
  entries.push_back(packEntry("/folder/", Bytes{}));
  const std::string pack = dir.write("p.bxp", test::makePack(1, entries));
  // Two levels deep, so a name that climbed out by one or two steps would still land inside the
  // temporary folder.
  const std::string out = (dir.path() / "deep" / "out").string();
  test::CaptureAppender log(LOG_ERROR);
  ASSERT_TRUE(VFS::extract(out.c_str(), pack.c_str(), nullptr, 0, nullptr, 0, nullptr));
  for (const auto& name : unsafe)
    EXPECT_TRUE(log.contains("unsafe name <" + name + "> refused")) << name;
  std::vector<std::string> written;
  // Walks the whole temporary folder rather than just the output, so a file that escaped would
  // show up in the list.
  for (const auto& item : fs::recursive_directory_iterator(dir.path()))
    if (item.is_regular_file())
      written.push_back(item.path().lexically_relative(dir.path()).string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"deep/out/inner.txt", "p.bxp"}));
  EXPECT_TRUE(fs::is_directory(out + "/folder"));
}

}  // namespace
}  // namespace orvix::kernel
