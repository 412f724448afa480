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

// Tints a character's model for a short flash when a hit lands. One effect object per kind lives
// in this process-wide table, and characters share it, so its colour and start time belong to the
// kind and not to one character. playHitModelEffect finds the record and the kind, attaches the
// object to the model parts and starts the flash. While a part is drawn, begin changes its
// material or shader pass and end puts the old values back. clearHitModelEffect detaches the
// object again.
std::map<uint32_t, std::unique_ptr<RenderCallbackModelEffect>>& modelEffectKinds() {
  static std::map<uint32_t, std::unique_ptr<RenderCallbackModelEffect>> kinds;
  return kinds;
}

// Fills the table on first use only, so pointers handed out by modelEffectKind keep pointing at
// the same objects.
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

// Moves the three colour channels towards the colour and leaves a fourth, alpha, alone. A channel
// of 0.2 with colour 1.0 at strength 0.5 becomes 0.2 * 0.5 + 1.0 * 0.5 = 0.6.
void blendInto(float* target, const float* colour, float strength) {
  for (int i = 0; i < 3; ++i) target[i] = target[i] * (1.0f - strength) + colour[i] * strength;
}

// The first pass of an entry drawn with an old-style shader; null for
// any other entry.
orvix::glrender::IShaderPass* oldStyleShaderPass(orvix::engine::RenderQueueEntry* entry) {
  if (entry == nullptr || entry->shader == nullptr) return nullptr;
  return entry->shader->GetPass(0);
}

using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;

// The model parts: the child list of the model node when it has children,
// else the model; none without a model node.
void visitOwnModelParts(const CClientCharBase& c, orvix::engine::RenderCallback* callback,
                        bool attach) {
  if (c._modelNode == nullptr) return;
  if (!c._modelNode->children().empty())
    CClientCharBase::visitModelParts(c._modelNode->children(), callback, attach);
  else if (c._model != nullptr)
    CClientCharBase::visitModelParts({NodeRef(c._model.get())}, callback, attach);
}

// The parts of the figure that the world shows for the character (none
// when it shows its own model).
void visitShownFigureParts(const CClientCharBase& c, orvix::engine::RenderCallback* callback,
                           bool attach) {
  orvix::engine::Node* shown = characterWorld().shownModelNode(c);
  // The model node is ruled out because visitOwnModelParts has already walked it; a second walk
  // would attach the callback to the same parts twice.
  if (shown != nullptr && shown != c._modelNode.get())
    CClientCharBase::visitModelParts({NodeRef(shown)}, callback, attach);
}

}  // namespace

void RenderCallbackModelEffect::set(float r, float g, float b, float blend, int32_t timeMs,
                                    uint32_t nowMs) {
  // Values are stored as given; strengthAt does the clamping and the handling of a zero or
  // negative time.
  colour_[0] = r;
  colour_[1] = g;
  colour_[2] = b;
  blend_ = blend;
  timeMs_ = timeMs;
  setAtMs_ = nowMs;
}

// The strength falls in a straight line from blend to 0. With blend 0.8 and 400 ms, it is 0.8 * (1
// - 100 / 400) = 0.6 after 100 ms and 0 from 400 ms on. A time of zero or less means no fading:
// the blend holds until the callback is taken off.
float RenderCallbackModelEffect::strengthAt(uint32_t nowMs) const {
  const float blend = std::clamp(blend_, 0.0f, 1.0f);
  if (timeMs_ <= 0) return blend;
  // Unsigned subtraction gives the right elapsed time even when the tick counter has wrapped past
  // zero since the start.
  const uint32_t elapsed = nowMs - setAtMs_;
  if (elapsed >= static_cast<uint32_t>(timeMs_)) return 0.0f;
  return blend * (1.0f - static_cast<float>(elapsed) / static_cast<float>(timeMs_));
}

// The saved values have room for one pass, so each begin needs its end before the same object
// begins another pass.
void RenderCallbackModelEffect::begin(orvix::glrender::IRenderDevice* device,
                                      orvix::engine::RenderQueueEntry* entry,
                                      const orvix::engine::Pass2*,
                                      orvix::engine::PassDrawStates* states,
                                      orvix::engine::RenderQueue*) {
  // Cleared before any return, so that end undoes only what this begin did and not something left
  // from an earlier pass.
  active_ = false;
  switchedLightOn_ = false;
  shaderPass_ = nullptr;
  const float strength = strengthAt(orvix::kernel::GetTickMs());
  // Without draw states there is no material to tint, and the flash goes through the shader pass
  // instead.
  if (states == nullptr) {
    if (strength > 0.0f) beginShaderPass(oldStyleShaderPass(entry), strength);
    return;
  }
  orvix::glrender::Material& material = states->material;
  // All four components are saved although only three are tinted, so end can copy the whole arrays
  // back.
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
      // The device's ambient light is saved only when it is about to be replaced; switchedLightOn_
      // tells end whether there is something to restore.
      savedDeviceAmbient_ = device->GetAmbientLight();
      device->SetAmbientLight(0xFFFFFFFFu, true);
    }
  }
  blendInto(material.diffuse, colour_, strength);
  blendInto(material.ambient, colour_, strength);
  // Emission is added to rather than blended: 0.1 with colour 1.0 at strength 0.5 gives 0.6.
  // Diffuse and ambient are blended, so they move towards the colour instead.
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
  // The new stage takes the index equal to the old count, so a pass that already uses all stages
  // has no room and is drawn untinted.
  if (stages < 0 || stages >= orvix::glrender::ShaderPassDesc::kMaxStages) return;
  using namespace orvix::glrender;
  // With two stages in use, the count becomes 3 and the flash is stage index 2, fed by the result
  // of stage 1.
  desc.SetNumberStages(stages + 1);
  desc.SetColorOp(stages, TEXTUREOP_ADD, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT, 0, 1);
  desc.SetAlphaOp(stages, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT, 0, 1);
  // The strength is already multiplied into the colour. The constant's alpha is 1, so the modulate
  // above leaves the alpha of the pass as it was.
  desc.SetConst(stages, colour_[0] * strength, colour_[1] * strength, colour_[2] * strength, 1.0f);
  desc.SetAllDirty();
  // Set last, once the stage is really there: end takes a non-null shaderPass_ as the sign that a
  // stage must be removed.
  shaderPass_ = pass;
  savedStageCount_ = stages;
}

void RenderCallbackModelEffect::end(orvix::glrender::IRenderDevice* device,
                                    orvix::engine::RenderQueueEntry*, const orvix::engine::Pass2*,
                                    orvix::engine::PassDrawStates* states,
                                    orvix::engine::RenderQueue*) {
  // begin takes either the shader route or the material route, so removing the stage completes the
  // undo here.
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

// Null for a func that has no kind. The table keeps ownership, so callers must not delete the
// result.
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
  // A func without a record, or without a kind below, leaves a tint already showing untouched.
  if (record == table.end()) return;
  RenderCallbackModelEffect* kind = modelEffectKind(func);
  if (kind == nullptr) return;
  // A dead character keeps its death tint; later hits do not replace it.
  if (hasHitModelEffect() && isDead() && _nModelEffectKind == kFuncDeath) return;
  // The old kind comes off while _nModelEffectKind still names it. This also keeps a repeat of the
  // same kind from being attached twice.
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

// Attaching and detaching must walk the same two sets of parts, so a change here belongs in
// applyToModelPartsB too.
void CClientCharBase::applyToModelPartsA(orvix::engine::RenderCallback* callback) {
  visitOwnModelParts(*this, callback, true);
  visitShownFigureParts(*this, callback, true);
}

void CClientCharBase::applyToModelPartsB(orvix::engine::RenderCallback* callback) {
  visitOwnModelParts(*this, callback, false);
  visitShownFigureParts(*this, callback, false);
}

}  // namespace client::characters
