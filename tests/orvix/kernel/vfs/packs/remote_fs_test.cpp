#include "vfs/remote/remote_fs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/thread_pool.h"
#include "platform/files.h"
#include "remote_store_mount.h"
#include "support/capture_appender.h"
#include "support/child_process.h"
#include "support/vfs_test_helpers.h"

namespace orvix::kernel {
namespace {

using test::Bytes;

const Bytes kA = test::toBytes("<a>\r\n<b/>\r\n</a>\r\n");
const Bytes kB = test::sampleText(50);

class RemoteFsTest : public testing::Test {
 protected:
  void SetUp() override {
    a_ = mount_.serve("/data/Config/A.xml", kA);
    b_ = mount_.serve("/data/ui/b.lua", kB);
  }
  q5FileSystem& root() { return *mount_.root; }

  test::RemoteStoreMount mount_;
  RemoteFileListItem a_, b_;
};

TEST_F(RemoteFsTest, MountingReadsTheListAndBuildsTheTree) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  RemoteFS& store = mount_.store();
  EXPECT_EQ(store.GetType(), VFS_TYPE_REMOTE);
  EXPECT_EQ(store.mountPoint(), "/data");
  EXPECT_EQ(store.localRoot(), mount_.gameFolder());
  EXPECT_EQ(store.baseUrl(), "http://patch/game/");
  EXPECT_EQ(store.listedSize(), 4096u + 4096u);
  EXPECT_EQ(mount_.server.queries, (std::vector<std::string>{"http://patch/game/filelist.bin"}));
  EXPECT_TRUE(std::filesystem::exists(mount_.gameFolder() + "/filelist.bin"));

  EXPECT_EQ(test::sortedListing(root(), "/data"),
            (std::vector<std::string>{".", "..", "config", "ui"}));
  EXPECT_EQ(test::sortedListing(root(), "/data/Config"),
            (std::vector<std::string>{".", "..", "a.xml"}));
  EXPECT_TRUE(root().IsFileExist("/data/CONFIG/a.XML"));
  EXPECT_TRUE(root().IsFileExist("/data/ui"));
  EXPECT_TRUE(root().IsDirectory("/data/ui"));
  EXPECT_FALSE(root().IsFileExist("/data/ui/missing.lua"));
  EXPECT_EQ(store.findEntry("/DATA/config/a.xml"), store.findEntry("/data/config/a.xml"));
  EXPECT_EQ(store.collectEntries("/data/ui").size(), 1u);
  // Nothing but the list was fetched while mounting.
  EXPECT_EQ(mount_.server.downloads(),
            (std::vector<std::string>{"http://patch/game/filelist.bin"}));
}

TEST_F(RemoteFsTest, OpeningAStaleFileFetchesItOnce) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  EXPECT_EQ(test::readFile(root(), "/data/CONFIG/A.XML"), test::toText(kA));
  EXPECT_EQ(test::TempDir::readBytes(mount_.gameFolder() + "/data/Config/A.xml"), kA);
  EXPECT_FALSE(std::filesystem::exists(mount_.gameFolder() + "/data/Config/A.xml.lock"));
  EXPECT_EQ(test::readFile(root(), "/data/config/a.xml", VFS_OPEN_READ | VFS_OPEN_TEXT),
            "<a>\n<b/>\n</a>\n");
  EXPECT_EQ(mount_.downloadsOf("A.xml"),
            (std::vector<std::string>{"http://patch/game/data/Config/A.xml"}));

  q5File* file = root().Open("/data/ui/b.lua", VFS_OPEN_READ);
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->name(), "b.lua");
  EXPECT_EQ(root().GetSize(file), static_cast<int32_t>(kB.size()));
  root().Seek(file, -4, 2);
  char tail[16];
  EXPECT_EQ(root().Read(file, tail, sizeof tail),
            4u);  // a short read at the end gives what is left
  EXPECT_EQ(root().Tell(file), static_cast<int32_t>(kB.size()));
  EXPECT_EQ(mount_.store().GetOpenFileCount(), 1u);
  EXPECT_FALSE(root().UnmountVFS("/data"));
  root().Close(file);
  EXPECT_EQ(mount_.store().GetOpenFileCount(), 0u);
}

TEST_F(RemoteFsTest, PatchVersionsAndPatchRootsHaveTheirOwnAddresses) {
  const RemoteFileListItem patched =
      mount_.serve("/data/new.txt", test::toBytes("patched"), 0x01020304u);
  const RemoteFileListItem extra =
      mount_.serve("/data/extra.txt", test::toBytes("extra"), 0, "expansion");
  AddPatchRoot("expansion", "");
  AddPatchRoot("missing", "");
  CoreConfig::instance().setStringVar("client_patch_version", "2.0.0.1");
  mount_.publishLists(3, "pv_2.0.0.1/");
  ASSERT_TRUE(mount_.mount());
  EXPECT_EQ(mount_.server.queries.front(), "http://patch/game/pv_2.0.0.1/filelist.bin");
  EXPECT_TRUE(IsPatchRootLoaded("expansion"));
  EXPECT_FALSE(IsPatchRootLoaded("missing"));  // its list failed: ignored

  EXPECT_EQ(test::readFile(root(), "/data/new.txt"), "patched");
  EXPECT_EQ(mount_.downloadsOf("new.txt"),
            (std::vector<std::string>{"http://patch/game/pv_1.2.3.4/data/new.txt"}));
  EXPECT_TRUE(std::filesystem::exists(mount_.gameFolder() + "/data/new.txt"));

  EXPECT_EQ(test::readFile(root(), "/data/extra.txt"), "extra");
  EXPECT_EQ(mount_.downloadsOf("extra.txt"),
            (std::vector<std::string>{"http://patch/game/expansion/data/extra.txt"}));
  EXPECT_TRUE(std::filesystem::exists(mount_.gameFolder() + "/expansion/data/extra.txt"));
  EXPECT_EQ(mount_.store().findEntry("/data/extra.txt")->rootIndex, 1u);
  (void)patched;
  (void)extra;
}

TEST_F(RemoteFsTest, SkippingTheChecksReadsEveryFileFromTheLocalFolder) {
  mount_.publishLists();
  std::vector<uint8_t> list;
  ASSERT_TRUE(WriteRemoteFileList(3, mount_.items, list));
  mount_.dir.write("game/filelist.bin", list);
  mount_.dir.write("game/data/Config/A.xml", test::toBytes("local, whatever its time"));
  g_bSkipRemoteCheck = true;
  ASSERT_TRUE(mount_.mount());
  EXPECT_EQ(test::readFile(root(), "/data/config/a.xml"), "local, whatever its time");
  EXPECT_EQ(test::readFile(root(), "/data/ui/b.lua"), "<no file>");  // no copy, nothing fetched
  EXPECT_TRUE(mount_.server.queries.empty());
  EXPECT_TRUE(mount_.server.downloads().empty());
}

TEST_F(RemoteFsTest, RefusalsAndFailuresAreReported) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  test::CaptureAppender log;
  EXPECT_EQ(root().OpenStream("/data/config/a.xml", VFS_OPEN_WRITE, 0, false), nullptr);
  EXPECT_TRUE(log.contains("[RemoteFS::OpenStream]write </config/a.xml> is not supported \r\n"));
  EXPECT_EQ(root().OpenStream("/data/none.txt", VFS_OPEN_READ, 0, false), nullptr);
  EXPECT_TRUE(log.contains("[RemoteFS::OpenStream]/data/none.txt not exist in filelist.\r\n"));
  EXPECT_EQ(root().OpenStream("/data", VFS_OPEN_READ, 0, false), nullptr);

  mount_.server.fail = true;
  EXPECT_EQ(root().Open("/data/ui/b.lua", VFS_OPEN_READ), nullptr);
  EXPECT_TRUE(
      log.contains("[DownloadAndRead]download failed: http://patch/game/data/ui/b.lua\r\n"));
  EXPECT_EQ(root().OpenStream("/data/ui/b.lua", VFS_OPEN_READ, 0, false), nullptr);
  EXPECT_TRUE(log.contains("[RemoteFS::OpenStream]/data/ui/b.lua can't download....\r\n"));
  EXPECT_EQ(mount_.store().GetOpenFileCount(), 0u);

  char buffer[8] = "x";
  RemoteFS& store = mount_.store();
  EXPECT_FALSE(store.MountVFS("/x", VFS_TYPE_PHYSICS, "/tmp"));
  EXPECT_TRUE(log.contains("[RemoteFS::MountVFS] Operation not allowed on this file system.\n"));
  EXPECT_FALSE(store.UnmountVFS("/x"));
  EXPECT_TRUE(log.contains("[RemoteFS::UnmountVFS] Operation not allowed on this file system.\n"));
  EXPECT_EQ(store.MountedPathToReal("/config/a.xml", buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(root().Delete("/data/config/a.xml"));
  EXPECT_FALSE(root().Rename("/data/config/a.xml", "b.xml"));
  EXPECT_EQ(root().DeleteTree("/data/config"), 0u);
}

TEST_F(RemoteFsTest, AListThatCannotBeHadFailsTheMount) {
  mount_.publishLists();
  mount_.server.answerQueries = false;
  test::CaptureAppender log;
  EXPECT_FALSE(mount_.mount());
  EXPECT_FALSE(mount_.root->IsFileExist("/data/config/a.xml"));
  mount_.server.answerQueries = true;
  mount_.server.fail = true;
  EXPECT_FALSE(mount_.mount());
  EXPECT_TRUE(
      log.contains("[RemoteFS::loadFileList]download http://patch/game/filelist.bin, failed!\r\n"));
}

TEST(RemoteFsDamage, ALocalCopyOfZerosListedWithoutChecksumIsFetchedAgain) {
  test::RemoteStoreMount mount;
  const Bytes good = test::toBytes("twenty bytes of text");
  const RemoteFileListItem item = mount.serve("/data/z.bin", good);
  mount.publishLists(1);
  mount.placeLocalCopy(item, Bytes(20, 0));  // right size and time, but zeros
  ASSERT_TRUE(mount.mount());
  EXPECT_EQ(test::readFile(*mount.root, "/data/z.bin"), test::toText(good));
  EXPECT_EQ(mount.downloadsOf("z.bin").size(), 1u);
}

TEST_F(RemoteFsTest, QueuedLoadsAreWaitedForAndAClosedStreamGoesWithItsLoad) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  SetStreamLoadsInBackground(true);
  FileStream* waited = root().OpenStream("/data/config/a.xml", VFS_OPEN_READ, 5, true);
  ASSERT_NE(waited, nullptr);
  EXPECT_STREQ(waited->getName(), "a.xml");
  EXPECT_STREQ(waited->getVfsDirectory(), "/data/config/");
  EXPECT_EQ(std::string(waited->getDirectory()), mount_.gameFolder() + "/data/Config/");
  EXPECT_NE(waited->getState(), STREAM_CREATED);  // queued: waitLoaded waits for it
  ASSERT_TRUE(waited->waitLoaded());
  EXPECT_EQ(Bytes(waited->getBuffer(), waited->getBuffer() + waited->size()), kA);
  root().CloseStream(waited);

  // A load that is still running when its stream is closed destroys it.
  test::DownloadGate gate;
  mount_.server.beforeCopy = [&gate](const std::string&) { gate.wait(); };
  FileStream* closed = root().OpenStream("/data/ui/b.lua", VFS_OPEN_READ, 5, true);
  ASSERT_NE(closed, nullptr);
  gate.awaitWaiters(1);
  root().CloseStream(closed);
  EXPECT_EQ(mount_.store().GetOpenFileCount(), 1u);
  EXPECT_FALSE(root().UnmountVFS("/data"));
  gate.open();
  GlobalThreadPool().waitUntilIdle();  // the load has ended and destroyed its stream
  EXPECT_EQ(mount_.store().GetOpenFileCount(), 0u);
  EXPECT_EQ(mount_.store().findEntry("/data/ui/b.lua")->state.load(), kRemoteValid);

  test::CaptureAppender log;
  RemoteFileStream stranger(&mount_.store(), nullptr, 0);
  root().CloseStream(&stranger);
  EXPECT_TRUE(log.contains("[RemoteFS::closeFile] can't find file in open list.\r\n"));
}

// The root names a stream by the caller's path, which may differ in letter
// case from the store's list. The name is given when the store makes the
// stream, before its load is queued: an open whose load is held (here in the
// download) returns at once, already bearing the caller's names, which the
// load also sees.
TEST_F(RemoteFsTest, AnOpenInOtherLetterCaseDoesNotWaitForItsHeldLoad) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  SetStreamLoadsInBackground(true);
  test::DownloadGate gate;
  mount_.server.beforeCopy = [&gate](const std::string&) { gate.wait(); };
  // The store's open returns only once its queued load runs and is held:
  // anything the root did to the stream after that would meet the load.
  std::atomic<bool> held{false};
  GlobalThreadPool().setQueuedHook([&] {
    if (!held.exchange(true)) gate.awaitWaiters(1);
  });
  std::promise<FileStream*> opened;
  std::thread opener(
      [&] { opened.set_value(root().OpenStream("/data/UI/B.lua", VFS_OPEN_READ, 5, true)); });
  gate.awaitWaiters(1);  // the load runs and is held in the download
  // Bounded only so that the old order (renaming after the load was queued,
  // which waits for it) fails instead of hanging.
  std::future<FileStream*> result = opened.get_future();
  const bool returned = result.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the open waited for its stream's load";
  gate.open();
  opener.join();
  GlobalThreadPool().setQueuedHook(nullptr);
  FileStream* stream = result.get();
  ASSERT_NE(stream, nullptr);
  EXPECT_STREQ(stream->getName(), "B.lua");
  EXPECT_STREQ(stream->getVfsDirectory(), "/data/UI/");
  ASSERT_TRUE(stream->waitLoaded());
  EXPECT_EQ(Bytes(stream->getBuffer(), stream->getBuffer() + stream->size()), kB);
  root().CloseStream(stream);
}

TEST_F(RemoteFsTest, AStreamWhoseFileCannotBeFetchedStaysWithoutData) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  mount_.server.fail = true;
  SetStreamLoadsInBackground(true);
  FileStream* stream = root().OpenStream("/data/ui/b.lua", VFS_OPEN_READ, 0, true);
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(stream->waitLoaded());
  EXPECT_EQ(stream->getState(), STREAM_CREATED);
  EXPECT_EQ(stream->size(), 0u);
  EXPECT_FALSE(stream->load());
  root().CloseStream(stream);
}

TEST_F(RemoteFsTest, TwoReadersOfOneStaleFileShareOneDownload) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  // The first reader's download is held until the second reader waits for
  // it: while the download is held, only a waiting reader polls the clock.
  test::DownloadGate gate;
  mount_.server.beforeCopy = [&gate](const std::string&) { gate.wait(); };
  std::atomic<bool> secondWaits{false};
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.sleep = [&](uint32_t) {
    if (gate.waiters() > 0) {
      secondWaits = true;
      secondWaits.notify_all();
    }
    std::this_thread::yield();
  };
  mount_.store().setTiming(timing);
  std::string first, second;
  std::thread fetcher([&] { first = test::readFile(*mount_.root, "/data/ui/b.lua"); });
  gate.awaitWaiters(1);
  std::thread waiter([&] { second = test::readFile(*mount_.root, "/data/UI/B.lua"); });
  secondWaits.wait(false);
  gate.open();
  fetcher.join();
  waiter.join();
  EXPECT_EQ(first, test::toText(kB));
  EXPECT_EQ(second, test::toText(kB));
  EXPECT_EQ(mount_.downloadsOf("b.lua").size(), 1u);
  EXPECT_EQ(gate.waiters(), 1);
}

TEST_F(RemoteFsTest, ReadinessQueuesABackgroundFetch) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  mount_.dir.write("game/local.txt", test::toBytes("on the disk"));
  test::DownloadGate gate;
  mount_.server.beforeCopy = [&gate](const std::string&) { gate.wait(); };
  EXPECT_FALSE(root().isFileReady("/data/config/a.xml"));
  gate.awaitWaiters(1);  // the fetch was queued and runs
  EXPECT_FALSE(root().isFileReady("/data/config/a.xml"));
  gate.open();
  GlobalThreadPool().waitUntilIdle();  // the fetch is done
  EXPECT_TRUE(root().isFileReady("/data/config/a.xml"));
  EXPECT_EQ(mount_.downloadsOf("A.xml").size(), 1u);
  EXPECT_FALSE(root().isFileReady("/data/none.txt"));
  EXPECT_TRUE(root().isFileReady("/game/local.txt"));
  EXPECT_FALSE(root().isFileReady("/game/none.txt"));
  EXPECT_TRUE(root().isFileReady("/data"));
  EXPECT_FALSE(root().isFileReady("/elsewhere"));
}

TEST_F(RemoteFsTest, TheBackgroundFetcherFetchesEverythingOnceTheNetworkIsIdle) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  static std::atomic<uint32_t> speed{0};
  RemoteFSUtil::g_pGetSpeed = [](uint32_t* current, uint32_t* highest, uint32_t* connections) {
    *current = speed.load();
    if (highest != nullptr) *highest = 0;
    if (connections != nullptr) *connections = 0;
  };
  // A clock that moves a second with every tick of the fetcher.
  auto clock = std::make_shared<std::atomic<uint32_t>>(0);
  auto ticks = std::make_shared<std::atomic<int>>(0);
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.now = [clock] { return clock->load(); };
  timing.sleep = [clock, ticks](uint32_t) {
    clock->fetch_add(1000);
    ticks->fetch_add(1);
    ticks->notify_all();
    std::this_thread::yield();
  };
  RemoteFS& store = mount_.store();
  store.setTiming(timing);

  // Busy for longer than the ten idle seconds the fetcher waits for:
  // nothing happens, and stopping ends the thread.
  speed = 5000;
  store.startPreDownload();
  for (int seen = ticks->load(); seen < 13; seen = ticks->load()) ticks->wait(seen);
  store.stopPreDownload();
  EXPECT_EQ(mount_.server.downloads().size(), 1u);  // the list only

  // A store's fetcher starts once; this one has ended, so a new store is made.
  speed = 0;
  ASSERT_TRUE(mount_.mount());
  RemoteFS& idle = mount_.store();
  idle.setTiming(timing);
  test::CaptureAppender log;
  idle.startPreDownload();
  idle.awaitPreDownload();  // it ends by itself after its walk
  EXPECT_TRUE(log.contains("done, predownload thread exit.\r\n"));
  GlobalThreadPool().waitUntilIdle();  // the fetches it queued are done
  // The walk starts at a random file and runs to the end of the list: the
  // last file is always fetched.
  EXPECT_EQ(idle.findEntry("/data/ui/b.lua")->state.load(), kRemoteValid);
  RemoteFSUtil::g_pGetSpeed = nullptr;
}

TEST_F(RemoteFsTest, AnotherProcessFetchingAFileIsWaitedFor) {
  mount_.publishLists();
  ASSERT_TRUE(mount_.mount());
  // The child uses plain system calls only: threads of this process may
  // hold the allocator's or the logger's locks at the moment of the fork.
  const std::string local = mount_.gameFolder() + "/data/ui/b.lua";
  const std::string lockPath = local + ".lock";
  std::filesystem::create_directories(mount_.gameFolder() + "/data/ui");
  const std::string text = test::toText(kB);
  test::ChildProcess child([&](test::ChildProcess& self) {
    platform::LockFile lock;
    int error = 0;
    if (!lock.open(lockPath.c_str(), error) || !lock.tryLock()) _exit(2);
    self.tellParent();
    if (!self.awaitParent()) _exit(4);
    const int fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      _exit(3);
    ::close(fd);
    timeval times[2]{};
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(b_.modifiedTime);
    ::utimes(local.c_str(), times);
    lock.unlock();
    lock.close();
    ::unlink(lockPath.c_str());
  });
  ASSERT_TRUE(child.awaitChild());
  // The load's first pause between two looks at the held lock waits here
  // until the child is gone.
  test::DownloadGate lockSeen;
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.sleep = [&lockSeen](uint32_t) { lockSeen.wait(); };
  mount_.store().setTiming(timing);
  SetStreamLoadsInBackground(true);
  FileStream* stream = root().OpenStream("/data/ui/b.lua", VFS_OPEN_READ, 0, true);
  ASSERT_NE(stream, nullptr);
  // The load found the file stale and the lock held: it waits for the child.
  // The lock path is published only once the load has seen the lock taken;
  // the state alone turns to fetching before the lock is tried.
  RemoteFileEntry* entry = mount_.store().findEntry("/data/ui/b.lua");
  lockSeen.awaitWaiters(1);
  {
    std::lock_guard<std::mutex> guard(entry->lockGuard);
    EXPECT_EQ(entry->state.load(), kRemoteFetching);
    EXPECT_EQ(entry->lockPath, lockPath);
  }
  child.tellChild();
  const int childEnd = child.finish();  // written, unlocked and gone
  lockSeen.open();
  ASSERT_TRUE(stream->waitLoaded());
  EXPECT_EQ(Bytes(stream->getBuffer(), stream->getBuffer() + stream->size()), kB);
  root().CloseStream(stream);
  EXPECT_EQ(childEnd, 0);
  EXPECT_EQ(child.sanitizerReport(), "");
  EXPECT_TRUE(mount_.downloadsOf("b.lua").empty());
}

}  // namespace
}  // namespace orvix::kernel
