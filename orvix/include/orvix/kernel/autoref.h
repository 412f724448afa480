#pragma once
// The counted pointer. While non-null it owns exactly one reference of its
// object; the last release goes through q5Kernel_ReleaseObject, so an empty
// pointer and a kernel that is not initialised are both harmless.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "orvix/kernel/object.h"

void q5Kernel_ReleaseObject(orvix::kernel::q5Object* object);

namespace orvix::utils {

// T derives from q5Object, possibly virtually; every count operation goes
// through the q5Object part.
template <class T>
class AutoRef {
 public:
  AutoRef() = default;
  AutoRef(std::nullptr_t) {}
  // Adds a reference to the object.
  AutoRef(T* object) : object_(object) {
    if (object_) base(object_)->addRef();
  }
  AutoRef(const AutoRef& other) : AutoRef(other.object_) {}
  // Takes over a reference the caller already added.
  static AutoRef adopt(T* object) {
    AutoRef ref;
    ref.object_ = object;
    return ref;
  }
  AutoRef(AutoRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  // Conversion with a check of the dynamic type: empty when the object is
  // not a T.
  template <class U>
  AutoRef(const AutoRef<U>& other) : AutoRef(cast(other.get())) {}
  ~AutoRef() { reset(); }

  // Adds to the new object before releasing the old one; assigning the
  // object already held changes nothing.
  AutoRef& operator=(T* object) {
    if (object == object_) return *this;
    if (object) base(object)->addRef();
    releaseObject(std::exchange(object_, object));
    return *this;
  }
  AutoRef& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  AutoRef& operator=(const AutoRef& other) { return *this = other.object_; }
  AutoRef& operator=(AutoRef&& other) noexcept {
    if (this != &other)
      releaseObject(std::exchange(object_, std::exchange(other.object_, nullptr)));
    return *this;
  }
  template <class U>
  AutoRef& operator=(const AutoRef<U>& other) {
    return *this = cast(other.get());
  }

  void reset() { releaseObject(std::exchange(object_, nullptr)); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  friend bool operator==(const AutoRef& a, const AutoRef& b) { return a.object_ == b.object_; }
  friend bool operator==(const AutoRef& a, const T* b) { return a.object_ == b; }
  friend bool operator==(const AutoRef& a, std::nullptr_t) { return a.object_ == nullptr; }

 private:
  template <class U>
  static T* cast(U* object) {
    if constexpr (std::is_convertible_v<U*, T*>)
      return object;
    else
      return dynamic_cast<T*>(object);
  }
  static orvix::kernel::q5Object* base(T* object) { return object; }
  static void releaseObject(T* object) {
    if (object) q5Kernel_ReleaseObject(base(object));
  }

  T* object_ = nullptr;
};

}  // namespace orvix::utils

namespace orvix::kernel {
// The untyped counted pointer that scripts and the engine hold.
using AutorefObject = orvix::utils::AutoRef<q5Object>;
}  // namespace orvix::kernel
