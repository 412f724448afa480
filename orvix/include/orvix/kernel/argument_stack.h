#pragma once
// The kernel argument stack: pointer-sized words through which attribute
// accessors receive their value arguments. Process-wide, guarded by its own
// re-entrant lock; a caller holds the lock from its first push to its last
// pop, so a setter or getter that itself sets or gets attributes nests above
// the caller's words.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "orvix/kernel/lock.h"

namespace orvix::kernel {

class ArgumentStack : public LockCS {
 public:
  static ArgumentStack& Instance();

  void Push(uintptr_t word);
  // Pops n words, stopping early at an empty stack.
  void Pop(size_t count);
  // The word n places below the top (0 is the top); 0 when there is none.
  uintptr_t Get(size_t depth);
  size_t Size();

 private:
  ArgumentStack() = default;
  std::vector<uintptr_t> words_;
};

}  // namespace orvix::kernel
