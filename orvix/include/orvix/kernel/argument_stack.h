#pragma once
// The kernel argument stack: pointer-sized words through which attribute
// accessors receive their value arguments. Each thread has its own stack, so
// words pushed by a caller stay in place for the accessor it calls, a setter
// or getter that itself sets or gets attributes nests above its caller's
// words, and no thread ever waits for another one's accessor (setters may
// take the factory's lock, which create and destroy functions hold while
// they set attributes: one lock shared by all threads' stacks would let two
// such threads wait for each other for ever).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix::kernel {

class ArgumentStack {
 public:
  // The calling thread's stack.
  static ArgumentStack& Instance();

  void Push(uintptr_t word) { words_.push_back(word); }
  // Pops n words, stopping early at an empty stack.
  void Pop(size_t count);
  // The word n places below the top (0 is the top); 0 when there is none.
  uintptr_t Get(size_t depth) const;
  size_t Size() const { return words_.size(); }

 private:
  ArgumentStack() = default;
  std::vector<uintptr_t> words_;
};

}  // namespace orvix::kernel
