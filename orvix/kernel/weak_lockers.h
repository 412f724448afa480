#pragma once
// The meeting point of weak locks and the objects they reach without the
// object lock (see weak_object_ref.cpp).
#include "orvix/kernel/object.h"

namespace orvix::kernel {

// Returns once no thread is inside a weak lock through block. The caller has
// cleared block->object already, so no weak lock enters it again.
void WaitForWeakLockers(const WeakBlock* block);

}  // namespace orvix::kernel
