/*
 * Runs pack loading through a mounted root file system: a request looks up the pack by name,
 * checks its files and downloads the pack if enough are stale, either in the caller's thread or in
 * the background under an identifier. The fixture serves ten files, a pack list and two packs;
 * tests place local copies, mount, and then compare entry states, reported stages and the server's
 * downloads. Background work has to finish before the store can be unmounted. The remaining tests
 * cover the background fetcher and refused mounts.
 */
#include "orvix/kernel/vfs/file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/thread_pool.h"
#include "remote_store_mount.h"
#include "support/capture_appender.h"
#include "support/vfs_test_helpers.h"
#include "vfs/remote/remote_fs.h"

namespace orvix::kernel {
namespace {

using test::Bytes;

// The stages a request reported, each run of one stage once.
bool recordStage(uint32_t stage, uint32_t, uint32_t, void* user) {
  // The user pointer must be the address of a std::vector<uint32_t>, as it is cast back without a
  // check.
  auto& stages = *static_cast<std::vector<uint32_t>*>(user);
  if (stages.empty() || stages.back() != stage) stages.push_back(stage);
  return true;
}

// Ten files of the store under /data/pack, the pack "initial" that holds
// all of them (by folder) and "named" that names three of them one by one.
class FilePackLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 10; ++i) {
      contents_.push_back(test::toBytes("content of file " + std::to_string(i)));
      items_.push_back(mount_.serve("/data/pack/f" + std::to_string(i) + ".txt", contents_.back()));
    }
    // The folder "/pack" is written relative to the store at "/data" and covers /data/pack, while
    // file names are given in full. "named" also holds a name in capitals and one that the store
    // doesn't have, which must not spoil the request.
    mount_.serve("/data/config/filepack.xml", test::toBytes(R"(<packs>
        <pack name="initial" bxp="initial.bxp" version="1.2.3.4"><dir name="/pack"/></pack>
        <pack name="named" bxp="named.bxp"><file name="/data/pack/f0.txt"/><file name="/DATA/PACK/F1.TXT"/>
          <file name="/data/pack/f2.txt"/><file name="/data/none.txt"/></pack>
      </packs>)"));
    std::vector<test::PackFixtureEntry> packed;
    for (int i = 0; i < 10; ++i)
      packed.push_back(
          test::packEntry(items_[i].path, contents_[i], i % 2 == 0, items_[i].modifiedTime));
    mount_.server.put("pv_1.2.3.4/initial.bxp", test::makePack(2, packed));
    // The entries in packed follow the file numbers, so the first three are the files that "named"
    // lists. That pack has no version, so its address has no "pv_" folder.
    mount_.server.put("named.bxp", test::makePack(1, {packed[0], packed[1], packed[2]}));
    mount_.publishLists(4);
  }
  // The end is exclusive: (4, 10) places files 4 to 9 and leaves 0 to 3 stale.
  void haveLocalCopies(int from, int to) {
    for (int i = from; i < to; ++i) mount_.placeLocalCopy(items_[i], contents_[i]);
  }
  std::vector<std::string> packDownloads() {
    std::vector<std::string> packs;
    for (const std::string& url : mount_.server.downloads())
      if (url.find(".bxp") != std::string::npos) packs.push_back(url);
    return packs;
  }
  // Needs a mounted store that lists the file, because the result of findEntry is dereferenced
  // directly.
  RemoteFileEntry& entry(int i) { return *mount_.store().findEntry(items_[i].path); }
  q5FileSystem& root() { return *mount_.root; }

  test::RemoteStoreMount mount_;
  std::vector<Bytes> contents_;
  std::vector<RemoteFileListItem> items_;
};

TEST_F(FilePackLoadTest, ThreeStaleFilesOfTenAreLeftForSingleFetches) {
  haveLocalCopies(3, 10);
  ASSERT_TRUE(mount_.mount());
  std::vector<uint32_t> stages;
  EXPECT_EQ(root().LoadFilePack("initial", &recordStage, &stages, false), 0u);
  // Stage 1 comes from the lookup of the pack, before its files are checked; a request for an
  // unknown pack reports that stage alone.
  EXPECT_EQ(stages, (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(packDownloads().empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(entry(i).state.load(), kRemoteStale) << i;
  EXPECT_EQ(test::readFile(root(), "/data/pack/f1.txt"),
            test::toText(contents_[1]));  // fetched singly when opened
}

TEST_F(FilePackLoadTest, FourStaleFilesOfTenComeInThePack) {
  haveLocalCopies(4, 10);
  ASSERT_TRUE(mount_.mount());
  std::vector<uint32_t> stages;
  // A request in the foreground returns 0 even when it succeeds. Only background requests receive
  // an identifier.
  EXPECT_EQ(root().LoadFilePack("initial", &recordStage, &stages, false), 0u);
  EXPECT_EQ(packDownloads(), (std::vector<std::string>{"/pv_1.2.3.4/initial.bxp"}));
  EXPECT_EQ(stages, (std::vector<uint32_t>{1, 2, 3, 4, 2}));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(entry(i).state.load(), kRemoteValid) << i;
    EXPECT_EQ(test::TempDir::readBytes(entry(i).localPath), contents_[i]) << i;
  }
  EXPECT_TRUE(mount_.downloadsOf("f0.txt").empty());  // no single fetch
  EXPECT_EQ(test::readFile(root(), "/data/pack/f0.txt"), test::toText(contents_[0]));
}

TEST_F(FilePackLoadTest, NamedFilesAreLookedUpByAnyCase) {
  ASSERT_TRUE(mount_.mount());
  EXPECT_EQ(root().LoadFilePack("named", nullptr, nullptr, false), 0u);
  EXPECT_EQ(packDownloads(), (std::vector<std::string>{"/named.bxp"}));
  // None of the three has a local copy, so all are stale and the pack is fetched. File 1 becomes
  // valid although the list writes it as /DATA/PACK/F1.TXT.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(entry(i).state.load(), kRemoteValid) << i;
  EXPECT_EQ(entry(3).state.load(), kRemoteUnchecked);  // not part of the pack
}

TEST_F(FilePackLoadTest, BackgroundRequestsGetIdentifiersAndFinish) {
  ASSERT_TRUE(mount_.mount());
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int waiting = 0;
  // Holds each pack download until the test opens the gate, so that the requests are certainly
  // unfinished when they are examined. It refers to locals of the test, so the jobs have to end
  // before the test does.
  mount_.server.beforeCopy = [&](const std::string& url) {
    if (url.find(".bxp") == std::string::npos) return;
    std::unique_lock<std::mutex> guard(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait(guard, [&] { return open; });
  };
  EXPECT_TRUE(root().IsLoadFilePackComplete(1));  // never given out
  const uint32_t first = root().LoadFilePack("initial", nullptr, nullptr, true);
  const uint32_t second = root().LoadFilePack("named", nullptr, nullptr, true);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  {
    std::unique_lock<std::mutex> guard(mutex);
    // Waits for just one held download, so the test doesn't depend on both requests running at the
    // same time.
    changed.wait(guard, [&] { return waiting >= 1; });
  }
  // It isn't known which request is being held, so the check is only that they aren't both
  // complete.
  EXPECT_FALSE(root().IsLoadFilePackComplete(1) && root().IsLoadFilePackComplete(2));
  EXPECT_FALSE(root().UnmountVFS("/data"));  // the jobs still need the store
  {
    std::lock_guard<std::mutex> guard(mutex);
    // Set under the mutex, so a download that has just tested the flag can't miss the
    // notification.
    open = true;
    changed.notify_all();
  }
  root().WaitLoadFilePack(1);
  root().WaitLoadFilePack(2);
  GlobalThreadPool().waitUntilIdle();  // and any single fetches they queued
  EXPECT_TRUE(root().IsLoadFilePackComplete(1) && root().IsLoadFilePackComplete(2));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(entry(i).state.load(), kRemoteValid) << i;
  // Identifiers go on counting after earlier requests have finished, and one is given even though
  // all the files are already valid.
  EXPECT_EQ(root().LoadFilePack("initial", nullptr, nullptr, true), 3u);
  root().WaitLoadFilePack(3);
  EXPECT_TRUE(root().IsLoadFilePackComplete(3));
  EXPECT_TRUE(root().UnmountVFS("/data"));
}

TEST_F(FilePackLoadTest, UnknownPacksAndRootsWithoutAStoreGiveNothing) {
  std::vector<uint32_t> stages;
  q5FileSystem bare;
  EXPECT_EQ(bare.LoadFilePack("initial", &recordStage, &stages, true), 0u);
  EXPECT_TRUE(stages.empty());
  // A plain directory at "/data" shows that it is the store that is needed, not merely the path.
  ASSERT_TRUE(bare.CreateDirectory("/data"));
  EXPECT_EQ(bare.LoadFilePack("initial", &recordStage, &stages, true), 0u);

  ASSERT_TRUE(mount_.mount());
  EXPECT_EQ(root().LoadFilePack("nothing", &recordStage, &stages, true), 0u);
  // The name is looked up before a job is made, so an unknown pack gives 0 and no identifier even
  // for a background request.
  EXPECT_EQ(stages, (std::vector<uint32_t>{1}));
  EXPECT_EQ(root().LoadFilePack(nullptr, &recordStage, &stages, true), 0u);
  EXPECT_TRUE(packDownloads().empty());
}

// The root starts the background fetcher of the store at "/data", once;
// without a store there it starts nothing.
TEST_F(FilePackLoadTest, TheBackgroundFetcherOfTheStoreAtDataStartsOnce) {
  q5FileSystem bare;
  EXPECT_FALSE(bare.StartPreDownload());
  ASSERT_TRUE(bare.CreateDirectory("/data"));
  EXPECT_FALSE(bare.StartPreDownload());

  ASSERT_TRUE(mount_.mount());
  // An idle network, and a clock that moves a second with every tick.
  RemoteFSUtil::g_pGetSpeed = [](uint32_t* current, uint32_t* highest, uint32_t* connections) {
    *current = 0;
    if (highest != nullptr) *highest = 0;
    if (connections != nullptr) *connections = 0;
  };
  // Shared ownership, because the store keeps the timing functions and outlives this test's
  // locals.
  auto clock = std::make_shared<std::atomic<uint32_t>>(0);
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.now = [clock] { return clock->load(); };
  // Each sleep moves the clock by 1000 whatever was asked for, so waiting periods pass without
  // real delay.
  timing.sleep = [clock](uint32_t) { clock->fetch_add(1000); };
  mount_.store().setTiming(timing);
  test::CaptureAppender log;
  EXPECT_TRUE(root().StartPreDownload());
  EXPECT_TRUE(root().StartPreDownload());
  // The thread must have ended before its log lines are counted. The second start also returned
  // true, so only the log shows that no second thread ran.
  mount_.store().awaitPreDownload();
  int starts = 0;
  for (const std::string& line : log.lines())
    starts += line.find("the predownload thread starts.") != std::string::npos;
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(log.contains("done, predownload thread exit.\r\n"));
  GlobalThreadPool().waitUntilIdle();
  // The walk runs to the end of the list: the last file is fetched.
  EXPECT_EQ(mount_.store().findEntry("/data/pack/f9.txt")->state.load(), kRemoteValid);
}

TEST(RootFileSystem, IsOfItsOwnKindAndRefusesUnknownMounts) {
  q5FileSystem root;
  EXPECT_EQ(root.GetType(), VFS_TYPE_ROOT);
  ASSERT_TRUE(root.CreateDirectory("/mnt"));
  test::CaptureAppender log;
  EXPECT_FALSE(root.MountVFS("/mnt", VFS_TYPE_ZIP, "a.zip"));
  EXPECT_TRUE(log.contains("[mount].zip not supported.\r\n"));
  EXPECT_FALSE(root.MountVFS("/mnt", VFS_TYPE_REMOTE, "http://nowhere/"));  // no list can be had
  // A mount that failed must leave nothing behind in the directory.
  EXPECT_FALSE(root.IsDirectory("/mnt/data"));
}

}  // namespace
}  // namespace orvix::kernel
