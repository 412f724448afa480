/*
 * Checks how pack lists are parsed, when a pack is worth downloading, and how FetchFilePack
 * divides stale files between the pack and single fetches. The fixture builds ten list entries
 * whose true contents also lie on a fake server. A test first places local copies and a pack, then
 * runs fetch(), which returns only after the single fetches have ended. Entry states, file
 * contents and the server's record of downloads then show where each file came from.
 */
#include "orvix/kernel/vfs/file_pack.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "orvix/kernel/vfs/file_verify.h"
#include "remote_store_fake.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::FakePatchServer;

TEST(FilePackList, ReadsPacksWithTheirFilesAndFolders) {
  std::map<std::string, FilePack> packs;
  ASSERT_TRUE(ParseFilePackList(R"(<packs>
      <pack name="initial" bxp="initial.bxp" version="1.2.3.4">
        <file name="/data/config/a.xml"/><dir name="/ui"/><file name="/data/b.lua"/><file/>
      </pack>
      <other name="login" bxp="login.bxp"/>
      <pack bxp="nameless.bxp"/>
    </packs>)",
                                packs));
  // Two of the three elements count. The element's tag doesn't matter, so "other" gives the pack
  // "login", while the one without a name is dropped, as is the file element without a name.
  ASSERT_EQ(packs.size(), 2u);
  const FilePack& initial = packs.at("initial");
  EXPECT_EQ(initial.bxp, "initial.bxp");
  EXPECT_EQ(initial.version, 0x01020304u);
  EXPECT_EQ(initial.files, (std::vector<std::string>{"/data/config/a.xml", "/data/b.lua"}));
  EXPECT_EQ(initial.dirs, (std::vector<std::string>{"/ui"}));
  EXPECT_EQ(packs.at("login").version, 0u);

  test::CaptureAppender log(LOG_ERROR);
  EXPECT_FALSE(ParseFilePackList("<packs><pack name=", packs));
  EXPECT_FALSE(ParseFilePackList(nullptr, packs));
  EXPECT_TRUE(log.contains("[FilePack]pack list can't be read"));
}

TEST(FilePackRule, APackIsWorthItFromFortyPercentStale) {
  // The limit is inclusive and not rounded: 4 of 10 and 400 of 1000 pass, 399 of 1000 (39.9%)
  // doesn't. 0 of 0 must be false, though a bare "stale * 100 >= total * 40" would accept it.
  const std::tuple<size_t, size_t, bool> cases[] = {
      {3, 10, false}, {4, 10, true}, {10, 10, true}, {0, 10, false},     {0, 0, false},
      {1, 3, false},  {2, 5, true},  {1, 2, true},   {399, 1000, false}, {400, 1000, true},
  };
  for (const auto& [stale, total, worth] : cases)
    EXPECT_EQ(PackWorthFetching(stale, total), worth) << stale << "/" << total;
}

// Ten files of a pack; the test decides which have a good local copy.
class FetchFilePackTest : public testing::Test {
 protected:
  // The size, checksum and CRC in each list item are taken from the true contents, so just an
  // unaltered copy matches the list. MakeRemoteEntry gets the same "game" folder that
  // makeLocalCopy writes to.
  void SetUp() override {
    for (int i = 0; i < 10; ++i) {
      const std::string path = "/data/pack/f" + std::to_string(i) + ".txt";
      contents_.push_back(test::toBytes("content of file " + std::to_string(i)));
      const Bytes& data = contents_.back();
      RemoteFileListItem item{
          path,
          static_cast<uint32_t>(data.size()),
          1700000000u + i,
          Checksum16(data.data(), data.size()),
          0,
          static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())))};
      // Held by pointer so that an entry keeps its address while the vector grows; entries() and
      // the worker threads use raw pointers to it.
      entries_.push_back(std::make_unique<RemoteFileEntry>());
      ASSERT_TRUE(MakeRemoteEntry(item, 0, "", FakePatchServer::kBase, dir_.file("game"),
                                  *entries_.back()));
      server_.put(path.substr(1), data);
    }
  }
  void makeLocalCopy(int i) {
    const RemoteFileEntry& entry = *entries_[i];
    dir_.write("game" + entry.path, contents_[i]);
    // The file gets the time from the list. Without this it would carry the time of writing and
    // wouldn't pass for the listed version.
    timeval times[2]{};
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(entry.modifiedTime);
    utimes(entry.localPath.c_str(), times);
  }
  // The pack on the server holds the given files (a damaged copy for bad).
  void putPack(const std::vector<int>& files, int bad = -1) {
    std::vector<test::PackFixtureEntry> packed;
    for (int i : files) {
      Bytes data = contents_[i];
      // One flipped bit keeps the size right, so the damage can show only in the sums.
      if (i == bad) data[0] ^= 1;
      packed.push_back(test::packEntry(entries_[i]->path, data, i % 2 == 0,
                                       static_cast<uint32_t>(entries_[i]->modifiedTime)));
    }
    server_.put("pv_1.2.3.4/initial.bxp", test::makePack(2, packed));
  }
  std::vector<RemoteFileEntry*> entries() const {
    std::vector<RemoteFileEntry*> out;
    for (const auto& entry : entries_) out.push_back(entry.get());
    return out;
  }
  // Returns what FetchFilePack returns: the number of files handed on to single fetches, not the
  // number unpacked. With no pack on the server and nine stale files it is 9.
  uint32_t fetch(std::vector<uint32_t>* stages = nullptr) {
    FilePack pack{"initial.bxp", 0x01020304u, {}, {}};
    const RemoteStoreHooks hooks = server_.hooks();
    std::vector<std::thread> workers;
    FetchLockTiming timing = DefaultFetchLockTiming();
    timing.sleep = [](uint32_t) {
      std::this_thread::yield();
    };  // the other fetch runs on its own thread
    const uint32_t fetched = FetchFilePack(
        pack, FilePackTarget{"", dir_.file("game")}, entries(), hooks,
        [&](RemoteFileEntry* entry) {
          // Each file the pack didn't deliver gets a thread of its own. The thread refers to the
          // local hooks, so it must end before this function returns.
          workers.emplace_back([&hooks, entry] { RunFetchJob(*entry, hooks); });
        },
        [&](uint32_t stage, uint32_t, uint32_t) {
          // Repeated reports of one stage are folded into one, so the tests compare the order of
          // stages and not the number of calls.
          if (stages != nullptr && (stages->empty() || stages->back() != stage))
            stages->push_back(stage);
          return true;
        },
        timing);
    // Joining makes the states final for the caller; destroying a thread that is still joinable
    // would end the program.
    for (auto& worker : workers) worker.join();
    return fetched;
  }
  std::vector<std::string> singleDownloads() {
    std::vector<std::string> singles;
    for (const auto& url : server_.downloads())
      if (url.find(".bxp") == std::string::npos) singles.push_back(url);
    return singles;
  }

  // Must stay ahead of server_, which is constructed from it.
  test::TempDir dir_;
  FakePatchServer server_{dir_};
  std::vector<Bytes> contents_;
  std::vector<std::unique_ptr<RemoteFileEntry>> entries_;
};

// 3 of 10 is 30%, below the limit. The check still settles every state, but the stale files are
// neither downloaded nor handed on, hence the result 0.
TEST_F(FetchFilePackTest, ThreeStaleOfTenAreLeftForSingleFetches) {
  for (int i = 3; i < 10; ++i) makeLocalCopy(i);
  putPack({0, 1, 2});
  EXPECT_EQ(fetch(), 0u);
  EXPECT_TRUE(server_.downloads().empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(entries_[i]->state.load(), kRemoteStale);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(entries_[i]->state.load(), kRemoteValid);
}

// 4 of 10 just reaches the limit. Files 0 and 1 come out of the pack, 2 fails its check and 3
// isn't there, so two are handed on.
TEST_F(FetchFilePackTest, FourStaleOfTenComeFromThePackAndWhatItLacksSingly) {
  for (int i = 4; i < 10; ++i) makeLocalCopy(i);
  putPack({0, 1, 2, 5, 6}, /*bad=*/2);  // 3 is missing from the pack, 2 is damaged in it
  std::vector<uint32_t> stages;
  EXPECT_EQ(fetch(&stages), 2u);
  EXPECT_EQ(server_.downloads().front(), "/pv_1.2.3.4/initial.bxp");
  std::vector<std::string> singles = singleDownloads();
  // The single fetches run on separate threads, so their order on the server isn't fixed.
  std::sort(singles.begin(), singles.end());
  EXPECT_EQ(singles, (std::vector<std::string>{entries_[2]->url, entries_[3]->url}));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(entries_[i]->state.load(), kRemoteValid) << i;
    EXPECT_EQ(test::TempDir::readBytes(entries_[i]->localPath), contents_[i]) << i;
  }
  // Only claimed files were unpacked: file 5 kept its own copy and time.
  EXPECT_FALSE(CheckLocalFile(entries_[5]->localPath.c_str(), entries_[5]->modifiedTime,
                              entries_[5]->size, nullptr));
  EXPECT_EQ(stages, (std::vector<uint32_t>{2, 3, 4, 2, 0}));
}

// A packed copy is checked on the bytes as they were written, against the
// list's sums and size: a changed byte, or two zero bytes more (which the
// 16-bit checksum can't see and, without a CRC in the list, only the size
// shows), leave the file to its single fetch.
TEST_F(FetchFilePackTest, PackedCopiesUnlikeTheListAreFetchedSingly) {
  for (int i = 4; i < 10; ++i) makeLocalCopy(i);
  entries_[1]->crc = 0;
  // File 3 is the counterpart to file 1: it has no CRC either but is intact, and must be accepted.
  // A missing CRC alone is no reason to refuse a copy.
  entries_[3]->crc = 0;
  struct Packed {
    int file;
    Bytes data;
    bool refused;
  };
  Bytes longer = contents_[1];
  longer.insert(longer.end(), {0, 0});
  Bytes changed = contents_[2];
  changed[3] ^= 0x10;
  const std::vector<Packed> packed = {
      {0, contents_[0], false}, {1, longer, true}, {2, changed, true}, {3, contents_[3], false}};
  std::vector<test::PackFixtureEntry> pack;
  std::vector<std::string> expectedSingles;
  for (const Packed& p : packed) {
    pack.push_back(test::packEntry(entries_[p.file]->path, p.data, p.file % 2 == 0,
                                   static_cast<uint32_t>(entries_[p.file]->modifiedTime)));
    if (p.refused) expectedSingles.push_back(entries_[p.file]->url);
  }
  server_.put("pv_1.2.3.4/initial.bxp", test::makePack(2, pack));
  EXPECT_EQ(fetch(), 2u);
  std::vector<std::string> singles = singleDownloads();
  std::sort(singles.begin(), singles.end());
  EXPECT_EQ(singles, expectedSingles);
  for (const Packed& p : packed) {
    EXPECT_EQ(entries_[p.file]->state.load(), kRemoteValid) << p.file;
    // The refused files must also end with the listed contents, so nothing of the packed copy may
    // remain after the single fetch.
    EXPECT_EQ(test::TempDir::readBytes(entries_[p.file]->localPath), contents_[p.file]) << p.file;
  }
}

// 9 of 10 are stale, so the pack is asked for. When that fails, the files claimed for it must all
// be passed on, or they would never become valid.
TEST_F(FetchFilePackTest, APackThatCannotBeDownloadedLeavesEveryFileToSingleFetches) {
  makeLocalCopy(9);
  EXPECT_EQ(fetch(), 9u);  // no pack on the server
  EXPECT_EQ(singleDownloads().size(), 9u);
  for (const auto& entry : entries_) EXPECT_EQ(entry->state.load(), kRemoteValid);
}

TEST_F(FetchFilePackTest, UnsafePackNamesAreRefused) {
  FilePack pack{"../../evil.bxp", 0, {}, {}};
  test::CaptureAppender log(LOG_ERROR);
  // With no local copies the share of stale files can't be what holds the pack back. The name is
  // refused before any request reaches the server, and no file is handed on.
  EXPECT_EQ(FetchFilePack(
                pack, FilePackTarget{"", dir_.file("game")}, entries(), server_.hooks(),
                [](RemoteFileEntry*) {}, nullptr),
            0u);
  EXPECT_TRUE(log.contains("[BXP_Extract2]pack <../../evil.bxp> of root <> refused"));
  EXPECT_TRUE(server_.downloads().empty());
}

}  // namespace
}  // namespace orvix::kernel
