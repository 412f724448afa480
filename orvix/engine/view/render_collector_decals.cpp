// Projected ground decals: the ground rectangle and texture projection of a
// projector, and which batches a decal touches.
#include <algorithm>
#include <cmath>

#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// Projector-local x and z to texture coordinates s = x + 0.5, t = z + 0.5.
Matrix44f decalBias() {
  // The first row yields x + 0.5, the second z + 0.5, and the third passes z through. A local
  // point (0.25, 0, -0.5) becomes s = 0.75, t = 0.
  const float rows[16] = {1, 0, 0, 0.5f, 0, 0, 1, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1};
  return Matrix44f(rows);
}

}  // namespace

bool RenderCollector::addProjectedDecalImpl(orvix::glrender::IRenderDevice* device,
                                            const Matrix44f& projector, RenderSkin* skin,
                                            Node* node) {
  Matrix44f inverse = projector;
  if (!inverse.invertAffine()) {
    orvix::kernel::LogError("[RenderCollector::addProjectedDecal]projector cannot be inverted\r\n");
    return false;
  }
  ProjectedDecal decal;
  decal.projector = projector;
  decal.skin = skin;
  decal.node = node;
  if (node != nullptr && !node->renderCallbacks().empty())
    decal.callbacks = node->renderCallbacks();

  // The ground rectangle is the world x and z span of the projector's corners at local x and z of
  // -1 and 1. The first corner seeds all four bounds. A projector at x = 50 that scales by 10
  // without turning gives minX = 40 and maxX = 60.
  for (int corner = 0; corner < 4; ++corner) {
    Vector3f point((corner & 1) ? 1.0f : -1.0f, 0.0f, (corner & 2) ? 1.0f : -1.0f);
    Matrix44f::TransformPoint(point, projector, point);
    decal.minX = corner == 0 ? point.x : std::min(decal.minX, point.x);
    decal.maxX = corner == 0 ? point.x : std::max(decal.maxX, point.x);
    decal.minZ = corner == 0 ? point.z : std::min(decal.minZ, point.z);
    decal.maxZ = corner == 0 ? point.z : std::max(decal.maxZ, point.z);
  }

  // With column vectors the product acts from right to left: _view takes a camera-space point to
  // the world, inverse takes it into projector space, and the bias turns that into texture
  // coordinates.
  Matrix44f::Multiply(decal.textureProjection, decalBias(), inverse);
  decal.textureProjection.PostMultiply(_view);
  if (skin != nullptr) {
    const char* name = skin->shaderName();
    if (device != nullptr && name != nullptr && name[0] != '\0')
      decal.shader = device->LookupShader(name);
    decal.groups = skin->texMapGroups();
  }
  _decals.push_back(std::move(decal));
  return true;
}

// Only x and z are compared, so height never rules a batch out. A cheap sphere test comes first,
// then the exact span of the turned box.
bool RenderCollector::decalTouches(const ProjectedDecal& decal, RenderDatas& renderDatas,
                                   const Matrix44f& queuedWorld) {
  Vector3f center, half;
  renderDatas.getBoundingBox(center, half);
  Vector3f c, h;
  // The centre is moved as a point, but the half extent only turns and scales. Its length is then
  // the radius of a sphere around the box.
  Matrix44f::TransformPoint(c, queuedWorld, center);
  Matrix44f::transformPoint(h, queuedWorld, half);
  const float rho = h.length();
  if (decal.minX >= c.x + rho || c.x - rho >= decal.maxX || decal.minZ >= c.z + rho ||
      c.z - rho >= decal.maxZ)
    return false;

  float lowX = 0.0f, highX = 0.0f, lowZ = 0.0f, highZ = 0.0f;
  // A long thin batch can pass the sphere test and still miss the decal, so the eight box corners
  // give a tighter world rectangle.
  for (int corner = 0; corner < 8; ++corner) {
    Vector3f point(center.x + ((corner & 1) ? half.x : -half.x),
                   center.y + ((corner & 2) ? half.y : -half.y),
                   center.z + ((corner & 4) ? half.z : -half.z));
    Matrix44f::TransformPoint(point, queuedWorld, point);
    lowX = corner == 0 ? point.x : std::min(lowX, point.x);
    highX = corner == 0 ? point.x : std::max(highX, point.x);
    lowZ = corner == 0 ? point.z : std::min(lowZ, point.z);
    highZ = corner == 0 ? point.z : std::max(highZ, point.z);
  }
  return !(lowX > decal.maxX || decal.minX > highX || lowZ > decal.maxZ || decal.minZ > highZ);
}

}  // namespace orvix::engine
