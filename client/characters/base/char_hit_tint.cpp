// The model tint of a hit: the tint render objects of the effect kinds,
// their colour flash, and the tint put on and taken off a character's
// model parts.
#include <algorithm>
#include <map>
#include <memory>

#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/effect_config_records.h"
#include "client/characters/model_effect_callback.h"
#include "hit_effect_rules.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/pass_draw_states.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/clock.h"

namespace client::characters {

namespace {

std::map<uint32_t, std::unique_ptr<RenderCallbackModelEffect>>& modelEffectKinds() {
  static std::map<uint32_t, std::unique_ptr<RenderCallbackModelEffect>> kinds;
  return kinds;
}

void buildModelEffectKinds() {
  auto& kinds = modelEffectKinds();
  if (!kinds.empty()) return;
  const std::pair<uint32_t, const char*> named[] = {
      {16, "model_effect_normal"},   {179, "model_effect_fire"},   {178, "model_effect_ice"},
      {180, "model_effect_thunder"}, {181, "model_effect_poison"}, {411, "model_effect_light"},
      {412, "model_effect_dark"},    {150, "model_effect_dead"}};
  for (const auto& [func, name] : named)
    kinds.emplace(func, std::make_unique<RenderCallbackModelEffect>(name));
}

void blendInto(float* target, const float* colour, float strength) {
  for (int i = 0; i < 3; ++i) target[i] = target[i] * (1.0f - strength) + colour[i] * strength;
}

// Every leaf below the node, groups descended into.
template <class Visit>
void visitParts(orvix::engine::Node* node, Visit& visit) {
  if (auto* group = dynamic_cast<orvix::engine::Group*>(node)) {
    for (const auto& child : group->children()) visitParts(child.get(), visit);
    return;
  }
  if (node != nullptr) visit(*node);
}

// The first pass of an entry drawn with an old-style shader; null for
// any other entry.
orvix::glrender::IShaderPass* oldStyleShaderPass(orvix::engine::RenderQueueEntry* entry) {
  if (entry == nullptr || entry->shader == nullptr) return nullptr;
  return entry->shader->GetPass(0);
}

// The model parts: the leaves below the model node when it has children,
// else those of the model; none without a model node.
template <class Visit>
void forEachModelPart(orvix::engine::Ntransform* modelNode, orvix::engine::Character* model,
                      Visit visit) {
  if (modelNode == nullptr) return;
  if (!modelNode->children().empty())
    visitParts(modelNode, visit);
  else if (model != nullptr)
    visitParts(model, visit);
}

}  // namespace

void RenderCallbackModelEffect::set(float r, float g, float b, float blend, int32_t timeMs,
                                    uint32_t nowMs) {
  colour_[0] = r;
  colour_[1] = g;
  colour_[2] = b;
  blend_ = blend;
  timeMs_ = timeMs;
  setAtMs_ = nowMs;
}

float RenderCallbackModelEffect::strengthAt(uint32_t nowMs) const {
  const float blend = std::clamp(blend_, 0.0f, 1.0f);
  if (timeMs_ <= 0) return blend;
  const uint32_t elapsed = nowMs - setAtMs_;
  if (elapsed >= static_cast<uint32_t>(timeMs_)) return 0.0f;
  return blend * (1.0f - static_cast<float>(elapsed) / static_cast<float>(timeMs_));
}

void RenderCallbackModelEffect::begin(orvix::glrender::IRenderDevice* device,
                                      orvix::engine::RenderQueueEntry* entry,
                                      const orvix::engine::Pass2*,
                                      orvix::engine::PassDrawStates* states,
                                      orvix::engine::RenderQueue*) {
  active_ = false;
  switchedLightOn_ = false;
  shaderPass_ = nullptr;
  const float strength = strengthAt(orvix::kernel::GetTickMs());
  if (states == nullptr) {
    if (strength > 0.0f) beginShaderPass(oldStyleShaderPass(entry), strength);
    return;
  }
  orvix::glrender::Material& material = states->material;
  std::copy_n(material.diffuse, 4, savedDiffuse_);
  std::copy_n(material.ambient, 4, savedAmbient_);
  std::copy_n(material.emission, 4, savedEmission_);
  active_ = true;
  if (strength <= 0.0f) return;
  // An unlit pass shows none of the material's colours: lit by a white
  // ambient light, it shows the tinted ones.
  if (!states->light) {
    states->light = true;
    switchedLightOn_ = true;
    if (device != nullptr) {
      savedDeviceAmbient_ = device->GetAmbientLight();
      device->SetAmbientLight(0xFFFFFFFFu, true);
    }
  }
  blendInto(material.diffuse, colour_, strength);
  blendInto(material.ambient, colour_, strength);
  for (int i = 0; i < 3; ++i) material.emission[i] += colour_[i] * strength;
}

// An old-style pass has no draw states to change: a combiner stage added
// after its own adds the flash colour at its strength to what they made,
// as the emission does for a material pass; end takes the stage away.
void RenderCallbackModelEffect::beginShaderPass(orvix::glrender::IShaderPass* pass,
                                                float strength) {
  if (pass == nullptr) return;
  orvix::glrender::ShaderPassDesc& desc = pass->Desc();
  const int stages = desc.GetNumberStages();
  if (stages < 0 || stages >= orvix::glrender::ShaderPassDesc::kMaxStages) return;
  using namespace orvix::glrender;
  desc.SetNumberStages(stages + 1);
  desc.SetColorOp(stages, TEXTUREOP_ADD, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT, 0, 1);
  desc.SetAlphaOp(stages, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT, 0, 1);
  desc.SetConst(stages, colour_[0] * strength, colour_[1] * strength, colour_[2] * strength, 1.0f);
  desc.SetAllDirty();
  shaderPass_ = pass;
  savedStageCount_ = stages;
}

void RenderCallbackModelEffect::end(orvix::glrender::IRenderDevice* device,
                                    orvix::engine::RenderQueueEntry*, const orvix::engine::Pass2*,
                                    orvix::engine::PassDrawStates* states,
                                    orvix::engine::RenderQueue*) {
  if (shaderPass_ != nullptr) {
    orvix::glrender::ShaderPassDesc& desc = shaderPass_->Desc();
    desc.SetNumberStages(savedStageCount_);
    desc.SetAllDirty();
    shaderPass_ = nullptr;
    return;
  }
  if (!active_ || states == nullptr) return;
  active_ = false;
  orvix::glrender::Material& material = states->material;
  std::copy_n(savedDiffuse_, 4, material.diffuse);
  std::copy_n(savedAmbient_, 4, material.ambient);
  std::copy_n(savedEmission_, 4, material.emission);
  if (switchedLightOn_) {
    states->light = false;
    if (device != nullptr) device->SetAmbientLight(savedDeviceAmbient_, true);
    switchedLightOn_ = false;
  }
}

RenderCallbackModelEffect* modelEffectKind(uint32_t func) {
  buildModelEffectKinds();
  auto& kinds = modelEffectKinds();
  const auto at = kinds.find(func);
  return at != kinds.end() ? at->second.get() : nullptr;
}

void CClientCharBase::playHitModelEffect(uint32_t func) {
  auto& table = hitModelEffectTable();
  if (table.empty()) loadHitModelEffectMap();
  const auto record = table.find(static_cast<int32_t>(func));
  if (record == table.end()) return;
  RenderCallbackModelEffect* kind = modelEffectKind(func);
  if (kind == nullptr) return;
  if (hasHitModelEffect() && isDead() && _nModelEffectKind == kFuncDeath) return;
  if (_nModelEffectKind != 0) clearHitModelEffect();
  const HitModelEffectConfig& config = record->second;
  applyToModelPartsA(kind);
  kind->set(config.r, config.g, config.b, config.blend, config.time, orvix::kernel::GetTickMs());
  _nModelEffectDelayMs = config.time;
  _nModelEffectKind = func;
  if (config.hasEffect) charKindPoints().addEffect(*this, config.effect.c_str(), config.effectpos);
}

void CClientCharBase::clearHitModelEffect() {
  _nModelEffectDelayMs = 0;
  if (RenderCallbackModelEffect* kind =
          _nModelEffectKind != 0 ? modelEffectKind(_nModelEffectKind) : nullptr)
    applyToModelPartsB(kind);
  _nModelEffectKind = 0;
}

// The parts of the figure that the world shows for the character (none
// when it shows its own model).
template <class Visit>
void forEachShownFigurePart(const CClientCharBase& character, Visit visit) {
  orvix::engine::Node* shown = characterWorld().shownModelNode(character);
  if (shown != nullptr && shown != character._modelNode.get()) visitParts(shown, visit);
}

void CClientCharBase::applyToModelPartsA(orvix::engine::RenderCallback* callback) {
  if (callback == nullptr) return;
  const auto add = [callback](orvix::engine::Node& part) { part.addRenderCallback(callback); };
  forEachModelPart(_modelNode.get(), _model.get(), add);
  forEachShownFigurePart(*this, add);
}

void CClientCharBase::applyToModelPartsB(orvix::engine::RenderCallback* callback) {
  if (callback == nullptr) return;
  const auto remove = [callback](orvix::engine::Node& part) {
    part.removeRenderCallback(callback);
  };
  forEachModelPart(_modelNode.get(), _model.get(), remove);
  forEachShownFigurePart(*this, remove);
}

}  // namespace client::characters
