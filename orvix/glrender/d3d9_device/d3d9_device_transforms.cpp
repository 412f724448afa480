// The Direct3D 9 device's transforms, viewport, depth range and scissor
// rectangle, its three matrix stacks and the projection of points. Engine
// matrices are row-major with the translation in the fourth column; they
// reach Direct3D transposed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "d3d9_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Keeps the device's matrices, viewport and scissor rectangle and converts them between the
// engine's conventions and Direct3D's. SetTransform stores the engine's matrix, transposes it for
// Direct3D's row vectors and hands it to SendTransform, which also remembers texture matrices for
// coordinate generation. Viewport and scissor rectangles arrive with y up and are flipped against
// the height of the current target, so the target has to be in place first. Project and UnProject
// stand apart: they calculate in double precision from the matrices passed in and touch no device
// state.
D3DXMATRIX Transposed(const float* matrix16) {
  D3DXMATRIX matrix;
  std::memcpy(matrix.m, matrix16, sizeof matrix.m);
  D3DXMatrixTranspose(&matrix, &matrix);
  return matrix;
}

// Cuts the pointer to 32 bits so that it matches the 0x%08X in the log lines on 64-bit builds too.
// The result is for display and cannot be turned back into a pointer.
unsigned AddressOf(const void* pointer) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

using Matrix4d = double[4][4];

// Sums into a local result first, so out may be the same array as a or b; ProjectionChain relies
// on this.
void Multiply(const Matrix4d a, const Matrix4d b, Matrix4d out) {
  Matrix4d result = {};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) result[r][c] += a[r][k] * b[k][c];
  std::memcpy(out, result, sizeof result);
}

// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool Invert(const Matrix4d in, Matrix4d out) {
  double work[4][8];
  // Builds the 4 by 8 array [in | identity]. Row operations that turn the left half into the
  // identity turn the right half into the inverse. Working on a copy also leaves the input
  // unchanged.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) work[r][c] = c < 4 ? in[r][c] : (c - 4 == r ? 1.0 : 0.0);
  for (int column = 0; column < 4; ++column) {
    // Taking the row with the largest absolute entry as pivot avoids dividing by zero or by a very
    // small number. A matrix with 0 in its first diagonal entry can still be inverted this way.
    int pivot = column;
    for (int r = column + 1; r < 4; ++r)
      if (std::fabs(work[r][column]) > std::fabs(work[pivot][column])) pivot = r;
    // No usable pivot means the matrix is singular. The function returns before writing out, so
    // the caller must not read it.
    if (std::fabs(work[pivot][column]) < 1e-12) return false;
    if (pivot != column)
      for (int c = 0; c < 8; ++c) std::swap(work[pivot][c], work[column][c]);
    const double scale = 1.0 / work[column][column];
    for (int c = 0; c < 8; ++c) work[column][c] *= scale;
    for (int r = 0; r < 4; ++r) {
      // The pivot row is skipped; subtracting it from itself would wipe it out.
      if (r == column) continue;
      const double factor = work[r][column];
      for (int c = 0; c < 8; ++c) work[r][c] -= factor * work[column][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = work[r][c + 4];
  return true;
}

// Element i goes to row i / 4, column i % 4, so index 7 is row 1, column 3: the y translation in
// the engine's layout.
void Load(const float* matrix16, Matrix4d out) {
  for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = matrix16[i];
}

// projection · inverse(camera) · world, for column vectors.
bool ProjectionChain(const float* world, const float* camera, const float* projection,
                     Matrix4d out) {
  if (world == nullptr || camera == nullptr || projection == nullptr) return false;
  Matrix4d w, c, p, view;
  Load(world, w);
  Load(camera, c);
  Load(projection, p);
  // The camera matrix places the camera in the world, so its inverse is the view. A singular
  // camera makes the whole chain fail.
  if (!Invert(c, view)) return false;
  // For column vectors the rightmost matrix acts first: world, then view, then projection. The
  // second product reads and writes the same array.
  Multiply(view, w, out);
  Multiply(p, out, out);
  return true;
}

void Transform(const Matrix4d m, const double in[4], double out[4]) {
  for (int r = 0; r < 4; ++r)
    out[r] = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2] + m[r][3] * in[3];
}

}  // namespace

// An assigned render target takes precedence over the back buffer, so flips and clamps follow the
// surface being drawn to.
int ID3D9Device::TargetWidth() const {
  return renderTarget_ != nullptr ? static_cast<int>(renderTarget_->GetWidth())
                                  : static_cast<int>(backBuffer_.Width);
}

int ID3D9Device::TargetHeight() const {
  return renderTarget_ != nullptr ? static_cast<int>(renderTarget_->GetHeight())
                                  : static_cast<int>(backBuffer_.Height);
}

// Direct3D refuses a viewport that leaves the render target: one kept from
// a larger back buffer (before a reset to a smaller size) is clipped first.
void ID3D9Device::ApplyViewport() {
  const DWORD width = static_cast<DWORD>(std::max(TargetWidth(), 0));
  const DWORD height = static_cast<DWORD>(std::max(TargetHeight(), 0));
  // The corner is clipped before the size. Once X is at most width, the unsigned width - X cannot
  // wrap around. On a target 800 wide, X = 1000 with Width = 200 becomes X = 800 with Width = 0.
  viewport_.X = std::min(viewport_.X, width);
  viewport_.Y = std::min(viewport_.Y, height);
  viewport_.Width = std::min(viewport_.Width, width - viewport_.X);
  viewport_.Height = std::min(viewport_.Height, height - viewport_.Y);
  if (device_ != nullptr) device_->SetViewport(&viewport_);
}

void ID3D9Device::SetViewport(int x, int y, int width, int height) {
  const int targetWidth = TargetWidth();
  const int targetHeight = TargetHeight();
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // The subtraction leaves a negative size when the corner lies beyond the target; the two checks
  // below turn that into 0.
  if (height > targetHeight - y) height = targetHeight - y;
  if (width > targetWidth - x) width = targetWidth - x;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Direct3D measures y from the top and the engine from the bottom. With a target 600 high, y =
  // 100 and height = 200 give 600 - 100 - 200 = 300. If y lies above the target the result is
  // negative and becomes a huge DWORD, which ApplyViewport clips back to the target height.
  const DWORD flippedY = static_cast<DWORD>(targetHeight - y - height);
  if (viewport_.X == static_cast<DWORD>(x) && viewport_.Y == flippedY &&
      viewport_.Width == static_cast<DWORD>(width) &&
      viewport_.Height == static_cast<DWORD>(height)) {
    return;
  }
  viewport_.X = static_cast<DWORD>(x);
  viewport_.Y = flippedY;
  viewport_.Width = static_cast<DWORD>(width);
  viewport_.Height = static_cast<DWORD>(height);
  ApplyViewport();
}

void ID3D9Device::GetViewport(int* x, int* y, int* width, int* height) {
  if (x) *x = static_cast<int>(viewport_.X);
  // Undoes the flip in SetViewport: 600 - 300 - 200 gives back 100. Null outputs are skipped, so
  // callers can ask for single values.
  if (y) *y = TargetHeight() - static_cast<int>(viewport_.Y) - static_cast<int>(viewport_.Height);
  if (width) *width = static_cast<int>(viewport_.Width);
  if (height) *height = static_cast<int>(viewport_.Height);
}

void ID3D9Device::SetDepthRange(float zNear, float zFar) {
  if (zNear == depthNear_ && zFar == depthFar_) return;
  depthNear_ = zNear;
  depthFar_ = zFar;
  // Direct3D keeps the depth range inside the viewport struct, so a new range means sending the
  // whole viewport again.
  viewport_.MinZ = zNear;
  viewport_.MaxZ = zFar;
  ApplyViewport();
}

// The rectangle is x, y, width, height with y up; both it and the viewport
// flip with the height of the target, so a partial viewport does not move
// the rectangle.
void ID3D9Device::SetScissorRect(const int* rect4) {
  if (rect4 == nullptr) return;
  // The comparison uses the engine's rectangle as it was passed in, before the flip.
  if (std::memcmp(rect4, scissorRect_, sizeof scissorRect_) == 0) return;
  const bool wasEmpty = scissorRect_[2] == 0 || scissorRect_[3] == 0;
  std::memcpy(scissorRect_, rect4, sizeof scissorRect_);
  // Zero width or height means no scissoring at all, not that everything is cut away. The test is
  // switched only on the change between empty and non-empty.
  const bool empty = rect4[2] == 0 || rect4[3] == 0;
  if (empty) {
    if (!wasEmpty) RenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    return;
  }
  const int height = TargetHeight();
  // RECT holds left, top, right, bottom with y down. For {10, 20, 100, 50} on a target 600 high
  // this gives left 10, top 530, right 110, bottom 580.
  const RECT rect{rect4[0], height - rect4[1] - rect4[3], rect4[0] + rect4[2], height - rect4[1]};
  if (wasEmpty) RenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  if (device_ != nullptr) device_->SetScissorRect(&rect);
}

void ID3D9Device::SendTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX& matrix) {
  // The texture matrices are kept even without a device, because SetTextureGenMode reads them when
  // it builds its object-linear matrix.
  if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
    textureMatrices_[state - D3DTS_TEXTURE0] = matrix;
  }
  if (device_ != nullptr) device_->SetTransform(state, &matrix);
}

void ID3D9Device::SetTransform(TransformType type, const float* matrix16) {
  static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Null stands for the identity for camera, world and projection; the texture case tests matrix16
  // itself and treats null differently.
  const float* given = matrix16 != nullptr ? matrix16 : kIdentity;
  switch (type) {
    case TRANSFORM_CAMERA: {
      std::memcpy(camera_.data(), given, sizeof kIdentity);
      D3DXMATRIX view = Transposed(given);
      // The engine hands over the camera's placement, while Direct3D wants world to camera.
      // D3DXMatrixInverse returns null for a singular matrix, and the view then falls back to the
      // identity. camera_ still holds what the caller gave.
      if (D3DXMatrixInverse(&view, nullptr, &view) == nullptr) view = Transposed(kIdentity);
      sentView_ = view;
      SendTransform(D3DTS_VIEW, sentView_);
      return;
    }
    case TRANSFORM_WORLD:
      std::memcpy(world_.data(), given, sizeof kIdentity);
      sentWorld_ = Transposed(given);
      SendTransform(D3DTS_WORLD, sentWorld_);
      return;
    case TRANSFORM_PROJECTION:
      std::memcpy(projection_.data(), given, sizeof kIdentity);
      sentProjection_ = Transposed(given);
      SendTransform(D3DTS_PROJECTION, sentProjection_);
      return;
    case TRANSFORM_TEXTURE: {
      const int stage = ActiveStage();
      // Null turns the stage's texture transform off instead of loading an identity matrix. A real
      // matrix is sent without touching the flags, so the component count has to come from
      // SetTextureTransformFlags or SetTextureGenMode.
      if (matrix16 == nullptr) {
        ChangeStageState(stage, stages_[stage].transformFlags, D3DTSS_TEXTURETRANSFORMFLAGS,
                         D3DTTFF_DISABLE);
        return;
      }
      SendTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage),
                    Transposed(matrix16));
      return;
    }
    default:
      LogInfo("[ID3D9Device::SetTransform] Invalid arguments: %d, 0x%08X.\n",
              static_cast<int>(type), AddressOf(matrix16));
  }
}

void ID3D9Device::GetTransform(TransformType type, float* matrix16) {
  if (matrix16 == nullptr) {
    LogInfo("[ID3D9Device::GetTransform] Invalid arguments: %d, 0x%08X.\n", static_cast<int>(type),
            AddressOf(matrix16));
    return;
  }
  switch (type) {
    // These three return the engine's own copy as SetTransform stored it: 64 bytes, or 16 floats,
    // not transposed.
    case TRANSFORM_CAMERA: std::memcpy(matrix16, camera_.data(), 64); return;
    case TRANSFORM_WORLD: std::memcpy(matrix16, world_.data(), 64); return;
    case TRANSFORM_PROJECTION: std::memcpy(matrix16, projection_.data(), 64); return;
    case TRANSFORM_TEXTURE:
      LogInfo("[ID3D9Device::GetTransform] Texture matrix cannot retrieve\n");
      return;
    case TRANSFORM_MODELVIEW_PROJECTION: {
      D3DXMATRIX world, projection, result;
      std::memcpy(world.m, world_.data(), 64);
      std::memcpy(projection.m, projection_.data(), 64);
      D3DXMatrixMultiply(&result, &world, &sentView_);
      D3DXMatrixMultiply(&result, &result, &projection);
      std::memcpy(matrix16, result.m, 64);
      return;
    }
    case TRANSFORM_VIEW: std::memcpy(matrix16, sentView_.m, 64); return;
    default:
      LogInfo("[ID3D9Device::GetTransform] Invalid arguments: %d, 0x%08X.\n",
              static_cast<int>(type), AddressOf(matrix16));
  }
}

// Saves the matrix in the form last sent to Direct3D, so for the camera that is the view. Types
// without a stack, such as the texture matrix, are ignored.
void ID3D9Device::PushMatrix(TransformType type) {
  const D3DXMATRIX* sent = type == TRANSFORM_CAMERA       ? &sentView_
                           : type == TRANSFORM_WORLD      ? &sentWorld_
                           : type == TRANSFORM_PROJECTION ? &sentProjection_
                                                          : nullptr;
  if (sent == nullptr) return;
  Matrix16 copy;
  std::memcpy(copy.data(), sent->m, 64);
  stacks_[type].push_back(copy);
}

void ID3D9Device::PopMatrix(TransformType type) {
  // The range is tested before stacks_ is indexed. A pop on an empty stack does nothing and leaves
  // the current matrix in force.
  if (type < TRANSFORM_CAMERA || type > TRANSFORM_PROJECTION || stacks_[type].empty()) return;
  D3DXMATRIX top;
  std::memcpy(top.m, stacks_[type].back().data(), 64);
  stacks_[type].pop_back();
  switch (type) {
    case TRANSFORM_CAMERA: {
      sentView_ = top;
      D3DXMATRIX inverse = top;
      D3DXMatrixInverse(&inverse, nullptr, &top);
      std::memcpy(camera_.data(), inverse.m, 64);
      // Goes through SendTransform so that the device follows the restored matrix at once; the
      // other cases do the same.
      SendTransform(D3DTS_VIEW, sentView_);
      return;
    }
    case TRANSFORM_WORLD:
      sentWorld_ = top;
      std::memcpy(world_.data(), top.m, 64);
      SendTransform(D3DTS_WORLD, sentWorld_);
      return;
    default:
      sentProjection_ = top;
      std::memcpy(projection_.data(), top.m, 64);
      SendTransform(D3DTS_PROJECTION, sentProjection_);
  }
}

// For the texture type the null pointer disables the stage's transform, which has the effect of an
// identity without sending a matrix.
void ID3D9Device::LoadIdentity(TransformType type) { SetTransform(type, nullptr); }
void ID3D9Device::PostMultiply(TransformType, const float*) {}
void ID3D9Device::PreMultiply(TransformType, const float*) {}

bool ID3D9Device::Project(float x, float y, float z, double* wx, double* wy, double* wz,
                          const float* world, const float* camera, const float* projection,
                          const int* viewport) {
  Matrix4d m;
  // A null matrix or viewport, or a camera that cannot be inverted, returns false with the outputs
  // untouched.
  if (viewport == nullptr || !ProjectionChain(world, camera, projection, m)) return false;
  const double point[4] = {x, y, z, 1.0};
  double clip[4];
  Transform(m, point, clip);
  // With w = 0 the point lies in the plane through the eye and has no position on screen.
  if (clip[3] == 0.0) return false;
  const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
  // Only the viewport's width and height are read, so the result is relative to its corner. y runs
  // downwards: ny = 0.5 with a height of 600 gives (1 - 0.5) * 0.5 * 600 = 150. Depth is passed on
  // as z / w without rescaling.
  if (wx) *wx = static_cast<float>((nx + 1.0) * 0.5 * viewport[2]);
  if (wy) *wy = static_cast<float>((1.0 - ny) * 0.5 * viewport[3]);
  if (wz) *wz = static_cast<float>(nz);
  return true;
}

bool ID3D9Device::UnProject(float wx, float wy, float wz, double* x, double* y, double* z,
                            const float* world, const float* camera, const float* projection,
                            const int* viewport) {
  Matrix4d m, inverse;
  // A zero width or height is refused because both are divisors below. The chain must succeed
  // before Invert reads m; the order of the || operands ensures that.
  if (viewport == nullptr || viewport[2] == 0 || viewport[3] == 0 ||
      !ProjectionChain(world, camera, projection, m) || !Invert(m, inverse)) {
    return false;
  }
  // The exact reverse of the mapping in Project: wy = 150 with a height of 600 gives 1 - 0.25 * 2
  // = 0.5. wz is expected to be the z / w that Project returns.
  const double point[4] = {double{wx} / viewport[2] * 2.0 - 1.0,
                           1.0 - double{wy} / viewport[3] * 2.0, wz, 1.0};
  double out[4];
  Transform(inverse, point, out);
  if (out[3] == 0.0) return false;
  // Dividing by w completes the reverse projection, since the inverse matrix yields homogeneous
  // coordinates. Null outputs are skipped, as in Project.
  if (x) *x = static_cast<float>(out[0] / out[3]);
  if (y) *y = static_cast<float>(out[1] / out[3]);
  if (z) *z = static_cast<float>(out[2] / out[3]);
  return true;
}

}  // namespace orvix::glrender
