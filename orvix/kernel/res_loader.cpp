#include "orvix/kernel/res_loader.h"

#include <cctype>
#include <string>

#include "kernel_services.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/object_factory.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::kernel {

std::atomic<uint32_t> loadToDeviceTicks{0};
std::atomic<int32_t> loadsInProgress{0};

namespace {

using ResourceRef = orvix::utils::AutoRef<q5Resource>;

constexpr uint32_t kLoaderThreads = 32;

// Logs a failed step of a file-backed resource and marks it failed; other
// resources fail without a message.
void failStep(ovRes* resource, const char* format) {
  if (auto* file = dynamic_cast<q5Resource*>(resource))
    LogError(format, file->getPath(), file->getFileName());
  resource->setState(RES_STATE_FAILED);
}

std::string resourcePath(const char* directory, const char* file) {
  std::string path;
  if (directory != nullptr && directory[0] != '\0' && file[0] != '/' && file[0] != '\\') {
    path = directory;
    if (path.back() != '/' && path.back() != '\\') path += '/';
  }
  path += file;
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

// The resource registered under the path, with one reference added while
// the factory's lock is held; null when there is none (or it is no
// resource).
ResourceRef findResource(const std::string& path) {
  q5ObjectFactory* factory = KernelServices::factory();
  if (factory == nullptr) return {};
  ScopedLock guard(*factory);
  return ResourceRef(dynamic_cast<q5Resource*>(factory->FindNamedObject(path.c_str())));
}

}  // namespace

ResLoader::ResLoader() : pool_(kLoaderThreads) {}

ResLoader::~ResLoader() { stop(); }

void ResLoader::setTickSource(TickSource tick) { tick_.store(tick); }

uint32_t ResLoader::tick() const {
  const TickSource source = tick_.load();
  return source != nullptr ? source() : GetTickMs();
}

bool ResLoader::setAsyncLoad(bool on) {
  const bool previous = asyncLoad_.exchange(on);
  SetStreamLoadsInBackground(on);
  return previous;
}

bool ResLoader::isLoadBudgetSpent() const {
  return isAsyncLoad() && loadToDeviceTicks.load(std::memory_order_relaxed) >= kUploadBudgetMs;
}

ResourceRef ResLoader::Load(const char* className, const char* directory, const char* file,
                            bool rawRead, int32_t priority, bool sync) {
  if (file == nullptr) {
    LogError("[ResLoader::Load]sFile is null!\r\n");
    return {};
  }
  const std::string path = resourcePath(directory, file);
  if (path.size() > kMaxResourcePath) {
    LogError("[ResLoader::Load]path too long: %s\r\n", path.c_str());
    return {};
  }

  // An object found by its name comes with a reference of the caller's own,
  // added under the object lock (which also takes it out of the cache).
  if (ResourceRef found = findResource(path)) return found;

  bool existed = false;
  AutorefObject created = q5Kernel_CreateObject(className, path.c_str(), &existed);
  if (!created) return findResource(path);
  ResourceRef resource(created);
  if (existed || !resource) {
    // Made by another thread meanwhile, or the name belongs to something
    // that is no resource.
    if (!resource) LogError("[ResLoader::Load]%s is not a resource.\r\n", path.c_str());
    return resource;
  }
  resource->setFileName(path.c_str());
  resource->setRawRead(rawRead);
  resource->setPriority(priority);
  resource->setState(RES_STATE_NONE);
  load(resource.get(), sync);
  return resource;
}

void ResLoader::load(ovRes* resource, bool sync) {
  if (resource == nullptr) return;
  if (resource->canLoadAsync() && isAsyncLoad() && !sync) {
    queueLoad(resource);
    return;
  }
  if (resource->getState() != RES_STATE_OPENED) {
    resource->setState(RES_STATE_OPENED);
    if (!resource->openSource()) return failStep(resource, "[openSource]failed. %s%s\r\n");
  }
  if (!resource->loadFromSource()) return failStep(resource, "[loadFromSource]failed. %s%s\r\n");
  resource->setState(RES_STATE_LOADED);
  if (!resource->loadToDevice()) return failStep(resource, "[loadToDevice]failed. %s%s\r\n");
  resource->setState(RES_STATE_ON_DEVICE);
}

void ResLoader::queueLoad(ovRes* resource) {
  auto* request = new ResLoadRequest;
  request->resource = WeakObjectRef(AutorefObject(resource));
  request->loader = this;
  resource->addPendingLoad(1);
  // Counted before a loader thread can finish it: completed never passes
  // submitted.
  submittedCount_.fetch_add(1, std::memory_order_acq_rel);
  submit(request, resource->getPriority());
  collectFinished();
}

void ResLoader::submit(ResLoadRequest* request, int32_t priority) {
  pool_.addJob(&ResLoader::loadTask, request, priority, &ResLoader::discardRequest);
}

namespace {

// The source steps of a background load; false when they must wait: the
// file is still remote and many reads run.
bool runSourceSteps(ResLoadRequest& request, q5Resource& resource) {
  if (!request.opened) {
    request.opened = true;
    if (!resource.openSource()) {
      failStep(&resource, "[openSource]failed. %s%s\r\n");
      return true;
    }
  }
  if (resource.isRemoteSource() &&
      loadsInProgress.load(std::memory_order_acquire) >= kMaxRemoteReads)
    return false;
  loadsInProgress.fetch_add(1, std::memory_order_acq_rel);
  if (resource.loadFromSource())
    resource.setState(RES_STATE_LOADED);
  else
    failStep(&resource, "[loadFromSource]failed. %s%s\r\n");
  loadsInProgress.fetch_sub(1, std::memory_order_acq_rel);
  return true;
}

}  // namespace

// On a loader thread. Only the source steps run here; a resource finished
// by a task waits in state 2 for checkLoaded on the device thread.
void ResLoader::loadTask(void* argument) {
  auto* request = static_cast<ResLoadRequest*>(argument);
  AutorefObject object = request->resource.lock();
  ResourceRef resource(object);
  if (resource && !runSourceSteps(*request, *resource)) {
    // Still pending: the request goes back to the queue, lower.
    request->loader->submit(request, resource->getPriority() - kRequeuePriorityDrop);
    return;
  }
  // A resource that is alive but not file-backed is skipped, and no longer
  // waited for.
  ovRes* pending = dynamic_cast<ovRes*>(object.get());
  // The request's reference to a file-backed resource is the last one given
  // up, on the thread that collects the request.
  if (resource) object.reset();
  request->result = std::move(resource);
  if (TaskHook hook = request->loader->taskHook_.load()) hook(request->result.get());
  request->loader->finish(request, pending);
}

// The pending count falls only once the request is on the finished list:
// whoever sees it at 0 (waitLoaded, a test draining the queue) also finds
// the request counted by getProgress. Both happen under the loader's lock,
// which collectFinished takes before it frees a request and its result, so
// the resource is alive here.
void ResLoader::finish(ResLoadRequest* request, ovRes* pending) {
  ScopedLock guard(*this);
  finished_.push_back(request);
  if (pending != nullptr) pending->addPendingLoad(-1);  // after the state: see ovRes::waitLoaded
}

// A request dropped from the queue without running (stop, destruction).
void ResLoader::discardRequest(void* argument) {
  auto* request = static_cast<ResLoadRequest*>(argument);
  if (AutorefObject object = request->resource.lock()) {
    if (auto* resource = dynamic_cast<ovRes*>(object.get())) resource->addPendingLoad(-1);
  }
  delete request;
}

// The requests are freed outside the loader's lock: dropping a result may
// park or destroy its resource.
void ResLoader::collectFinished() {
  std::list<ResLoadRequest*> done;
  {
    ScopedLock guard(*this);
    completedCount_ += static_cast<uint32_t>(finished_.size());
    done.swap(finished_);
  }
  for (ResLoadRequest* request : done) delete request;
}

void ResLoader::getProgress(uint32_t* submitted, uint32_t* completed) {
  collectFinished();
  ScopedLock guard(*this);
  if (submitted != nullptr) *submitted = submittedCount_.load(std::memory_order_acquire);
  if (completed != nullptr) *completed = completedCount_;
}

void ResLoader::stop() {
  pool_.clear();
  collectFinished();
}

}  // namespace orvix::kernel

orvix::utils::AutoRef<orvix::kernel::q5Resource> q5Kernel_LoadResource(
    const char* className, const char* fileName, bool rawRead, int32_t priority, bool sync) {
  if (orvix::kernel::KernelServices::factory() == nullptr) return {};  // not initialised
  return orvix::kernel::ResLoader::instance().Load(className, nullptr, fileName, rawRead, priority,
                                                   sync);
}
