#pragma once
// A whole file loaded into memory and read like a buffer. The file system
// that opened the stream loads it (at once, or later on the global thread
// pool) and destroys it through its CloseStream; readers check the state
// before they touch the bytes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::kernel {

class q5VFS;
class q5File;

enum : uint32_t {
  STREAM_CREATED = 0,  // not yet requested (remote streams)
  STREAM_PENDING = 1,
  STREAM_FAILED = 2,
  STREAM_LOADED = 3,
};

class FileStream : public StreamBuffer {
 public:
  explicit FileStream(q5VFS* owner);
  // Waits for a load that is running on the pool; a load still queued is
  // cancelled.
  virtual ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // In the loaded state: StreamBuffer::read; otherwise 0.
  virtual uint32_t read(void* buffer, uint32_t count);
  // Always refused with an Error line; 0.
  virtual uint32_t write(const void* buffer, uint32_t count);
  virtual uint32_t tell();
  virtual void seek(int32_t offset, int32_t origin);
  virtual uint32_t size();
  // True when loaded and at the end, and in every state but loaded.
  virtual bool eof();
  // The bytes whatever the state (null before loading). Streams of the disk
  // keep two zero bytes behind the data, so a text reads as a C string.
  virtual const uint8_t* getBuffer();
  virtual bool setTextMode(bool flag) { return textMode_ = flag; }
  virtual bool isTextMode() { return textMode_; }

  // The state is written last by a loader (release) and read with acquire;
  // a change wakes waitLoaded.
  void setState(uint32_t state) {
    state_.store(state, std::memory_order_release);
    state_.notify_all();
  }
  uint32_t getState() const { return state_.load(std::memory_order_acquire); }
  // Blocks while pending; true exactly when loaded.
  bool waitLoaded();
  // The owner's LoadStream of this stream.
  bool load();

  q5VFS* owner() const { return owner_; }
  const char* getName() const { return name_.c_str(); }
  const char* getVfsDirectory() const { return vfsDirectory_.c_str(); }
  const char* getDirectory() const { return directory_.c_str(); }
  // Setters wait for a running load, which may read the names.
  void setName(const std::string& text);
  void setVfsDirectory(const std::string& text);
  void setDirectory(const std::string& text);
  // The name and virtual folder an opener asked for, each when not null; for
  // file systems before they queue the load.
  void takeNaming(const char* name, const char* vfsDirectory);

  // For loaders: takes the bytes (size counts the data, not the padding).
  void setLoadedBytes(std::unique_ptr<uint8_t[]> bytes, uint32_t size);

  // Loads run through here, once at a time per stream: the sync path and a
  // pool job never load the same stream together, and a stream being
  // destroyed waits for a running load and cancels a queued one.
  using Loader = void (*)(FileStream* stream);
  // Runs the loader under the stream's load lock; false when the stream was
  // already loaded or failed (then nothing runs).
  bool runLoader(Loader loader);
  // Queues the loader on the global pool.
  void queueLoad(Loader loader, int32_t priority);
  // Waits for a running load and cancels a queued one. Owners call it before
  // they destroy a stream, while the subclass's fields still exist.
  void cancelLoads();

 private:
  struct LoadTicket;
  static void runQueuedLoad(void* ticket);
  static void discardQueuedLoad(void* ticket);

  std::atomic<uint32_t> state_{STREAM_PENDING};
  bool textMode_ = false;
  q5VFS* owner_;
  std::string name_;
  std::string vfsDirectory_;
  std::string directory_;
  std::unique_ptr<uint8_t[]> bytes_;
  std::shared_ptr<LoadTicket> ticket_;
};

// Stream of an in-memory file of the tree: it reads through the open handle.
class LocalFileStream : public FileStream {
 public:
  LocalFileStream(q5VFS* owner, q5File* file) : FileStream(owner), file_(file) {}
  q5File* file() const { return file_; }

 private:
  q5File* file_;  // closed by the owner's CloseStream
};

// Stream of a file of the disk.
class PhysicFileStream : public FileStream {
 public:
  PhysicFileStream(q5VFS* owner, std::string path, uint32_t flags)
      : FileStream(owner), path_(std::move(path)), flags_(flags) {}
  const std::string& path() const { return path_; }
  uint32_t flags() const { return flags_; }

 private:
  std::string path_;
  uint32_t flags_;
};

// Whether streams opened with async set load on the pool (true) or at once;
// the resource loader sets it from its own background setting.
void SetStreamLoadsInBackground(bool background);
bool StreamLoadsInBackground();

}  // namespace orvix::kernel
