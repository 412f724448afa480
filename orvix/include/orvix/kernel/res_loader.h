#pragma once
// The process-wide resource loader: loads resources by path, at once or on
// its own pool of loader threads, and keeps the per-frame budget of device
// uploads. Resources are shared by path: one object per lower-cased path,
// registered under that path as its object name.
#include <atomic>
#include <cstdint>
#include <list>

#include "orvix/kernel/autoref.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/thread_pool.h"
#include "orvix/kernel/weak_object_ref.h"

namespace orvix::kernel {

// Milliseconds of device uploads in the current frame. The kernel's frame
// clock sets it to 0 every frame; subsystems with their own uploads add
// their time to it.
extern std::atomic<uint32_t> loadToDeviceTicks;
// Source reads running on loader threads.
extern std::atomic<int32_t> loadsInProgress;

constexpr uint32_t kUploadBudgetMs = 20;
// A frame this much longer than the running average takes no uploads.
constexpr uint32_t kSlowFrameMarginMs = 10;
// Remote sources wait in the queue while this many reads run.
constexpr int32_t kMaxRemoteReads = 24;
// Priority taken off a remote source that is put back in the queue.
constexpr int32_t kRequeuePriorityDrop = 409;
// Longest path ResLoader::Load accepts, in bytes (without the terminator).
constexpr size_t kMaxResourcePath = 239;

class ResLoader;

// One queued background load, owned by the loader. It holds its resource
// only weakly: a resource dropped while queued is skipped.
struct ResLoadRequest {
  WeakObjectRef resource;
  ResLoader* loader = nullptr;
  orvix::utils::AutoRef<q5Resource> result;
  bool opened = false;
};

class ResLoader : public LockCS {
 public:
  // The loader, built on first use.
  static ResLoader& instance();
  // Drops queued loads and joins the loader threads.
  ~ResLoader() override;

  // The resource of the class for the path (directory + "/" + file for a
  // relative file, folded to lower case), with one reference for the
  // caller: an existing one whatever its state, or a new one that is loaded
  // (ResLoader::load). Null for a null file name or a path longer than
  // kMaxResourcePath (Error lines), or when no object of the class can be
  // made under the path.
  orvix::utils::AutoRef<q5Resource> Load(const char* className, const char* directory,
                                         const char* file, bool rawRead, int32_t priority,
                                         bool sync);
  // Runs the load steps of a resource: queued for the loader threads when
  // it can load in the background, background loading is on and sync is
  // false; otherwise all three at once on the calling thread.
  void load(ovRes* resource, bool sync);

  bool isAsyncLoad() const { return asyncLoad_.load(std::memory_order_acquire); }
  // Also decides whether streams opened asynchronously load on the pool.
  // Returns the previous setting.
  bool setAsyncLoad(bool on);
  // True when background loading is on and this frame's uploads reached
  // the budget.
  bool isLoadBudgetSpent() const;
  // collectFinished, then the counts of queued and of finished loads.
  void getProgress(uint32_t* submitted, uint32_t* completed);
  // Frees the requests whose task has ended and counts them as completed.
  void collectFinished();
  // Drops every queued load (the resources stay in their state) and joins
  // the loader threads; later loads start new threads.
  void stop();

  // The clock that times device uploads (null: the program's tick). Tests
  // set it to time uploads without waiting.
  using TickSource = uint32_t (*)();
  void setTickSource(TickSource tick);
  uint32_t tick() const;

  // Called on a loader thread when a background load's source steps have
  // ended, just before its request is handed to the finished list (null
  // resource: one that is gone or not file-backed). Tests hold the thread
  // there to look at what is visible meanwhile. Null: nothing is called.
  using TaskHook = void (*)(q5Resource* resource);
  void setTaskHook(TaskHook hook) { taskHook_.store(hook); }

  ThreadPool& pool() { return pool_; }

  ResLoader(const ResLoader&) = delete;
  ResLoader& operator=(const ResLoader&) = delete;

 private:
  ResLoader();
  void queueLoad(ovRes* resource);
  void submit(ResLoadRequest* request, int32_t priority);
  // Hands the request to the finished list and then ends the pending load
  // of the resource (when there is one).
  void finish(ResLoadRequest* request, ovRes* pending);
  static void loadTask(void* request);
  static void discardRequest(void* request);

  std::atomic<bool> asyncLoad_{true};
  std::list<ResLoadRequest*> finished_;
  uint32_t completedCount_ = 0;
  std::atomic<uint32_t> submittedCount_{0};
  std::atomic<TickSource> tick_{nullptr};
  std::atomic<TaskHook> taskHook_{nullptr};
  ThreadPool pool_;
};

}  // namespace orvix::kernel

// ResLoader::Load of the process-wide loader with no directory; null while
// the kernel is not initialised.
orvix::utils::AutoRef<orvix::kernel::q5Resource> q5Kernel_LoadResource(const char* className,
                                                                       const char* fileName,
                                                                       bool rawRead,
                                                                       int32_t priority, bool sync);
