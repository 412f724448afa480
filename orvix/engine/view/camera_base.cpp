// The camera's placement, projection and lazily built frustum planes.
#include "orvix/engine/camera_base.h"

#include <algorithm>
#include <cmath>

namespace orvix::engine {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// The plane scaled to a unit normal. A normal of zero or infinite length,
// or anything not finite after scaling, gives (0, 0, 0, 0): a projection
// without extent must not leave NaN planes behind.
void storePlane(FrustumPlane& plane, const float (&v)[4]) {
  const float lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (lengthSquared > 0.0f && std::isfinite(lengthSquared)) {
    const float length = std::sqrt(lengthSquared);
    bool finite = true;
    for (int i = 0; i < 4; ++i) {
      out[i] = v[i] / length;
      finite = finite && std::isfinite(out[i]);
    }
    if (!finite) out[0] = out[1] = out[2] = out[3] = 0.0f;
  }
  plane.a = out[0];
  plane.b = out[1];
  plane.c = out[2];
  plane.d = out[3];
  plane.signsDirty = true;
}

}  // namespace

int CameraBase::setViewMatrix(const float* matrix) {
  transform.setMatrix(matrix);
  frustumDirty = true;
  return 1;
}

int CameraBase::setLookAt(const Vector3f& eye, const Vector3f& target, const Vector3f& up) {
  transform.lookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
  frustumDirty = true;
  return 1;
}

bool CameraBase::setPerspective(float fieldOfViewY, float widthOverHeight, float zNear,
                                float zFar) {
  fovY = fieldOfViewY;
  aspect = widthOverHeight;
  nearPlane = zNear;
  farPlane = zFar;
  const float t = static_cast<float>(std::tan(fieldOfViewY * 0.5) * zNear);
  top = t;
  bottom = -t;
  left = -t * widthOverHeight;
  right = t * widthOverHeight;
  perspective = true;
  projectionDirty = true;
  frustumDirty = true;
  return true;
}

void CameraBase::setOrtho(float leftEdge, float rightEdge, float bottomEdge, float topEdge,
                          float zNear, float zFar) {
  left = leftEdge;
  right = rightEdge;
  bottom = bottomEdge;
  top = topEdge;
  nearPlane = zNear;
  farPlane = zFar;
  perspective = false;
  projectionDirty = true;
  frustumDirty = true;
}

void CameraBase::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  viewport[0] = x;
  viewport[1] = y;
  viewport[2] = width;
  viewport[3] = height;
}

void CameraBase::getViewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const {
  x = viewport[0];
  y = viewport[1];
  width = viewport[2];
  height = viewport[3];
}

// The matrix functions refuse an empty rectangle or equal clip distances and
// leave the matrix as it was; the previous projection must not survive
// such a change, so the matrix becomes zero.
const Matrix44f& CameraBase::getProjectionMatrix() {
  if (!projectionDirty) return projectionMatrix;
  projectionDirty = false;
  const bool built =
      perspective
          ? projectionMatrix.makePerspectiveOffCenter(left, right, bottom, top, nearPlane, farPlane)
          : projectionMatrix.makeOrthoOffCenter(left, right, bottom, top, nearPlane, farPlane);
  if (!built) projectionMatrix.Zero();
  return projectionMatrix;
}

// The planes of the clip volume of projection × world-to-camera, taken from
// its rows: right R3 - R0, left R3 + R0, bottom R3 + R1, top R3 - R1, far
// R3 - R2 and near R3 + R2.
Frustum& CameraBase::getFrustum() {
  if (!frustumDirty) return frustum;
  Matrix44f worldToCamera;
  std::copy_n(transform.getInverseMatrix(), 16, worldToCamera.data());
  Matrix44f clip;
  Matrix44f::Multiply(clip, getProjectionMatrix(), worldToCamera);
  const float* m = clip.data();
  constexpr int kRow[6] = {0, 0, 1, 1, 2, 2};
  constexpr float kSign[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
  for (int p = 0; p < 6; ++p) {
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = m[12 + i] + kSign[p] * m[kRow[p] * 4 + i];
    storePlane(frustum.planes[p], v);
  }
  frustumDirty = false;
  return frustum;
}

}  // namespace orvix::engine
