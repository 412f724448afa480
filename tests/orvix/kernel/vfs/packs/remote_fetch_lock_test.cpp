#include "orvix/kernel/vfs/remote_fetch_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <utility>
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

// Timing whose step hook runs the given action once, at the given step.
FetchLockTiming atStep(FetchLockStep when, std::function<void()> action) {
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.step = [when, action = std::move(action), done = false](FetchLockStep step) mutable {
    if (step != when || done) return;
    done = true;
    action();
  };
  return timing;
}

// Each entry below stands for another process fetching the same copy (the
// locks belong to open files, so entries of one process exclude each other
// as processes do).
struct Claimer {
  RemoteFileEntry entry;
  FetchClaim claim = FetchClaim::FetchedInProcess;

  Claimer(const test::TempDir& dir, const std::string& name) { makeStale(entry, dir, name); }
  void tryClaim(const FetchLockTiming& timing = DefaultFetchLockTiming()) {
    claim = ClaimFetch(entry, timing);
  }
  bool fetches() const { return claim == FetchClaim::Claimed; }
  // A claimer's lock guards the copy only while others open that same file.
  bool holdsTheVisibleLockFile() {
    const std::string lockPath = entry.localPath + ".lock";
    return entry.lockFile.isOpen() && entry.lockFile.isNamedBy(lockPath.c_str()) &&
           platform::lockFileHeld(lockPath.c_str());
  }
};

// A claimer B that comes in at any point of the first fetcher's release, and
// a claimer C after it: only one of the two fetches, on the lock file others
// see.
TEST(FetchLock, AClaimDuringAReleaseLeavesOneFetcher) {
  const std::pair<FetchLockStep, const char*> steps[] = {
      {FetchLockStep::ReleaseDeleted, "after the delete"},
      {FetchLockStep::ReleaseUnlocked, "after the unlock"},
  };
  for (const auto& [step, when] : steps) {
    SCOPED_TRACE(when);
    test::TempDir dir;
    Claimer a(dir, "copy.bin"), b(dir, "copy.bin"), c(dir, "copy.bin");
    a.tryClaim();
    ASSERT_TRUE(a.fetches());
    a.entry.state = kRemoteValid;
    ReleaseFetch(a.entry, atStep(step, [&] { b.tryClaim(); }));
    c.tryClaim();
    EXPECT_TRUE(b.fetches());
    EXPECT_FALSE(c.fetches());
    EXPECT_TRUE(b.holdsTheVisibleLockFile());
    ReleaseFetch(b.entry);
    EXPECT_FALSE(fs::exists(b.entry.localPath + ".lock"));
  }
}

// B opens the lock file while A holds it and locks it only after A's
// release deleted it: B opens the path again rather than fetch under a lock
// nobody else can see.
TEST(FetchLock, AClaimThatLockedADeletedFileOpensThePathAgain) {
  test::TempDir dir;
  Claimer a(dir, "copy.bin"), b(dir, "copy.bin"), c(dir, "copy.bin");
  a.tryClaim();
  ASSERT_TRUE(a.fetches());
  b.tryClaim(atStep(FetchLockStep::ClaimOpened, [&] {
    a.entry.state = kRemoteValid;
    ReleaseFetch(a.entry);
  }));
  c.tryClaim();
  EXPECT_TRUE(b.fetches());
  EXPECT_FALSE(c.fetches());
  EXPECT_TRUE(b.holdsTheVisibleLockFile());
  ReleaseFetch(b.entry);
}

// A path that is taken away under every claim gives up after the bounded
// tries and leaves the fetch to the others, holding nothing.
TEST(FetchLock, AClaimWhoseLockFileKeepsGoingStopsTrying) {
  test::TempDir dir;
  Claimer b(dir, "copy.bin");
  FetchLockTiming timing = DefaultFetchLockTiming();
  timing.replacedRetries = 3;
  int opened = 0;
  timing.step = [&](FetchLockStep step) {
    if (step != FetchLockStep::ClaimOpened) return;
    ++opened;
    fs::remove(b.entry.localPath + ".lock");
  };
  test::CaptureAppender log(LOG_ERROR);
  b.tryClaim(timing);
  EXPECT_EQ(b.claim, FetchClaim::FetchedByOtherProcess);
  EXPECT_EQ(opened, 3);
  EXPECT_FALSE(b.entry.lockFile.isOpen());
  EXPECT_TRUE(log.contains("lock file " + b.entry.localPath +
                           ".lock replaced 3 times while being locked, left to the others"));
  EXPECT_EQ(lockPathOf(b.entry), b.entry.localPath + ".lock");
}

// The release deletes the lock file before it lets the lock go: a waiter
// sees the fetch end as soon as the file is gone.
TEST(FetchLock, AWaiterSeesTheFetchEndOnceTheLockFileIsGone) {
  test::TempDir dir;
  Claimer a(dir, "copy.bin"), w(dir, "copy.bin");
  a.tryClaim();
  ASSERT_TRUE(a.fetches());
  w.tryClaim();
  ASSERT_EQ(w.claim, FetchClaim::FetchedByOtherProcess);
  dir.write("copy.bin", test::toBytes("fetched"));
  a.entry.state = kRemoteValid;
  uint32_t waited = kRemoteFetching;
  FetchLockTiming noSleep = DefaultFetchLockTiming();
  noSleep.sleep = [](uint32_t) { ADD_FAILURE() << "the waiter slept though the file was gone"; };
  ReleaseFetch(a.entry, atStep(FetchLockStep::ReleaseDeleted, [&] {
                 EXPECT_TRUE(a.entry.lockFile.isOpen());
                 waited = WaitForFetcher(w.entry, w.claim, noSleep);
               }));
  EXPECT_EQ(waited, kRemoteValid);
}

// A lock file whose holder ended is cleared by a waiter only under a lock
// of its own: a claimer C that took the file in the meantime keeps it, the
// waiter waits for C, and a later claimer D does not fetch too.
TEST(FetchLock, AWaiterClearingALeftLockFileSparesANewClaimersFile) {
  test::TempDir dir;
  Claimer w(dir, "copy.bin"), c(dir, "copy.bin"), d(dir, "copy.bin");
  const std::string lockPath = w.entry.localPath + ".lock";
  dir.write("copy.bin.lock", test::toBytes(""));  // its holder ended without removing it
  w.entry.state = kRemoteFetching;
  {
    std::lock_guard<std::mutex> guard(w.entry.lockGuard);
    w.entry.lockPath = lockPath;
  }
  FetchLockTiming timing = atStep(FetchLockStep::OrphanFound, [&] { c.tryClaim(); });
  int sleeps = 0;
  bool cVisible = false;
  timing.sleep = [&](uint32_t) {
    // The waiter waits for C; D comes in while C fetches, then C ends.
    ++sleeps;
    cVisible = c.holdsTheVisibleLockFile();
    d.tryClaim();
    dir.write("copy.bin", test::toBytes("fetched by C"));
    c.entry.state = kRemoteValid;
    ReleaseFetch(c.entry);
  };
  EXPECT_EQ(WaitForFetcher(w.entry, FetchClaim::FetchedByOtherProcess, timing), kRemoteValid);
  EXPECT_EQ(sleeps, 1);
  EXPECT_TRUE(c.fetches());
  EXPECT_TRUE(cVisible);
  EXPECT_EQ(d.claim, FetchClaim::FetchedByOtherProcess);
  EXPECT_FALSE(fs::exists(lockPath));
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
