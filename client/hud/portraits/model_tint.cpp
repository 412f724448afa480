// The model tint: the tint of a draw's colours and their restoration.
#include "client/hud/portraits/model_tint.h"

#include <algorithm>

#include "orvix/engine/material/pass_draw_states.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/material.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/clock.h"

namespace client::hud {

namespace {

// The first pass of an entry drawn with an old-style shader; null for any
// other entry.
orvix::glrender::IShaderPass* oldStyleShaderPass(orvix::engine::RenderQueueEntry* entry) {
  // A null result makes begin and end leave the draw as it is. An entry without an old-style
  // shader reaches this only when the caller has no draw states either.
  if (entry == nullptr || entry->shader == nullptr) return nullptr;
  return entry->shader->GetPass(0);
}

// An old-style pass's colours, copied out and written back: its material
// and the constant colour of its last stage (a pass without stages has no
// additive colour to change; the copy then goes nowhere).
class ShaderPassColours {
 public:
  // desc_ refers to the pass's own description, while material_ and stage_ are copies. material_
  // is initialised from desc_, so desc_ must stay declared before it.
  explicit ShaderPassColours(orvix::glrender::IShaderPass& pass)
      : desc_(pass.Desc()), material_(desc_.GetMaterial()) {
    const int stages = desc_.GetNumberStages();
    // With 2 stages the last is 1. A count of 0 or one above kMaxStages gives -1, which both the
    // read below and writeBack test.
    lastStage_ =
        stages > 0 && stages <= orvix::glrender::ShaderPassDesc::kMaxStages ? stages - 1 : -1;
    if (lastStage_ >= 0) std::copy_n(desc_.GetConst(lastStage_), 4, stage_);
  }
  // The result points into this object's copies. Changes made through it reach the pass only with
  // writeBack, and it must not outlive this object.
  TintColours colours() {
    return {material_.diffuse, material_.ambient, stage_, desc_.GetDrawnBlend().alphaEnable};
  }
  void writeBack() {
    desc_.SetMaterial(material_);
    if (lastStage_ >= 0) desc_.SetConst(lastStage_, stage_[0], stage_[1], stage_[2], stage_[3]);
    desc_.SetAllDirty();
  }

 private:
  orvix::glrender::ShaderPassDesc& desc_;
  orvix::glrender::Material material_;
  int lastStage_ = -1;
  float stage_[4] = {};
};

// Here the pointers lead straight into the draw states, so a tint takes effect at once and needs
// no write back. Emission plays the part that the stage constant has in an old-style pass.
TintColours statesColours(orvix::engine::PassDrawStates& states) {
  return {states.material.diffuse, states.material.ambient, states.material.emission,
          states.alphaBlend};
}

}  // namespace

RenderCallbackModelEffect::RenderCallbackModelEffect() : startMs_(orvix::kernel::GetTickMs()) {}

// Each call restarts the time from which the duration counts, also on an effect that is already
// running.
void RenderCallbackModelEffect::setup(float r, float g, float b, float strength,
                                      uint32_t durationMs) {
  colour_[0] = r;
  colour_[1] = g;
  colour_[2] = b;
  strength_ = strength;
  durationMs_ = durationMs;
  startMs_ = orvix::kernel::GetTickMs();
}

// Refuses blended draws and missing colours before anything is saved or changed, so a refused draw
// keeps its own look and saved_ stays 0 from begin.
bool RenderCallbackModelEffect::tint(const TintColours& colours) {
  if (colours.blended || colours.firstMultiply == nullptr || colours.secondMultiply == nullptr ||
      colours.additive == nullptr)
    return false;
  // The originals, alpha included, are saved before the loop overwrites them. There is room for
  // one draw only, so each begin needs its end before the next begin.
  std::copy_n(colours.additive, 4, savedAdditive_);
  std::copy_n(colours.firstMultiply, 4, savedFirstMultiply_);
  std::copy_n(colours.secondMultiply, 4, savedSecondMultiply_);
  saved_ = 1;
  const float k = strength_;
  // Strength 0 gives a multiplier of 1 and adds nothing. Strength 1 gives the colour itself in
  // both. Half strength with colour (1, 0, 0) adds (0.5, 0, 0) and multiplies by (1, 0.5, 0.5).
  for (int i = 0; i < 3; ++i) {
    colours.additive[i] = k * colour_[i];
    colours.firstMultiply[i] = 1.0f - (1.0f - colour_[i]) * k;
    colours.secondMultiply[i] = colours.firstMultiply[i];
  }
  colours.additive[3] = 0.0f;
  colours.firstMultiply[3] = 1.0f;
  colours.secondMultiply[3] = 1.0f;
  return true;
}

// Works once per tint: clearing saved_ makes a second call return false instead of writing the old
// colours again.
bool RenderCallbackModelEffect::restore(const TintColours& colours) {
  if (saved_ == 0 || colours.firstMultiply == nullptr || colours.secondMultiply == nullptr ||
      colours.additive == nullptr)
    return false;
  std::copy_n(savedAdditive_, 4, colours.additive);
  std::copy_n(savedFirstMultiply_, 4, colours.firstMultiply);
  std::copy_n(savedSecondMultiply_, 4, colours.secondMultiply);
  saved_ = 0;
  return true;
}

void RenderCallbackModelEffect::begin(orvix::glrender::IRenderDevice* /*device*/,
                                      orvix::engine::RenderQueueEntry* entry,
                                      const orvix::engine::Pass2* /*pass*/,
                                      orvix::engine::PassDrawStates* states,
                                      orvix::engine::RenderQueue* /*queue*/) {
  // Forgets what an earlier draw saved. When this draw is refused or has no pass, end then finds
  // nothing to restore.
  saved_ = 0;
  if (states != nullptr) {
    tint(statesColours(*states));
    return;
  }
  orvix::glrender::IShaderPass* pass = oldStyleShaderPass(entry);
  if (pass == nullptr) return;
  ShaderPassColours colours(*pass);
  if (tint(colours.colours())) colours.writeBack();
}

void RenderCallbackModelEffect::end(orvix::glrender::IRenderDevice* /*device*/,
                                    orvix::engine::RenderQueueEntry* entry,
                                    const orvix::engine::Pass2* /*pass*/,
                                    orvix::engine::PassDrawStates* states,
                                    orvix::engine::RenderQueue* /*queue*/) {
  if (saved_ == 0) return;
  if (states != nullptr) {
    restore(statesColours(*states));
    return;
  }
  orvix::glrender::IShaderPass* pass = oldStyleShaderPass(entry);
  if (pass == nullptr) return;
  // The fresh copy holds the tinted colours. restore replaces them with the saved ones, and
  // writeBack puts those into the pass. This needs the same entry that begin was given.
  ShaderPassColours colours(*pass);
  if (restore(colours.colours())) colours.writeBack();
}

}  // namespace client::hud
