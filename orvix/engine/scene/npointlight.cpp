// Npointlight: its light description, its range box, its record in the
// collector's light table and its attribute table.
#include "orvix/engine/npointlight.h"

#include <cmath>
#include <memory>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using orvix::kernel::AttribVec3;

namespace {

// The table's defaults, which a fresh light also takes: a light saved with
// these values writes none of them, so it must read back the same.
constexpr float kDefaultAttenuation[3] = {0.1f, 0.0f, 0.0f};
constexpr float kDefaultRange = 20.0f;

AttribVec3 vec3(float x, float y, float z) {
  AttribVec3 out;
  out.v[0] = x;
  out.v[1] = y;
  out.v[2] = z;
  return out;
}

AttribVec3 vec3Of(const float* values) { return vec3(values[0], values[1], values[2]); }

void store(float* into, const AttribVec3& value) {
  for (int i = 0; i < 3; ++i) into[i] = value.v[i];
}

}  // namespace

// Words 0-21 as the collector's light record reads them: type 1, position
// and the words the record keeps for other light kinds 0, white diffuse
// with 1 after it, white specular with 0 after it, the attenuation, 0, 0,
// the range and a last word of 0.
Npointlight::Npointlight() {
  light_.type = orvix::glrender::LIGHT_POINT;
  for (float& word : light_.direction) word = 0.0f;
  for (float& word : light_.diffuse) word = 1.0f;
  for (int i = 0; i < 3; ++i) light_.specular[i] = 1.0f;
  light_.specular[3] = 0.0f;
  for (int i = 0; i < 3; ++i) light_.attenuation[i] = kDefaultAttenuation[i];
  light_.spotCutoff = 0.0f;
  light_.spotExponent = 0.0f;
  light_.range = kDefaultRange;
  light_.enabled = 0;
  setBoundsDirty(true);
}

AttribVec3 Npointlight::getDiffuse() const { return vec3Of(light_.diffuse); }
void Npointlight::setDiffuse(const AttribVec3& colour) { store(light_.diffuse, colour); }
AttribVec3 Npointlight::getSpecular() const { return vec3Of(light_.specular); }
void Npointlight::setSpecular(const AttribVec3& colour) { store(light_.specular, colour); }
AttribVec3 Npointlight::getAttenuation() const { return vec3Of(light_.attenuation); }
void Npointlight::setAttenuation(const AttribVec3& factors) { store(light_.attenuation, factors); }

void Npointlight::setRange(const float& range) {
  light_.range = range < 0.0f ? 0.0f : range;
  setBoundsDirty(true);
}

void Npointlight::collectRenderDatas(orvix::glrender::IRenderDevice*, RenderCollector* collector) {
  if (collector == nullptr) return;
  const float* world = getWorldMatrix().data();
  light_.position[0] = world[3];
  light_.position[1] = world[7];
  light_.position[2] = world[11];
  float distance = 0.0f;
  if (collector->_mainCamera != nullptr) {
    const float* eye = collector->_mainCamera->getViewMatrix();
    const float dx = light_.position[0] - eye[3];
    const float dy = light_.position[1] - eye[7];
    const float dz = light_.position[2] - eye[11];
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  LightRecord* record = collector->addLight(false, distance);
  if (record != nullptr) static_cast<orvix::glrender::LightDesc&>(*record) = light_;
}

bool Npointlight::updateBounds() {
  Box& bounds = box();
  for (int axis = 0; axis < 3; ++axis) {
    bounds.center[axis] = 0.0f;
    bounds.extent[axis] = light_.range;
  }
  return true;
}

Npointlight::Npointlight_ScriptInterface& Npointlight::Npointlight_ScriptInterface::instance() {
  static Npointlight_ScriptInterface table;
  return table;
}

Npointlight::Npointlight_ScriptInterface::Npointlight_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  using L = Npointlight;
  add(std::make_unique<PersistentAttribAccessor<L, AttribVec3>>(
      "Diffuse", "Diffuse color", &L::setDiffuse, &L::getDiffuse, vec3(1, 1, 1)));
  add(std::make_unique<PersistentAttribAccessor<L, AttribVec3>>(
      "Specular", "Specular color", &L::setSpecular, &L::getSpecular, vec3(1, 1, 1)));
  add(std::make_unique<PersistentAttribAccessor<L, AttribVec3>>(
      "Attenuation", "Attenuation Factors", &L::setAttenuation, &L::getAttenuation,
      vec3Of(kDefaultAttenuation)));
  add(std::make_unique<PersistentAttribAccessor<L, float>>("Range", "Lighting Range", &L::setRange,
                                                           &L::getRange, kDefaultRange));
}

}  // namespace orvix::engine
