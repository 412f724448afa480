// The GPU-program constant buffers of the render device.
#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

void RefuseRange(const char* operation, int kind, int reg, int count) {
  orvix::kernel::LogInfo("[IRenderDevice::%s] Invalid arguments: %d, %d, %d.\n", operation, kind,
                         reg, count);
}

}  // namespace

GPUConstantBuffer* IRenderDevice::ConstantBuffer(int kind) {
  if (kind == 0) return vertexConstants_.get();
  if (kind == 1) return pixelConstants_.get();
  return nullptr;
}

void IRenderDevice::SetShaderConstantF(int kind, int reg, const float* data, int count) {
  GPUConstantBuffer* buffer = ConstantBuffer(kind);
  if (buffer == nullptr || !buffer->setFloats(reg, data, count))
    RefuseRange("SetShaderConstantF", kind, reg, count);
}

void IRenderDevice::SetShaderConstantMatrices(int kind, int reg, const float* matrices, int count) {
  GPUConstantBuffer* buffer = ConstantBuffer(kind);
  if (buffer == nullptr || !buffer->setMatrices(reg, matrices, count))
    RefuseRange("SetShaderConstantMatrices", kind, reg, count);
}

}  // namespace orvix::glrender
