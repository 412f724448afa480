#include "orvix/kernel/vfs/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/handles.h"

namespace {

using namespace orvix::kernel;

constexpr uint32_t kLongWait = 10000;

// Jobs record their number in running order; a job may first announce that
// it started and wait at a gate.
struct Board {
  Board()
      : started(platform::createEvent(true, false)),
        gate(platform::createEvent(true, false)),
        done(platform::createEvent(true, false)) {}
  ~Board() {
    platform::closeHandle(started);
    platform::closeHandle(gate);
    platform::closeHandle(done);
  }
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> finished{0};
  int expected = 0;
  platform::Handle started, gate, done;
};

struct Ticket {
  Board* board;
  int number;
};

// Once the last job has counted itself the test may end and take the board
// and the tickets with it, so nothing of them is read after the count.
void recordJob(void* argument) {
  auto* ticket = static_cast<Ticket*>(argument);
  Board* board = ticket->board;
  const int expected = board->expected;
  const platform::Handle done = board->done;
  {
    std::lock_guard<std::mutex> guard(board->mutex);
    board->order.push_back(ticket->number);
  }
  if (++board->finished == expected) platform::setEvent(done);
}

void gatedJob(void* argument) {
  auto* ticket = static_cast<Ticket*>(argument);
  platform::setEvent(ticket->board->started);
  platform::waitForObjects(&ticket->board->gate, 1, false, platform::Infinite);
  recordJob(argument);
}

bool waitFor(platform::Handle handle) {
  return platform::waitForObjects(&handle, 1, false, kLongWait) == platform::WaitObject0;
}

// The pool's clock in a test: a timed wait of a worker (idle or pausing)
// ends when a waker is signalled, and times out only when the test says so.
class ManualTimeouts {
 public:
  ManualTimeouts() : expiry_(platform::createSemaphore(0, 1000)) {}
  ~ManualTimeouts() { platform::closeHandle(expiry_); }

  ThreadPool::TimedWait wait() {
    return [this](const platform::Handle* handles, size_t count, uint32_t timeoutMs) {
      std::vector<platform::Handle> wakers(handles, handles + count);
      wakers.push_back(expiry_);
      {
        std::lock_guard<std::mutex> guard(mutex_);
        ++parked_;
        timeouts_.push_back(timeoutMs);
      }
      parkedChanged_.notify_all();
      const uint32_t woke =
          platform::waitForObjects(wakers.data(), wakers.size(), false, platform::Infinite);
      return woke == platform::WaitObject0 + count ? platform::WaitTimeout : woke;
    };
  }
  // Blocks until timed waits have begun count times in all.
  void awaitParked(int count) {
    std::unique_lock<std::mutex> guard(mutex_);
    parkedChanged_.wait(guard, [&] { return parked_ >= count; });
  }
  // The time-out of one waiting (or the next) timed wait passes.
  void expireOne() { platform::releaseSemaphore(expiry_, 1, nullptr); }
  std::vector<uint32_t> timeouts() {
    std::lock_guard<std::mutex> guard(mutex_);
    return timeouts_;
  }

 private:
  platform::Handle expiry_;
  std::mutex mutex_;
  std::condition_variable parkedChanged_;
  int parked_ = 0;
  std::vector<uint32_t> timeouts_;
};

// Set by the worker exit hook, after the ending worker left the pool's list.
platform::Handle workerEnded = 0;
void noteWorkerEnded() { platform::setEvent(workerEnded); }

TEST(ThreadPool, HigherPriorityFirstThenNewestFirst) {
  ThreadPool pool(1, kLongWait, 0);
  Board board;
  board.expected = 5;
  Ticket blocker{&board, 0}, firstFive{&board, 1}, one{&board, 2}, secondFive{&board, 3},
      nine{&board, 4};
  pool.addJob(&gatedJob, &blocker, 0);
  ASSERT_TRUE(waitFor(board.started));  // the only worker is busy from here on
  pool.addJob(&recordJob, &firstFive, 5);
  pool.addJob(&recordJob, &one, 1);
  pool.addJob(&recordJob, &secondFive, 5);
  pool.addJob(&recordJob, &nine, 9);
  EXPECT_EQ(pool.workerCount(), 1u);
  EXPECT_EQ(pool.queuedJobs(), 4u);
  platform::setEvent(board.gate);
  ASSERT_TRUE(waitFor(board.done));
  EXPECT_EQ(board.order, (std::vector<int>{0, 4, 3, 1, 2}));
}

TEST(ThreadPool, IdleWorkerTakesTheNextJob) {
  ThreadPool pool(4, kLongWait, 0);
  Board board;
  board.expected = 1;
  Ticket first{&board, 1}, second{&board, 2};
  pool.addJob(&recordJob, &first, 0);
  ASSERT_TRUE(waitFor(board.done));
  EXPECT_EQ(pool.workerCount(), 1u);
  platform::resetEvent(board.done);
  board.expected = 2;
  pool.addJob(&recordJob, &second, 0);  // the queue was empty and a worker exists
  EXPECT_EQ(pool.workerCount(), 1u);
  ASSERT_TRUE(waitFor(board.done));
}

TEST(ThreadPool, BusyQueueStartsWorkersUpToTheLimit) {
  ThreadPool pool(3, kLongWait, 0);
  Board board;
  board.expected = 11;
  std::vector<Ticket> tickets;
  for (int i = 0; i < 11; ++i) tickets.push_back({&board, i});
  for (Ticket& ticket : tickets) {
    pool.addJob(&gatedJob, &ticket, 0);
    EXPECT_LE(pool.workerCount(), 3u);
  }
  EXPECT_EQ(pool.workerCount(), 3u);
  platform::setEvent(board.gate);
  ASSERT_TRUE(waitFor(board.done));
  EXPECT_EQ(board.order.size(), 11u);
}

TEST(ThreadPool, IdleWorkersEndAndNewOnesStart) {
  workerEnded = platform::createEvent(true, false);
  ThreadPool::setWorkerExitHook(&noteWorkerEnded);
  ManualTimeouts clock;
  ThreadPool pool(2, 30, 0);
  pool.setTimedWait(clock.wait());
  Board board;
  board.expected = 1;
  Ticket first{&board, 1}, second{&board, 2};
  pool.addJob(&recordJob, &first, 0);
  ASSERT_TRUE(waitFor(board.done));
  clock.awaitParked(2);               // waited for its first job, then idle after it
  EXPECT_EQ(pool.workerCount(), 1u);  // idle, but its time-out has not passed
  EXPECT_EQ(clock.timeouts(), (std::vector<uint32_t>{30, 30}));
  clock.expireOne();
  ASSERT_TRUE(waitFor(workerEnded));
  ThreadPool::setWorkerExitHook(nullptr);
  platform::closeHandle(workerEnded);
  EXPECT_EQ(pool.workerCount(), 0u);
  platform::resetEvent(board.done);
  board.expected = 2;
  pool.addJob(&recordJob, &second, 0);
  EXPECT_EQ(pool.workerCount(), 1u);
  ASSERT_TRUE(waitFor(board.done));
}

TEST(ThreadPool, ClearLetsTheRunningJobFinishAndDropsTheQueue) {
  // The pause after each job, whose time-out never passes here, keeps the
  // worker from taking queued jobs before clear stops it.
  ManualTimeouts clock;
  ThreadPool pool(1, kLongWait, kLongWait);
  pool.setTimedWait(clock.wait());
  Board board;
  board.expected = 1;
  Ticket running{&board, 0}, queued[3] = {{&board, 1}, {&board, 2}, {&board, 3}};
  pool.addJob(&gatedJob, &running, 0);
  ASSERT_TRUE(waitFor(board.started));
  for (Ticket& ticket : queued) pool.addJob(&recordJob, &ticket, 0);
  platform::setEvent(board.gate);
  pool.clear();  // joins: the running job is done when clear returns
  EXPECT_EQ(board.order, (std::vector<int>{0}));
  EXPECT_EQ(pool.workerCount(), 0u);
  EXPECT_EQ(pool.queuedJobs(), 0u);
  // The pool works again after a clear.
  platform::resetEvent(board.done);
  board.expected = 2;
  pool.addJob(&recordJob, &queued[0], 0);
  ASSERT_TRUE(waitFor(board.done));
}

TEST(ThreadPool, DestructionJoinsWithoutRunningQueuedJobs) {
  Board board;
  board.expected = 1;
  Ticket running{&board, 0}, queued{&board, 1};
  ManualTimeouts clock;
  {
    ThreadPool pool(1, kLongWait, kLongWait);
    pool.setTimedWait(clock.wait());  // the pause after a job does not pass
    pool.addJob(&gatedJob, &running, 0);
    ASSERT_TRUE(waitFor(board.started));
    pool.addJob(&recordJob, &queued, 0);
    pool.addJob(nullptr, nullptr, 0);  // ignored
    EXPECT_EQ(pool.queuedJobs(), 1u);
    platform::setEvent(board.gate);
  }
  EXPECT_EQ(board.order, (std::vector<int>{0}));
}

// A job that queues another keeps the pool busy: waitUntilIdle returns only
// once both have run, and at once on a pool whose queue was dropped.
struct Chain {
  ThreadPool* pool;
  Ticket first, second;
};
void chainJob(void* argument) {
  auto* chain = static_cast<Chain*>(argument);
  chain->pool->addJob(&recordJob, &chain->second, 0);
  recordJob(&chain->first);
}

TEST(ThreadPool, WaitUntilIdleCoversJobsQueuedByJobs) {
  ThreadPool pool(1, kLongWait, 0);
  Board board;
  board.expected = 3;
  Chain chain{&pool, {&board, 1}, {&board, 2}};
  Ticket gated{&board, 0};
  pool.addJob(&gatedJob, &gated, 0);
  ASSERT_TRUE(waitFor(board.started));
  pool.addJob(&chainJob, &chain, 0);
  platform::setEvent(board.gate);
  pool.waitUntilIdle();
  {
    std::lock_guard<std::mutex> guard(board.mutex);
    EXPECT_EQ(board.order, (std::vector<int>{0, 1, 2}));
  }
  EXPECT_EQ(pool.queuedJobs(), 0u);

  ManualTimeouts clock;
  ThreadPool dropping(1, kLongWait, kLongWait);
  dropping.setTimedWait(clock.wait());
  platform::resetEvent(board.started);
  platform::resetEvent(board.gate);
  dropping.addJob(&gatedJob, &gated, 0);
  ASSERT_TRUE(waitFor(board.started));
  dropping.addJob(&recordJob, &chain.first, 0);
  platform::setEvent(board.gate);
  dropping.clear();  // the queued job is dropped, not run
  dropping.waitUntilIdle();
}

TEST(ThreadPool, ZeroMeansThirtyTwo) {
  ThreadPool pool(0);
  EXPECT_EQ(pool.maxWorkers(), 32u);
  EXPECT_EQ(GlobalThreadPool().maxWorkers(), 32u);
}

}  // namespace

namespace {

void countDiscard(void* argument) { ++*static_cast<int*>(argument); }

TEST(ThreadPool, DroppedJobsReleaseTheirArguments) {
  Board board;
  board.expected = 1;
  Ticket running{&board, 0};
  int discarded = 0;
  ManualTimeouts clock;
  {
    ThreadPool pool(1, kLongWait, kLongWait);
    pool.setTimedWait(clock.wait());  // the pause after a job does not pass
    pool.addJob(&gatedJob, &running, 0);
    ASSERT_TRUE(waitFor(board.started));
    pool.addJob(&countDiscard, &discarded, 3, &countDiscard);
    pool.addJob(&countDiscard, &discarded, 4, &countDiscard);
    pool.addJob(&recordJob, &running, 5);  // no discard function: just dropped
    platform::setEvent(board.gate);
  }
  EXPECT_EQ(discarded, 2);
}

}  // namespace

namespace {

std::mutex exitMutex;
std::set<uint32_t> exitedThreads;
void recordExit() {
  std::lock_guard<std::mutex> guard(exitMutex);
  exitedThreads.insert(platform::currentThreadId());
}

std::mutex workerMutex;
std::condition_variable workerJoined;
std::set<uint32_t> workerThreads;
void gatedJobNotingThread(void* argument) {
  {
    std::lock_guard<std::mutex> guard(workerMutex);
    workerThreads.insert(platform::currentThreadId());
  }
  workerJoined.notify_all();
  gatedJob(argument);
}

TEST(ThreadPool, ExitHookRunsOnEveryEndingWorker) {
  workerThreads.clear();
  ThreadPool::setWorkerExitHook(&recordExit);
  {
    ThreadPool pool(2, kLongWait, 0);
    Board board;
    board.expected = 3;
    Ticket tickets[3] = {{&board, 0}, {&board, 1}, {&board, 2}};
    for (Ticket& ticket : tickets) pool.addJob(&gatedJobNotingThread, &ticket, 0);
    EXPECT_EQ(pool.workerCount(), 2u);
    // Both workers hold a job at the gate before it opens.
    {
      std::unique_lock<std::mutex> guard(workerMutex);
      workerJoined.wait(guard, [] { return workerThreads.size() == 2; });
    }
    platform::setEvent(board.gate);
    ASSERT_TRUE(waitFor(board.done));
  }  // joined: both hooks have run
  ThreadPool::setWorkerExitHook(nullptr);
  std::lock_guard<std::mutex> guard(exitMutex);
  EXPECT_EQ(workerThreads.size(), 2u);
  for (uint32_t id : workerThreads) EXPECT_EQ(exitedThreads.count(id), 1u) << id;
}

}  // namespace
