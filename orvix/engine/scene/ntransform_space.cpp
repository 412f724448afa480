// Ntransform in its own space: rays picked there, and the camera and plane
// matrices that the visibility pass carries into it.
#include <algorithm>
#include <cmath>

#include "orvix/engine/ntransform.h"

namespace orvix::engine {

using orvix::math::Vector3f;
using orvix::math::Vector4f;

namespace {

float lengthOf(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// The ray through the inverse local matrix: its origin and a second point
// one direction further along, both as points. The direction keeps its
// sense and is not normalised. Returns the local length of one unit of the
// parent's length along the ray (1 for a ray without direction, which stays
// as it is).
float carryRay(const float (&ray)[7], const Matrix44& parentToLocal, float (&out)[7]) {
  std::copy(std::begin(ray), std::end(ray), std::begin(out));
  const float length = lengthOf(ray[3], ray[4], ray[5]);
  if (!(length > 0.0f)) return 1.0f;
  const Vector3f origin(ray[0], ray[1], ray[2]);
  const Vector3f second(ray[0] + ray[3], ray[1] + ray[4], ray[2] + ray[5]);
  Vector3f localOrigin, localSecond;
  Matrix44::TransformPoint(localOrigin, parentToLocal, origin);
  Matrix44::TransformPoint(localSecond, parentToLocal, second);
  const float direction[3] = {localSecond.x - localOrigin.x, localSecond.y - localOrigin.y,
                              localSecond.z - localOrigin.z};
  out[0] = localOrigin.x;
  out[1] = localOrigin.y;
  out[2] = localOrigin.z;
  std::copy(std::begin(direction), std::end(direction), out + 3);
  const float scale = lengthOf(direction[0], direction[1], direction[2]) / length;
  // A bounded ray keeps its end point: its range is measured in local units.
  out[6] = ray[6] * scale;
  return scale;
}

}  // namespace

// Hits are found in local units and handed back in the caller's, so a
// scaled node reports the same distances as an unscaled one holding the
// same world boxes.
void Ntransform::pickRay(PickQuery& query) {
  PickQuery local;
  const float scale = carryRay(query.ray, inverse_, local.ray);
  Node::pickRay(local);
  for (const NodeRef& child : children()) child->pickRay(local);
  const bool rescale = scale > 0.0f && std::isfinite(scale) && scale != 1.0f;
  for (PickQuery::Hit& hit : local.hits) {
    if (rescale) hit.distance /= scale;
    query.hits.push_back(std::move(hit));
  }
}

// A pass drawn relative to the camera places the node at camera + world
// position, so world-to-local first takes the camera's position off.
Matrix44 Ntransform::worldToLocal(bool cameraRelative, const Matrix44& cameraToWorld) const {
  if (!cameraRelative) return getInverseWorldMatrix();
  const float* camera = cameraToWorld.data();
  Matrix44 back;
  back.MakeTranslation(-camera[3], -camera[7], -camera[11]);
  Matrix44 out;
  Matrix44::Multiply(out, getInverseWorldMatrix(), back);
  return out;
}

Matrix44 Ntransform::localCameraToWorld(const Matrix44& cameraToWorld, bool cameraRelative) const {
  Matrix44 out;
  Matrix44::Multiply(out, worldToLocal(cameraRelative, cameraToWorld), cameraToWorld);
  return out;
}

Vector4f Ntransform::planeToLocal(const Vector4f& plane) const {
  return transformPlaneToLocal(plane, matrix_);
}

// The plane as a row vector times the matrix: (n, d) · M. For a rigid M
// this is the normal turned by M's inverse and the distance moved by its
// translation; unlike carrying the normal through the inverse, it also
// holds when M scales.
Vector4f transformPlaneToLocal(const Vector4f& plane, const Matrix44& localToParent) {
  const float* m = localToParent.data();
  const float p[4] = {plane.x, plane.y, plane.z, plane.w};
  float out[4];
  for (int column = 0; column < 4; ++column)
    out[column] =
        p[0] * m[column] + p[1] * m[4 + column] + p[2] * m[8 + column] + p[3] * m[12 + column];
  return Vector4f(out[0], out[1], out[2], out[3]);
}

}  // namespace orvix::engine
