// User clip planes on the OpenGL device. The engine gives a plane in world
// space and the device keeps it so; every draw while the plane is enabled
// is cut by it, the fixed function and translated vertex programs alike.
// - The fixed function: glClipPlane stores a plane in the eye space of the
//   model-view in force when it is called. Sent as plane · world under the
//   model-view view · world, it is stored as plane · view⁻¹, whatever world
//   matrix the last draw left; it is sent again when the view changes.
// - Translated vertex programs write a distance per plane from their plane
//   array, in their own clip space: before a draw with a plane enabled the
//   device sends plane · (projection · view)⁻¹, the projection without the
//   render-target flip (the programs take the distance before flipping).
#include <algorithm>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_program_object.h"
#include "orvix/glrender/render_config.h"

namespace orvix::glrender {

namespace {

// The row vector plane · matrix, for the engine's row-major matrices.
void PlaneTimes(const float plane[4], const IGLDevice::Matrix& matrix, float out[4]) {
  const float* m = matrix.data();
  for (int col = 0; col < 4; ++col) {
    float sum = 0.0f;
    for (int row = 0; row < 4; ++row) sum += plane[row] * m[row * 4 + col];
    out[col] = sum;
  }
}

}  // namespace

bool IGLDevice::ClipPlaneInRange(int index) {
  return index >= 0 && index < kClipPlanes &&
         static_cast<uint32_t>(index) < GetRenderConfig()->maxClipPlanes;
}

void IGLDevice::SetClipPlane(int index, float a, float b, float c, float d) {
  if (!ClipPlaneInRange(index)) return;
  float* plane = clipPlanes_[index];
  plane[0] = a;
  plane[1] = b;
  plane[2] = c;
  plane[3] = d;
  clipPlanesSet_ |= 1u << index;
  programClipPlanesStale_ = true;
  LoadClipPlane(index);
}

void IGLDevice::GetClipPlane(int index, float* a, float* b, float* c, float* d) {
  if (!ClipPlaneInRange(index)) return;
  float* out[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = clipPlanes_[index][i];
}

void IGLDevice::EnableClipPlane(int index, bool enable) {
  if (!ClipPlaneInRange(index)) return;
  Switch(GL_CLIP_PLANE0 + index, enable);
  if (enable)
    clipPlanesEnabled_ |= 1u << index;
  else
    clipPlanesEnabled_ &= ~(1u << index);
  programClipPlanesStale_ = true;
}

bool IGLDevice::IsClipPlaneEnabled(int index) {
  return ClipPlaneInRange(index) && glIsEnabled(GL_CLIP_PLANE0 + index);
}

void IGLDevice::LoadClipPlane(int index) {
  float eye[4];
  PlaneTimes(clipPlanes_[index], worldMatrix_, eye);
  const GLdouble plane[4] = {eye[0], eye[1], eye[2], eye[3]};
  glClipPlane(GL_CLIP_PLANE0 + index, plane);
}

void IGLDevice::ReloadClipPlanes() {
  programClipPlanesStale_ = true;
  for (int index = 0; index < kClipPlanes; ++index)
    if (clipPlanesSet_ & (1u << index)) LoadClipPlane(index);
}

// A program keeps the planes it was given. Its distances cut on some
// drivers whether or not their planes are enabled (Mesa's software
// rasterizers among them), so a disabled plane goes as 0, whose distance is
// never negative, and a program that still holds planes after every plane
// is disabled gets zeros at its next draw.
void IGLDevice::SendProgramClipPlanes() {
  if (!programClipPlanesStale_) return;
  // A program object in use runs both stages; else the pipeline's vertex
  // program, if any, runs the vertex stage.
  const bool pipeline = programInUse_ == 0;
  const uint32_t program = pipeline ? (separable_[0] ? boundPrograms_[0] : 0) : programInUse_;
  if (program == 0) return;
  programClipPlanesStale_ = false;
  const bool holds = programsHoldingClipPlanes_.count(program) != 0;
  if (clipPlanesEnabled_ == 0 && !holds) return;
  const int location =
      pipeline ? programCalls_.programUniformLocation(program, IGLProgramObject::kClipPlanes)
      : programCalls_.uniformLocation != nullptr
          ? programCalls_.uniformLocation(program, IGLProgramObject::kClipPlanes)
          : -1;
  if (location < 0) return;
  float planes[kClipPlanes][4] = {};
  if (clipPlanesEnabled_ != 0) {
    Matrix toWorld;
    Matrix::Multiply(toWorld, projectionMatrix_, viewMatrix_);
    if (!toWorld.invert()) toWorld.Zero();  // a flat projection: nothing is cut
    for (int index = 0; index < kClipPlanes; ++index)
      if (clipPlanesEnabled_ & (1u << index))
        PlaneTimes(clipPlanes_[index], toWorld, planes[index]);
    programsHoldingClipPlanes_.insert(program);
  } else {
    programsHoldingClipPlanes_.erase(program);
  }
  if (pipeline)
    programCalls_.programUniform4fv(program, location, kClipPlanes, &planes[0][0]);
  else
    programCalls_.uniform4fv(location, kClipPlanes, &planes[0][0]);
}

}  // namespace orvix::glrender
