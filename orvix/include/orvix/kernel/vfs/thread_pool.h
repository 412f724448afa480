#pragma once
// Workers started on demand that run queued jobs (a function and one
// argument) by priority: a larger priority runs earlier, and among equal
// priorities the most recently queued job runs first. A worker ends by
// itself after an idle time without work. Stopping (clear, destruction) is
// cooperative: a running job finishes, then its worker is joined.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "orvix/kernel/lock.h"
#include "platform/handles.h"

namespace orvix::kernel {

class ThreadPool : public LockCS {
 public:
  using JobFunction = void (*)(void* argument);

  // maxWorkers 0 means 32. The idle time-out ends a worker that got no job
  // for that long; the pause follows every job (it limits how fast one
  // worker drains the queue).
  explicit ThreadPool(uint32_t maxWorkers = 0, uint32_t idleTimeoutMs = 10000,
                      uint32_t pauseAfterJobMs = 100);
  // Drops queued jobs without running them and joins every worker. Must not
  // run on one of the pool's own workers.
  ~ThreadPool() override;

  // Queues a job; starts a worker unless an idle one will take it or the
  // limit is reached. A null function is ignored. A job dropped by clear or
  // the destructor gets its discard function (when given) instead, so that
  // it can release its argument.
  void addJob(JobFunction function, void* argument, int32_t priority,
              JobFunction discard = nullptr);
  // Stops and joins every worker and drops every queued job. Must not be
  // called from one of the pool's jobs.
  void clear();

  // Called on a worker thread just before it ends (idle or stopped): the
  // script runtime registers the release of the thread's own interpreter
  // state here. Null removes the hook.
  static void setWorkerExitHook(void (*hook)());

  // How a worker waits for its wakers with a time-out (the idle time-out and
  // the pause after a job); the answer is that of platform::waitForObjects
  // (any one handle). Tests hand in their own clock here, so that a time-out
  // passes when they say so. Set before the first job; null restores the
  // platform's wait.
  using TimedWait =
      std::function<uint32_t(const platform::Handle* handles, size_t count, uint32_t timeoutMs)>;
  void setTimedWait(TimedWait wait);
  // Called on the queuing thread at the end of every addJob, once the job is
  // queued and a worker is there to take it: a test holds the opener here
  // until the job has started. Null removes it.
  void setQueuedHook(std::function<void()> hook);

  // Blocks until no job is queued or running (a job that queues another
  // keeps the pool busy). Tests wait here for background work to be done
  // instead of polling for its effects. Must not be called from a job.
  void waitUntilIdle();

  uint32_t workerCount();
  uint32_t maxWorkers() const { return maxWorkers_; }
  size_t queuedJobs();

  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

 private:
  struct Job {
    JobFunction function;
    void* argument;
    JobFunction discard;
  };
  struct Worker {
    uint32_t id;
    platform::Handle handle;
  };

  static unsigned workerMain(void* pool);
  void runWorker();
  void stopWorkers();
  void joinExited();
  void finishJobs(size_t count);

  std::vector<Worker> workers_;
  std::vector<platform::Handle> exited_;  // ended by idleness, not yet joined
  uint32_t maxWorkers_;
  uint32_t idleTimeoutMs_;
  uint32_t pauseAfterJobMs_;
  TimedWait timedWait_;
  std::function<void()> queuedHook_;  // under the pool's lock
  std::multimap<int32_t, Job, std::greater<int32_t>> jobs_;
  platform::Handle semaphore_;
  platform::Handle stopEvent_;
  // Jobs queued or running, for waitUntilIdle.
  std::mutex idleMutex_;
  std::condition_variable idle_;
  size_t unfinished_ = 0;
};

// The process-wide pool (32 workers) that loads file streams.
ThreadPool& GlobalThreadPool();

}  // namespace orvix::kernel
