// Skin2 passes: putting every state of a pass on the device before a draw,
// in the one fixed order the devices and tests rely on.
#include <algorithm>
#include <cmath>

#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/texture.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

using namespace orvix::glrender;

namespace {

// Maps -1..1 to 0..254 with 127 as zero: -1 gives 0, 0 gives 127 and 1 gives 254. The shader stage
// reading the factor has to undo the same mapping.
uint8_t directionByte(float component) {
  return static_cast<uint8_t>(static_cast<int32_t>(component * 127.0f + 127.0f) & 0xFF);
}

// Whether a stage operates without reading its texture.
bool combinesOnlyColours(const TextureStage& stage) {
  // Both operations must be enabled, and all six arguments are tested, even those the chosen
  // operation may not read. A stage that names a texture anywhere is thus never given the white
  // substitute.
  const ColorOperate& c = stage._OpColor;
  const ColorOperate& a = stage._OpAlpha;
  if (c._nOperate == TEXTUREOP_DISABLE || a._nOperate == TEXTUREOP_DISABLE) return false;
  for (int32_t arg : {c._nArg1, c._nArg2, c._nArg3, a._nArg1, a._nArg2, a._nArg3}) {
    const int32_t source = TexArgSource(arg);
    if (source == TEXTUREARG_TEXTURE ||
        (source >= TEXTUREARG_TEXTURE0 && source <= TEXTUREARG_TEXTURE7))
      return false;
  }
  return true;
}

}  // namespace

// Packs a direction as an opaque colour for the fixed-function texture factor. Each component sums
// three neighbouring elements, which is the inverse's upper 3×3 block times (1, 1, 1). For an
// identity world, d becomes about 0.577 on each axis, each byte is 200, and the result is
// 0xFFC8C8C8.
uint32_t LightDirectionFactor(const orvix::math::Matrix44f& world) {
  orvix::math::Matrix44f inverse = world;
  inverse.invert();
  const float* m = inverse.data();
  orvix::math::Vector3f d(m[0] + m[1] + m[2], m[4] + m[5] + m[6], m[8] + m[9] + m[10]);
  d.Normalize();
  return 0xFF000000u + (static_cast<uint32_t>(directionByte(d.x)) << 16) +
         (static_cast<uint32_t>(directionByte(d.y)) << 8) + directionByte(d.z);
}

// The part of the pass that a caller of apply() may replace for one draw. States missing from this
// set, such as the cull mode, the depth test switch and the blend operation, are always read from
// the pass itself.
PassDrawStates Pass2::drawStates() const {
  PassDrawStates states;
  states.light = _bEnableLight;
  states.alphaBlend = _bEnableAlphaBlend;
  states.srcBlend = _nSrcBlend;
  states.destBlend = _nDestBlend;
  states.zWrite = _bEnableZWrite;
  states.zFunc = _nZFunc;
  states.alphaTest = _bEnableAlphaTest;
  states.alphaFunc = _nAlphaFunc;
  states.alphaRef = _fAlphaRef;
  states.material = _Material;
  return states;
}

// Returns false without touching anything when the pass has not been loaded onto a device.
// Otherwise the order is: raster and blend states, stages, unused units, then programs with their
// constants, because some constants read the textures the stages have just bound.
bool Pass2::apply(const DrawContext* context, const PassDrawStates* states) {
  IRenderDevice* device = _device.get();
  if (device == nullptr) return false;
  const PassDrawStates s = states != nullptr ? *states : drawStates();
  device->SetCullMode(static_cast<CullMode>(_nCullMode), true);
  if (_bOverrideFillMode) device->SetFillMode(static_cast<FillMode>(_nFillMode), true);
  device->EnableZWrite(s.zWrite, true);
  device->EnableZTest(_bEnableZTest, true);
  // Dependent values are sent only while their switch is on; the device keeps older ones
  // otherwise. The same holds for fog, blending and the alpha test below.
  if (_bEnableZTest) device->SetZFunc(static_cast<CompareFunc>(s.zFunc), true);
  device->EnableFog(_bEnableFog, true);
  if (_bEnableFog && _bOverrideFog) {
    device->SetFogColor(_fogColor[0], _fogColor[1], _fogColor[2], _fogColor[3], true);
    device->SetFogStart(_fFogStart, true);
    device->SetFogEnd(_fFogEnd, true);
    device->SetFogDensity(_fFogDensity, true);
  }
  device->EnableAlphaBlend(s.alphaBlend, true);
  if (s.alphaBlend) {
    device->SetBlendOp(static_cast<BlendOp>(_nBlendOp), true);
    device->SetBlendFunc(static_cast<BlendFactor>(s.srcBlend),
                         static_cast<BlendFactor>(s.destBlend), true);
  }
  device->EnableAlphaTest(s.alphaTest, true);
  if (s.alphaTest) device->SetAlphaFunc(static_cast<CompareFunc>(s.alphaFunc), s.alphaRef, true);
  if (_bEnableConstColor) {
    const orvix::math::Vector4f color = currentConstColor();
    device->SetTextureConstColor(color.x, color.y, color.z, color.w, true);
  }
  // Clamped on both sides: a negative count applies no stage and a count above 8 applies eight.
  const uint32_t stages = static_cast<uint32_t>(std::max(0, std::min<int32_t>(_nStageCount, 8)));
  for (uint32_t i = 0; i < stages; ++i) applyStage(i);
  resetUnusedUnits();
  if (_vertexProgram) {
    device->BindGPUProgram(_vertexProgram.get());
    bindAutomaticConstants(_vertexProgram.get(), context, &s);
  } else {
    device->UnbindGPUProgram(0);
  }
  if (_pixelProgram) {
    device->BindGPUProgram(_pixelProgram.get());
    bindAutomaticConstants(_pixelProgram.get(), context, &s);
  } else {
    // The fixed-function lighting, material and texture factor are set only without a pixel
    // program.
    applyFixedFunctionTail(context, s);
  }
  device->SetStateChanged(true);
  return true;
}

// True only when nothing in the pass depends on the node or on a changing value: programs take
// constants per draw, the light factor reads the node's world matrix, and the constant colour and
// texture transforms can change between batches.
bool Pass2::appliesAlikeForEveryBatch() const {
  if (_vertexProgram || _pixelProgram || _bSetLightDirToTFactor || _bEnableConstColor) return false;
  const int32_t stages = std::max(0, std::min<int32_t>(_nStageCount, kStages));
  for (int32_t i = 0; i < stages; ++i)
    if (_textureDefs[i]._nTransformFlag != 0) return false;
  return true;
}

// All serials are read under one lock, so they describe the same moment. An empty slot gives 0.
void Pass2::stageTextureSerials(uint32_t (&serials)[kStages]) const {
  std::lock_guard<std::mutex> lock(drawLock_);
  for (uint32_t i = 0; i < kStages; ++i)
    serials[i] = _stageTextures[i] ? _stageTextures[i]->GetSerial() : 0;
}

void Pass2::applyStage(uint32_t i) {
  IRenderDevice* device = _device.get();
  device->ActivateTextureLayer(static_cast<int>(i));
  // With a pixel program the stage's combine operations have no effect, so they are not sent.
  if (!_pixelProgram) {
    const ColorOperate& c = _stages[i]._OpColor;
    device->SetTextureBlendColorOp(static_cast<TexOp>(c._nOperate), static_cast<TexArg>(c._nArg1),
                                   static_cast<TexArg>(c._nArg2), static_cast<TexArg>(c._nArg3),
                                   static_cast<float>(c._nScaler), false);
    const ColorOperate& a = _stages[i]._OpAlpha;
    device->SetTextureBlendAlphaOp(static_cast<TexOp>(a._nOperate), static_cast<TexArg>(a._nArg1),
                                   static_cast<TexArg>(a._nArg2), static_cast<TexArg>(a._nArg3),
                                   static_cast<float>(a._nScaler), false);
  }
  const TextureDef2& def = _textureDefs[i];
  const TextureRef texture = stageTexture(i);
  bool samplerWanted = true;
  if (!texture && !_pixelProgram && combinesOnlyColours(_stages[i])) {
    // OpenGL skips a unit without a texture: a stage that reads only its
    // constant, the diffuse or the previous colour runs on a white one.
    device->BindBlankTexture();
    samplerWanted = false;
  } else if (def._nGetTextureMode != GETTEXTURE_NONE) {
    device->BindTexture(texture.get());
    samplerWanted = static_cast<bool>(texture);
  }
  // Texture transforms and coordinate generation belong to the fixed vertex stage. With a vertex
  // program the flag is set to 0, so a transform left by an earlier draw does not stay on.
  if (!_vertexProgram) {
    device->SetTextureTransformFlags(static_cast<int>(i), def._nTransformFlag);
    if (def._nTransformFlag != 0) {
      const orvix::math::Matrix44f matrix = def.currentMatrix();
      device->SetTransform(TRANSFORM_TEXTURE, matrix.data());
    }
    device->SetTextureGenMode(static_cast<TexCoord>(i),
                              static_cast<TexGenMode>(def._nTextureCoordIndex), false);
    if (def._bBumpMapping_HeightMap)
      device->SetBumpMapping_HeightMapPara(0.1f, 0.99f, 0.55f, 0.85f, 4.0f, 0.0f);
  } else {
    device->SetTextureTransformFlags(static_cast<int>(i), 0);
  }
  // Sampler states are set on a texture object. The white substitute must keep its own, and an
  // empty unit has none to set.
  if (!samplerWanted) return;
  ITexture* t = texture.get();
  device->EnableAnisotropicFilter(t, def._bAnisotropic, false);
  // One address mode serves all three axes.
  for (int axis = 0; axis < 3; ++axis)
    device->SetTextureWrapping(t, axis, static_cast<WrapMode>(def._nAddressMode), false);
  device->SetTextureFilter(t, 0, static_cast<FilterMode>(def._nFilterMin), false);
  device->SetTextureFilter(t, 1, static_cast<FilterMode>(def._nFilterMag), false);
}

// Only the units that a draw since their last reset may have changed: the
// others still hold what the reset left.
void Pass2::resetUnusedUnits() {
  IRenderDevice* device = _device.get();
  const int units = std::min(32, static_cast<int>(GetRenderConfig()->textureUnits));
  const uint32_t inUse = device->TextureUnitsInUse();
  uint32_t reset = 0;
  for (int u = std::max(0, std::min<int32_t>(_nStageCount, 8)); u < units; ++u) {
    // The bit is set for each unit past the used stages, even one that is skipped as already
    // reset, because it holds the reset state too. With 2 stages and 8 units the mask ends as
    // 0xFC.
    reset |= 1u << u;
    if ((inUse & (1u << u)) == 0) continue;
    device->ActivateTextureLayer(u);
    device->BindTexture(nullptr);
    device->SetTransform(TRANSFORM_TEXTURE, nullptr);
    device->EnableTextureGen(TEXCOORD_S, false, false);
    device->SetTextureBlendColorOp(static_cast<TexOp>(0), static_cast<TexArg>(0),
                                   static_cast<TexArg>(0), static_cast<TexArg>(0), 1.0f, false);
    device->SetTextureBlendAlphaOp(static_cast<TexOp>(0), static_cast<TexArg>(0),
                                   static_cast<TexArg>(0), static_cast<TexArg>(0), 1.0f, false);
  }
  // Tells the device which units are back in the reset state; without it TextureUnitsInUse() would
  // report them again and each later pass would repeat the work.
  device->MarkTextureUnitsReset(reset);
}

void Pass2::applyFixedFunctionTail(const DrawContext* context, const PassDrawStates& states) {
  IRenderDevice* device = _device.get();
  device->UnbindGPUProgram(1);
  device->EnableLighting(states.light, true);
  device->SetMaterial(&states.material, false);
  // The factor needs the node's world matrix; without a context or node the device's former factor
  // stays.
  if (_bSetLightDirToTFactor && context != nullptr && context->node() != nullptr)
    device->SetTextureFactor(LightDirectionFactor(context->node()->materialWorldMatrix()));
  device->EnableSeparateSpecular(_bEnableSpecular, false);
}

}  // namespace orvix::engine
