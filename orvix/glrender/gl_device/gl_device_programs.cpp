// GPU programs on the OpenGL device: a program resource that carries a
// linked GLSL program object is bound with it, and the constant registers
// that the base buffers go to the program's uniform arrays on commit.
// Separable programs (translated ones) share one program pipeline, a stage
// each, so a vertex and a pixel program bind independently; their int and
// bool registers are uploaded too.
#include <algorithm>
#include <cstdio>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_program_object.h"
#include "orvix/glrender/gpu_constant_buffer.h"

namespace orvix::glrender {

namespace {

// Keeps per-kind state in arrays indexed by 0 for vertex and 1 for pixel; a kind other than 0 maps
// to 1 here. BindGPUProgram records the program and makes it current, either whole through
// UseProgram or as a pipeline stage through BindSeparable and ApplyProgramBinding. The int and
// bool setters only store values and mark them dirty, and CommitShaderConstants later sends them
// along with the float range taken from the constant buffer. Uniform locations are cached between
// commits and must be forgotten whenever the program behind them changes.
int KindIndex(int kind) { return kind == 0 ? 0 : 1; }

constexpr GLbitfield kStageBits[2] = {0x00000001 /* vertex */, 0x00000002 /* fragment */};

const char* FloatArrayName(int kind) {
  return kind == 0 ? IGLProgramObject::kVertexConstants : IGLProgramObject::kPixelConstants;
}

}  // namespace

// Repeated binds are skipped by comparing with programInUse_. A program made current by another
// route would leave that record wrong and could suppress a bind that is needed.
void IGLDevice::UseProgram(uint32_t program) {
  if (programCalls_.useProgram != nullptr && program != programInUse_)
    programCalls_.useProgram(program);
  programInUse_ = program;
}

// A program object in use overrides the pipeline: the pipeline draws only
// while no monolithic program is bound.
void IGLDevice::ApplyProgramBinding() {
  // The pixel kind is tried first, so with whole programs 5 for vertex and 7 for pixel, 7 is the
  // one made current.
  for (int kind : {1, 0})
    if (boundPrograms_[kind] != 0 && !separable_[kind]) return UseProgram(boundPrograms_[kind]);
  UseProgram(0);
  // With neither kind separable the pipeline is unbound too, leaving no program at all. A zero
  // pipeline_ means none was ever created, and then the entry point is not touched.
  if (pipeline_ != 0)
    programCalls_.bindProgramPipeline(separable_[0] || separable_[1] ? pipeline_ : 0);
}

// The pipeline is created at first use, so callers must have established that the context has
// pipelines. Program 0 empties the stage.
void IGLDevice::BindSeparable(int kind, uint32_t program) {
  if (pipeline_ == 0) programCalls_.genProgramPipelines(1, &pipeline_);
  programCalls_.useProgramStages(pipeline_, kStageBits[kind], program);
}

void IGLDevice::BindGPUProgram(GPUProgram2* program) {
  auto* object = dynamic_cast<IGLProgramObject*>(program);
  // An unusable program is ignored and whatever was bound before stays bound.
  if (object == nullptr || object->GetProgramObject() == 0) return;
  programClipPlanesStale_ = true;
  const int kind = KindIndex(object->GetProgramKind());
  const bool separable = object->IsSeparable() && programCalls_.pipelines();
  if (object->IsSeparable() && !separable) return;  // no pipelines on this context
  // Going from a separable to a whole program must empty the old stage, or it would draw again the
  // next time the pipeline is bound for the other kind.
  if (separable_[kind] && !separable) BindSeparable(kind, 0);
  boundPrograms_[kind] = object->GetProgramObject();
  separable_[kind] = separable;
  // OpenGL may reuse the name of a deleted program. If name 7 comes back with a new serial, the
  // serial comparison still discards the old locations.
  if (locationsProgram_[kind] != boundPrograms_[kind] ||
      locationsSerial_[kind] != program->programSerial()) {
    // This call zeroes both keys, so they are stored after it.
    ForgetConstantLocations(kind);
    locationsProgram_[kind] = boundPrograms_[kind];
    locationsSerial_[kind] = program->programSerial();
  }
  (kind == 0 ? vertexProgramBound_ : pixelProgramBound_) = 1;
  if (GPUConstantBuffer* buffer = ConstantBuffer(kind))
    buffer->bindProgram(program->programSerial(), object->GetConstantCount());
  if (separable) {
    BindSeparable(kind, boundPrograms_[kind]);
    // The registers live in the device, and a newly bound program has not received them, so both
    // sets are marked for sending at the next commit.
    intsDirty_[kind] = boolsDirty_[kind] = true;
    ApplyProgramBinding();
    // The program keeps the value it was last given, under another target
    // perhaps.
    if (kind == 0) SendTargetFlip();
  } else {
    UseProgram(object->GetProgramObject());
  }
}

// Nothing to do while no program of the kind is bound: the fixed-function
// passes unbind both kinds before every batch.
void IGLDevice::UnbindGPUProgram(int kind) {
  if (kind != 0 && kind != 1) return;
  if (boundPrograms_[kind] == 0 && !separable_[kind]) return;
  programClipPlanesStale_ = true;
  // The stage is emptied while separable_ still tells that there is one; the flag is cleared
  // further down.
  if (separable_[kind]) BindSeparable(kind, 0);
  boundPrograms_[kind] = 0;
  ForgetConstantLocations(kind);
  separable_[kind] = false;
  (kind == 0 ? vertexProgramBound_ : pixelProgramBound_) = 0;
  // The other kind may still be bound. Unbinding a separable pixel program beside a separable
  // vertex program keeps the pipeline bound with its vertex stage; unbinding the vertex program as
  // well binds pipeline 0.
  ApplyProgramBinding();
}

void IGLDevice::SetShaderConstantI(int kind, int reg, const int* data, int count) {
  if ((kind != 0 && kind != 1) || data == nullptr || reg < 0 || count <= 0) return;
  // Registers past the end are dropped: starting at kIntRegisters - 1 with a count of 4 stores one
  // register, which is four ints. A start beyond the last register leaves a count of zero or less
  // and stores nothing.
  count = std::min(count, kIntRegisters - reg);
  if (count <= 0) return;
  std::copy(data, data + 4 * count, intRegisters_[kind] + 4 * reg);
  intsDirty_[kind] = true;
}

void IGLDevice::SetShaderConstantB(int kind, int reg, const int* data, int count) {
  if ((kind != 0 && kind != 1) || data == nullptr || reg < 0 || count <= 0) return;
  count = std::min(count, kBoolRegisters - reg);
  if (count <= 0) return;
  // A bool register is a single int, so there is no factor of four as for the int registers.
  std::copy(data, data + count, boolRegisters_[kind] + reg);
  boolsDirty_[kind] = true;
}

// Needs a bound separable program, which CommitShaderConstants checks. Each dirty set is sent
// whole, and the calls name the program, so it need not be current.
void IGLDevice::CommitIntAndBoolRegisters(int kind) {
  const uint32_t program = boundPrograms_[kind];
  if (intsDirty_[kind]) {
    const int location = programCalls_.programUniformLocation(
        program,
        kind == 0 ? IGLProgramObject::kVertexIntConstants : IGLProgramObject::kPixelIntConstants);
    if (location >= 0)
      programCalls_.programUniform4iv(program, location, kIntRegisters, intRegisters_[kind]);
    // Cleared even when the program has no such array, since there is nothing to send it; binding
    // a separable program sets the flag again.
    intsDirty_[kind] = false;
  }
  if (boolsDirty_[kind]) {
    const int location = programCalls_.programUniformLocation(
        program,
        kind == 0 ? IGLProgramObject::kVertexBoolConstants : IGLProgramObject::kPixelBoolConstants);
    if (location >= 0)
      programCalls_.programUniform1iv(program, location, kBoolRegisters, boolRegisters_[kind]);
    boolsDirty_[kind] = false;
  }
}

// Does nothing for a whole program or when no vertex program is bound. BindGPUProgram calls it so
// that a flip set earlier reaches the new program.
void IGLDevice::SendTargetFlip() {
  const uint32_t program = boundPrograms_[0];
  if (program == 0 || !separable_[0]) return;
  if (flipLocation_ == kUnknownLocation)
    flipLocation_ =
        programCalls_.programUniformLocation(program, IGLProgramObject::kRenderTargetFlip);
  const int flip = targetFlip_ ? 1 : 0;
  if (flipLocation_ >= 0) programCalls_.programUniform1iv(program, flipLocation_, 1, &flip);
}

void IGLDevice::ForgetConstantLocations(int kind) {
  if (kind == 0) flipLocation_ = kUnknownLocation;
  // The table keeps its size and only the entries are reset. The zero keys below cannot match a
  // bound program, whose name is never 0, so the next bind starts afresh.
  std::fill(elementLocations_[kind].begin(), elementLocations_[kind].end(), kUnknownLocation);
  locationsProgram_[kind] = 0;
  locationsSerial_[kind] = 0;
}

// Looks up the element itself because a dirty range can begin at any register. For first = 12 the
// table grows to at least 13 entries and the queried name ends in [12]. The index must not be
// negative.
int IGLDevice::ConstantElementLocation(int kind, int first) {
  std::vector<int>& locations = elementLocations_[kind];
  const size_t index = static_cast<size_t>(first);
  if (index >= locations.size()) locations.resize(index + 1, kUnknownLocation);
  if (locations[index] != kUnknownLocation) return locations[index];
  const uint32_t program = boundPrograms_[kind];
  char element[64];
  std::snprintf(element, sizeof element, "%s[%d]", FloatArrayName(kind), first);
  int location = -1;
  if (separable_[kind])
    location = programCalls_.programUniformLocation(program, element);
  else if (programCalls_.uniformLocation != nullptr)
    location = programCalls_.uniformLocation(program, element);
  locations[index] = location;
  return location;
}

void IGLDevice::CommitShaderConstants(int kind) {
  if (kind != 0 && kind != 1) return;
  const uint32_t program = boundPrograms_[kind];
  // Done ahead of the float checks, so int and bool changes go out even when no float register is
  // dirty.
  if (program != 0 && separable_[kind]) CommitIntAndBoolRegisters(kind);
  GPUConstantBuffer* buffer = ConstantBuffer(kind);
  if (buffer == nullptr) return;
  const GPUConstantBuffer::Range range = buffer->takeDirty();
  if (range.count <= 0 || program == 0) return;
  if (separable_[kind]) {
    // An upload from the range's first element fills the ones after it: first = 8 and count = 3
    // sends 12 floats, starting at float 32 of the buffer.
    const int location = ConstantElementLocation(kind, range.first);
    if (location >= 0)
      programCalls_.programUniform4fv(program, location, range.count,
                                      buffer->registers() + 4 * range.first);
    return;
  }
  if (programCalls_.uniformLocation == nullptr) return;
  // uniform4fv writes to the current program, unlike the separable calls above, so the program
  // must be in use before the upload.
  UseProgram(program);
  const int location = ConstantElementLocation(kind, range.first);
  if (location < 0) return;
  programCalls_.uniform4fv(location, range.count, buffer->registers() + 4 * range.first);
}

}  // namespace orvix::glrender
