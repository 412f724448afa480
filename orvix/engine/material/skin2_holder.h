#pragma once
// Script values of a Skin2 hold a counted reference: luabind finds the
// pointer inside the reference through this overload.
#include "orvix/kernel/autoref.h"

namespace orvix::utils {

template <class T>
T* get_pointer(const AutoRef<T>& reference) {
  return reference.get();
}

}  // namespace orvix::utils
