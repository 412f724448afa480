// Nbbimage: the camera-facing quad, its skins by view angle, its box and
// its attribute table.
#include "orvix/engine/nbbimage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "orvix/engine/nbillboard.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// The full turn as the angle steps use it (single precision, not 2π).
constexpr float kTurn = 6.283f;
// Texture coordinates stay this far inside the texture's edges.
constexpr float kInset = 0.01f;

Vector3f translationOf(const Matrix44& m) { return {m.data()[3], m.data()[7], m.data()[11]}; }

// An attribute vector starts as (1, 0, 0); position and size start at 0.
orvix::kernel::AttribVec3 zeroVec3() {
  orvix::kernel::AttribVec3 zero;
  zero.v[0] = 0.0f;
  return zero;
}

}  // namespace

Nbbimage::Nbbimage() : relativePosition_(zeroVec3()), size_(zeroVec3()) { _pNode = this; }

void Nbbimage::setRelativePosition(const orvix::kernel::AttribVec3& position) {
  relativePosition_ = position;
  geometryDirty_ = true;
  setBoundsDirty(true);
}

void Nbbimage::setSize(const orvix::kernel::AttribVec3& size) {
  size_ = size;
  geometryDirty_ = true;
  setBoundsDirty(true);
}

void Nbbimage::setSkins(const std::vector<std::string>& names) {
  skinNames_ = names;
  skinsChanged_ = true;
}

bool Nbbimage::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  if (skinsChanged_) {
    skins_.clear();
    for (const std::string& name : skinNames_) {
      Skin::Ref skin = Skin::createSkin(device, directory, name.c_str(), 0, 0, 0);
      if (skin) skins_.push_back(skin);
    }
    skinsChanged_ = false;
  }
  if (built_ && !geometryDirty_) return true;
  buildQuad();
  return true;
}

// Two triangles (c0, c1, c2) and (c2, c3, c0) round the relative position.
void Nbbimage::buildQuad() {
  const float w = size_.v[0] * 0.5f;
  const float h = size_.v[1] * 0.5f;
  const Vector3f at(relativePosition_.v[0], relativePosition_.v[1], relativePosition_.v[2]);
  const Vector3f corners[4] = {{at.x - w, at.y - h, at.z},
                               {at.x + w, at.y - h, at.z},
                               {at.x + w, at.y + h, at.z},
                               {at.x - w, at.y + h, at.z}};
  const Vector2f uv[4] = {{kInset, 1.0f - kInset},
                          {1.0f - kInset, 1.0f - kInset},
                          {1.0f - kInset, kInset},
                          {kInset, kInset}};
  static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
  clearAll();
  for (int corner : kOrder) {
    addPosition(corners[corner].x, corners[corner].y, corners[corner].z);
    addNormal(0.0f, 0.0f, 1.0f);
    addTexCoord(0, uv[corner].x, uv[corner].y);
  }
  _indexed = false;
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  _primitiveCount = 2;
  _streamFlags = kPositionFlag | kNormalFlag | stageBits(0, 2);
  built_ = true;
  geometryDirty_ = false;
}

bool Nbbimage::updateBounds() {
  Box& bounds = box();
  for (int axis = 0; axis < 3; ++axis) bounds.center[axis] = relativePosition_.v[axis];
  bounds.extent[0] = size_.v[0] * 0.5f;
  bounds.extent[1] = size_.v[1] * 0.5f;
  bounds.extent[2] = 1.0f;
  return true;
}

Matrix44 Nbbimage::cameraMatrixOf(const RenderCollector& collector) {
  Matrix44 out;
  if (collector._mainCamera == nullptr) return out;
  std::copy_n(collector._mainCamera->getViewMatrix(), 16, out.data());
  return out;
}

float Nbbimage::viewAngle(const Vector3f& eye, const Vector3f& point) {
  // point.z - eye.z rather than -(eye.z - point.z): a negative zero would
  // put a camera due west at -π and so just short of a full turn.
  float angle = std::atan2(point.z - eye.z, eye.x - point.x);
  if (angle < 0.0f) angle += kTurn;
  return angle;
}

int Nbbimage::skinIndexForAngle(float angle, int count) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  const float step = kTurn / static_cast<float>(count);
  const float half = step / 2.0f;
  if (angle >= -half && angle <= half) return 0;
  const float steps = (angle - half) / step;
  if (!(steps >= 0.0f) || steps >= static_cast<float>(count)) return 0;  // NaN included
  const int index = static_cast<int>(steps) + 1;
  return index < count ? index : 0;
}

// The skin is chosen by where the camera stands around this node, so a
// billboard image away from the world origin turns its pictures as the
// camera walks round it.
void Nbbimage::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                  RenderCollector* collector) {
  if (collector == nullptr || !load(device, nullptr)) return;
  if (skins_.empty()) return;
  const Vector3f position = translationOf(collector->_world);
  const Matrix44 camera = cameraMatrixOf(*collector);
  Matrix44 placed;
  placed.MakeTranslation(position.x, position.y, position.z);
  const Matrix44 quad = billboardMatrix(placed, camera);
  const int chosen = skinIndexForAngle(viewAngle(translationOf(camera), position),
                                       static_cast<int>(skins_.size()));
  collector->addRenderDatas(device, 1, this, quad, *collector->getTransform(), this,
                            renderSkinOf(skins_[static_cast<size_t>(chosen)].get()), 1);
}

void Nbbimage::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[0] = billboardMatrix(getWorldMatrix(), cameraMatrixOf(collector));
  out[1] = collector._projection;
}

Nbbimage::Nbbimage_ScriptInterface& Nbbimage::Nbbimage_ScriptInterface::instance() {
  static Nbbimage_ScriptInterface table;
  return table;
}

Nbbimage::Nbbimage_ScriptInterface::Nbbimage_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::AttribVec3;
  using orvix::kernel::PersistentAttribAccessor;
  add(std::make_unique<PersistentAttribAccessor<Nbbimage, AttribVec3>>(
      "RelativePosition", "RelativePosition", &Nbbimage::setRelativePosition,
      &Nbbimage::getRelativePosition, zeroVec3()));
  add(std::make_unique<PersistentAttribAccessor<Nbbimage, AttribVec3>>(
      "Size", "Billboard Size", &Nbbimage::setSize, &Nbbimage::getSize, zeroVec3()));
  add(std::make_unique<PersistentAttribAccessor<Nbbimage, std::vector<std::string>>>(
      "Skins", "filename filter=skin file|*.skin;*.skinb", &Nbbimage::setSkins, &Nbbimage::getSkins,
      std::vector<std::string>()));
}

}  // namespace orvix::engine
