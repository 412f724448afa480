#pragma once
// The base of every engine object: object name, class name, an atomic
// reference count and the anchor of weak references. Objects are created by
// class name through the object factory, which also destroys them when the
// last reference is released.
#include <atomic>
#include <cstdint>

#include "orvix/kernel/script_interface.h"

class TiXmlElement;

namespace orvix::kernel {

class q5Object;
class q5ObjectFactory;

// Shared by an object and every weak reference to it. The count holds one
// for each weak reference plus one for the object while it is alive; the
// object pointer is cleared (under the object lock) when the object dies.
// A weak lock names the block in its thread's locker slot while it reads the
// object without the lock; the dying object waits until no slot names its
// block before its memory goes (see weak_object_ref.cpp).
struct WeakBlock {
  std::atomic<uint32_t> count{0};
  std::atomic<q5Object*> object{nullptr};
  // The object's hasPlainCounting(), kept here so that a weak lock can
  // choose its way without touching the object.
  bool plainCounting = true;
};

class q5Object {
 public:
  class q5Object_ScriptInterface;

  q5Object() = default;
  q5Object(const q5Object&) = delete;
  q5Object& operator=(const q5Object&) = delete;

  // Detaches the weak block (weak references then lock to empty), drops the
  // object's name from the factory's registry when it is registered to this
  // object, and frees both name texts.
  virtual ~q5Object();
  // Reads every persistent attribute of the object's class from the element.
  // False (with an Error line) when some attribute text was malformed; the
  // other attributes are still read.
  virtual bool loadAttribute(TiXmlElement* element);
  // Writes "class", "name" and every persistent attribute that differs from
  // its default. False for a null element, and (with an Error line) for an
  // object already being saved further up, so reference cycles end.
  virtual bool saveAttribute(TiXmlElement* element);
  // Atomic increment; the new count.
  virtual int32_t addRef();
  // Atomic decrement; the count after it. The last release destroys an
  // object that the factory created (see object.cpp for the hand-over with
  // weak references).
  virtual int32_t release();
  virtual int32_t getRefCount();
  // Adds a reference unless the count has reached zero; never calls addRef.
  // True when the reference was added.
  bool tryAddRef() {
    int32_t count = refCount_.load(std::memory_order_relaxed);
    while (count > 0) {
      if (refCount_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel,
                                          std::memory_order_relaxed))
        return true;
    }
    return false;
  }
  // False for classes whose addRef does more than count: weak locks of
  // their objects take the object lock and call addRef.
  bool hasPlainCounting() const { return plainCounting_; }

  // The class name, or the empty text.
  const char* GetClassName() const { return className_ ? className_ : ""; }
  // The object name, or the empty text when unnamed.
  const char* GetObjectName() const { return objectName_ ? objectName_ : ""; }
  // Names the object through the factory's registry (the "ObjectName"
  // attribute). A name that another object holds is refused with last error
  // 1; null or empty removes the name.
  void SetObjectName(const char* name);

  // The weak block, created on first use under the object lock; the caller
  // receives one count on it. Used by WeakObjectRef.
  WeakBlock* acquireWeakBlock();

 protected:
  // For classes that override addRef: weak locks must go through it.
  void requireCountingThroughAddRef() { plainCounting_ = false; }

 private:
  friend class q5ObjectFactory;
  // Raw setters for the factory: a copy of a non-empty text, or null.
  void setObjectNameText(const char* name);
  void setClassNameText(const char* name);

  char* objectName_ = nullptr;
  char* className_ = nullptr;
  std::atomic<int32_t> refCount_{0};
  std::atomic<WeakBlock*> weakBlock_{nullptr};
  bool plainCounting_ = true;
};

// q5Object's own attributes: "ClassName" (read only) and "ObjectName"
// (persistent, default the empty text).
class q5Object::q5Object_ScriptInterface : public ScriptInterfaceTable {
 public:
  static q5Object_ScriptInterface& Instance();

 private:
  q5Object_ScriptInterface();
};

}  // namespace orvix::kernel
