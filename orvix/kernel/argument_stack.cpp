/*
 * Keeps a separate stack of argument words for each thread, which the flat q5Kernel functions
 * push, read and pop.
 */
#include "orvix/kernel/argument_stack.h"

#include "orvix/kernel/flat_objects.h"

namespace orvix::kernel {

ArgumentStack& ArgumentStack::Instance() {
  thread_local ArgumentStack stack;
  return stack;
}

void ArgumentStack::Pop(size_t count) {
  if (count > words_.size()) count = words_.size();
  words_.resize(words_.size() - count);
}

// With words_ holding 5, 6, 7, depth 0 gives 7 and depth 2 gives 5; depth 3 gives 0, just as a
// stored 0 would.
uintptr_t ArgumentStack::Get(size_t depth) const {
  if (depth >= words_.size()) return 0;
  return words_[words_.size() - 1 - depth];
}

}  // namespace orvix::kernel

uintptr_t q5Kernel_GetArg(int depth) {
  if (depth < 0) return 0;
  return orvix::kernel::ArgumentStack::Instance().Get(static_cast<size_t>(depth));
}

void q5Kernel_PushArg(uintptr_t word) { orvix::kernel::ArgumentStack::Instance().Push(word); }

void q5Kernel_PopArgs(int count) {
  if (count <= 0) return;
  orvix::kernel::ArgumentStack::Instance().Pop(static_cast<size_t>(count));
}
