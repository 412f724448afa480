// User clip planes on the Direct3D 9 device. The engine gives a plane in
// world space; Direct3D 9 cuts a fixed-function draw by a plane in world
// space and a vertex shader's draw by a plane in the shader's clip space.
// The device keeps the world plane and sends, before each draw, the form
// the bound vertex stage takes: for a shader, plane · (view · projection)⁻¹
// carried to clip space, so that a shader draw is cut where a fixed-function
// draw is.
#include <cmath>
#include <cstring>

#include "d3d9_device.h"

namespace orvix::glrender {

namespace {

// A plane change smaller than this in every component is not sent again.
constexpr float kPlaneTolerance = 0.0001f;

// The plane in the clip space that view · projection leads to: a point c of
// clip space is the world point c · M⁻¹, so the plane's row is M⁻¹ · plane.
// A flat projection cuts nothing.
void ToClipSpace(const float world[4], const D3DXMATRIX& view, const D3DXMATRIX& projection,
                 float out[4]) {
  D3DXMATRIX viewProjection;
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  D3DXMATRIX toWorld;
  if (D3DXMatrixInverse(&toWorld, nullptr, &viewProjection) == nullptr) {
    for (int i = 0; i < 4; ++i) out[i] = 0.0f;
    return;
  }
  for (UINT row = 0; row < 4; ++row) {
    float sum = 0.0f;
    for (UINT col = 0; col < 4; ++col) sum += toWorld(row, col) * world[col];
    out[row] = sum;
  }
}

}  // namespace

void ID3D9Device::SetClipPlane(int index, float a, float b, float c, float d) {
  if (index < 0 || index >= kClipPlanes) return;
  const float wanted[4] = {a, b, c, d};
  std::memcpy(clipPlanes_[index], wanted, sizeof wanted);
  SendClipPlane(index);
}

void ID3D9Device::GetClipPlane(int index, float* a, float* b, float* c, float* d) {
  if (index < 0 || index >= kClipPlanes) return;
  const float* plane = clipPlanes_[index];
  if (a) *a = plane[0];
  if (b) *b = plane[1];
  if (c) *c = plane[2];
  if (d) *d = plane[3];
}

void ID3D9Device::EnableClipPlane(int index, bool enable) {
  if (index < 0 || index >= kClipPlanes) return;
  const DWORD bit = DWORD{1} << index;
  const DWORD mask = enable ? clipPlaneMask_ | bit : clipPlaneMask_ & ~bit;
  ChangeState(clipPlaneMask_, D3DRS_CLIPPLANEENABLE, mask);
}

bool ID3D9Device::IsClipPlaneEnabled(int index) {
  return index >= 0 && index < kClipPlanes && (clipPlaneMask_ >> index) & 1;
}

void ID3D9Device::SendClipPlane(int index) {
  float wanted[4];
  const bool shader = currentVertexShader_ != nullptr;
  if (shader)
    ToClipSpace(clipPlanes_[index], sentView_, sentProjection_, wanted);
  else
    std::memcpy(wanted, clipPlanes_[index], sizeof wanted);
  float* sent = sentClipPlanes_[index];
  bool same = true;
  for (int i = 0; i < 4; ++i) same = same && std::fabs(sent[i] - wanted[i]) < kPlaneTolerance;
  if (same) return;
  std::memcpy(sent, wanted, sizeof wanted);
  const uint32_t bit = 1u << index;
  clipSpacePlanes_ = shader ? clipSpacePlanes_ | bit : clipSpacePlanes_ & ~bit;
  if (device_ != nullptr) device_->SetClipPlane(static_cast<DWORD>(index), sent);
}

// Only a shader draw, or the first fixed-function draw after one, can find
// a sent plane in the wrong form.
void ID3D9Device::SendClipPlanesForDraw() {
  const uint32_t enabled = clipPlaneMask_;
  if (enabled == 0 || (currentVertexShader_ == nullptr && (clipSpacePlanes_ & enabled) == 0))
    return;
  for (int index = 0; index < kClipPlanes; ++index)
    if ((enabled >> index) & 1) SendClipPlane(index);
}

}  // namespace orvix::glrender
