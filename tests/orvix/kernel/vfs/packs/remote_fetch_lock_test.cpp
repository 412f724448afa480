#include "orvix/kernel/vfs/remote_fetch_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <set>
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

// Whether another open file (of any process) holds the byte of the entry's
// local copy.
bool copyLocked(const RemoteFileEntry& entry) {
  return platform::lockFileHeld(FetchLockPathOf(entry.localPath).c_str(),
                                FetchLockByteOf(entry.localPath));
}

// The other process's side: claims the copy, tells the parent, and writes
// and releases it once the parent says so.
void fetchInChild(ChildProcess& self, const test::TempDir& dir, const std::string& name,
                  const std::string& text) {
  RemoteFileEntry own;
  makeStale(own, dir, name);
  if (ClaimFetch(own) != FetchClaim::Claimed) _exit(2);
  self.tellParent();
  if (!self.awaitParent()) _exit(4);
  dir.write(name, test::toBytes(text));
  own.state = kRemoteValid;
  ReleaseFetch(own);
}

TEST(FetchLock, OneThreadClaimsAndTheReleaseFreesTheCopy) {
  test::TempDir dir;
  RemoteFileEntry entry;
  makeStale(entry, dir, "deep/folders/a.bin");
  ASSERT_EQ(ClaimFetch(entry), FetchClaim::Claimed);
  const std::string lockPath = dir.file("deep/folders/.fetch-lock");
  EXPECT_EQ(FetchLockPathOf(entry.localPath), lockPath);
  EXPECT_EQ(lockPathOf(entry), lockPath);
  EXPECT_TRUE(copyLocked(entry));
  EXPECT_EQ(entry.state.load(), kRemoteFetching);
  EXPECT_EQ(ClaimFetch(entry), FetchClaim::FetchedInProcess);
  ReleaseFetch(entry);
  EXPECT_FALSE(copyLocked(entry));
  EXPECT_TRUE(lockPathOf(entry).empty());
  // The folder's lock file stays for the next fetch; no file of the copy's
  // own is made beside it.
  EXPECT_TRUE(fs::exists(lockPath));
  EXPECT_FALSE(fs::exists(entry.localPath + ".lock"));
}

// The byte is the name's within its folder: the same name in two folders,
// or two names in one folder, are two locks.
TEST(FetchLock, EachCopyOfAFolderHasAByteOfItsOwn) {
  EXPECT_EQ(FetchLockByteOf("/x/a.bin"), FetchLockByteOf("/y/a.bin"));
  EXPECT_NE(FetchLockPathOf("/x/a.bin"), FetchLockPathOf("/y/a.bin"));
  std::set<uint64_t> bytes;
  for (const char* name : {"/x/a.bin", "/x/b.bin", "/x/a.bim", "/x/A.bin", "/x/ab.in", "/x/"})
    EXPECT_TRUE(bytes.insert(FetchLockByteOf(name)).second) << name;
  for (uint64_t byte : bytes) EXPECT_LT(byte, platform::LockFile::kLockBytes);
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
    EXPECT_FALSE(fs::exists(FetchLockPathOf(entry.localPath)));
  }
}

TEST(FetchLock, ALockFileThatCannotBeMadeLeavesTheStateToGuard) {
  test::TempDir dir;
  dir.write("file", test::toBytes("x"));
  RemoteFileEntry entry;
  makeStale(entry, dir, "file/a.bin");  // a file where a folder should be
  test::CaptureAppender log(LOG_ERROR);
  EXPECT_EQ(ClaimFetch(entry), FetchClaim::Claimed);
  EXPECT_TRUE(log.contains("open lock file " + dir.file("file/.fetch-lock") +
                           " failed, error=" + std::to_string(ENOTDIR)));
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
  EXPECT_FALSE(copyLocked(entry));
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
  // The fetcher's own lock is not touched by the waiter.
  EXPECT_TRUE(copyLocked(entry));
  ReleaseFetch(entry);
}

TEST(FetchLock, AnotherProcessFetchesWhileThisOneWaits) {
  test::TempDir dir;
  RemoteFileEntry entry;
  makeStale(entry, dir, "data/two.bin");
  ChildProcess child([&](ChildProcess& self) {
    fetchInChild(self, dir, "data/two.bin", "from the other process");
  });
  ASSERT_TRUE(child.awaitChild());
  ASSERT_EQ(ClaimFetch(entry), FetchClaim::FetchedByOtherProcess);
  EXPECT_EQ(entry.state.load(), kRemoteFetching);
  EXPECT_EQ(lockPathOf(entry), FetchLockPathOf(entry.localPath));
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
  EXPECT_FALSE(copyLocked(entry));  // the system dropped it with its holder
  EXPECT_EQ(WaitForFetcher(entry, FetchClaim::FetchedByOtherProcess), kRemoteFailed);
  EXPECT_TRUE(fs::exists(FetchLockPathOf(entry.localPath)));  // kept for the next fetch
}

// Two processes fetch two files of one folder at once: the folder's one lock
// file keeps them from a shared copy only. The child holds a.bin; this
// process gets b.bin and c.bin, and waits for a.bin.
TEST(FetchLock, ProcessesShareAFolderButNeverACopy) {
  test::TempDir dir;
  ChildProcess child(
      [&](ChildProcess& self) { fetchInChild(self, dir, "data/a.bin", "a from the child"); });
  ASSERT_TRUE(child.awaitChild());
  struct Case {
    const char* name;
    FetchClaim claim;
  };
  const Case cases[] = {{"data/b.bin", FetchClaim::Claimed},
                        {"data/a.bin", FetchClaim::FetchedByOtherProcess},
                        {"data/c.bin", FetchClaim::Claimed}};
  RemoteFileEntry entries[3];
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].name);
    makeStale(entries[i], dir, cases[i].name);
    EXPECT_EQ(ClaimFetch(entries[i]), cases[i].claim);
  }
  // The child's copy stays locked while this process holds its own two.
  child.tellChild();
  EXPECT_EQ(WaitForFetcher(entries[1], FetchClaim::FetchedByOtherProcess), kRemoteValid);
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.sanitizerReport(), "");
  EXPECT_TRUE(copyLocked(entries[0]));
  EXPECT_TRUE(copyLocked(entries[2]));
  for (RemoteFileEntry* held : {&entries[0], &entries[2]}) {
    held->state = kRemoteFailed;
    ReleaseFetch(*held);
    EXPECT_FALSE(copyLocked(*held));
  }
  EXPECT_EQ(test::toText(test::TempDir::readBytes(dir.file("data/a.bin"))), "a from the child");
}

// Two stores of one process whose entries name the same local copy: the
// second waits for the first as for another process, and its wait ends only
// once the first has released the copy (here from inside the second's first
// pause, so the order is fixed).
TEST(FetchLock, EntriesOfTwoStoresNamingOneCopyWaitForEachOther) {
  test::TempDir dir;
  RemoteFileEntry first, second;
  makeStale(first, dir, "twice.bin");
  makeStale(second, dir, "twice.bin");
  ASSERT_EQ(ClaimFetch(first), FetchClaim::Claimed);
  ASSERT_EQ(ClaimFetch(second), FetchClaim::FetchedByOtherProcess);
  EXPECT_EQ(lockPathOf(second), FetchLockPathOf(second.localPath));
  int pauses = 0;
  bool lockedDuringPause = false;
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.sleep = [&](uint32_t) {
    if (++pauses > 1) return;
    lockedDuringPause = copyLocked(first);
    EXPECT_EQ(second.state.load(), kRemoteFetching);  // still waiting for the first
    dir.write("twice.bin", test::toBytes("fetched once"));
    first.state = kRemoteValid;
    ReleaseFetch(first);
  };
  EXPECT_EQ(WaitForFetcher(second, FetchClaim::FetchedByOtherProcess, timing), kRemoteValid);
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(lockedDuringPause);
  EXPECT_TRUE(lockPathOf(second).empty());
  // Both released: the copy can be claimed again, by either.
  second.state = kRemoteStale;
  EXPECT_EQ(ClaimFetch(second), FetchClaim::Claimed);
  ReleaseFetch(second);
  EXPECT_FALSE(copyLocked(second));
}

}  // namespace
}  // namespace orvix::kernel
