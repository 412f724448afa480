#include "orvix/kernel/vfs/remote_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "remote_store_fake.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::FakePatchServer;

class RemoteFetchTest : public testing::Test {
 protected:
  // A stale entry for a file the server has.
  void makeEntry(RemoteFileEntry& entry, const std::string& path, const Bytes& bytes) {
    server_.put(path.substr(1), bytes);
    entry.path = path;
    entry.url = std::string(FakePatchServer::kBase) + path.substr(1);
    entry.localPath = dir_.file("local" + path);
    entry.size = static_cast<uint32_t>(bytes.size());
    entry.modifiedTime = 1700000000;
    entry.state = kRemoteStale;
  }
  FetchLockTiming fakeTiming() {
    FetchLockTiming timing = DefaultFetchLockTiming();
    timing.now = [this] { return clock_; };
    timing.sleep = [this](uint32_t ms) {
      clock_ += ms;
      ++sleeps_;
    };
    return timing;
  }

  test::TempDir dir_;
  FakePatchServer server_{dir_};
  uint32_t clock_ = 0;
  int sleeps_ = 0;
};

TEST_F(RemoteFetchTest, FetchJobDownloadsWithTheListedFacts) {
  RemoteFileEntry entry, empty;
  makeEntry(entry, "/data/a.xml", test::toBytes("<a/>"));
  makeEntry(empty, "/data/empty", Bytes{});
  RunFetchJob(entry, server_.hooks());
  RunFetchJob(empty, server_.hooks());
  EXPECT_EQ(entry.state.load(), kRemoteValid);
  EXPECT_EQ(test::toText(test::TempDir::readBytes(entry.localPath)), "<a/>");
  EXPECT_FALSE(std::filesystem::exists(entry.localPath + ".lock"));
  // A listed size of 0 sends no expected facts.
  EXPECT_EQ(server_.infoGiven(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(CheckLocalFile(entry.localPath.c_str(), entry.modifiedTime, entry.size, nullptr));
}

TEST_F(RemoteFetchTest, FetchJobFailuresLeaveTheEntryFailed) {
  test::CaptureAppender log;
  RemoteFileEntry noHook;
  makeEntry(noHook, "/x", test::toBytes("x"));
  RemoteStoreHooks hooks = server_.hooks();
  hooks.download = nullptr;
  RunFetchJob(noHook, hooks);
  EXPECT_TRUE(log.contains("[Job_DownlodFile]RemoteFSUtil::g_pDownload not defined!\r\n"));
  EXPECT_EQ(noHook.state.load(), kRemoteStale);

  RemoteFileEntry failing;
  makeEntry(failing, "/f", test::toBytes("f"));
  server_.fail = true;
  RunFetchJob(failing, server_.hooks());
  EXPECT_EQ(failing.state.load(), kRemoteFailed);
  EXPECT_TRUE(log.contains("[Job_DownlodFile]download " + failing.url + " failed\r\n"));

  RemoteFileEntry throwing;
  makeEntry(throwing, "/t", test::toBytes("t"));
  server_.throwing = true;
  RunFetchJob(throwing, server_.hooks());
  EXPECT_EQ(throwing.state.load(), kRemoteFailed);
  EXPECT_TRUE(log.contains("[Job_DownlodFile]" + throwing.url + " exception...\r\n"));
  EXPECT_FALSE(std::filesystem::exists(throwing.localPath + ".lock"));
}

TEST_F(RemoteFetchTest, ReaderFetchChecksTheCopyAndRefusesATwiceWrongOne) {
  struct Case {
    int wrongTimes;
    bool fail;
    bool valid;
    size_t downloads;
    size_t mismatchLines;
  };
  const Case cases[] = {
      {0, false, true, 1, 0},
      {1, false, true, 2, 1},   // the second download is right
      {2, false, false, 2, 2},  // still wrong: not used
      {0, true, false, 1, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    test::FakePatchServer server(dir_);
    server.wrongTimes = c.wrongTimes;
    server.fail = c.fail;
    RemoteFileEntry entry;
    const std::string path = "/r" + std::to_string(n++);
    server.put(path.substr(1), test::toBytes("reader data"));
    entry.url = std::string(FakePatchServer::kBase) + path.substr(1);
    entry.localPath = dir_.file("local" + path);
    entry.size = 11;
    entry.modifiedTime = 1700000000;
    entry.state = kRemoteStale;
    test::CaptureAppender log(LOG_ERROR);
    EXPECT_EQ(FetchForReader(entry, server.hooks()), c.valid) << n;
    EXPECT_EQ(entry.state.load(), c.valid ? kRemoteValid : kRemoteFailed) << n;
    EXPECT_EQ(server.downloads().size(), c.downloads) << n;
    size_t mismatches = 0;
    for (const auto& line : log.lines())
      mismatches += line.find("[DownloadAndRead]size/timestamp not match(" + entry.url +
                              ").\r\n") != std::string::npos;
    EXPECT_EQ(mismatches, c.mismatchLines) << n;
    EXPECT_EQ(log.contains("[DownloadAndRead]download failed: " + entry.url + "\r\n"), c.fail) << n;
    EXPECT_FALSE(std::filesystem::exists(entry.localPath + ".lock"));
  }
}

TEST_F(RemoteFetchTest, ReaderYieldsToABusyNetworkForABoundedTime) {
  RemoteFileEntry entry;
  makeEntry(entry, "/busy", test::toBytes("b"));
  int busyAnswers = 3;
  RemoteStoreHooks hooks = server_.hooks();
  hooks.getSpeed = [&](uint32_t* current, uint32_t* highest, uint32_t* connections) {
    const bool busy = busyAnswers-- > 0;
    *current = busy ? 90000 : 100;
    *highest = 100000;
    *connections = 9;
  };
  EXPECT_TRUE(FetchForReader(entry, hooks, fakeTiming()));
  EXPECT_EQ(sleeps_, 3);

  // Busy for ever: the reader goes ahead after a minute.
  RemoteFileEntry later;
  makeEntry(later, "/later", test::toBytes("l"));
  hooks.getSpeed = [](uint32_t* current, uint32_t* highest, uint32_t* connections) {
    *current = 5000;
    *highest = 5000;
    *connections = 20;
  };
  sleeps_ = 0;
  EXPECT_TRUE(FetchForReader(later, hooks, fakeTiming()));
  EXPECT_EQ(sleeps_, 600);

  // Fast but with few connections, or slow: no waiting.
  for (auto speed :
       {std::array<uint32_t, 3>{90000, 100000, 8}, std::array<uint32_t, 3>{1024, 1024, 20},
        std::array<uint32_t, 3>{70000, 100000, 20}}) {
    RemoteFileEntry quick;
    makeEntry(quick, "/quick", test::toBytes("q"));
    hooks.getSpeed = [speed](uint32_t* current, uint32_t* highest, uint32_t* connections) {
      *current = speed[0];
      *highest = speed[1];
      *connections = speed[2];
    };
    sleeps_ = 0;
    EXPECT_TRUE(FetchForReader(quick, hooks, fakeTiming()));
    EXPECT_EQ(sleeps_, 0);
  }
}

TEST_F(RemoteFetchTest, TwoReadersOfOneStaleFileFetchItOnce) {
  RemoteFileEntry entry;
  makeEntry(entry, "/data/shared.bin", test::noiseBytes(4000, 1));
  // The first reader's download is held until the second reader polls for
  // its end.
  test::DownloadGate gate;
  server_.beforeCopy = [&gate](const std::string&) { gate.wait(); };
  std::atomic<bool> secondWaits{false};
  FetchLockTiming waiting = DefaultFetchLockTiming();
  waiting.sleep = [&secondWaits](uint32_t) {
    secondWaits = true;
    secondWaits.notify_all();
    std::this_thread::yield();
  };
  bool results[2] = {};
  std::thread first([&] { results[0] = FetchForReader(entry, server_.hooks()); });
  gate.awaitWaiters(1);
  std::thread second([&] { results[1] = FetchForReader(entry, server_.hooks(), waiting); });
  secondWaits.wait(false);
  gate.open();
  first.join();
  second.join();
  EXPECT_TRUE(results[0]);
  EXPECT_TRUE(results[1]);
  EXPECT_EQ(server_.downloads().size(), 1u);
}

TEST_F(RemoteFetchTest, LocalCopiesAreReadAndUnpacked) {
  struct Case {
    const char* what;
    std::optional<Bytes> copy;
    uint16_t checksum;
    bool text;
    LocalCopyResult result;
    std::string content;
  };
  Bytes brokenContainer = test::makeCfh(0, test::sampleText(10));
  brokenContainer.resize(20);
  const Case cases[] = {
      {"plain", test::toBytes("a\r\nb"), 0, false, LocalCopyResult::Loaded, "a\r\nb"},
      {"plain text", test::toBytes("a\r\nb"), 0, true, LocalCopyResult::Loaded, "a\nb"},
      {"container", test::makeCfh(1, test::toBytes("packed\r\n")), 0, true, LocalCopyResult::Loaded,
       "packed\n"},
      {"missing", std::nullopt, 0, false, LocalCopyResult::Missing, ""},
      {"zero head", Bytes(20, 0), 0, false, LocalCopyResult::Damaged, ""},
      {"zero head with checksum", Bytes(20, 0), 7, false, LocalCopyResult::Loaded,
       std::string(20, '\0')},
      {"short zero file", Bytes(14, 0), 0, false, LocalCopyResult::Loaded, std::string(14, '\0')},
      {"broken container", brokenContainer, 0, false, LocalCopyResult::Broken, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    RemoteFileEntry entry;
    entry.localPath = dir_.file("copies/" + std::to_string(n++));
    if (c.copy) dir_.write("copies/" + std::to_string(n - 1), *c.copy);
    entry.checksum = c.checksum;
    entry.state = kRemoteValid;
    CfhBuffer data;
    uint32_t length = 99;
    test::CaptureAppender quiet(0);
    EXPECT_EQ(ReadLocalCopy(entry, c.text, data, length), c.result) << c.what;
    if (c.result == LocalCopyResult::Loaded) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), length), c.content) << c.what;
      EXPECT_EQ(data[length], 0) << c.what;
    }
    EXPECT_EQ(entry.state.load(),
              c.result == LocalCopyResult::Damaged ? kRemoteStale : kRemoteValid)
        << c.what;
  }
}

TEST_F(RemoteFetchTest, DownloadFilesWaitsForEveryQueuedFetch) {
  std::vector<std::unique_ptr<RemoteFileEntry>> owned;
  std::vector<RemoteFileEntry*> entries;
  for (int i = 0; i < 6; ++i) {
    owned.push_back(std::make_unique<RemoteFileEntry>());
    makeEntry(*owned.back(), "/group/f" + std::to_string(i),
              test::toBytes("file " + std::to_string(i)));
    owned.back()->state = i < 2 ? kRemoteValid : kRemoteUnchecked;
    entries.push_back(owned.back().get());
  }
  std::vector<std::thread> workers;
  const RemoteStoreHooks hooks = server_.hooks();
  std::vector<std::pair<uint32_t, uint32_t>> reports;
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.sleep = [](uint32_t) {
    std::this_thread::yield();
  };  // the other fetch runs on its own thread
  const bool done = DownloadFiles(
      entries, hooks,
      [&](RemoteFileEntry* entry) {
        workers.emplace_back([&, entry] { RunFetchJob(*entry, hooks); });
      },
      [&](uint32_t valid, uint32_t total) {
        reports.emplace_back(valid, total);
        return true;
      },
      timing);
  for (auto& worker : workers) worker.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(workers.size(), 4u);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(6u, 6u));
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);

  // A failed fetch makes the group fail; a false progress answer stops at once.
  RemoteFileEntry failing;
  makeEntry(failing, "/group/bad", test::toBytes("b"));
  server_.fail = true;
  test::CaptureAppender quiet(0);
  EXPECT_FALSE(DownloadFiles(
      {&failing}, hooks, [&](RemoteFileEntry* entry) { RunFetchJob(*entry, hooks); }, nullptr,
      timing));
  RemoteFileEntry pending;
  makeEntry(pending, "/group/pending", test::toBytes("p"));
  EXPECT_FALSE(DownloadFiles(
      {&pending}, hooks, [](RemoteFileEntry*) {}, [](uint32_t, uint32_t) { return false; },
      timing));
}

}  // namespace
}  // namespace orvix::kernel
