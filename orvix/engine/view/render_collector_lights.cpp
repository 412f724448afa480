// The collector's light environment: the pass's light table, fog, ambient
// and the two built-in lights handed to the device, and the choice of at
// most four lights for each batch.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/render_device.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

constexpr float kLightADistance = 8888.0f;

// The device reads packed colours with red in the low byte.
uint32_t deviceColor(const float rgb[3]) {
  auto byte = [](float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
  };
  return byte(rgb[0]) | (byte(rgb[1]) << 8) | (byte(rgb[2]) << 16) | 0xFF000000u;
}

// Rotation about a normalised axis applied to a direction.
Vector3f rotate(float angle, const float axis[3], const Vector3f& direction) {
  Matrix44f rotation;
  rotation.MakeRotation(angle, axis[0], axis[1], axis[2]);
  Vector3f out;
  Matrix44f::transformPoint(out, rotation, direction);
  return out;
}

void setColors(LightRecord& light, const float diffuse[3], const float specular[3]) {
  for (int i = 0; i < 3; ++i) {
    light.diffuse[i] = diffuse[i];
    light.specular[i] = specular[i];
  }
}

}  // namespace

void RenderCollector::lightsChanged(uint32_t slots) {
  for (int slot = 0; slot < 8; ++slot)
    if ((slots & (1u << slot)) != 0) _lightStamps[slot] = NextDrawStamp();
}

// One walk over the table, each slot taking the first active record that
// has it, as getLightBySlot does.
void RenderCollector::slotLights(const LightRecord* out[8]) const {
  for (int slot = 0; slot < 8; ++slot) out[slot] = nullptr;
  for (uint32_t i = 0; i < _lightCount; ++i) {
    const LightRecord& light = _lights[i];
    if (light.active && light.slot >= 0 && light.slot < 8 && out[light.slot] == nullptr)
      out[light.slot] = &light;
  }
  if (_lightA.active && _lightA.slot >= 0 && _lightA.slot < 8 && out[_lightA.slot] == nullptr)
    out[_lightA.slot] = &_lightA;
}

LightRecord* RenderCollector::addLightImpl(bool atFront, float key) {
  // The records move and the caller fills the one handed out.
  lightsChanged(0xFFu);
  if (_lightCount >= _lights.size()) _lights.emplace_back();  // defaults of a new record
  LightRecord record = _lights[_lightCount];
  if (atFront) {
    std::move_backward(_lights.begin(), _lights.begin() + _lightCount,
                       _lights.begin() + _lightCount + 1);
    _lights[0] = record;
  }
  LightRecord& added = _lights[atFront ? 0 : _lightCount];
  ++_lightCount;
  added.id = -1;
  added.key = key;
  return &added;
}

const LightRecord* RenderCollector::getLightBySlot(int slot) const {
  for (uint32_t i = 0; i < _lightCount; ++i)
    if (_lights[i].active && _lights[i].slot == slot) return &_lights[i];
  if (_lightA.active && _lightA.slot == slot) return &_lightA;
  return nullptr;
}

void RenderCollector::applyEnvironment(IRenderDevice* device) {
  device->SetFogColor(_fogColor[0], _fogColor[1], _fogColor[2], 1.0f, true);
  device->SetFogStart(_fogStart, true);
  device->SetFogEnd(_fogEnd, true);
  device->SetFogMode(orvix::glrender::FOGMODE_LINEAR, true);
  device->EnableFog(true, true);
  device->SetAmbientLight(deviceColor(_ambient), true);
  // The environment values reach GPU programs through this collector's
  // draw context; the device keeps no copy of its own.
  device->RemoveAllLights();
  for (uint32_t i = 0; i < _lightCount; ++i) _lights[i].id = device->AddLight(&_lights[i]);
  // Light A and B take their colours here, and the records filled since
  // addLight are what the queue's draws read.
  lightsChanged(0xFFu);

  Vector3f dominant(0.0f, -1.0f, 0.0f);
  if (_lightCount > 0) {
    const float* d = _lights[0].direction;
    dominant.Set(d[0], d[1], d[2]);
  }
  const float* inverse = _inverseView.data();
  const float firstRow[3] = {inverse[0], inverse[1], inverse[2]};
  const float secondRow[3] = {inverse[4], inverse[5], inverse[6]};
  const float thirdRow[3] = {inverse[8], inverse[9], inverse[10]};

  const Vector3f back(-thirdRow[0], -thirdRow[1], -thirdRow[2]);
  const Vector3f a = rotate(dominant.y >= 0.0f ? 1.0f : -1.0f, firstRow, back);
  _lightADirection[0] = a.x, _lightADirection[1] = a.y, _lightADirection[2] = a.z;
  setColors(_lightA, _lightAColor, _lightASpecular);
  _lightA.id = device->AddLight(&_lightA);
  _lightA.active = false;

  const Vector3f b = std::fabs(dominant.y) > 0.707f ? rotate(1.707f, thirdRow, dominant)
                                                    : rotate(-1.707f, secondRow, dominant);
  _lightBDirection[0] = b.x, _lightBDirection[1] = b.y, _lightBDirection[2] = b.z;
  setColors(_lightB, _lightBColor, _lightBSpecular);
  _lightB.id = device->AddLight(&_lightB);
  _lightB.active = false;
}

void RenderCollector::setLightsForEntry(IRenderDevice* device, const RenderQueueEntry& entry,
                                        bool useEntryWorld, bool fixedFunction) {
  // Slots that get another light, or keep light A where it moved, get new
  // stamps.
  const LightRecord* before[8];
  slotLights(before);
  float lightA[3];
  std::memcpy(lightA, _lightA.position, sizeof lightA);
  chooseLightsForEntry(device, entry, useEntryWorld, fixedFunction);
  const LightRecord* after[8];
  slotLights(after);
  const bool moved = std::memcmp(lightA, _lightA.position, sizeof lightA) != 0;
  uint32_t changed = 0;
  for (int slot = 0; slot < 8; ++slot)
    if (after[slot] != before[slot] || (after[slot] == &_lightA && moved)) changed |= 1u << slot;
  lightsChanged(changed);
}

void RenderCollector::chooseLightsForEntry(IRenderDevice* device, const RenderQueueEntry& entry,
                                           bool useEntryWorld, bool fixedFunction) {
  const Matrix44f world = worldFor(entry, useEntryWorld);
  Vector3f center, half;
  if (entry.renderDatas != nullptr) entry.renderDatas->getBoundingBox(center, half);
  Matrix44f::TransformPoint(center, world, center);
  Matrix44f::transformPoint(half, world, half);
  const float radius = half.length();

  std::vector<LightRecord*> candidates;
  for (uint32_t i = 0; i < _lightCount; ++i) {
    LightRecord& light = _lights[i];
    light.active = false;
    bool reaches = light.type == orvix::glrender::LIGHT_DIRECTIONAL;
    if (!reaches) {
      const Vector3f offset(light.position[0] - center.x, light.position[1] - center.y,
                            light.position[2] - center.z);
      reaches = offset.length() <= light.range + radius;
    }
    if (reaches)
      candidates.push_back(&light);
    else if (fixedFunction)
      device->DisableLight(light.id);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const LightRecord* a, const LightRecord* b) { return a->key < b->key; });
  for (size_t i = 0; i < candidates.size(); ++i) {
    LightRecord& light = *candidates[i];
    const bool chosen = i < static_cast<size_t>(kMaxBatchLights);
    light.active = chosen;
    if (chosen) light.slot = static_cast<int32_t>(i);
    if (!fixedFunction) continue;
    if (chosen)
      device->EnableLight(light.id);
    else
      device->DisableLight(light.id);
  }

  _lightA.active = false;
  _lightB.active = false;
  const Node* node = entry.sourceNode.get();
  if (node == nullptr || node->getBacklighting() == 0 ||
      candidates.size() >= static_cast<size_t>(kMaxBatchLights))
    return;
  _lightA.active = true;
  _lightA.slot = static_cast<int32_t>(candidates.size());
  for (int i = 0; i < 3; ++i)
    _lightA.position[i] = center.get(i) + _lightADirection[i] * kLightADistance;
  if (fixedFunction) {
    device->SetLight(_lightA.id, &_lightA);
    device->EnableLight(_lightA.id);
  }
}

}  // namespace orvix::engine
