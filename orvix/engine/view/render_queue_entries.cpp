// Drawing one queued entry: its transforms, and the three kinds of entries
// (self-drawn render data, old-style shader, Skin2 material) with the depth
// pre-pass of blended batches, the refraction copies and the outline pass.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <typeinfo>

#include "orvix/engine/node.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::math::Matrix44f;
namespace gl = orvix::glrender;

namespace {

// Refraction copies of the screen: whether one was made for water since the
// current blended list began, and whether the last one was.
bool g_waterCopiedThisFrame = false;
bool g_lastCopyForWater = false;

// What a pass reads of one draw: the batch from the entry, the pass's
// views, lights and fog from the collector.
class EntryDrawContext : public DrawContext {
 public:
  EntryDrawContext(const RenderQueueEntry& entry, const RenderCollector* collector)
      : entry_(entry), collector_(collector) {}
  const Matrix44f* worldMatrix() const override { return entry_.worldMatrix(); }
  const Matrix44f* projectionMatrix() const override { return entry_.projectionMatrix(); }
  MaterialSource* node() const override { return entry_.node(); }
  const void* renderData() const override { return entry_.renderData(); }
  const Matrix44f* viewMatrix() const override {
    return collector_ != nullptr ? collector_->viewMatrix() : nullptr;
  }
  const Matrix44f* inverseViewMatrix() const override {
    return collector_ != nullptr ? collector_->inverseViewMatrix() : nullptr;
  }
  const gl::LightDesc* light(int slot) const override {
    return collector_ != nullptr ? collector_->light(slot) : nullptr;
  }
  const uint64_t* lightStamps() const override {
    return collector_ != nullptr ? collector_->lightStamps() : nullptr;
  }
  bool fog(float* color4, float* start, float* end, float* density) const override {
    return collector_ != nullptr && collector_->fog(color4, start, end, density);
  }
  uint32_t ambient() const override { return collector_ != nullptr ? collector_->ambient() : 0; }
  float environmentValue(int index) const override {
    return collector_ != nullptr ? collector_->environmentValue(index) : 0.0f;
  }
  const float* environmentVector() const override {
    return collector_ != nullptr ? collector_->environmentVector() : nullptr;
  }
  const Matrix44f* shadowMatrix(int index) const override {
    return collector_ != nullptr ? collector_->shadowMatrix(index) : nullptr;
  }
  bool drawWorld(Matrix44f* world) const override {
    if (collector_ == nullptr) return false;
    *world = collector_->worldFor(entry_, true);
    return true;
  }
  bool screenSpace() const override {
    return entry_.renderDatas != nullptr && entry_.renderDatas->_screenSpace;
  }
  const Matrix44f* extraMatrix() const override {
    return collector_ != nullptr && (collector_->_layerMask & 1u) != 0 ? &collector_->_extraMatrix
                                                                       : nullptr;
  }
  const float* ambientColor() const override {
    return collector_ != nullptr ? collector_->_ambient : nullptr;
  }
  bool nodeAttribute(const char* name, orvix::kernel::AttribValue& value) const override {
    return entry_.sourceNode && q5Kernel_GetObjectAttrib(entry_.sourceNode.get(), name, value);
  }
  void nodeConstants(IRenderDevice* device, gl::GPUProgram2* program,
                     gl::GPUProgramConstant* constant) const override {
    if (entry_.sourceNode) entry_.sourceNode->reservedHook(device, program, constant);
  }
  void renderDataConstants(IRenderDevice* device, gl::GPUProgram2* program,
                           gl::GPUProgramConstant* constant) const override {
    if (entry_.renderDatas != nullptr)
      entry_.renderDatas->setShaderConstants(device, program, constant);
  }

 private:
  const RenderQueueEntry& entry_;
  const RenderCollector* collector_;
};

bool isWaterNode(const RenderQueueEntry& entry) {
  return entry.sourceNode && std::strcmp(entry.sourceNode->GetClassName(), "Nwater") == 0;
}

Pass2* firstPassOf(Skin2* material) {
  Technique2* technique = material != nullptr ? material->getChosenTechnique() : nullptr;
  return technique != nullptr ? technique->getPass(0) : nullptr;
}

void drawRenderDatas(IRenderDevice* device, RenderDatas* renderDatas) {
  if (!renderDatas->beginRender(device)) return;
  renderDatas->bindStreams(device, nullptr);
  renderDatas->render(device);
  renderDatas->endRender(device);
}

}  // namespace

void RenderQueue::beginBlendedList() { g_waterCopiedThisFrame = false; }

void RenderQueue::drawShaderEntry(RenderQueueEntry& entry, IRenderDevice* device, uint32_t key) {
  forgetApplied();
  RenderDatas* renderDatas = entry.renderDatas;
  if (renderDatas == nullptr) return;
  if (renderDatas->_selfDrawn) {
    setEntryTransforms(device, entry);
    drawRenderDatas(device, renderDatas);
    return;
  }
  gl::IShader* shader = entry.shader;
  if (shader == nullptr) {
    drawDefaultEntry(entry, device, key);
    return;
  }
  for (int index = 0; index < shader->GetNumPasses(); ++index) {
    gl::IShaderPass* pass = shader->GetPass(index);
    if (pass == nullptr) continue;
    const size_t slot = static_cast<size_t>(index);
    pass->SetTexMapGroup(slot < entry.textures.size() ? entry.textures[slot].get() : nullptr);
  }
  device->SetShader(shader);
  setEntryTransforms(device, entry);
  RenderCallbackScope scope(device, &entry, nullptr, this);
  gl::IShaderPass* first = shader->GetPass(0);
  if (entry.sourceNode && first != nullptr && first->Desc().GetLightEnable() && _owner != nullptr)
    _owner->setLightsForEntry(device, entry, true, true);
  drawRenderDatas(device, renderDatas);
}

bool RenderQueue::drawSkin2Entry(RenderQueueEntry& entry, IRenderDevice* device, uint32_t key) {
  if ((key & kKeyShadow) != 0 && (key & kKeyOutline) != 0) return true;
  Skin2* material = entry.skin2.get();
  Pass2* outline = nullptr;
  if ((entry.flags & RenderQueueEntry::kFlagFar) != 0 && entry.textureOverride) {
    if (Pass2* first = firstPassOf(material))
      first->setStageTexture(0, entry.textureOverride.get());
  } else if ((key & kKeyOutline) != 0) {
    const MaterialVariants& variants = GetMaterialVariants();
    outline = variants.chooseOutline != nullptr ? variants.chooseOutline(material) : nullptr;
    if (outline == nullptr) return true;
    material = outline->getSkin();
  }
  if ((entry.flags & RenderQueueEntry::kFlagDepthPrepass) != 0) {
    device->SetColorMask(false, false, false, false, true);
    const MaterialVariants& variants = GetMaterialVariants();
    TextureRef texture;
    Skin2* shadow = variants.chooseProjectShadow != nullptr
                        ? variants.chooseProjectShadow(material, texture)
                        : nullptr;
    if (shadow != nullptr) {
      if (Pass2* first = firstPassOf(shadow)) first->setStageTexture(0, texture.get());
      drawPasses(entry, device, shadow, key | kKeyShadow);
    }
    device->SetColorMask(true, true, true, true, true);
    forgetApplied();
  }
  if ((entry.flags & RenderQueueEntry::kFlagRefraction) != 0) {
    forgetApplied();
    PostEffectSteps* postEffects =
        _owner != nullptr ? GetPostEffects(_owner->_mainCamera) : nullptr;
    if (postEffects != nullptr) {
      const bool water = isWaterNode(entry);
      const bool reuse = g_waterCopiedThisFrame && g_lastCopyForWater && water;
      postEffects->screenCopy(device, reuse);
      if (!reuse) {
        g_lastCopyForWater = water;
        if (water) g_waterCopiedThisFrame = true;
      }
    }
    drawPasses(entry, device, material, key);
    forgetApplied();
    return true;
  }
  if ((key & kKeyOutline) != 0 && (entry.flags & RenderQueueEntry::kFlagCartoon) != 0 &&
      outline != nullptr) {
    // The outline's alpha follows each batch's node.
    forgetApplied();
    if (entry.sourceNode) outline->_Material.diffuse[3] = entry.sourceNode->getEffectiveColor().w;
    // The outline list follows the occlusion batch, which leaves the boxes'
    // transforms on the device: the entry's own are set as for any pass.
    if (!outline->_vertexProgram) setEntryTransforms(device, entry);
    drawWithPass(entry, device, outline);
    forgetApplied();
    return true;
  }
  return drawPasses(entry, device, material, key);
}

bool RenderQueue::drawPasses(RenderQueueEntry& entry, IRenderDevice* device, Skin2* material,
                             uint32_t key) {
  Technique2* technique = material != nullptr ? material->getChosenTechnique() : nullptr;
  if (technique == nullptr) return false;
  for (int index = 0; index < technique->getPassCount(); ++index) {
    Pass2* pass = technique->getPass(static_cast<uint32_t>(index));
    if (pass == nullptr) continue;
    if (!pass->_vertexProgram) setEntryTransforms(device, entry);
    drawPass(entry, device, pass, key);
  }
  return true;
}

void RenderQueue::drawPass(RenderQueueEntry& entry, IRenderDevice* device, Pass2* pass,
                           uint32_t key) {
  if ((key & kKeyShadow) != 0 || (entry.flags & RenderQueueEntry::kFlagFar) != 0) {
    drawWithPass(entry, device, pass);
    return;
  }
  // Callbacks change the draw's states or the device around the draw (and
  // restore the device after): the pass is applied whole for such a batch
  // and the next. They never write the pass itself, which the main thread
  // reads while it collects the next frame.
  const bool callbacks = !entry.callbacks.empty();
  if (callbacks) forgetApplied();
  {
    RenderCallbackScope scope(device, &entry, pass, this);
    const PassDrawStates* states = callbacks ? scope.states() : nullptr;
    const bool lit = states != nullptr ? states->light : pass->_bEnableLight;
    if (lit && _owner != nullptr)
      _owner->setLightsForEntry(device, entry, true, !pass->_vertexProgram);
    drawWithPass(entry, device, pass, states);
  }
  if (callbacks) forgetApplied();
}

bool RenderQueue::stillApplied(Pass2* pass) const {
  if (pass == nullptr || pass != appliedPass_) return false;
  uint32_t serials[Pass2::kStages];
  pass->stageTextureSerials(serials);
  return std::equal(std::begin(serials), std::end(serials), std::begin(appliedTextures_));
}

void RenderQueue::rememberApplied(Pass2* pass) {
  if (pass == nullptr || !pass->appliesAlikeForEveryBatch()) {
    forgetApplied();
    return;
  }
  appliedPass_ = pass;
  pass->stageTextureSerials(appliedTextures_);
}

void RenderQueue::drawWithPass(RenderQueueEntry& entry, IRenderDevice* device, Pass2* pass,
                               const PassDrawStates* states) {
  if (pass == nullptr || entry.renderDatas == nullptr) return;
  // A run of batches with one pass (the state-sorted lists) sets its states
  // once: on OpenGL each repeated state is a call, and a changed-looking
  // state makes the next draw check the whole pipeline again.
  if (states != nullptr) {
    const EntryDrawContext context(entry, _owner);
    pass->apply(&context, states);
    forgetApplied();
  } else if (!stillApplied(pass)) {
    const EntryDrawContext context(entry, _owner);
    rememberApplied(pass->apply(&context) ? pass : nullptr);
  }
  // Asked only for a pass that switches the plane off: on OpenGL the
  // question is a read-back.
  const bool clipOff = pass->_bDisableClipPlane && device->IsClipPlaneEnabled(0);
  if (clipOff) device->EnableClipPlane(0, false);
  RenderDatas* renderDatas = entry.renderDatas;
  // Render data of a derived kind may set states of its own as it draws.
  if (typeid(*renderDatas) != typeid(RenderDatas)) forgetApplied();
  if (renderDatas->beginRender(device)) {
    renderDatas->bindStreams(device, pass);
    renderDatas->renderRaw(device, pass);
    renderDatas->endRender(device);
  }
  if (clipOff) device->EnableClipPlane(0, true);
}

void RenderQueue::drawDefaultEntry(RenderQueueEntry& entry, IRenderDevice* device, uint32_t key) {
  if ((key & kKeyBackground) != 0) return;
  const MaterialVariants& variants = GetMaterialVariants();
  Skin2* fallback = variants.defaultMaterial != nullptr ? variants.defaultMaterial() : nullptr;
  if (Pass2* first = firstPassOf(fallback)) {
    // With its own transforms, as every material pass without a vertex
    // program: the batch drawn before would otherwise place this one (an
    // interface batch without a picture would lie where the last one with a
    // picture lies).
    if (!first->_vertexProgram) setEntryTransforms(device, entry);
    drawPass(entry, device, first, key);
    return;
  }
  setEntryTransforms(device, entry);
  // A pass that shows the vertex colours and nothing else: with the pass's
  // default light on, the device would light the batch instead, and
  // without a light that is black.
  Pass2 plain;
  plain._bEnableLight = false;
  plain._bEnableFog = false;
  plain._nStageCount = 1;
  ColorOperate& op = plain.getStage(0)->_OpColor;
  op._nOperate = 1;
  op._nArg1 = 0;
  op._nArg2 = 1;
  op._nArg3 = 2;
  plain.loadToDevice(entry.sourceNode.get(), nullptr);
  drawPass(entry, device, &plain, key);
  forgetApplied();  // the pass ends here; another may take its address
}

}  // namespace orvix::engine
