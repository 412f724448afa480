// The render collector: its defaults, the active camera, the world
// transform of an entry, node culling and the per-frame reset.
#include "orvix/engine/render_collector.h"

#include <cmath>

#include "orvix/engine/cull_object.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

using orvix::geometry::Aabb;
using orvix::math::Matrix44f;

namespace {

FaceCameraFunction g_faceCamera = nullptr;

// The two built-in lights start as white point lights reaching far.
void setBuiltInLight(LightRecord& light) {
  light.type = orvix::glrender::LIGHT_POINT;
  for (float& value : light.specular) value = 1.0f;
  light.attenuation[0] = 1.0f;
  light.attenuation[1] = 0.0f;
  light.attenuation[2] = 0.0f;
  light.range = 9999.0f;
}

constexpr float kNoDistanceCull = 10000.0f;

}  // namespace

void SetFaceCameraFunction(FaceCameraFunction function) { g_faceCamera = function; }

RenderCollector::RenderCollector() : RenderQueue(this) {
  setBuiltInLight(_lightA);
  setBuiltInLight(_lightB);
  lightsChanged(0xFFu);
}

void RenderCollector::releaseCollector() {
  reset();
  _decals.clear();
  _lights.clear();
}

PassCamera* RenderCollector::getCamera() const {
  return _overrideCamera != nullptr ? _overrideCamera : _mainCamera;
}

Matrix44f RenderCollector::worldForImpl(const RenderQueueEntry& entry, bool useEntryWorld) const {
  Matrix44f m = useEntryWorld ? entry.world : entry.queuedWorld;
  if (entry.flags & RenderQueueEntry::kFlagBillboard) {
    if (g_faceCamera != nullptr) g_faceCamera(0, m, _view);
    return m;
  }
  if (_layerMask == 1) Matrix44f::Multiply(m, _mirror, m);
  if (entry.flags & RenderQueueEntry::kFlagCameraRelative) {
    float* e = m.data();
    const float* eye = _view.data();
    e[3] += eye[3];
    e[7] += eye[7];
    e[11] += eye[11];
  }
  return m;
}

void RenderCollector::drawUnitBoxImpl(orvix::glrender::IRenderDevice* device,
                                      const Matrix44f& world) {
  RenderDatas* box = getUnitBoxRenderDatas(device);
  if (box == nullptr) return;
  device->SetTransform(orvix::glrender::TRANSFORM_WORLD, world.data());
  box->renderRaw(device, nullptr);
}

// The margin of the node's cull distance over its distance from the eye;
// beyond is set when it is negative.
float RenderCollector::cullDistanceMargin(Node& node, bool& beyond) {
  beyond = false;
  if (_cameraRelative != 0) return kNoDistanceCull;
  const bool shadowPass = _layerMask == 4;
  float distance = node.getCullDistance(shadowPass);
  if (distance < 0.0f) return kNoDistanceCull;
  if (distance < 0.001f) {
    // A node that has never loaded knows no size yet.
    orvix::kernel::AutorefObject found = q5Kernel_FindObject("$RenderDevice");
    const bool loaded = node.load(dynamic_cast<orvix::glrender::IRenderDevice*>(found.get()),
                                  node.getResourceName());
    node.getBoundingBox(true);
    // The scale follows only a refresh of a dirty box. A loaded node whose
    // box was known without one (clean, or refreshed already this tick) has
    // the scale of that box; a node that did not load is asked again.
    if (loaded && node.getMaxScale() <= 0.0f) node.updateMaxScale();
    distance = node.getCullDistance(shadowPass);
  }
  const bool ownView =
      _mainCamera != nullptr && _mainCamera->renderFlags == PassCamera::kWidgetCamera;
  const float* reference = ownView ? _view.data() : orvix::glrender::g_CurrentViewMatrix.data();
  const float* position = node.getWorldMatrix().data();
  const float dx = position[3] - reference[3];
  const float dy = position[7] - reference[7];
  const float dz = position[11] - reference[11];
  const float margin = distance - std::sqrt(dx * dx + dy * dy + dz * dz);
  beyond = margin < 0.0f;
  return margin;
}

int RenderCollector::cullNodeImpl(Node& node) {
  bool beyond = false;
  _cullMargin = cullDistanceMargin(node, beyond);
  if (beyond) return kBeyondCullDistance;
  return cullBox(node.getBoundingBox(true), node);
}

int RenderCollector::frustumTest(const Aabb<float>& box) {
  if (_cullFlags & kCullNoFrustum) return FRUSTUM_INSIDE;
  Frustum* frustum = nullptr;
  if (_cullFlags & kCullOwnFrustum) {
    frustum = &_frustum;
  } else if (_cullFlags & kCullWithCullCamera) {
    PassCamera* camera = _cullCamera2 != nullptr ? _cullCamera2 : _cullCamera;
    if (camera != nullptr) frustum = &camera->getFrustum();
  } else if (PassCamera* camera = getCamera()) {
    frustum = &camera->getFrustum();
  }
  if (frustum == nullptr) return FRUSTUM_INSIDE;  // no camera: nothing to cull by
  const float low[3] = {box.minimum(0), box.minimum(1), box.minimum(2)};
  const float high[3] = {box.maximum(0), box.maximum(1), box.maximum(2)};
  return testBoxAgainstFrustum(low, high, *frustum);
}

int RenderCollector::cullBoxImpl(const Aabb<float>& box, Node& node) {
  if (_cameraRelative != 0) return kVisible;
  _frustumResult = frustumTest(box);
  if (_frustumResult == FRUSTUM_OUTSIDE) return kOutsideFrustum;
  CullBase* cull = _mainCamera != nullptr ? _mainCamera->cullObject : nullptr;
  if (cull != nullptr && cull->isCulled(*this, _world, box, node)) return kCulledByObject;
  return kVisible;
}

void RenderCollector::reset() {
  clear();
  _decals.clear();
  _world.identity();
  _cameraRelative = 0;
  _billboard = 0;
  _billboard2 = 0;
  _billboard3 = 0;
  _priorityBias = 0.0f;
  _lightCount = 0;
  lightsChanged(0xFFu);
  _jitterOn = false;
  _jitterX = 0.0f;
  _jitterY = 0.0f;
  _hudRect[0] = 0;
  _portalStamp = 0;
}

bool RenderCollector::fogImpl(float* color4, float* start, float* end, float* density) const {
  for (int i = 0; i < 3; ++i) color4[i] = _fogColor[i];
  color4[3] = 1.0f;
  *start = _fogStart;
  *end = _fogEnd;
  *density = 0.0f;
  return true;
}

namespace {

uint32_t toByte(float value) {
  const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
}

}  // namespace

uint32_t RenderCollector::ambientImpl() const {
  return 0xFF000000u | (toByte(_ambient[0]) << 16) | (toByte(_ambient[1]) << 8) |
         toByte(_ambient[2]);
}

}  // namespace orvix::engine
