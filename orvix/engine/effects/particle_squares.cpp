// The particle emitters' shared capacity, alpha curve and squares.
#include "particle_squares.h"

#include <algorithm>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine::particles {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// Works out how many particles a node may hold, handles its alpha curve, and builds and fills
// streams in which each particle owns six vertices. buildSquareStreams writes the texture
// coordinates once for the full capacity, so positions written afterwards must follow the same
// corner order. A square is made in two steps: squareCorners gives four corners about the origin,
// turned if asked, and writeSquare spreads them into six vertices round a centre. facingPathAngle
// yields an angle that fits the first step, and FacingFrame holds the matrices that are the same
// for a whole collection.
void reportCap(double wanted, const char* className, const char* node) {
  // The test is against the cap plus one because the fraction is dropped anyway: 65536.9 is kept
  // as 65536 without a report, while 65537 is reported.
  if (wanted >= static_cast<double>(kMaxCapacity) + 1.0)
    orvix::kernel::LogInfo("[%s] %s: %d particles asked, %d kept\r\n", className,
                           node != nullptr ? node : "", truncWithin(wanted, 0, INT32_MAX),
                           kMaxCapacity);
}

}  // namespace

int32_t capacityFor(int32_t countMax, const char* className, const char* node) {
  // The product is formed in double, so a large count cannot overflow an int before it is held. A
  // count of 10 at density 0.25 gives 2.5 and so 2; a count of 1 gives 0.25 and is raised to 1, as
  // is a count of 0.
  const double wanted = static_cast<double>(countMax) * static_cast<double>(g_fEffectDensity);
  reportCap(wanted, className, node);
  return truncWithin(wanted, 1, kMaxCapacity);
}

int32_t capacityWithoutDensity(int32_t countMax, const char* className, const char* node) {
  reportCap(static_cast<double>(countMax), className, node);
  return truncWithin(static_cast<double>(countMax), 0, kMaxCapacity);
}

void loadAlphaCurve(orvix::math::DynamicValue<float>& curve,
                    const std::vector<orvix::kernel::AttribVec2>& pairs) {
  // Old keys go first, so loading again replaces the curve instead of adding to it.
  curve.ClearKey();
  for (const orvix::kernel::AttribVec2& pair : pairs)
    curve.InsertKey(truncWithin(static_cast<double>(pair.v[0]) * 1000.0, INT32_MIN, INT32_MAX),
                    pair.v[1]);
}

float alphaAt(orvix::math::DynamicValue<float>& curve, float age) {
  // Scaling and truncation match loadAlphaCurve, so an age equal to a key's age falls on that
  // key's millisecond.
  return curve.GetValue(
      static_cast<int64_t>(truncWithin(static_cast<double>(age) * 1000.0, INT32_MIN, INT32_MAX)));
}

orvix::kernel::AttribVec3 vec3(float x, float y, float z) {
  orvix::kernel::AttribVec3 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z;
  return v;
}

orvix::kernel::AttribVec4 vec4(float x, float y, float z, float w) {
  orvix::kernel::AttribVec4 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z, v.v[3] = w;
  return v;
}

void buildSquareStreams(RenderDatas& data, int32_t capacity) {
  data.destroyData();
  data._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  data._primitiveCount = 0;
  data._streamFlags = 0;
  data._indexed = false;
  // By now the old streams are gone and the flags are 0, so a node without room is left empty
  // rather than holding its former squares.
  if (capacity <= 0) return;
  const size_t vertices = static_cast<size_t>(capacity) * kVerticesPerParticle;
  data._streamFlags = RenderDatas::kPositionFlag | RenderDatas::kColorFlag |
                      RenderDatas::stageBits(0, static_cast<uint32_t>(data._texCoordSize[0]));
  data._positions.assign(vertices, Vector3f());
  data._colors.assign(vertices, 0u);
  // One entry per vertex in the order of writeSquare's kOrder, corners 0, 1, 2, 2, 3, 0. Corner 0,
  // at (-s, -s), takes (0.01, 0.99), so v runs downwards. Changing one table means changing the
  // other.
  static const orvix::math::Vector2f kCorners[kVerticesPerParticle] = {
      {0.01f, 0.99f}, {0.99f, 0.99f}, {0.99f, 0.01f},
      {0.99f, 0.01f}, {0.01f, 0.01f}, {0.01f, 0.99f}};
  auto& coords = data._texCoords2[0];
  coords.resize(vertices);
  for (size_t i = 0; i < vertices; ++i) coords[i] = kCorners[i % kVerticesPerParticle];
  data._positionDirty = data._colorDirty = data._texCoordDirty[0] = true;
}

void rebuildSquares(RenderDatas& data, int32_t capacity, float& remainder, int32_t& liveCount) {
  buildSquareStreams(data, capacity);
  if (capacity <= 0) return;
  remainder = 0.0f;
  liveCount = 0;
}

Matrix44f cameraPlacement(RenderCollector& collector) {
  Matrix44f camera;
  if (PassCamera* pass = collector.getCamera(); pass != nullptr)
    std::copy_n(pass->getViewMatrix(), 16, camera.data());
  return camera;
}

// The view starts as a copy of the camera and is inverted in the body, which relies on camera
// being declared before view. The inversion must also precede the product that fills viewWorld.
FacingFrame::FacingFrame(RenderCollector& collector)
    : camera(cameraPlacement(collector)), view(camera), world(collector._world) {
  view.invertAffine();
  Matrix44f::Multiply(viewWorld, view, world);
  scale = largestAxisScale(world);
}

void squareCorners(Vector3f out[4], float s, float angle, bool turn) {
  out[0].Set(-s, -s, 0.0f);
  out[1].Set(s, -s, 0.0f);
  out[2].Set(s, s, 0.0f);
  out[3].Set(-s, s, 0.0f);
  if (!turn) return;
  Matrix44f rotation;
  rotation.MakeRotation(angle, 0.0f, 0.0f, 1.0f);
  for (int i = 0; i < 4; ++i) Matrix44f::transformPoint(out[i], rotation, out[i]);
}

void writeSquare(Vector3f* out, const Vector3f& centre, const Vector3f c[4]) {
  static constexpr int kOrder[kVerticesPerParticle] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < kVerticesPerParticle; ++i)
    out[i].Set(centre.x + c[kOrder[i]].x, centre.y + c[kOrder[i]].y, centre.z + c[kOrder[i]].z);
}

namespace {

// (w · axis) / |axis| for column `column` of m; 0 for an axis of no length.
float along(const Vector3f& w, const Matrix44f& m, int column) {
  const float length = columnLength(m, column);
  // Written as a negation so that a length that is not a number is turned away too.
  if (!(length > 0.0f)) return 0.0f;
  return (w.x * m.get(0, column) + w.y * m.get(1, column) + w.z * m.get(2, column)) / length;
}

}  // namespace

float facingPathAngle(const Vector3f& velocity, const Matrix44f& world, const Matrix44f& camera,
                      float followAngle) {
  Vector3f w;
  Matrix44f::transformPoint(w, world, velocity);
  // Movement along the camera's right axis gives 0 and along its up axis a quarter turn, before
  // followAngle is taken off. Dividing by the axis lengths keeps a scaled camera from bending the
  // angle. A particle at rest gives atan2(0, 0), which is 0.
  return std::atan2(along(w, camera, 1), along(w, camera, 0)) - followAngle;
}

float columnLength(const Matrix44f& m, int column) {
  const float x = m.get(0, column), y = m.get(1, column), z = m.get(2, column);
  return std::sqrt(x * x + y * y + z * z);
}

float largestAxisScale(const Matrix44f& m) {
  return std::max({columnLength(m, 0), columnLength(m, 1), columnLength(m, 2)});
}

}  // namespace orvix::engine::particles
