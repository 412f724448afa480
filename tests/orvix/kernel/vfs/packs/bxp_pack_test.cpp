/*
 * Checks the pack reader on its own, without a file system around it. A test writes a generated
 * pack, opens it, looks an entry up by name and then gets its data in one of two ways. readEntry()
 * unpacks into the caller's vector, while acquireData() hands out one shared copy that lives until
 * the matching number of releaseData() calls. Most tests repeat for pack versions 0, 1 and 2; the
 * ones at the end, on failed opens and on large data, run once.
 */
#include "vfs/packs/bxp_pack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::packEntry;

class BxpPackTest : public testing::TestWithParam<int> {
 protected:
  // The file name is the same on each call, so a test calls this once. The version comes from the
  // test parameter, and the temporary folder must outlive the pack that reads from it.
  std::string writePack(const std::vector<test::PackFixtureEntry>& entries,
                        test::PackForm form = test::PackForm::Bxp) {
    return dir_.write("pack.bxp", test::makePack(GetParam(), entries, form));
  }
  test::TempDir dir_;
};

// One vector serves all reads, so each read must replace what the one before left. The empty entry
// shows this best: it is read after 5000 bytes of noise and must leave the vector empty.
TEST_P(BxpPackTest, ReadsPlainAndCompressedEntriesByAnyCase) {
  const Bytes xml = test::sampleText(64);
  const Bytes noise = test::noiseBytes(5000, 3);
  BxpPack pack;
  ASSERT_TRUE(pack.open(writePack({packEntry("/data/config/a.xml", xml, true),
                                   packEntry("/data/Tex/N.dds", noise, false),
                                   packEntry("/data/empty", Bytes{}, true)})
                            .c_str()));
  ASSERT_EQ(pack.files().size(), 3u);
  std::vector<uint8_t> out;
  const BxpFileEntry* a = pack.find("/DATA/Config/A.XML");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(pack.readEntry(*a, out));
  EXPECT_EQ(out, xml);
  const BxpFileEntry* n = pack.find("/data/tex/n.dds");
  ASSERT_NE(n, nullptr);
  ASSERT_TRUE(pack.readEntry(*n, out));
  EXPECT_EQ(out, noise);
  ASSERT_TRUE(pack.readEntry(*pack.find("/data/empty"), out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(pack.find("/data/missing"), nullptr);
  // Names are looked up from the pack's root and need the "/" in front.
  EXPECT_EQ(pack.find("data/config/a.xml"), nullptr);
}

// The count goes 2, 1, 0 with the releases. Equal pointers prove that the second reader got the
// same copy, although it asked with other letter case. Once the count is 0, a new acquire must
// load the data afresh.
TEST_P(BxpPackTest, SharedDataLiveUntilTheLastReaderLetsGo) {
  const Bytes xml = test::sampleText(64);
  BxpPack pack;
  ASSERT_TRUE(pack.open(writePack({packEntry("/a.xml", xml, true)}).c_str()));
  test::CaptureAppender log;
  const std::vector<uint8_t>* first = pack.acquireData("/A.xml");
  const std::vector<uint8_t>* second = pack.acquireData("/a.xml");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(*first, xml);
  EXPECT_EQ(pack.refCount("/a.xml"), 2u);
  pack.releaseData("/a.xml");
  EXPECT_TRUE(log.contains("/a.xml still ref by 1\r\n"));
  EXPECT_EQ(*second, xml);  // still there for the second reader
  pack.releaseData("/a.xml");
  EXPECT_EQ(pack.refCount("/a.xml"), 0u);
  pack.releaseData("/a.xml");  // one release too many changes nothing
  EXPECT_EQ(pack.refCount("/a.xml"), 0u);
  const std::vector<uint8_t>* again = pack.acquireData("/a.xml");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(*again, xml);
  pack.releaseData("/a.xml");
  // A name that isn't in the pack gives null.
  EXPECT_EQ(pack.acquireData("/nothing"), nullptr);
}

TEST_P(BxpPackTest, GenHeadPacksReadTheSame) {
  const Bytes text = test::sampleText(10);
  BxpPack pack;
  ASSERT_TRUE(pack.open(writePack({packEntry("/g.txt", text, true)}, test::PackForm::Gen).c_str()));
  std::vector<uint8_t> out;
  ASSERT_TRUE(pack.readEntry(*pack.find("/g.txt"), out));
  EXPECT_EQ(out, text);
}

// Damage to one entry's data or place must not keep the pack from opening; each entry fails when
// it is read.
TEST_P(BxpPackTest, DamagedEntriesFailWithAMessageAndNextReadTriesAgain) {
  auto badZip = packEntry("/bad.zip", test::sampleText(10), true);
  badZip.stored[2] ^= 0x55;
  badZip.stored[3] ^= 0x55;
  auto outside = packEntry("/outside", test::toBytes("abc"));
  // 1u << 30 is 1073741824, the offset named in the expected message, and lies far behind the end
  // of this small pack.
  outside.offset = 1u << 30;
  auto tooLong = packEntry("/long", test::toBytes("abc"));
  // Here the offset is right, but the list claims 1048576 stored bytes where three exist.
  tooLong.storedSize = 1u << 20;
  BxpPack pack;
  ASSERT_TRUE(pack.open(writePack({badZip, outside, tooLong}).c_str()));
  std::vector<uint8_t> out;
  test::CaptureAppender log;
  EXPECT_FALSE(pack.readEntry(*pack.find("/bad.zip"), out));
  EXPECT_TRUE(log.contains("[CBxpFs::Open]open </bad.zip> failed, uncompress error.\r\n"));
  EXPECT_FALSE(pack.readEntry(*pack.find("/outside"), out));
  EXPECT_TRUE(log.contains("data of /outside (offset 1073741824, 3 bytes) outside the pack"));
  EXPECT_FALSE(pack.readEntry(*pack.find("/long"), out));
  // A failed acquire must not count as a reader: a reference left behind would make the entry look
  // loaded to the next caller.
  EXPECT_EQ(pack.acquireData("/bad.zip"), nullptr);
  EXPECT_EQ(pack.refCount("/bad.zip"), 0u);
}

TEST_P(BxpPackTest, PlainEntryLongerThanItsDataGivesOnlyItsData) {
  // A list that claims more unpacked bytes than are stored must not expose
  // bytes behind the data.
  auto entry = packEntry("/short", test::toBytes("four"));
  entry.size = 4000;
  BxpPack pack;
  ASSERT_TRUE(pack.open(writePack({entry}).c_str()));
  std::vector<uint8_t> out;
  ASSERT_TRUE(pack.readEntry(*pack.find("/short"), out));
  EXPECT_EQ(test::toText(out), "four");
}

// Eight threads acquire, compare and release overlapping entries. Each must see complete data,
// even while others load or drop the same entry, and the counts must end at zero.
TEST_P(BxpPackTest, ManyThreadsShareTheDataOfEveryEntry) {
  std::vector<test::PackFixtureEntry> entries;
  std::vector<Bytes> contents;
  for (int i = 0; i < 24; ++i) {
    // Odd entries hold text, even ones noise, and each third entry is stored plain, so both kinds
    // of content occur plain and compressed.
    contents.push_back(i % 2 ? test::sampleText(20 + i) : test::noiseBytes(700 + i, i));
    entries.push_back(packEntry("/f" + std::to_string(i), contents.back(), i % 3 != 0));
  }
  BxpPack pack;
  ASSERT_TRUE(pack.open(writePack(entries).c_str()));
  test::CaptureAppender quiet(0);
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  std::latch started(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // The threads wait for each other here, so that their first loads really overlap.
      started.arrive_and_wait();
      for (int round = 0; round < 30; ++round) {
        // Thread 0 starts at entry 0, thread 1 at 7, thread 4 at 28 % 24 = 4. Thirty rounds take
        // each thread through all 24 entries and through six of them twice.
        const int i = (t * 7 + round) % 24;
        const std::string name = "/F" + std::to_string(i);
        const std::vector<uint8_t>* data = pack.acquireData(name);
        // The comparison must come before the release, since the data may be dropped after it.
        // Mismatches are counted and checked after the join.
        if (data == nullptr || *data != contents[i]) ++mismatches;
        pack.releaseData(name);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(pack.refCount("/f" + std::to_string(i)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Versions, BxpPackTest, testing::Values(0, 1, 2));

// One pack object is used throughout, so an open after failed ones must work. A file that is no
// pack still opens, only without entries, so callers can't take a true result as proof of a valid
// pack.
TEST(BxpPackOpen, MissingFileFailsAndDamagedListGivesNoFiles) {
  test::TempDir dir;
  test::CaptureAppender log;
  BxpPack pack;
  const std::string missing = dir.file("missing.bxp");
  EXPECT_FALSE(pack.open(missing.c_str()));
  EXPECT_TRUE(log.contains("can't open file " + missing));
  EXPECT_FALSE(pack.open(dir.path().c_str()));  // a folder is no pack

  const std::string notAPack = dir.write("text.bxp", test::toBytes("just some text, no pack"));
  ASSERT_TRUE(pack.open(notAPack.c_str()));
  EXPECT_TRUE(pack.files().empty());
  EXPECT_EQ(pack.acquireData("/anything"), nullptr);
}

}  // namespace
}  // namespace orvix::kernel

namespace orvix::kernel {
namespace {

TEST(BxpPackRead, LargeAndSmallCompressedEntriesInTurn) {
  // Compressed data above a few MiB take another buffer than small ones;
  // reading them in turn must give each its own bytes.
  const test::Bytes large = test::noiseBytes(5u * 1024u * 1024u, 11);
  const test::Bytes small = test::sampleText(40);
  test::TempDir dir;
  BxpPack pack;
  ASSERT_TRUE(
      pack.open(dir.write("big.bxp", test::makePack(2, {test::packEntry("/large", large, true),
                                                        test::packEntry("/small", small, true)}))
                    .c_str()));
  std::vector<uint8_t> out;
  // Each size comes once after the other and both repeat, so bytes left in a reused buffer would
  // show up in the comparison.
  for (const char* name : {"/small", "/large", "/small", "/large"}) {
    ASSERT_TRUE(pack.readEntry(*pack.find(name), out)) << name;
    EXPECT_EQ(out, std::string(name) == "/large" ? large : small) << name;
  }
}

}  // namespace
}  // namespace orvix::kernel
