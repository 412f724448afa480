// Initialising, locking, updating and finishing one OpenGL buffer.
#include "arrays/gl_buffer_store.h"

#include <cstring>
#include <new>

#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Keeps one buffer's contents in an OpenGL buffer object or, without a target, in client memory;
// sizes and offsets are counted in units and turned into bytes only where storage is touched. A
// successful init has to come before lock or update. Locks nest, a buffer object being mapped by
// the first and unmapped by the last, and a held lock blocks init and update. After fini the store
// is uninitialised and can be initialised again.
constexpr uint32_t kStaticDraw = 0x88E4;
constexpr uint32_t kDynamicDraw = 0x88E8;
// Indexed directly by the lock mode, so the order must match the enumerators from LOCK_READ_ONLY
// to LOCK_READ_WRITE, the range that lock() lets through.
constexpr uint32_t kAccessModes[] = {0x88B8, 0x88B9, 0x88BA};  // read, write, read-write

}  // namespace

GLBufferStore::GLBufferStore(const char* className, uint32_t unitBytes, GLBufferTarget* target)
    : className_(className), unitBytes_(unitBytes), target_(target) {}

GLBufferStore::~GLBufferStore() {
  fini();
  ranges_.clear();
}

bool GLBufferStore::init(uint32_t size, BufferUsage usage, const void* data) {
  const bool usageRefused = isObject() && usage != BUFFER_STATIC && usage != BUFFER_DYNAMIC;
  // For example, 0x80000000 indices of 2 bytes make 2^32 bytes, one more than fits, and are
  // refused.
  const bool bytesOverflow = uint64_t{size} * unitBytes_ > UINT32_MAX;
  if (size == 0 || usageRefused || bytesOverflow) {
    LogInfo("[%s::Init] invalid arguments: %d, %d, 0x%X\n", className_, static_cast<int>(size),
            static_cast<int>(usage), static_cast<unsigned>(reinterpret_cast<uintptr_t>(data)));
    return false;
  }
  if (lockCount_ > 0 && (!isObject() || name_ != 0)) {
    LogInfo("[%s::Init] Buffer is locked.\n", className_);
    return false;
  }
  // A failure leaves size_, usage_ and the free ranges as they were. Success makes the whole
  // buffer free again, so parts handed out earlier no longer count as taken.
  if (!(isObject() ? initObject(size, usage, data) : initMemory(size, data))) return false;
  size_ = size;
  usage_ = usage;
  ranges_.reset(size);
  return true;
}

bool GLBufferStore::initObject(uint32_t size, BufferUsage usage, const void* data) {
  const GLBufferCalls& gl = target_->calls();
  if (!gl.present()) return false;
  // A second init keeps the name and lets glBufferData replace the storage behind it.
  if (name_ == 0) gl.genBuffers(1, &name_);
  if (name_ == 0) return false;
  target_->bind(name_);
  gl.bufferData(target_->target(), static_cast<ptrdiff_t>(size) * unitBytes_, data,
                usage == BUFFER_DYNAMIC ? kDynamicDraw : kStaticDraw);
  return true;
}

bool GLBufferStore::initMemory(uint32_t size, const void* data) {
  const size_t bytes = size_t{size} * unitBytes_;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes]());
  if (block == nullptr) return false;
  // The old block is still alive here, so data may point into it. Without data the new block stays
  // zero-filled.
  if (data != nullptr) std::memcpy(block.get(), data, bytes);
  memory_ = std::move(block);
  return true;
}

void* GLBufferStore::lock(LockMode mode) {
  if (!initialised()) {
    LogInfo("[%s::Lock] Buffer not initialized.\n", className_);
    return nullptr;
  }
  if (!isObject()) {
    ++lockCount_;
    return memory_.get();
  }
  target_->bind(name_);
  // A nested lock gets the first mapping as it is; its own mode is neither checked nor applied.
  if (lockCount_ > 0) {
    ++lockCount_;
    return mapped_;
  }
  if (mode < LOCK_READ_ONLY || mode > LOCK_READ_WRITE) {
    LogInfo("[%s::Lock] invalid arguments: %d.\n", className_, static_cast<int>(mode));
    return nullptr;
  }
  ++lockCount_;
  mapped_ = target_->calls().mapBuffer(target_->target(), kAccessModes[mode]);
  return mapped_;
}

void GLBufferStore::unlock() {
  if (lockCount_ == 0) {
    LogInfo("[%s::Unlock] Buffer not locked.\n", className_);
    return;
  }
  if (!isObject()) {
    --lockCount_;
    return;
  }
  // Unmapping acts on whatever buffer is bound to the target, so this one has to be bound first.
  target_->bind(name_);
  if (--lockCount_ > 0) return;
  mapped_ = nullptr;
  if (!target_->calls().unmapBuffer(target_->target()))
    LogInfo(
        "[%s::Unlock] Unlock buffer failed. This is usually caused by a screen resolution change "
        "or other window-system-dependent event which causes the video memory to be "
        "discarded.\n",
        className_);
}

bool GLBufferStore::update(const void* data, uint32_t offset, uint32_t size) {
  if (data == nullptr) {
    LogInfo("[%s::Update] invalid arguments: null data.\n", className_);
    return false;
  }
  // Size 0 stands for the full size_, so it passes only with offset 0: with size_ 100 and offset
  // 10 the region would end at 110 and is refused.
  if (size == 0) size = size_;
  if (uint64_t{offset} + size > size_) {
    LogInfo("[%s::Update] Update region overflow.\n", className_);
    return false;
  }
  if (!initialised()) {
    LogInfo("[%s::Update] Buffer not initialized.\n", className_);
    return false;
  }
  if (lockCount_ >= 1) {
    LogInfo("[%s::Update] Buffer is locked.\n", className_);
    return false;
  }
  if (!isObject()) {
    std::memcpy(memory_.get() + size_t{offset} * unitBytes_, data, size_t{size} * unitBytes_);
    return true;
  }
  target_->bind(name_);
  target_->calls().bufferSubData(target_->target(), static_cast<ptrdiff_t>(offset) * unitBytes_,
                                 static_cast<ptrdiff_t>(size) * unitBytes_, data);
  return true;
}

void GLBufferStore::bind() {
  if (!isObject()) return;
  if (name_ == 0) {
    LogInfo("[%s::Bind] Buffer not initialized.\n", className_);
    return;
  }
  target_->bind(name_);
}

void GLBufferStore::fini() {
  if (lockCount_ > 0) {
    LogInfo("[%s::Fini] Warning: destroy a locked buffer.\n", className_);
    // However often it was locked, the buffer is unmapped before its name
    // goes away.
    lockCount_ = 1;
    unlock();
  }
  if (name_ != 0) {
    // The remembered binding has to be dropped: OpenGL may reuse a deleted name, and the bind of
    // the new buffer would otherwise be skipped as already done. Client memory has name 0 and
    // never reaches the target.
    target_->forget(name_);
    target_->dirtyVBO(name_);
    name_ = 0;
  }
  memory_.reset();
  size_ = 0;
  lockCount_ = 0;
}

}  // namespace orvix::glrender
