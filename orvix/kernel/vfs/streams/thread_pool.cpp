/*
 * Runs queued jobs on worker threads that start on demand and end after idling. addJob stores the
 * job in a map ordered by falling priority and releases the semaphore once; a worker woken by that
 * count takes the first job. The pool's own lock guards the jobs, the worker lists and the queued
 * hook, while idleMutex_ guards the count of unfinished jobs. Jobs run with neither held, so a job
 * may add others.
 */
#include "orvix/kernel/vfs/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "orvix/kernel/logger.h"

namespace orvix::kernel {

namespace {
std::atomic<void (*)()> workerExitHook{nullptr};
constexpr long kSemaphoreMaximum = 99999;
constexpr size_t kWorkerStackSize = 500000;
}  // namespace

ThreadPool::ThreadPool(uint32_t maxWorkers, uint32_t idleTimeoutMs, uint32_t pauseAfterJobMs)
    : maxWorkers_(maxWorkers == 0 ? 32 : maxWorkers),
      idleTimeoutMs_(idleTimeoutMs),
      pauseAfterJobMs_(pauseAfterJobMs),
      semaphore_(platform::createSemaphore(0, kSemaphoreMaximum)),
      stopEvent_(platform::createEvent(true, false)) {
  setTimedWait(nullptr);
}

ThreadPool::~ThreadPool() {
  clear();
  platform::closeHandle(semaphore_);
  platform::closeHandle(stopEvent_);
}

void ThreadPool::addJob(JobFunction function, void* argument, int32_t priority,
                        JobFunction discard) {
  if (function == nullptr) return;
  joinExited();
  {
    // Counted before the job can be seen, or a quick worker could finish it before it was counted.
    std::lock_guard<std::mutex> guard(idleMutex_);
    ++unfinished_;
  }
  size_t queuedBefore;
  {
    ScopedLock guard(*this);
    // Taken before the insert: 0 with a worker listed leaves the job to the listed workers, while
    // a job already waiting calls for another thread, up to maxWorkers_.
    queuedBefore = jobs_.size();
    // Before the jobs of the same priority: the newest of them runs first.
    jobs_.emplace_hint(jobs_.lower_bound(priority), priority, Job{function, argument, discard});
  }
  // Released after the insert, so that the woken worker finds the job in the map.
  platform::releaseSemaphore(semaphore_, 1, nullptr);

  std::function<void()> queued;
  {
    ScopedLock guard(*this);
    // Copied here and called after unlocking, so the hook may itself use the pool.
    queued = queuedHook_;
    // Unless an idle worker takes it or the limit is reached, a new one does.
    if ((queuedBefore != 0 || workers_.empty()) && workers_.size() < maxWorkers_) {
      Worker worker{0, 0};
      // Started under the lock, so the new thread can't search the list for its own id before it
      // is listed.
      worker.handle =
          platform::beginThread(&ThreadPool::workerMain, kWorkerStackSize, this, &worker.id);
      if (worker.handle != 0) workers_.push_back(worker);
    }
  }
  if (queued) queued();
}

void ThreadPool::setQueuedHook(std::function<void()> hook) {
  ScopedLock guard(*this);
  queuedHook_ = std::move(hook);
}

void ThreadPool::setWorkerExitHook(void (*hook)()) { workerExitHook.store(hook); }

// Workers read this function without a lock, so it must be set before the first job is added.
void ThreadPool::setTimedWait(TimedWait wait) {
  if (!wait)
    wait = [](const platform::Handle* handles, size_t count, uint32_t timeoutMs) {
      return platform::waitForObjects(handles, count, false, timeoutMs);
    };
  timedWait_ = std::move(wait);
}

unsigned ThreadPool::workerMain(void* pool) {
  static_cast<ThreadPool*>(pool)->runWorker();
  if (void (*hook)() = workerExitHook.load()) hook();
  return 0;
}

void ThreadPool::runWorker() {
  // The order gives the wait results their meaning: WaitObject0 is the stop event, the next value
  // a queued job.
  const platform::Handle wakers[2] = {stopEvent_, semaphore_};
  for (;;) {
    const uint32_t woke = timedWait_(wakers, 2, idleTimeoutMs_);
    if (woke == platform::WaitObject0) return;     // stopping: the stopper joins us
    if (woke != platform::WaitObject0 + 1) break;  // idle too long (or a failed wait)
    Job job{nullptr, nullptr, nullptr};
    {
      ScopedLock guard(*this);
      if (!jobs_.empty()) {
        job = jobs_.begin()->second;
        jobs_.erase(jobs_.begin());
      }
    }
    if (job.function != nullptr) {
      job.function(job.argument);
      finishJobs(1);
    }
    // The pause waits on the stop event instead of sleeping, so a stop ends it early.
    if (pauseAfterJobMs_ != 0 &&
        timedWait_(&stopEvent_, 1, pauseAfterJobMs_) == platform::WaitObject0)
      return;
  }
  // Leave the list; the handle is joined by the next addJob, clear or the destructor.
  ScopedLock guard(*this);
  const uint32_t self = platform::currentThreadId();
  auto it = std::find_if(workers_.begin(), workers_.end(),
                         [self](const Worker& w) { return w.id == self; });
  // If stopWorkers has already taken the list, the entry is missing and the stopper owns the
  // handle; listing it in exited_ too would close it twice.
  if (it != workers_.end()) {
    exited_.push_back(it->handle);
    workers_.erase(it);
  }
}

// The handles are taken out under the lock and waited for outside it, so other threads can use the
// pool meanwhile.
void ThreadPool::joinExited() {
  std::vector<platform::Handle> exited;
  {
    ScopedLock guard(*this);
    exited.swap(exited_);
  }
  for (platform::Handle handle : exited) {
    platform::waitForObjects(&handle, 1, false, platform::Infinite);
    platform::closeHandle(handle);
  }
}

// Joining happens outside the lock, because a worker may need that lock before it can end. Must
// not be called from a job, whose worker would wait for itself.
void ThreadPool::stopWorkers() {
  std::vector<Worker> workers;
  {
    ScopedLock guard(*this);
    workers.swap(workers_);
    platform::setEvent(stopEvent_);
  }
  for (const Worker& worker : workers) {
    platform::requestThreadStop(worker.handle, 0);
    platform::waitForObjects(&worker.handle, 1, false, platform::Infinite);
    platform::closeHandle(worker.handle);
  }
  joinExited();
  // One set has to reach all the workers, so the event is reset only once they are joined; workers
  // started later would otherwise stop at once.
  platform::resetEvent(stopEvent_);
}

// Workers are stopped first, so none takes a job while the queue is emptied. Dropped jobs count as
// finished, which wakes waitUntilIdle. The pool stays usable: the next addJob finds no worker and
// starts one.
void ThreadPool::clear() {
  stopWorkers();
  std::multimap<int32_t, Job, std::greater<int32_t>> dropped;
  {
    ScopedLock guard(*this);
    // Take back the semaphore's count of the dropped jobs.
    for (size_t i = 0; i < jobs_.size(); ++i) platform::waitForObjects(&semaphore_, 1, false, 0);
    dropped.swap(jobs_);
  }
  for (auto& entry : dropped)
    if (entry.second.discard != nullptr) entry.second.discard(entry.second.argument);
  finishJobs(dropped.size());
}

void ThreadPool::finishJobs(size_t count) {
  if (count == 0) return;
  std::lock_guard<std::mutex> guard(idleMutex_);
  unfinished_ -= count;
  if (unfinished_ == 0) idle_.notify_all();
}

// Running jobs count as well as queued ones, so a job that calls this waits for itself forever.
void ThreadPool::waitUntilIdle() {
  std::unique_lock<std::mutex> guard(idleMutex_);
  idle_.wait(guard, [this] { return unfinished_ == 0; });
}

uint32_t ThreadPool::workerCount() {
  ScopedLock guard(*this);
  return static_cast<uint32_t>(workers_.size());
}

size_t ThreadPool::queuedJobs() {
  ScopedLock guard(*this);
  return jobs_.size();
}

ThreadPool& GlobalThreadPool() {
  // The logger is built first so that it outlives the pool: jobs still
  // running at exit may log while the pool joins them.
  LOGGER::instance();
  static ThreadPool pool(32);
  return pool;
}

}  // namespace orvix::kernel
