#include "orvix/kernel/vfs/remote_fetch_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "support/capture_appender.h"
#include "support/child_process.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

// A stale entry whose local copy lies in the temporary folder.
void makeStale(RemoteFileEntry& entry, const test::TempDir& dir, const std::string& name) {
  entry.localPath = dir.file(name);
  entry.state = kRemoteStale;
}

std::string lockPathOf(RemoteFileEntry& entry) {
  std::lock_guard<std::mutex> guard(entry.lockGuard);
  return entry.lockPath;
}

TEST(FetchLock, OneThreadClaimsAndItsLockFileGoesWithTheRelease) {
  test::TempDir dir;
  RemoteFileEntry entry;
  makeStale(entry, dir, "deep/folders/a.bin");
  ASSERT_EQ(ClaimFetch(entry), FetchClaim::Claimed);
  const std::string lockPath = entry.localPath + ".lock";
  EXPECT_EQ(lockPathOf(entry), lockPath);
  EXPECT_TRUE(platform::lockFileHeld(lockPath.c_str()));
  EXPECT_EQ(entry.state.load(), kRemoteFetching);
  EXPECT_EQ(ClaimFetch(entry), FetchClaim::FetchedInProcess);
  ReleaseFetch(entry);
  EXPECT_FALSE(fs::exists(lockPath));
  EXPECT_TRUE(lockPathOf(entry).empty());
}

TEST(FetchLock, OnlyStaleEntriesCanBeClaimed) {
  test::TempDir dir;
  for (uint32_t state : {kRemoteUnchecked, kRemoteFetching, kRemoteFailed, kRemoteValid}) {
    RemoteFileEntry entry;
    makeStale(entry, dir, "a.bin");
    entry.state = state;
    EXPECT_EQ(ClaimFetch(entry), FetchClaim::FetchedInProcess);
    EXPECT_EQ(entry.state.load(), state);
    EXPECT_FALSE(fs::exists(entry.localPath + ".lock"));
  }
}

TEST(FetchLock, ALockFileThatCannotBeMadeLeavesTheStateToGuard) {
  test::TempDir dir;
  dir.write("file", test::toBytes("x"));
  RemoteFileEntry entry;
  makeStale(entry, dir, "file/a.bin");  // a file where a folder should be
  test::CaptureAppender log(LOG_ERROR);
  EXPECT_EQ(ClaimFetch(entry), FetchClaim::Claimed);
  EXPECT_TRUE(log.contains("open lock file " + entry.localPath +
                           ".lock failed, error=" + std::to_string(ENOTDIR)));
  EXPECT_TRUE(lockPathOf(entry).empty());
  ReleaseFetch(entry);
}

TEST(FetchLock, ThreadsOfOneProcessWaitForTheFetcher) {
  test::TempDir dir;
  RemoteFileEntry entry;
  makeStale(entry, dir, "shared.bin");
  std::atomic<int> claimed{0};
  std::vector<uint32_t> results(8, 0);
  // The fetcher finishes only once every thread has tried to claim: the
  // seven others all found the fetch under way.
  std::latch allClaimed(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      const FetchClaim claim = ClaimFetch(entry);
      allClaimed.count_down();
      if (claim == FetchClaim::Claimed) {
        ++claimed;
        allClaimed.wait();
        dir.write("shared.bin", test::toBytes("fetched"));
        entry.state = kRemoteValid;
        ReleaseFetch(entry);
        results[t] = kRemoteValid;
      } else {
        results[t] = WaitForFetcher(entry, claim);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(claimed.load(), 1);
  for (uint32_t result : results) EXPECT_EQ(result, kRemoteValid);
  EXPECT_FALSE(fs::exists(entry.localPath + ".lock"));
}

TEST(FetchLock, WaitingEndsAtTheLimit) {
  test::TempDir dir;
  RemoteFileEntry entry;
  makeStale(entry, dir, "slow.bin");
  ASSERT_EQ(ClaimFetch(entry), FetchClaim::Claimed);
  uint32_t clock = 0;
  int sleeps = 0;
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.now = [&] { return clock; };
  timing.sleep = [&](uint32_t ms) {
    clock += 1000;
    ++sleeps;
  };
  timing.waitLimitMs = 10000;
  test::CaptureAppender log(LOG_ERROR);
  EXPECT_EQ(WaitForFetcher(entry, FetchClaim::FetchedInProcess, timing), kRemoteFailed);
  EXPECT_EQ(sleeps, 10);
  EXPECT_TRUE(log.contains("waited 10000 ms for the fetch of " + entry.localPath + ", giving up"));
  // The fetcher's own lock file is not touched by the waiter.
  EXPECT_TRUE(platform::lockFileHeld((entry.localPath + ".lock").c_str()));
  ReleaseFetch(entry);
}

TEST(FetchLock, AnotherProcessFetchesWhileThisOneWaits) {
  test::TempDir dir;
  RemoteFileEntry entry;
  makeStale(entry, dir, "data/two.bin");
  ChildProcess child([&](ChildProcess& self) {
    RemoteFileEntry own;
    makeStale(own, dir, "data/two.bin");
    if (ClaimFetch(own) != FetchClaim::Claimed) _exit(2);
    self.tellParent();
    if (!self.awaitParent()) _exit(4);
    dir.write("data/two.bin", test::toBytes("from the other process"));
    own.state = kRemoteValid;
    ReleaseFetch(own);
  });
  ASSERT_TRUE(child.awaitChild());
  ASSERT_EQ(ClaimFetch(entry), FetchClaim::FetchedByOtherProcess);
  EXPECT_EQ(entry.state.load(), kRemoteFetching);
  EXPECT_EQ(lockPathOf(entry), entry.localPath + ".lock");
  child.tellChild();
  EXPECT_EQ(WaitForFetcher(entry, FetchClaim::FetchedByOtherProcess), kRemoteValid);
  EXPECT_TRUE(lockPathOf(entry).empty());
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.sanitizerReport(), "");
  EXPECT_EQ(test::toText(test::TempDir::readBytes(entry.localPath)), "from the other process");
}

TEST(FetchLock, AHolderThatEndedWithoutReleasingIsNotWaitedFor) {
  test::TempDir dir;
  RemoteFileEntry entry;
  makeStale(entry, dir, "lost.bin");
  ChildProcess child([&](ChildProcess& self) {
    RemoteFileEntry own;
    makeStale(own, dir, "lost.bin");
    if (ClaimFetch(own) != FetchClaim::Claimed) _exit(2);
    self.tellParent();
    if (!self.awaitParent()) _exit(4);
    _exit(0);  // ends holding the lock: the system drops it, the file stays
  });
  ASSERT_TRUE(child.awaitChild());
  ASSERT_EQ(ClaimFetch(entry), FetchClaim::FetchedByOtherProcess);
  child.tellChild();
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.sanitizerReport(), "");
  EXPECT_TRUE(fs::exists(entry.localPath + ".lock"));
  EXPECT_EQ(WaitForFetcher(entry, FetchClaim::FetchedByOtherProcess), kRemoteFailed);
  EXPECT_FALSE(fs::exists(entry.localPath + ".lock"));
}

}  // namespace
}  // namespace orvix::kernel
