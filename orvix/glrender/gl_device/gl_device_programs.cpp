// GPU programs on the OpenGL device: a program resource that carries a
// linked GLSL program object is bound with it, and the constant registers
// that the base buffers go to the program's uniform arrays on commit.
#include <cstdio>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_program_object.h"
#include "orvix/glrender/gpu_constant_buffer.h"

namespace orvix::glrender {

namespace {

int KindIndex(int kind) { return kind == 0 ? 0 : 1; }

}  // namespace

void IGLDevice::UseProgram(uint32_t program) {
  if (programCalls_.useProgram != nullptr && program != programInUse_)
    programCalls_.useProgram(program);
  programInUse_ = program;
}

void IGLDevice::BindGPUProgram(GPUProgram2* program) {
  auto* object = dynamic_cast<IGLProgramObject*>(program);
  if (object == nullptr || object->GetProgramObject() == 0) return;
  const int kind = KindIndex(object->GetProgramKind());
  boundPrograms_[kind] = object->GetProgramObject();
  (kind == 0 ? vertexProgramBound_ : pixelProgramBound_) = 1;
  if (GPUConstantBuffer* buffer = ConstantBuffer(kind))
    buffer->bindProgram(program, object->GetConstantCount());
  UseProgram(object->GetProgramObject());
}

void IGLDevice::UnbindGPUProgram(int kind) {
  if (kind != 0 && kind != 1) return;
  boundPrograms_[kind] = 0;
  (kind == 0 ? vertexProgramBound_ : pixelProgramBound_) = 0;
  UseProgram(boundPrograms_[1 - kind]);
}

void IGLDevice::CommitShaderConstants(int kind) {
  GPUConstantBuffer* buffer = ConstantBuffer(kind);
  if (buffer == nullptr) return;
  const GPUConstantBuffer::Range range = buffer->takeDirty();
  const uint32_t program = boundPrograms_[kind];
  if (range.count <= 0 || program == 0 || programCalls_.uniformLocation == nullptr) return;
  char element[64];
  std::snprintf(element, sizeof element, "%s[%d]",
                kind == 0 ? IGLProgramObject::kVertexConstants : IGLProgramObject::kPixelConstants,
                range.first);
  UseProgram(program);
  const int location = programCalls_.uniformLocation(program, element);
  if (location < 0) return;
  programCalls_.uniform4fv(location, range.count, buffer->registers() + 4 * range.first);
}

}  // namespace orvix::glrender
