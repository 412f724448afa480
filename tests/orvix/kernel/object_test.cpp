// Reference counts, counted pointers, weak references and the identifier.
#include "orvix/kernel/object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

#include "object_fixture.h"
#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/weak_object_ref.h"
#include "platform/paths.h"
#include "platform/process_barrier.h"
#include "platform/single_thread.h"
#include "support/run_program.h"

namespace {

using namespace orvix::kernel;
using orvix::test::AttribProbe;
using orvix::test::KernelObjects;
using orvix::test::ProbeChild;
using orvix::utils::AutoRef;

using Objects = KernelObjects;

// Set for a run of this program whose weak locks take the way of a system
// without the process barrier: every locker slot written with an exchange.
constexpr const char* kWithoutBarrierVariable = "ORVIX_TEST_WITHOUT_PROCESS_BARRIER";

// Before any test, so before the first weak lock decides its way.
[[maybe_unused]] const bool g_withoutBarrier = [] {
  if (std::getenv(kWithoutBarrierVariable) == nullptr) return false;
  if (!platform::refuseProcessBarrier()) std::abort();  // too late: the run would test nothing
  return true;
}();

TEST_F(Objects, LastReleaseDestroysFactoryObjectAndWeakLocksToEmpty) {
  int destroyedBefore = ProbeChild::destroyed;
  AutorefObject object = q5Kernel_CreateObject("ProbeChild");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_STREQ(object->GetClassName(), "ProbeChild");

  WeakObjectRef weak(object);
  EXPECT_EQ(object->getRefCount(), 1) << "a weak reference holds no count";
  {
    AutorefObject locked = weak.lock();
    EXPECT_EQ(locked, object);
    EXPECT_EQ(object->getRefCount(), 2);
  }
  object.reset();
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 1);
  EXPECT_FALSE(weak.lock());
  EXPECT_FALSE(weak.empty()) << "the block outlives the object";
}

TEST_F(Objects, WeakReferencesShareOneBlockThatOutlivesTheObject) {
  AutorefObject object = q5Kernel_CreateObject("ProbeChild");
  WeakObjectRef first(object);
  WeakObjectRef second(object);
  WeakObjectRef copy = first;
  WeakObjectRef temporary(second);
  WeakObjectRef moved = std::move(temporary);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, copy);
  EXPECT_EQ(first, moved);
  EXPECT_FALSE(first < second || second < first);

  object.reset();
  for (const WeakObjectRef* weak : {&first, &second, &copy, &moved}) EXPECT_FALSE(weak->lock());
  // Dropping the holders one by one frees the block exactly once (ASan
  // reports a double free or a leak otherwise).
  first.reset();
  EXPECT_TRUE(first.empty());
  second = first;
  EXPECT_TRUE(second.empty());
  copy.reset();
  moved.reset();
}

TEST_F(Objects, EmptyWeakReferences) {
  WeakObjectRef none;
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.lock());
  WeakObjectRef fromEmpty{AutorefObject()};
  EXPECT_TRUE(fromEmpty.empty());
  EXPECT_EQ(none, fromEmpty);
}

TEST_F(Objects, DirectObjectSurvivesZeroAndItsOwnerDetachesWeakReferences) {
  WeakObjectRef weak;
  {
    ProbeChild member;  // made by its owner, not by the factory
    AutorefObject counted(&member);
    EXPECT_EQ(member.getRefCount(), 1);
    weak = WeakObjectRef(counted);
    counted.reset();
    EXPECT_EQ(member.getRefCount(), 0);
    member.setLevel(3);  // still alive
    AutorefObject again = weak.lock();
    ASSERT_TRUE(again);
    EXPECT_EQ(again.get(), &member);
  }
  EXPECT_FALSE(weak.lock());
}

TEST_F(Objects, DirectNamedObjectLeavesTheRegistryWhenDestroyed) {
  {
    ProbeChild member;
    member.SetObjectName("$Member");
    EXPECT_EQ(q5Kernel_FindObject("$Member").get(), &member);
    // Find added and dropped a reference; the member is left alone at zero.
    EXPECT_EQ(member.getRefCount(), 0);
  }
  EXPECT_FALSE(q5Kernel_FindObject("$Member"));
}

TEST_F(Objects, CountedPointerCopiesAndAssignments) {
  AutorefObject a = q5Kernel_CreateObject("ProbeChild");
  AutorefObject b = q5Kernel_CreateObject("ProbeChild");
  q5Object* first = a.get();
  q5Object* second = b.get();

  AutorefObject copy(a);
  EXPECT_EQ(first->getRefCount(), 2);
  const AutorefObject& same = copy;
  copy = same;  // self-assignment keeps the object
  copy = copy.get();
  EXPECT_EQ(first->getRefCount(), 2);

  int destroyedBefore = ProbeChild::destroyed;
  a = b;  // first is still held by copy
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore);
  EXPECT_EQ(second->getRefCount(), 2);
  copy = std::move(a);  // releases first, takes second without a count change
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 1);
  EXPECT_FALSE(a);
  EXPECT_EQ(second->getRefCount(), 2);
  copy = nullptr;
  EXPECT_EQ(second->getRefCount(), 1);
}

TEST_F(Objects, AssignmentAddsToTheNewObjectBeforeReleasingTheOld) {
  // The only reference to the inner object is held by the outer one, so
  // releasing the outer first would destroy the inner too.
  AutoRef<ProbeChild> outer = create<ProbeChild>("ProbeChild");
  AutoRef<ProbeChild> innerRef = create<ProbeChild>("ProbeChild");
  ProbeChild* inner = innerRef.get();
  outer->setNext(AutorefObject(innerRef));
  innerRef.reset();
  ASSERT_EQ(inner->getRefCount(), 1);

  AutoRef<ProbeChild> holder = outer;
  outer.reset();
  int destroyedBefore = ProbeChild::destroyed;
  holder = inner;
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 1);
  EXPECT_EQ(holder.get(), inner);
  EXPECT_EQ(inner->getRefCount(), 1);
}

TEST_F(Objects, DestructorMayReleaseHeldObjectsInsideTheLock) {
  int destroyedBefore = ProbeChild::destroyed;
  AutoRef<ProbeChild> head = create<ProbeChild>("ProbeChild");
  AutoRef<ProbeChild> middle = create<ProbeChild>("ProbeChild");
  AutoRef<ProbeChild> tail = create<ProbeChild>("ProbeChild");
  head->setNext(AutorefObject(middle));
  middle->setNext(AutorefObject(tail));
  middle.reset();
  tail.reset();
  head.reset();
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 3);
}

TEST_F(Objects, TypedConversionChecksTheDynamicType) {
  AutorefObject child = q5Kernel_CreateObject("ProbeChild");
  AutorefObject probe = q5Kernel_CreateObject("AttribProbe");

  AutoRef<AttribProbe> typed(child);
  EXPECT_FALSE(typed) << "a ProbeChild is not an AttribProbe";
  EXPECT_EQ(child->getRefCount(), 1);

  typed = probe;
  ASSERT_TRUE(typed);
  EXPECT_EQ(probe->getRefCount(), 2);

  typed = child;  // not a probe: empty, and the probe is released
  EXPECT_FALSE(typed);
  EXPECT_EQ(probe->getRefCount(), 1);

  AutorefObject back{AutoRef<AttribProbe>(probe)};
  EXPECT_EQ(back, probe);
}

// While the process runs one thread (as under ctest, one test to a
// process) a release above one skips the locked instruction; counts, the
// destroy and weak locks stay exact then and while another thread runs.
TEST_F(Objects, CountsAndWeakLocksAreExactWithOneThreadAndWithMore) {
  const auto countLockAndDestroy = [] {
    const int destroyedBefore = ProbeChild::destroyed;
    AutorefObject object = q5Kernel_CreateObject("ProbeChild");
    q5Object* raw = object.get();
    WeakObjectRef weak(object);
    EXPECT_EQ(raw->addRef(), 2);
    {
      AutorefObject locked = weak.lock();
      EXPECT_EQ(locked, object);
      EXPECT_EQ(raw->getRefCount(), 3);
    }
    EXPECT_EQ(raw->release(), 1);
    object.reset();
    EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 1);
    EXPECT_FALSE(weak.lock());
  };
  {
    SCOPED_TRACE(platform::processIsSingleThreaded() ? "one thread" : "threads already started");
    countLockAndDestroy();
  }
  std::latch finished(1);
  std::thread other([&] { finished.wait(); });
  EXPECT_FALSE(platform::processIsSingleThreaded());
  {
    SCOPED_TRACE("another thread running");
    countLockAndDestroy();
  }
  finished.count_down();
  other.join();
}

// Set for a run of this program that starts with one thread, so that the
// first thread start happens inside the test.
constexpr const char* kFreshProcessVariable = "ORVIX_TEST_FRESH_PROCESS";

// References taken and dropped on another thread are counted atomically,
// also against the first thread counting the same object at that moment,
// and also in the first round, where the process ran one thread (and the
// first thread counted without the locked instruction) until the other
// started. Both sides start each round at one latch; a plain increment on
// either side while both run loses counts. When earlier tests of this
// process have started threads already, a fresh run of this test alone
// takes the way from one thread to two.
TEST_F(Objects, CountsFromTwoThreadsAtOnceAreExact) {
  if (std::getenv(kFreshProcessVariable) != nullptr) {
    ASSERT_TRUE(platform::processIsSingleThreaded()) << "the fresh run started with threads";
  } else if (!platform::processIsSingleThreaded()) {
    const orvix::test::RunResult run = orvix::test::runWithEnvironment(
        {platform::programPath(), "--gtest_filter=Objects.CountsFromTwoThreadsAtOnceAreExact"},
        {{kFreshProcessVariable, "1"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
  }
  SCOPED_TRACE(platform::processIsSingleThreaded() ? "one thread at first"
                                                   : "threads already started");
  constexpr int kSteps = 20000;
  constexpr int kRounds = 3;
  struct Case {
    const char* name;
    bool firstAdds, otherAdds;  // each side adds kSteps references, or releases kSteps
  };
  const Case cases[] = {
      {"both add", true, true},
      {"the first adds, the other releases", true, false},
      {"the first releases, the other adds", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int destroyedBefore = ProbeChild::destroyed;
    AutorefObject object = q5Kernel_CreateObject("ProbeChild");
    q5Object* raw = object.get();
    const int adders = int{c.firstAdds} + int{c.otherAdds};
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kSteps * (2 - adders); ++i) raw->addRef();  // for the releasing side
      const int32_t before = raw->getRefCount();
      std::latch start(2);
      const auto count = [&](bool adds) {
        start.arrive_and_wait();
        for (int i = 0; i < kSteps; ++i) adds ? raw->addRef() : raw->release();
      };
      std::thread other(count, c.otherAdds);
      count(c.firstAdds);
      other.join();
      EXPECT_EQ(raw->getRefCount(), before + kSteps * (2 * adders - 2)) << "round " << round;
      while (raw->getRefCount() > 1) raw->release();
    }
    object.reset();
    EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 1);
  }
}

TEST_F(Objects, NamingKeepsOnlyTheLatestCopy) {
  AutorefObject object = q5Kernel_CreateObject("ProbeChild");
  object->SetObjectName("first");
  object->SetObjectName("second");
  EXPECT_STREQ(object->GetObjectName(), "second");
  EXPECT_FALSE(q5Kernel_FindObject("first"));
  EXPECT_EQ(q5Kernel_FindObject("second"), object);
  object->SetObjectName("");
  EXPECT_STREQ(object->GetObjectName(), "");
  EXPECT_FALSE(q5Kernel_FindObject("second"));
  object->SetObjectName(nullptr);
  EXPECT_STREQ(object->GetObjectName(), "");
}

TEST_F(Objects, ReleaseReturnsTheCountAfterTheDecrement) {
  AutorefObject object = q5Kernel_CreateObject("ProbeChild");
  q5Object* raw = object.get();
  EXPECT_EQ(raw->addRef(), 2);
  EXPECT_EQ(raw->addRef(), 3);
  EXPECT_EQ(raw->release(), 2);
  EXPECT_EQ(raw->release(), 1);
  int destroyedBefore = ProbeChild::destroyed;
  object.reset();
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 1);
}

// Locking threads race the owner's last release. Every lock either gets a
// live object (and its own reference keeps it alive while it is used) or
// nothing; each object is destroyed exactly once. A locker that revives an
// object and drops it again must not destroy it under the feet of the
// original releaser (ASan reports a use after free or a double destroy).
// The first locker holds its first lock until the owner has let go, so in
// every round a locker's reference outlives the owner's and its drop is the
// last release; the other lockers race the release freely. The waits give
// up the processor: with more threads than processors a spinning waiter
// held back the very thread it waited for until its time slice ran out.
TEST_F(Objects, WeakLockRacesTheLastRelease) {
  constexpr int kRounds = 400;
  constexpr int kLockers = 3;
  int destroyedBefore = ProbeChild::destroyed;
  std::atomic<int> liveLocks{0};
  std::atomic<int> badLocks{0};

  for (int round = 0; round < kRounds; ++round) {
    AutoRef<ProbeChild> owner = create<ProbeChild>("ProbeChild");
    owner->setLevel(42);
    WeakObjectRef weak(owner);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<bool> ownerGone{false};
    std::atomic<bool> held{false};
    std::vector<std::thread> lockers;
    for (int i = 0; i < kLockers; ++i) {
      lockers.emplace_back([&, i] {
        ready.fetch_add(1);
        while (!go.load()) {
          std::this_thread::yield();
        }
        if (i == 0) {
          AutoRef<ProbeChild> first(weak.lock());
          if (first && first->level() == 42) liveLocks.fetch_add(1);
          held.store(true);
          while (!ownerGone.load()) {
            std::this_thread::yield();
          }
        }
        // Lockers that keep overlapping could hold the object alive for
        // ever; once the owner is gone each takes at most one more lock.
        for (;;) {
          const bool ownerWasGone = ownerGone.load();
          AutoRef<ProbeChild> locked(weak.lock());
          if (!locked) break;
          if (locked->level() != 42 || locked->getRefCount() < 1) badLocks.fetch_add(1);
          liveLocks.fetch_add(1);
          if (ownerWasGone) break;
        }
      });
    }
    while (ready.load() < kLockers) {
      std::this_thread::yield();
    }
    go.store(true);
    while (!held.load()) {
      std::this_thread::yield();
    }
    owner.reset();
    ownerGone.store(true);
    for (auto& locker : lockers) locker.join();
    EXPECT_FALSE(weak.lock());
  }
  EXPECT_EQ(badLocks.load(), 0);
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + kRounds);
  EXPECT_GT(liveLocks.load(), 0) << "the lockers never overlapped the owner";
}

// Threads copy and drop counted pointers and weak references to shared
// objects, all starting at once; then the owners let go, and counts must
// end exactly at destruction.
TEST_F(Objects, CountsStayExactUnderConcurrentCopies) {
  constexpr int kObjects = 16;
  int destroyedBefore = ProbeChild::destroyed;
  std::vector<AutoRef<ProbeChild>> owners;
  std::vector<WeakObjectRef> weaks;
  for (int i = 0; i < kObjects; ++i) {
    owners.push_back(create<ProbeChild>("ProbeChild"));
    weaks.emplace_back(owners.back());
  }
  std::vector<std::thread> threads;
  std::latch started(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      started.arrive_and_wait();
      for (int n = 0; n < 2000; ++n) {
        const AutoRef<ProbeChild>& source = owners[(n + t) % kObjects];
        AutoRef<ProbeChild> copy = source;
        WeakObjectRef weak(copy);
        AutorefObject locked = weak.lock();
        EXPECT_EQ(locked.get(), copy.get());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (auto& owner : owners) EXPECT_EQ(owner->getRefCount(), 1);
  owners.clear();
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + kObjects);
  for (auto& weak : weaks) EXPECT_FALSE(weak.lock());
}

// Many threads lock weak references to many objects while the owners,
// spread over the same threads, let go at different passes: no lock ever
// hands out a dying or destroyed object (ASan: no use after free), each
// object is destroyed exactly once, and once the last owner is gone every
// lock comes back empty.
TEST_F(Objects, WeakLocksReleasesAndDestroysAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kObjects = 48;
  constexpr int kPasses = 120;
  const int destroyedBefore = ProbeChild::destroyed;
  std::vector<WeakObjectRef> weaks;
  std::vector<std::vector<AutoRef<ProbeChild>>> owned(kThreads);
  for (int i = 0; i < kObjects; ++i) {
    AutoRef<ProbeChild> object = create<ProbeChild>("ProbeChild");
    object->setLevel(42);
    weaks.emplace_back(object);
    for (int t = 0; t < kThreads; ++t)
      if (t == i % kThreads || (i + t) % 5 == 0) owned[t].push_back(object);
  }
  std::atomic<int> badLocks{0};
  std::atomic<int> liveLocks{0};
  std::latch started(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      started.arrive_and_wait();
      const int letGoAt = t * kPasses / kThreads;
      for (int pass = 0; pass < kPasses; ++pass) {
        if (pass == letGoAt) owned[t].clear();
        for (int n = 0; n < kObjects; ++n) {
          AutoRef<ProbeChild> locked(weaks[(n + t * 7) % kObjects].lock());
          if (!locked) continue;
          if (locked->level() != 42 || locked->getRefCount() < 1) badLocks.fetch_add(1);
          liveLocks.fetch_add(1);
        }
      }
      using weak_locking::LockerMode;
      EXPECT_EQ(weak_locking::t_locker.mode, platform::processBarrierAvailable()
                                                 ? LockerMode::kPlainStore
                                                 : LockerMode::kExchange);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(badLocks.load(), 0);
  EXPECT_GT(liveLocks.load(), 0);
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + kObjects);
  for (auto& weak : weaks) EXPECT_FALSE(weak.lock());
}

// The same where the system offers no process barrier: a run of this
// program in which the lockers write their slots with an exchange and the
// dying side has no barrier to call.
TEST_F(Objects, WeakLocksReleasesAndDestroysAtOnceWithoutTheProcessBarrier) {
  const orvix::test::RunResult run = orvix::test::runWithEnvironment(
      {platform::programPath(), "--gtest_filter=Objects.WeakLocksReleasesAndDestroysAtOnce"},
      {{kWithoutBarrierVariable, "1"}});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
}

// A weak lock made by a thread-local object's destructor, after the
// thread's own locker slot is gone, still reaches the living object.
struct LockAtThreadEnd {
  WeakObjectRef* weak = nullptr;
  std::atomic<int>* found = nullptr;
  ~LockAtThreadEnd() {
    if (weak != nullptr && weak->lock()) found->fetch_add(1);
  }
};

TEST_F(Objects, WeakLockInAThreadsLastDestructors) {
  AutoRef<ProbeChild> owner = create<ProbeChild>("ProbeChild");
  WeakObjectRef weak(owner);
  std::atomic<int> found{0};
  std::thread([&] {
    thread_local LockAtThreadEnd atEnd;  // made first, so destroyed after the slot
    atEnd.weak = &weak;
    atEnd.found = &found;
    EXPECT_TRUE(weak.lock());  // makes the thread's slot
  }).join();
  EXPECT_EQ(found.load(), 1);
}

TEST(BxMPID, OrderFollowsTheSecondWordFirst) {
  struct Case {
    bxMPID a, b;
    std::strong_ordering expected;
  };
  const Case cases[] = {
      {{5, 1}, {7, 0}, std::strong_ordering::greater},
      {{7, 0}, {5, 1}, std::strong_ordering::less},
      {{1, 2}, {3, 2}, std::strong_ordering::less},
      {{0xFFFFFFFFu, 0}, {0, 1}, std::strong_ordering::less},
      {{9, 9}, {9, 9}, std::strong_ordering::equal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a <=> c.b, c.expected) << c.a.key << "," << c.a.index;
    EXPECT_EQ(c.a == c.b, c.expected == std::strong_ordering::equal);
  }
  EXPECT_EQ((bxMPID{5, 1}.value()), 0x100000005ull);
  EXPECT_EQ(bxMPID::fromValue(0x100000005ull), (bxMPID{5, 1}));
}

}  // namespace
