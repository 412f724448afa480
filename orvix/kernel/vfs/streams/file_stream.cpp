/*
 * Lets a stream load its bytes on another thread and be destroyed at any moment of that. The
 * stream and its queued jobs share a LoadTicket: a job locks it, looks up the stream and runs the
 * loader under the lock, and the destructor clears the pointer under the same lock. A job
 * therefore either ends before the base destructor goes on or finds null. Outside STREAM_LOADED,
 * reads and positions behave as on an empty stream.
 */
#include "orvix/kernel/vfs/file_stream.h"

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/thread_pool.h"
#include "orvix/kernel/vfs/vfs.h"

namespace orvix::kernel {

// Shared by the stream and each queued job: the job finds the stream here,
// or null once the stream is gone.
struct FileStream::LoadTicket {
  std::mutex mutex;
  FileStream* stream = nullptr;
  Loader loader = nullptr;
};

namespace {
std::atomic<bool> loadsInBackground{true};
}  // namespace

void SetStreamLoadsInBackground(bool background) { loadsInBackground.store(background); }
bool StreamLoadsInBackground() { return loadsInBackground.load(); }

FileStream::FileStream(q5VFS* owner) : owner_(owner), ticket_(std::make_shared<LoadTicket>()) {
  ticket_->stream = this;
}

FileStream::~FileStream() { cancelLoads(); }

// Blocks while a loader runs, because the loader holds this mutex. The mutex isn't recursive, so a
// loader must not destroy its own stream or call the naming setters below.
void FileStream::cancelLoads() {
  std::lock_guard<std::mutex> guard(ticket_->mutex);
  ticket_->stream = nullptr;
}

uint32_t FileStream::read(void* buffer, uint32_t count) {
  return getState() == STREAM_LOADED ? StreamBuffer::read(buffer, count) : 0;
}

uint32_t FileStream::write(const void*, uint32_t) {
  LogError("[FileStream::Write] not support.\r\n");
  return 0;
}

uint32_t FileStream::tell() { return getState() == STREAM_LOADED ? position() : 0; }

void FileStream::seek(int32_t offset, int32_t origin) {
  if (getState() == STREAM_LOADED) StreamBuffer::seek(offset, origin);
}

uint32_t FileStream::size() { return getState() == STREAM_LOADED ? dataSize() : 0; }

bool FileStream::eof() { return getState() != STREAM_LOADED || StreamBuffer::eof(); }

const uint8_t* FileStream::getBuffer() { return bytes_.get(); }

// Waits only in STREAM_PENDING; a stream still in STREAM_CREATED returns false at once.
bool FileStream::waitLoaded() {
  for (uint32_t state = getState(); state == STREAM_PENDING; state = getState())
    state_.wait(state, std::memory_order_acquire);
  return getState() == STREAM_LOADED;
}

bool FileStream::load() { return owner_ != nullptr && owner_->LoadStream(this); }

void FileStream::setLoadedBytes(std::unique_ptr<uint8_t[]> bytes, uint32_t size) {
  // Ownership moves first, so the buffer is pointed at memory the stream already holds. Null bytes
  // force the size to 0 whatever the caller passed.
  bytes_ = std::move(bytes);
  setBytes(bytes_.get(), bytes_ ? size : 0);
}

void FileStream::setName(const std::string& text) {
  std::lock_guard<std::mutex> guard(ticket_->mutex);
  name_ = text;
}

void FileStream::setVfsDirectory(const std::string& text) {
  std::lock_guard<std::mutex> guard(ticket_->mutex);
  vfsDirectory_ = text;
}

void FileStream::takeNaming(const char* name, const char* vfsDirectory) {
  if (name != nullptr) setName(name);
  if (vfsDirectory != nullptr) setVfsDirectory(vfsDirectory);
}

void FileStream::setDirectory(const std::string& text) {
  std::lock_guard<std::mutex> guard(ticket_->mutex);
  directory_ = text;
}

// True means that the loader was called, not that it succeeded. Direct and queued loads share the
// mutex, so once one has moved the state on, the other does nothing.
bool FileStream::runLoader(Loader loader) {
  std::lock_guard<std::mutex> guard(ticket_->mutex);
  const uint32_t state = getState();
  if (state != STREAM_PENDING && state != STREAM_CREATED) return false;
  loader(this);
  return true;
}

// The loader is kept per ticket, not per job: a second call also changes what jobs already queued
// will run. The heap-allocated shared_ptr belongs to the job and is freed by runQueuedLoad or, if
// the job is dropped, by discardQueuedLoad.
void FileStream::queueLoad(Loader loader, int32_t priority) {
  {
    std::lock_guard<std::mutex> guard(ticket_->mutex);
    ticket_->loader = loader;
  }
  GlobalThreadPool().addJob(&FileStream::runQueuedLoad, new std::shared_ptr<LoadTicket>(ticket_),
                            priority, &FileStream::discardQueuedLoad);
}

void FileStream::discardQueuedLoad(void* argument) {
  delete static_cast<std::shared_ptr<LoadTicket>*>(argument);
}

void FileStream::runQueuedLoad(void* argument) {
  // Declared before the guard so that it is destroyed after it: this may be the last reference,
  // and the mutex must be unlocked before the ticket goes.
  std::unique_ptr<std::shared_ptr<LoadTicket>> holder(
      static_cast<std::shared_ptr<LoadTicket>*>(argument));
  LoadTicket& ticket = **holder;
  std::lock_guard<std::mutex> guard(ticket.mutex);
  FileStream* stream = ticket.stream;
  if (stream == nullptr || ticket.loader == nullptr) return;
  const uint32_t state = stream->getState();
  if (state == STREAM_PENDING || state == STREAM_CREATED) ticket.loader(stream);
}

}  // namespace orvix::kernel
