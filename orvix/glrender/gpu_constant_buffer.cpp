/*
 * Sizes the register and matrix storage on first need and marks a newly bound program's constants
 * dirty, raising a change stamp in both cases.
 */
#include "orvix/glrender/gpu_constant_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "orvix/glrender/render_config.h"

namespace orvix::glrender {

// The buffer's number sits above bit 40, so stamps of different buffers stay distinct for 2^40
// increments each.
uint64_t GPUConstantBuffer::firstStamp() {
  static std::atomic<uint64_t> buffers{0};
  return (buffers.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
}

void GPUConstantBuffer::ensureSized() {
  if (registerCount_ >= 0) return;
  ++stamp_;
  const RenderConfig* config = GetRenderConfig();
  const uint32_t count = std::max(config->maxVertexConstants, config->maxPixelConstants);
  // Four floats per register: 256 registers give 1024 floats and 64 matrices of 16.
  registers_.assign(size_t{count} * 4, 0.0f);
  matrices_.assign(size_t{count / 4} * 16, 0.0f);
  registerCount_ = static_cast<int>(registers_.size() / 4);
}

void GPUConstantBuffer::bindProgram(uint64_t programSerial, int constantCount) {
  if (programSerial == program_) return;
  program_ = programSerial;
  ++stamp_;
  constantCount_ = constantCount;
  // A negative count becomes an empty range.
  dirty_ = Range{0, std::max(constantCount, 0)};
}

}  // namespace orvix::glrender
