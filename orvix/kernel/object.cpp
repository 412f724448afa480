#include "orvix/kernel/object.h"

#include <cstring>

#include "kernel_services.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/object_factory.h"
#include "platform/single_thread.h"
#include "weak_lockers.h"

namespace orvix::kernel {
namespace {

char* copyText(const char* text) {
  if (text == nullptr || text[0] == '\0') return nullptr;
  size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

q5ObjectFactory* currentFactory() { return KernelServices::factory(); }

// The step of a release that may reach zero, and the destroy it decides
// (see q5Object::release). Kept apart so that the usual release saves no
// registers for it.
[[gnu::noinline]] int32_t releaseUnderObjectLock(q5Object* object, std::atomic<int32_t>& count) {
  ScopedLock guard(ObjectLock());
  const int32_t left = count.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    if (q5ObjectFactory* factory = currentFactory()) factory->DestroyObject(object);
  }
  return left;
}

}  // namespace

q5Object::~q5Object() {
  WeakBlock* block = weakBlock_.load(std::memory_order_acquire);
  if (block != nullptr || objectName_ != nullptr) {
    ScopedLock guard(ObjectLock());
    if (block != nullptr) {
      block->object.store(nullptr, std::memory_order_seq_cst);
      // A weak lock that read the pointer before it was cleared may still be
      // looking at the count; the memory stays until it has left.
      if (block->plainCounting) WaitForWeakLockers(block);
    }
    // An object that its owner destroys directly must not stay findable.
    if (objectName_ != nullptr) {
      if (q5ObjectFactory* factory = currentFactory()) factory->ForgetObjectName(this);
    }
  }
  if (block != nullptr && block->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
  delete[] objectName_;
  delete[] className_;
}

// While the process runs one thread nobody else can see the count half way
// through a plain increment (see release); from the first thread start on
// every increment is the atomic one, so a reference taken on another thread
// is always counted.
int32_t q5Object::addRef() {
  if (platform::processIsSingleThreaded()) {
    const int32_t count = refCount_.load(std::memory_order_relaxed) + 1;
    refCount_.store(count, std::memory_order_relaxed);
    return count;
  }
  return refCount_.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Above one the count drops without a lock (and, while the process runs
// one thread, without a locked instruction: nobody else can see it half
// done). The step that may reach zero is taken under the object lock,
// together with the destroy decision: a weak lock (which adds its reference
// under the same lock) then either comes before and keeps the object alive,
// or after and finds the block empty. Decrementing first and locking
// afterwards would let a weak lock revive the object and release it again,
// destroying it while the first releaser still waits for the lock to re-read
// the count.
int32_t q5Object::release() {
  int32_t count = refCount_.load(std::memory_order_relaxed);
  if (count > 1 && platform::processIsSingleThreaded()) {
    refCount_.store(count - 1, std::memory_order_relaxed);
    return count - 1;
  }
  while (count > 1) {
    if (refCount_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                        std::memory_order_relaxed))
      return count - 1;
  }
  return releaseUnderObjectLock(this, refCount_);
}

int32_t q5Object::getRefCount() { return refCount_.load(std::memory_order_relaxed); }

void q5Object::SetObjectName(const char* name) {
  if (q5ObjectFactory* factory = currentFactory()) {
    factory->SetObjectName(this, name);
    return;
  }
  setObjectNameText(name);
}

WeakBlock* q5Object::acquireWeakBlock() {
  WeakBlock* block = weakBlock_.load(std::memory_order_acquire);
  if (block == nullptr) {
    ScopedLock guard(ObjectLock());
    block = weakBlock_.load(std::memory_order_acquire);
    if (block == nullptr) {
      block = new WeakBlock;
      block->object.store(this, std::memory_order_relaxed);
      block->plainCounting = hasPlainCounting();
      block->count.store(1, std::memory_order_relaxed);  // the object's own count
      weakBlock_.store(block, std::memory_order_release);
    }
  }
  // The object is alive (the caller holds a reference) and holds the block.
  block->count.fetch_add(1, std::memory_order_acq_rel);
  return block;
}

void q5Object::setObjectNameText(const char* name) {
  char* copy = copyText(name);
  delete[] objectName_;
  objectName_ = copy;
}

void q5Object::setClassNameText(const char* name) {
  char* copy = copyText(name);
  delete[] className_;
  className_ = copy;
}

q5Object::q5Object_ScriptInterface& q5Object::q5Object_ScriptInterface::Instance() {
  static q5Object_ScriptInterface* instance = new q5Object_ScriptInterface;  // never destroyed
  return *instance;
}

q5Object::q5Object_ScriptInterface::q5Object_ScriptInterface() {
  using Text = const char*;
  // The description is the hint an editing tool shows; the root's keys have
  // none.
  add(std::make_unique<AttribAccessor<q5Object, std::string, Text, Text>>("ClassName", "", nullptr,
                                                                          &q5Object::GetClassName));
  add(std::make_unique<PersistentAttribAccessor<q5Object, std::string, Text, Text>>(
      "ObjectName", "", &q5Object::SetObjectName, &q5Object::GetObjectName, std::string()));
}

}  // namespace orvix::kernel
