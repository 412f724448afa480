#pragma once
// The geometric part of every camera: its placement, the viewport it draws
// into, its projection (perspective or orthographic) and the six planes of
// the volume it sees. The projection matrix and the planes are rebuilt
// lazily, each behind its own dirty flag.
#include <cstdint>

#include "orvix/engine/frustum.h"
#include "orvix/geometry/transform.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class CameraBase {
 public:
  CameraBase() = default;
  virtual ~CameraBase() = default;
  // Member by member: both matrices of the placement, the viewport, the
  // planes, the projection, its parameters and the flags, so a copy answers
  // as its source would without recomputing.
  CameraBase(const CameraBase&) = default;
  CameraBase& operator=(const CameraBase&) = default;

  // The camera-to-world matrix (its inverse is recomputed); marks the planes.
  int setViewMatrix(const float* matrix);
  const float* getViewMatrix() const { return transform.getMatrix(); }
  // Places the camera at the eye looking at the target (along its -z axis,
  // +y up); marks the planes.
  int setLookAt(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                const orvix::math::Vector3f& up);
  // Stores the four values and the near-plane rectangle they give; switches
  // to perspective and marks the projection and the planes. Always true.
  bool setPerspective(float fieldOfViewY, float widthOverHeight, float zNear, float zFar);
  // Stores the six values; switches to orthographic and marks the
  // projection and the planes. fovY and aspect keep their values.
  void setOrtho(float leftEdge, float rightEdge, float bottomEdge, float topEdge, float zNear,
                float zFar);
  void setViewport(int32_t x, int32_t y, int32_t width, int32_t height);
  void getViewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;

  // The projection of the stored rectangle and clip distances, rebuilt when
  // marked. An empty rectangle or equal clip distances have no projection:
  // the matrix is then all zeros, and so are the planes derived from it.
  const orvix::math::Matrix44f& getProjectionMatrix();
  // The six world-space planes (right, left, bottom, top, far, near), rebuilt
  // when marked. A plane without a finite direction is (0, 0, 0, 0), which
  // no point lies outside. The box test updates the planes' sign caches.
  Frustum& getFrustum();

  orvix::geometry::Transform transform;
  int32_t viewport[4] = {1, 0, 0, 0};  // x, y, width, height
  Frustum frustum;
  orvix::math::Matrix44f projectionMatrix;
  float left = -1.0f;
  float right = 1.0f;
  float bottom = -1.0f;
  float top = 1.0f;
  float nearPlane = 0.5f;
  float farPlane = 500.0f;
  float fovY = 1.0471976f;  // 60 degrees
  float aspect = 1.0f;
  bool perspective = true;
  bool projectionDirty = true;
  bool frustumDirty = true;
};

}  // namespace orvix::engine
