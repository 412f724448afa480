#pragma once
// File-backed resources: a kernel object that reads its file from the
// virtual file system (source steps, which may run on a loader thread),
// turns it into data and hands the data to a device (the device step, on
// the device thread, within a per-frame time budget). Released resources
// stay parked in a small cache, findable by their path, until it is full.
#include <atomic>
#include <cstdint>
#include <string>

#include "orvix/kernel/object.h"

namespace orvix::kernel {

class FileStream;

enum : uint32_t {
  RES_STATE_NONE = 0,    // nothing done, or the device upload failed
  RES_STATE_OPENED = 1,  // the source is being or has been opened
  RES_STATE_LOADED = 2,  // data read, not yet on the device
  RES_STATE_ON_DEVICE = 3,
  RES_STATE_FAILED = 4,  // a step failed and was logged
};

// The resource interface: a load state and the priority of its background
// load, and the three load steps.
class ovRes : public virtual q5Object {
 public:
  ovRes() = default;
  ~ovRes() override = default;

  virtual const char* getFileName() { return "ovRes"; }
  // True for classes whose source steps may run on a loader thread (they
  // must then make no device calls there).
  virtual bool canLoadAsync() { return false; }
  // Called every frame by the device thread until it returns true: uploads
  // data read in the background when the frame's upload budget allows.
  // True exactly when the resource is on the device.
  virtual bool checkLoaded();
  virtual bool openSource() = 0;
  virtual bool loadFromSource() = 0;
  virtual bool loadToDevice() = 0;
  virtual bool isRemoteSource() { return false; }

  // Calls checkLoaded until it returns true, without a pause between calls,
  // while a background source read is still running. Gives up (false) when
  // nothing can make the resource ready: state 0 with no load under way,
  // state 4, or data read but this frame's upload budget spent.
  bool waitLoaded();

  // The state is written last by a loader thread (release) and read first
  // by the device thread (acquire): it hands the data over.
  uint32_t getState() const { return state_.load(std::memory_order_acquire); }
  void setState(uint32_t state) { state_.store(state, std::memory_order_release); }
  int32_t getPriority() const { return priority_; }
  void setPriority(int32_t priority) { priority_ = priority; }

  // Background loads queued for this resource and not yet ended (the
  // loader's bookkeeping; waitLoaded reads it).
  int32_t pendingLoads() const { return pendingLoads_.load(std::memory_order_acquire); }
  void addPendingLoad(int32_t delta) { pendingLoads_.fetch_add(delta, std::memory_order_acq_rel); }

 private:
  std::atomic<uint32_t> state_{RES_STATE_NONE};
  int32_t priority_ = 0;
  std::atomic<int32_t> pendingLoads_{0};
};

// Asked by checkLoaded before it uploads. A gate that returns true has
// taken the upload to a thread that may call the device (which calls
// checkLoaded again there), and checkLoaded returns false for now: so the
// view keeps uploads made during collection off a thread without the
// device's context. Null (the default): every upload runs where checkLoaded
// is called.
using DeviceUploadGate = bool (*)(ovRes* resource);
void SetDeviceUploadGate(DeviceUploadGate gate);

// The file-backed base of every texture, program, sound, model, scene and
// terrain resource. Subclasses override loadFromSource (parse after the
// base read) and loadToDevice (upload, then the base).
class q5Resource : public ovRes {
 public:
  // Its addRef takes a parked resource out of the cache, so weak locks go
  // through it.
  q5Resource() { requireCountingThroughAddRef(); }
  // Closes the source stream when one is open.
  ~q5Resource() override;

  const char* getFileName() override { return fileName_.c_str(); }
  // Resolves a relative name against the directory and opens the file as a
  // stream (plain or text reading). An empty name opens nothing and
  // succeeds; a name under "/game/" is refused.
  bool openSource() override;
  // Reads the stream's bytes (nothing to do without a stream).
  bool loadFromSource() override;
  // Closes the stream.
  bool loadToDevice() override;
  // Whether the stream's file must still be fetched from the remote store.
  bool isRemoteSource() override;

  // Release and add-reference park and unpark the resource in the cache of
  // released resources (see resource_cache.cpp).
  int32_t addRef() override;
  int32_t release() override;

  // Before opening: the directory a relative name resolves against; after:
  // the file's directory in the virtual file system. Messages print it in
  // front of the file name.
  const char* getPath() const { return vfsDirectory_.c_str(); }
  void setPath(const char* directory) { vfsDirectory_ = directory ? directory : ""; }
  // A null text empties the name.
  void setFileName(const char* name) { fileName_ = name ? name : ""; }
  const char* getStoreDirectory() const { return storeDirectory_.c_str(); }
  bool getRawRead() const { return rawRead_; }
  void setRawRead(bool raw) { rawRead_ = raw; }
  // The open source stream, null when none; valid in state 2 for subclasses.
  FileStream* getSourceStream() const { return sourceStream_; }
  bool isInCache() const { return inCache_.load(std::memory_order_acquire); }

  // Capacity of the cache; it is in use exactly when n > 0, and n <= 0 also
  // clears it. A smaller capacity evicts nothing at once: the next resource
  // parked evicts one.
  static void setCacheSize(int32_t n);
  // Stops using the cache and releases every parked resource, oldest first.
  static void clearCache();
  // Formats the cache usage ("q5Resource::CacheUsage %d/%d.\r\n") and, when
  // detailed, one line per parked resource, and hands each line to the
  // trace hook (by default it discards them).
  static void reportCache(bool detailed);
  using TraceHook = void (*)(const char* line);
  // Null restores the hook that discards.
  static void setTraceHook(TraceHook hook);
  static int32_t cacheCount();
  static int32_t cacheCapacity();

 private:
  friend class ResourceCache;
  void closeSource();

  std::string fileName_;
  std::string storeDirectory_;
  std::string vfsDirectory_;
  std::atomic<bool> inCache_{false};
  q5Resource* cachePrev_ = nullptr;
  q5Resource* cacheNext_ = nullptr;
  FileStream* sourceStream_ = nullptr;
  bool rawRead_ = true;
};

}  // namespace orvix::kernel
