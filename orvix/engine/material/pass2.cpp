// Skin2 passes: construction, copies, destruction and loading onto the
// device.
#include "orvix/engine/material/pass2.h"

#include <algorithm>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {

using orvix::glrender::GPUProgram2;
using orvix::glrender::IRenderDevice;
using orvix::glrender::ITexture;
using orvix::kernel::RES_STATE_FAILED;
using orvix::kernel::RES_STATE_ON_DEVICE;

Pass2::Pass2() = default;

Pass2::Pass2(const Pass2& other) { *this = other; }

// Textures, programs and the device are shared with the source by reference, while stages, texture
// definitions and plain states are copied by value. A new state field has to be added here by
// hand, or copies silently keep their old value.
Pass2& Pass2::operator=(const Pass2& other) {
  if (this == &other) return *this;
  // Must come before _device is replaced: the old textures go back to the device they were held
  // with.
  releaseStageTextures();
  _owner = other._owner;
  _device = other._device;
  for (uint32_t i = 0; i < kStages; ++i) {
    _stages[i] = other._stages[i];
    _textureDefs[i] = other._textureDefs[i];
    setStageTexture(i, other.stageTexture(i).get());
  }
  _nStageCount = other._nStageCount;
  _nStreamMask = other._nStreamMask;
  _Material = other._Material;
  _bEnableLight = other._bEnableLight;
  _bEnableAlphaBlend = other._bEnableAlphaBlend;
  _nBlendOp = other._nBlendOp;
  _nSrcBlend = other._nSrcBlend;
  _nDestBlend = other._nDestBlend;
  _bEnableZWrite = other._bEnableZWrite;
  _bEnableZTest = other._bEnableZTest;
  _nZFunc = other._nZFunc;
  _fZBias = other._fZBias;
  _bEnableAlphaTest = other._bEnableAlphaTest;
  _nAlphaFunc = other._nAlphaFunc;
  _fAlphaRef = other._fAlphaRef;
  _bEnableFog = other._bEnableFog;
  _bOverrideFog = other._bOverrideFog;
  for (int i = 0; i < 4; ++i) _fogColor[i] = other._fogColor[i];
  _fFogStart = other._fFogStart;
  _fFogEnd = other._fFogEnd;
  _fFogDensity = other._fFogDensity;
  _nCullMode = other._nCullMode;
  _bOverrideFillMode = other._bOverrideFillMode;
  _nFillMode = other._nFillMode;
  _bEnableSpecular = other._bEnableSpecular;
  _bSetLightDirToTFactor = other._bSetLightDirToTFactor;
  _bEnableConstColor = other._bEnableConstColor;
  _bDisableClipPlane = other._bDisableClipPlane;
  _ConstColor = other._ConstColor;
  {
    // Read through the source's own lock before this pass's lock is taken. The two locks are never
    // held together, so two passes copied into each other cannot block one another.
    const orvix::math::Vector4f color = other.currentConstColor();
    std::lock_guard<std::mutex> lock(drawLock_);
    _vCurrConstColor = color;
  }
  _sGPUProgram2VS = other._sGPUProgram2VS;
  _sGPUProgram2PS = other._sGPUProgram2PS;
  _vertexProgram = other._vertexProgram;
  _pixelProgram = other._pixelProgram;
  // The plans describe values already made and stored for this pass's former programs and states.
  // Emptied, they are built again at the next bind.
  for (ConstantPlan& plan : constantPlans_) plan = ConstantPlan{};
  return *this;
}

Pass2::~Pass2() {
  releaseStageTextures();
  _pixelProgram.reset();
  _vertexProgram.reset();
}

// Each slot is emptied under the lock, and the device is called after it is let go, so a thread
// reading stageTexture() never waits on the device.
void Pass2::releaseStageTextures() {
  for (uint32_t i = 0; i < kStages; ++i) {
    TextureRef held;
    {
      std::lock_guard<std::mutex> lock(drawLock_);
      held = std::move(_stageTextures[i]);
    }
    if (held && _device) {
      ITexture* texture = held.get();
      held.reset();
      _device->FreeTexture(texture);
    }
  }
}

// `index` must be below kStages. Null empties the slot.
void Pass2::setStageTexture(uint32_t index, ITexture* texture) {
  TextureRef incoming(texture);
  std::lock_guard<std::mutex> lock(drawLock_);
  // The reference given up is dropped outside the drawing thread's reach:
  // the swap keeps it in `incoming` until after the lock.
  std::swap(_stageTextures[index], incoming);
}

// Returns a counted reference rather than a raw pointer, so the texture stays alive for the reader
// even if another thread swaps the slot meanwhile.
Pass2::TextureRef Pass2::stageTexture(uint32_t index) const {
  std::lock_guard<std::mutex> lock(drawLock_);
  return _stageTextures[index];
}

orvix::math::Vector4f Pass2::currentConstColor() const {
  std::lock_guard<std::mutex> lock(drawLock_);
  return _vCurrConstColor;
}

TextureStage* Pass2::getStage(uint32_t index) {
  return index < kStages ? &_stages[index] : nullptr;
}

TextureDef2* Pass2::getTextureDef(uint32_t index) {
  return index < kStages ? &_textureDefs[index] : nullptr;
}

void Pass2::setTexturePriority(int32_t value) {
  for (TextureDef2& def : _textureDefs) def._texturePriority = value;
}

// The pass is owned by a technique and the technique by the skin; a pass that belongs to none
// gives null, which the material-variable constants test for.
Skin2* Pass2::getSkin() const { return _owner ? _owner->_owner : nullptr; }

// A program is created by name only once and then kept in `program`, so later calls just ask about
// its state. While it is still loading, that state is returned and the caller can try again.
uint32_t Pass2::loadProgram(const std::string& name, orvix::utils::AutoRef<GPUProgram2>& program) {
  if (!program && _device) program = _device->CreateGPUProgram(name.c_str());
  if (!program) return RES_STATE_FAILED;
  if (!program->checkLoaded()) return program->getState();
  return RES_STATE_ON_DEVICE;
}

// Meant to be called repeatedly until it answers RES_STATE_ON_DEVICE. One part that is not ready
// doesn't stop the others from loading; when several are not ready, the state of the last one
// checked is returned.
uint32_t Pass2::loadToDevice(MaterialSource* source, const char* folder) {
  if (!_device) {
    orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
    _device = dynamic_cast<IRenderDevice*>(object.get());
  }
  uint32_t result = RES_STATE_ON_DEVICE;
  const uint32_t stages = static_cast<uint32_t>(std::max(0, std::min<int32_t>(_nStageCount, 8)));
  for (uint32_t i = 0; i < stages; ++i) {
    const uint32_t state = _textureDefs[i].loadToDevice(_device.get(), source, folder);
    if (state != RES_STATE_ON_DEVICE) {
      result = state;
      // The slot keeps its earlier texture until the new one is on the device.
      continue;
    }
    ITexture* current = _textureDefs[i].currentTexture();
    // The comparison spares the lock and the swap when nothing changed, but an animated definition
    // can give another texture on each call.
    if (stageTexture(i).get() != current) setStageTexture(i, current);
  }
  if (!_sGPUProgram2VS.empty()) {
    const uint32_t state = loadProgram(_sGPUProgram2VS, _vertexProgram);
    if (state != RES_STATE_ON_DEVICE) result = state;
  }
  if (!_sGPUProgram2PS.empty()) {
    const uint32_t state = loadProgram(_sGPUProgram2PS, _pixelProgram);
    if (state != RES_STATE_ON_DEVICE) result = state;
  }
  if (_bEnableConstColor) {
    orvix::math::Vector4f color = currentConstColor();
    const int64_t tick = orvix::glrender::g_FrameTick;
    // Only components with keys follow the frame tick; the rest keep their current value. With
    // keys on component 3 alone, the colour stays and just the fourth value moves.
    for (int k = 0; k < 4; ++k)
      if (_ConstColor[k].GetKeyCount() > 0) color.set(k, _ConstColor[k].GetValue(tick));
    std::lock_guard<std::mutex> lock(drawLock_);
    _vCurrConstColor = color;
  }
  return result;
}

}  // namespace orvix::engine
