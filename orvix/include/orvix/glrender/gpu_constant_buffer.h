#pragma once
// The float constants of one kind of GPU program (vertex or pixel), buffered
// between uploads: an array of float4 registers, an array of 4×4 matrices,
// the bound program with its constant count and the dirty register range
// that the next upload sends.
#include <cstdint>
#include <cstring>
#include <vector>

#include "orvix/glrender/register_copy.h"

namespace orvix::glrender {

class GPUConstantBuffer {
 public:
  struct Range {
    int first = 0;
    int count = 0;
  };

  // Binding a program (by its serial) other than the bound one makes its
  // whole constant range dirty.
  void bindProgram(uint64_t programSerial, int constantCount);
  // Registers reg .. reg + count - 1. Values equal to the stored ones change
  // nothing (unless the dirty range already spans the program's constants);
  // others are stored and widen the dirty range. False, with nothing
  // changed, when the range lies outside the buffer.
  bool setFloats(int reg, const float* data, int count);
  // count matrices into the matrix area from matrix reg / 4, then as 4 ×
  // count registers from reg like setFloats.
  bool setMatrices(int reg, const float* matrices, int count);
  // setFloats(reg, data, 1) and setMatrices(reg, matrix, 1), with the sizes
  // known in line: the automatic constants store most values this way.
  bool setVector(int reg, const float* data) { return store<1>(reg, data); }
  // setVector with the register's four floats as values.
  bool setVector(int reg, float x, float y, float z, float w);
  bool setMatrix(int reg, const float* matrix);

  // The bound program's whole constant range becomes dirty again.
  void markProgramDirty() {
    dirty_ = Range{0, constantCount_ > 0 ? constantCount_ : 0};
    ++stamp_;
  }
  Range dirtyRange() const { return dirty_; }
  // The dirty range, which becomes empty.
  Range takeDirty() {
    const Range range = dirty_;
    dirty_ = Range{};
    return range;
  }
  const float* registers() { return registers_.data(); }
  const float* matrices() { return matrices_.data(); }
  // Registers of the buffer, sized on first use from the larger of the
  // configuration's vertex and pixel constant counts.
  int registerCount();
  uint64_t program() const { return program_; }
  int constantCount() const { return constantCount_; }
  // Changes with every store that changes a register (and every store while
  // the whole range is dirty), every matrix stored, every program bound and
  // every range made dirty whole: a caller that saw the same number before
  // holds the registers it left.
  // Each buffer of the process counts in a range of its own.
  uint64_t stamp() const { return stamp_; }

 private:
  void ensureSized();
  bool fits(int first, int count, int available) const;
  void widenDirty(int first, int count);
  // setFloats for registers that fit; Count 0: `count` registers, else
  // Count of them.
  template <int Count>
  bool store(int reg, const float* data, int count = Count);

  std::vector<float> registers_;  // 4 floats per register
  std::vector<float> matrices_;   // 16 floats per matrix
  int registerCount_ = -1;        // registers_.size() / 4 once sized
  uint64_t program_ = 0;          // none
  int constantCount_ = 0;
  Range dirty_;
  static uint64_t firstStamp();
  uint64_t stamp_ = firstStamp();
};

// Inline: one call per constant of every draw.

inline int GPUConstantBuffer::registerCount() {
  if (registerCount_ < 0) ensureSized();
  return registerCount_;
}

inline bool GPUConstantBuffer::fits(int first, int count, int available) const {
  return first >= 0 && count > 0 && int64_t{first} + count <= available;
}

[[gnu::always_inline]] inline void GPUConstantBuffer::widenDirty(int first, int count) {
  if (dirty_.count == 0) {
    dirty_ = Range{first, count};
    return;
  }
  const int begin = dirty_.first < first ? dirty_.first : first;
  const int dirtyEnd = dirty_.first + dirty_.count;
  const int end = dirtyEnd > first + count ? dirtyEnd : first + count;
  dirty_ = Range{begin, end - begin};
}

template <int Count>
[[gnu::always_inline]] inline bool GPUConstantBuffer::store(int reg, const float* data, int count) {
  if (Count > 0) count = Count;
  if (data == nullptr || !fits(reg, count, registerCount())) return false;
  float* stored = registers_.data() + size_t(reg) * 4;
  // Copied in one pass with the comparison (equal bits written over equal
  // bits change nothing); while the whole range is dirty nothing is
  // compared. A write inside the dirty range leaves the range as it is.
  if (dirty_.count != constantCount_) {
    if (!CopyRegistersChanged(stored, data, size_t(count))) return true;
  } else {
    std::memcpy(stored, data, size_t(count) * 4 * sizeof(float));
  }
  ++stamp_;
  widenDirty(reg, count);
  return true;
}

[[gnu::always_inline]] inline bool GPUConstantBuffer::setVector(int reg, float x, float y, float z,
                                                                float w) {
  if (!fits(reg, 1, registerCount())) return false;
  float* stored = registers_.data() + size_t(reg) * 4;
  const register_copy::Lanes now = RegisterOf(x, y, z, w);
  // The rules of store<1>.
  if (dirty_.count != constantCount_) {
    if (!CopyRegisterChanged(stored, now)) return true;
  } else {
    std::memcpy(stored, &now, sizeof now);
  }
  ++stamp_;
  widenDirty(reg, 1);
  return true;
}

inline bool GPUConstantBuffer::setFloats(int reg, const float* data, int count) {
  return store<0>(reg, data, count);
}

inline bool GPUConstantBuffer::setMatrices(int reg, const float* matrices, int count) {
  const int registers = registerCount();
  if (matrices == nullptr || !fits(reg / 4, count, registers / 4) ||
      !fits(reg, count * 4, registers))
    return false;
  std::memcpy(matrices_.data() + size_t(reg / 4) * 16, matrices,
              size_t(count) * 16 * sizeof(float));
  ++stamp_;
  return setFloats(reg, matrices, count * 4);
}

[[gnu::always_inline]] inline bool GPUConstantBuffer::setMatrix(int reg, const float* matrix) {
  const int registers = registerCount();
  if (matrix == nullptr || !fits(reg / 4, 1, registers / 4) || !fits(reg, 4, registers))
    return false;
  std::memcpy(matrices_.data() + size_t(reg / 4) * 16, matrix, 16 * sizeof(float));
  ++stamp_;
  return store<4>(reg, matrix);
}

}  // namespace orvix::glrender
