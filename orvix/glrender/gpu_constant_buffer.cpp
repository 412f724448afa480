#include "orvix/glrender/gpu_constant_buffer.h"

#include <algorithm>
#include <cstring>

#include "orvix/glrender/render_config.h"

namespace orvix::glrender {

void GPUConstantBuffer::ensureSized() {
  if (sized_) return;
  sized_ = true;
  const RenderConfig* config = GetRenderConfig();
  const uint32_t count = std::max(config->maxVertexConstants, config->maxPixelConstants);
  registers_.assign(size_t{count} * 4, 0.0f);
  matrices_.assign(size_t{count / 4} * 16, 0.0f);
}

int GPUConstantBuffer::registerCount() {
  ensureSized();
  return static_cast<int>(registers_.size() / 4);
}

bool GPUConstantBuffer::fits(int first, int count, int available) const {
  return first >= 0 && count > 0 && int64_t{first} + count <= available;
}

void GPUConstantBuffer::bindProgram(uint64_t programSerial, int constantCount) {
  if (programSerial == program_) return;
  program_ = programSerial;
  constantCount_ = constantCount;
  dirty_ = Range{0, std::max(constantCount, 0)};
}

namespace {

// Whether two runs of floats have the same bits (what memcmp answers),
// without a library call for the few registers of one constant.
// A register is four floats: compared as two 64-bit words.
bool SameBits(const float* a, const float* b, size_t registers) {
  uint64_t differing = 0;
  for (size_t i = 0; i < registers * 4; i += 2) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    differing |= x ^ y;
  }
  return differing == 0;
}

}  // namespace

bool GPUConstantBuffer::setFloats(int reg, const float* data, int count) {
  if (data == nullptr || !fits(reg, count, registerCount())) return false;
  float* stored = registers_.data() + size_t(reg) * 4;
  const size_t floats = size_t(count) * 4;
  // Registers inside the dirty range go up with the next upload whatever
  // they hold: comparing them would change nothing.
  const bool insideDirty = dirty_.count > 0 && reg >= dirty_.first &&
                           int64_t{reg} + count <= int64_t{dirty_.first} + dirty_.count;
  const bool compare = dirty_.count != constantCount_ && !insideDirty;
  if (compare && SameBits(stored, data, size_t(count))) return true;
  std::memcpy(stored, data, floats * sizeof(float));
  if (!insideDirty) widenDirty(reg, count);
  return true;
}

bool GPUConstantBuffer::setMatrices(int reg, const float* matrices, int count) {
  const int registers = registerCount();
  if (matrices == nullptr || !fits(reg / 4, count, registers / 4) ||
      !fits(reg, count * 4, registers))
    return false;
  std::memcpy(matrices_.data() + size_t(reg / 4) * 16, matrices,
              size_t(count) * 16 * sizeof(float));
  return setFloats(reg, matrices, count * 4);
}

void GPUConstantBuffer::widenDirty(int first, int count) {
  if (dirty_.count == 0) {
    dirty_ = Range{first, count};
    return;
  }
  const int begin = std::min(dirty_.first, first);
  const int end = std::max(dirty_.first + dirty_.count, first + count);
  dirty_ = Range{begin, end - begin};
}

GPUConstantBuffer::Range GPUConstantBuffer::takeDirty() {
  const Range range = dirty_;
  dirty_ = Range{};
  return range;
}

}  // namespace orvix::glrender
