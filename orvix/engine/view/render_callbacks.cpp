// The render callbacks: the scope that runs them around a draw with the
// draw's states record, the node colour callback and the highlight callback
// with its glow materials.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/res_loader.h"
#include "script/registration_once.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::IShaderPass;

namespace {

// Runs callbacks around a draw so that each can change the draw's state before it and put it back
// afterwards. A callback works on the states record when there is a material pass, otherwise on
// the first pass of the entry's shader. The old values are kept in the callback object itself, so
// a begin needs its matching end before the same callback saves values for another draw. The
// highlight works either by changing the material before the draw or by drawing the entry again
// with a glow pass after it.
ProgramConstantLookup g_constantLookup = nullptr;

// Blend factors and functions as the device numbers them.
constexpr int32_t kSrcAlpha = 4;
constexpr int32_t kInvSrcAlpha = 10;
constexpr int32_t kAlphaFuncFirst = 0;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Texture stage operations: modulate; arguments: current, constant.
constexpr int kOpModulate = 2;
constexpr int kArgCurrent = 1;
constexpr int kArgTexture = 3;
constexpr int kArgConstant = 4;

const float* effectiveColorOf(const RenderQueueEntry* entry) {
  if (entry == nullptr || !entry->sourceNode) return nullptr;
  const Color4& color = entry->sourceNode->getEffectiveColor();
  // Callers read four floats from here, so Color4 must hold its components one after another.
  return &color.x;
}

IShaderPass* firstShaderPass(const RenderQueueEntry* entry) {
  if (entry == nullptr || entry->shader == nullptr) return nullptr;
  return entry->shader->GetPass(0);
}

void multiply4(float* target, const float* factor) {
  for (int i = 0; i < 4; ++i) target[i] *= factor[i];
}

}  // namespace

void SetProgramConstantLookup(ProgramConstantLookup lookup) { g_constantLookup = lookup; }

// Scope.

RenderCallbackScope::RenderCallbackScope(IRenderDevice* device, RenderQueueEntry* entry,
                                         const Pass2* pass, RenderQueue* queue,
                                         const std::set<RenderCallback*>* callbacks)
    : device_(device), entry_(entry), pass_(pass), queue_(queue), callbacks_(callbacks) {
  if (pass_ != nullptr) states_ = pass_->drawStates();
  // A set passed in takes precedence over the entry's own. The pointer is kept until the
  // destructor, so the set must outlive the scope and stay unchanged: otherwise begin and end
  // calls would not match.
  if (callbacks_ == nullptr && entry_ != nullptr) callbacks_ = &entry_->callbacks;
  if (callbacks_ == nullptr) return;
  for (RenderCallback* callback : *callbacks_)
    callback->begin(device_, entry_, pass_, openStates(), queue_);
}

// Ends run in reverse order. If A changes a state and then B changes it too, B first puts back A's
// value and A then puts back the original; in forward order, B's saved value would be left behind.
RenderCallbackScope::~RenderCallbackScope() {
  if (callbacks_ == nullptr) return;
  for (auto it = callbacks_->rbegin(); it != callbacks_->rend(); ++it)
    (*it)->end(device_, entry_, pass_, openStates(), queue_);
}

// Node colour.

void DefaultNodeColorCallback::begin(IRenderDevice* device, RenderQueueEntry* entry,
                                     const Pass2* pass, PassDrawStates* states, RenderQueue*) {
  // Cleared first and set after a change has been made, so end does nothing for an entry that had
  // no colour or no pass to work on.
  active_ = false;
  const float* color = effectiveColorOf(entry);
  if (color == nullptr) return;
  if (pass != nullptr && states != nullptr) {
    beginMaterialPass(device, color, *states);
  } else if (IShaderPass* shaderPass = firstShaderPass(entry)) {
    beginShaderPass(color, *shaderPass);
  } else {
    return;
  }
  active_ = true;
}

void DefaultNodeColorCallback::end(IRenderDevice* device, RenderQueueEntry* entry,
                                   const Pass2* pass, PassDrawStates* states, RenderQueue*) {
  if (!active_ || effectiveColorOf(entry) == nullptr) return;
  active_ = false;
  // shaderPass_ remembers which path begin took, so values saved by one path are not written back
  // through the other.
  if (pass != nullptr && states != nullptr && !shaderPass_) {
    endMaterialPass(device, *states);
  } else if (IShaderPass* shaderPass = firstShaderPass(entry);
             shaderPass != nullptr && shaderPass_) {
    endShaderPass(*shaderPass);
  }
}

void DefaultNodeColorCallback::beginMaterialPass(IRenderDevice* device, const float* color,
                                                 PassDrawStates& states) {
  shaderPass_ = false;
  switchedLightOn_ = false;
  // The node colour works through the material, which counts only under lighting. If the pass is
  // unlit, lighting is switched on with white ambient light, so that the material's ambient colour
  // comes through at full strength.
  if (!states.light) {
    states.light = true;
    switchedLightOn_ = true;
    if (device != nullptr) {
      savedDeviceAmbient_ = device->GetAmbientLight();
      device->SetAmbientLight(kWhite, true);
    }
  }
  savedAlphaBlend_ = states.alphaBlend;
  savedAlphaFunc_ = states.alphaFunc;
  savedSrcBlend_ = states.srcBlend;
  savedDestBlend_ = states.destBlend;
  savedZWrite_ = states.zWrite;
  savedZFunc_ = states.zFunc;
  std::copy_n(states.material.diffuse, 4, savedDiffuse_);
  std::copy_n(states.material.ambient, 4, savedAmbient_);
  // The colours are multiplied per component, alpha included: a diffuse alpha of 0.8 under a node
  // alpha of 0.5 becomes 0.4.
  multiply4(states.material.diffuse, color);
  multiply4(states.material.ambient, color);
  savedAlphaTest_ = states.alphaTest;
  savedAlphaRef_ = states.alphaRef;
  // A translucent node needs blending to show as such. A pass that already blends keeps its own
  // factors, and an alpha of 1 leaves an opaque pass opaque.
  if (color[3] < 1.0f && !savedAlphaBlend_) {
    states.alphaBlend = true;
    states.alphaFunc = kAlphaFuncFirst;
    states.srcBlend = kSrcAlpha;
    states.destBlend = kInvSrcAlpha;
    states.alphaTest = false;
  }
  // Applies as well to passes that were blending before, whatever the node's alpha.
  if (states.alphaBlend && states.zWrite) states.zFunc = 0;
}

// Writes back all the saved fields, including those begin left alone, so it need not know which
// branches ran. Light and device ambient are the exception: they are put back only if begin
// switched them.
void DefaultNodeColorCallback::endMaterialPass(IRenderDevice* device, PassDrawStates& states) {
  states.alphaBlend = savedAlphaBlend_;
  states.alphaFunc = savedAlphaFunc_;
  states.srcBlend = savedSrcBlend_;
  states.destBlend = savedDestBlend_;
  states.zWrite = savedZWrite_;
  states.zFunc = savedZFunc_;
  std::copy_n(savedDiffuse_, 4, states.material.diffuse);
  std::copy_n(savedAmbient_, 4, states.material.ambient);
  if (switchedLightOn_) {
    states.light = false;
    if (device != nullptr) device->SetAmbientLight(savedDeviceAmbient_, true);
    switchedLightOn_ = false;
  }
  states.alphaTest = savedAlphaTest_;
  states.alphaRef = savedAlphaRef_;
}

// The blend switches go to the pass's draw states, never to its own: the
// main thread sorts batches of the shared shader by them.
void DefaultNodeColorCallback::beginShaderPass(const float* color, IShaderPass& pass) {
  shaderPass_ = true;
  orvix::glrender::ShaderPassDesc& desc = pass.Desc();
  savedStageCount_ = desc.GetNumberStages();
  const int stages = savedStageCount_;
  // The constant of the last existing stage is tinted as well: 0.5 under a colour of 0.5 becomes
  // 0.25. The description outlives this draw, so the old constant is saved for endShaderPass.
  if (stages > 0) {
    const float* last = desc.GetConst(stages - 1);
    std::copy_n(last, 4, savedStageColor_);
    float tinted[4] = {last[0], last[1], last[2], last[3]};
    multiply4(tinted, color);
    desc.SetConst(stages - 1, tinted[0], tinted[1], tinted[2], tinted[3]);
  }
  // An added stage multiplies the result so far by the node colour. With all stages in use there
  // is no room for it, and the tinted constant alone carries the colour.
  if (stages < orvix::glrender::ShaderPassDesc::kMaxStages) {
    desc.SetNumberStages(stages + 1);
    desc.SetColorOp(stages, kOpModulate, kArgCurrent, kArgConstant, 0, 1);
    desc.SetAlphaOp(stages, kOpModulate, kArgCurrent, kArgConstant, 0, 1);
    desc.SetConst(stages, color[0], color[1], color[2], color[3]);
  }
  orvix::glrender::ShaderPassDesc::DrawBlend blend = desc.GetDrawnBlend();
  if (color[3] < 1.0f && !blend.alphaEnable) {
    blend.alphaEnable = true;
    blend.srcBlend = kSrcAlpha;
    blend.destBlend = kInvSrcAlpha;
    blend.alphaFunc = kAlphaFuncFirst;
    // With the alpha test off, texels it used to reject would reach the depth buffer and hide what
    // is drawn behind them later, so depth writing goes off with it.
    if (blend.alphaTestEnable) {
      blend.alphaTestEnable = false;
      blend.zWriteEnable = false;
    }
    desc.SetDrawBlend(&blend);
  }
  desc.SetAllDirty();
}

void DefaultNodeColorCallback::endShaderPass(IShaderPass& pass) {
  orvix::glrender::ShaderPassDesc& desc = pass.Desc();
  // Null takes the draw's blend override away again; the pass's own blend settings were not
  // changed.
  desc.SetDrawBlend(nullptr);
  // Going back to the saved count drops the added stage. The constant is then restored on the
  // stage that was last before.
  desc.SetNumberStages(savedStageCount_);
  if (savedStageCount_ > 0)
    desc.SetConst(savedStageCount_ - 1, savedStageColor_[0], savedStageColor_[1],
                  savedStageColor_[2], savedStageColor_[3]);
  desc.SetAllDirty();
}

// Highlight.

HilightParameters& GetHilightParameters() {
  // One record for the process. The callbacks read it at each draw, so a value set from a script
  // takes effect with the next highlighted draw.
  static HilightParameters parameters;
  return parameters;
}

void Hilight_SetEmission(float r, float g, float b) {
  float* emission = GetHilightParameters().emission;
  // Sets three components; the fourth keeps its value, although begin copies all four into the
  // material.
  emission[0] = r;
  emission[1] = g;
  emission[2] = b;
}

void Hilight_SetGlowExpon(float exponent) { GetHilightParameters().glowExponent = exponent; }

void Hilight_SetGlowColor(float r, float g, float b) {
  float* glow = GetHilightParameters().glowColor;
  glow[0] = r;
  glow[1] = g;
  glow[2] = b;
}

void registerHilightScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerHilightScripts")) return;
  using luabind::def;
  luabind::module(L)[def("Hilight_SetEmission", &Hilight_SetEmission),
                     def("Hilight_SetGlowExpon", &Hilight_SetGlowExpon),
                     def("Hilight_SetGlowColor", &Hilight_SetGlowColor)];
}

DefaultHilightCallback& DefaultHilightCallback::instance() {
  static DefaultHilightCallback callback;
  return callback;
}

void DefaultHilightCallback::createGlowMaterials() {
  if (glowCreated) return;
  // Set before the work starts, so a material that fails to build is not tried again on each call.
  glowCreated = true;
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // Asynchronous loading is switched off so that the load states stored below are results and not
  // loads still under way. The loader's former mode is put back at the end.
  const bool wasAsync = loader.setAsyncLoad(false);
  static const char* const kTypes[2] = {"Opacity", "CharacterGPU"};
  for (int slot = 0; slot < 2; ++slot) {
    char text[96];
    // The first slot's text is "createSkin2_GlowBalloonOpacity()"; both texts fit the buffer with
    // room to spare.
    std::snprintf(text, sizeof text, "createSkin2_GlowBalloon%s()", kTypes[slot]);
    Skin2::Ref material;
    Skin2::CreateSkin2(material, text, 0, nullptr, nullptr);
    glowLoadStates[slot] = material ? material->loadToDevice(nullptr) : 0;
    glowMaterials[slot] = material;
  }
  loader.setAsyncLoad(wasAsync);
}

// With the slots empty, glowPassFor returns null, and highlighted draws fall back to the emission
// colour.
void DefaultHilightCallback::releaseGlowMaterials() {
  for (int slot = 0; slot < kGlowSlots; ++slot) {
    glowMaterials[slot] = nullptr;
    glowLoadStates[slot] = 0;
  }
}

// A glow material that is not ready (its pixel program missing or failed)
// gives no pass: drawing the entry again with it would draw with whatever
// state the device has, so the emission colour is used instead.
Pass2* DefaultHilightCallback::glowPassFor(const Skin2* material) const {
  if (material == nullptr) return nullptr;
  // Types 6 and 13 use the "CharacterGPU" material, the rest the "Opacity" one.
  const int slot = (material->_nType == 6 || material->_nType == 13) ? 1 : 0;
  if (!glowMaterials[slot] || glowLoadStates[slot] != 3) return nullptr;
  Technique2* technique = glowMaterials[slot]->_chosenTechnique;
  if (technique == nullptr) technique = glowMaterials[slot]->getTech(nullptr);
  return technique != nullptr ? technique->getPass(0) : nullptr;
}

// Passes that blend or do not write depth are left to the emission colour. Both begin and end ask
// this and need the same answer for one draw, so a callback that changes alphaBlend or zWrite in
// between must have restored them by then; the reversed end order sees to that.
bool DefaultHilightCallback::glowsPass(const Pass2& pass, const PassDrawStates& states) const {
  return !states.alphaBlend && states.zWrite && glowPassFor(pass.getSkin()) != nullptr;
}

void DefaultHilightCallback::begin(IRenderDevice*, RenderQueueEntry* entry, const Pass2* pass,
                                   PassDrawStates* states, RenderQueue*) {
  active_ = false;
  const HilightParameters& parameters = GetHilightParameters();
  if (pass != nullptr && states != nullptr) {
    shaderPass_ = false;
    if (glowsPass(*pass, *states)) return;  // the glow is drawn in end
    // The material is saved whole, since diffuse, ambient and emission are all replaced.
    savedMaterial_ = states->material;
    std::copy_n(parameters.emission, 4, states->material.emission);
    std::fill_n(states->material.diffuse, 4, 1.0f);
    std::fill_n(states->material.ambient, 4, 1.0f);
    active_ = true;
    return;
  }
  IShaderPass* shaderPass = firstShaderPass(entry);
  if (shaderPass == nullptr) return;
  shaderPass_ = true;
  orvix::glrender::ShaderPassDesc& desc = shaderPass->Desc();
  savedLighting_ = desc.GetLightEnable();
  desc.SetLightEnable(true);
  savedMaterial_ = desc.GetMaterial();
  orvix::glrender::Material lit = savedMaterial_;
  std::fill_n(lit.diffuse, 4, 1.0f);
  std::fill_n(lit.ambient, 4, 1.0f);
  std::copy_n(parameters.emission, 4, lit.emission);
  desc.SetMaterial(lit);
  // Five values describe the colour operation of stage 0. The first four are replaced so that the
  // stage multiplies the lit colour by the texture; the fifth is passed through unchanged. All
  // five are kept for end.
  int* op = savedColorOp_;
  desc.GetColorOp(0, &op[0], &op[1], &op[2], &op[3], &op[4]);
  desc.SetColorOp(0, kOpModulate, kArgCurrent, kArgTexture, kArgCurrent, op[4]);
  desc.SetAllDirty();
  active_ = true;
}

void DefaultHilightCallback::end(IRenderDevice* device, RenderQueueEntry* entry, const Pass2* pass,
                                 PassDrawStates* states, RenderQueue* queue) {
  // Not active with a material pass means that begin either left the draw to the glow or did not
  // run its course; the repeated test below tells which. Once it passes, glowPassFor cannot return
  // null, so glow is used without a check.
  if (pass != nullptr && states != nullptr && !active_) {
    if (!glowsPass(*pass, *states) || entry == nullptr || queue == nullptr) return;
    Pass2* glow = glowPassFor(pass->getSkin());
    const HilightParameters& parameters = GetHilightParameters();
    if (device != nullptr && g_constantLookup != nullptr && glow->_pixelProgram) {
      const int reg = g_constantLookup(glow->_pixelProgram.get(), "vColor_GlowExpon");
      // A negative register means the program has no such constant, and the entry is then drawn
      // without setting it. The colour goes in the first three components and the exponent in the
      // fourth.
      if (reg >= 0) {
        const float value[4] = {parameters.glowColor[0], parameters.glowColor[1],
                                parameters.glowColor[2], parameters.glowExponent};
        device->SetShaderConstantF(1, reg, value, 1);
      }
    }
    // This runs after the entry's normal draw, so the glow pass is a second draw of the same
    // entry.
    queue->drawWithPass(*entry, device, glow);
    return;
  }
  if (!active_) return;
  active_ = false;
  if (pass != nullptr && states != nullptr) {
    states->material = savedMaterial_;
    return;
  }
  IShaderPass* shaderPass = firstShaderPass(entry);
  // Without this check, values saved for a material pass could be written into a shader's
  // description.
  if (shaderPass == nullptr || !shaderPass_) return;
  orvix::glrender::ShaderPassDesc& desc = shaderPass->Desc();
  desc.SetLightEnable(savedLighting_);
  desc.SetMaterial(savedMaterial_);
  const int* op = savedColorOp_;
  desc.SetColorOp(0, op[0], op[1], op[2], op[3], op[4]);
  desc.SetAllDirty();
}

}  // namespace orvix::engine
