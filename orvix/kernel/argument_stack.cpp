#include "orvix/kernel/argument_stack.h"

#include "orvix/kernel/flat_objects.h"

namespace orvix::kernel {

ArgumentStack& ArgumentStack::Instance() {
  static ArgumentStack* stack = new ArgumentStack;  // lives until process exit
  return *stack;
}

void ArgumentStack::Push(uintptr_t word) {
  ScopedLock guard(*this);
  words_.push_back(word);
}

void ArgumentStack::Pop(size_t count) {
  ScopedLock guard(*this);
  if (count > words_.size()) count = words_.size();
  words_.resize(words_.size() - count);
}

uintptr_t ArgumentStack::Get(size_t depth) {
  ScopedLock guard(*this);
  if (depth >= words_.size()) return 0;
  return words_[words_.size() - 1 - depth];
}

size_t ArgumentStack::Size() {
  ScopedLock guard(*this);
  return words_.size();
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
