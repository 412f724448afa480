#pragma once
// Per-node render hooks, run around every draw of a node's batches. Nodes
// find them by name ("nodecolor", "hilight"); a node never owns them. The
// queue copies a node's hooks into each of its entries and runs them around
// each pass: begin before the draw, end after it, in reverse order.
//
// Threads: the hooks run on the frame's drawing thread while the main thread
// collects the next frame and reads the same material passes, so a hook
// never writes a material pass: it changes the draw's states record, which
// the draw puts on the device in place of the pass's own. The shared
// instances keep the state they saved from begin to the matching end, and a
// pass is always closed before the next one opens.
#include <cstdint>
#include <set>

#include "orvix/engine/material/skin2.h"
#include "orvix/glrender/material.h"

struct lua_State;

namespace orvix::glrender {
class IRenderDevice;
class IShaderPass;
}  // namespace orvix::glrender

namespace orvix::engine {

class Pass2;
class RenderQueue;
class RenderQueueEntry;

class RenderCallback {
 public:
  virtual ~RenderCallback() = default;
  // The name nodes look the callback up by; never null.
  virtual const char* name() const = 0;
  // Before a pass of the entry is drawn; pass is the material pass, or null
  // for an entry drawn with an old-style shader. states is what the draw
  // puts on the device of the pass's overridable states (the pass's own
  // values when the scope opened, then each earlier hook's changes); null
  // with the pass.
  virtual void begin(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry,
                     const Pass2* pass, PassDrawStates* states, RenderQueue* queue) {}
  // After the draw, with the same pass and record.
  virtual void end(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry,
                   const Pass2* pass, PassDrawStates* states, RenderQueue* queue) {}
};

// Runs a set of callbacks around one draw: begin in set order when made,
// end in reverse order when destroyed. Without a set of its own it runs
// the entry's callbacks. With a material pass it holds the draw's states
// record, which starts as the pass's own values.
class RenderCallbackScope {
 public:
  RenderCallbackScope(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry,
                      const Pass2* pass, RenderQueue* queue,
                      const std::set<RenderCallback*>* callbacks = nullptr);
  ~RenderCallbackScope();
  RenderCallbackScope(const RenderCallbackScope&) = delete;
  RenderCallbackScope& operator=(const RenderCallbackScope&) = delete;

  // The states the draw puts on the device as the callbacks left them;
  // null without a pass.
  const PassDrawStates* states() const { return pass_ != nullptr ? &states_ : nullptr; }

 private:
  PassDrawStates* openStates() { return pass_ != nullptr ? &states_ : nullptr; }

  orvix::glrender::IRenderDevice* device_;
  RenderQueueEntry* entry_;
  const Pass2* pass_;
  RenderQueue* queue_;
  const std::set<RenderCallback*>* callbacks_;
  PassDrawStates states_;
};

// The shared colour callback that tinted nodes carry ("nodecolor"): it
// multiplies the draw's material colours by the node's effective colour and
// blends a node whose opacity is below 1, lighting an unlit pass with a white
// device ambient; end puts back what begin changed.
class DefaultNodeColorCallback : public RenderCallback {
 public:
  static DefaultNodeColorCallback& instance();
  const char* name() const override { return "nodecolor"; }
  void begin(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry, const Pass2* pass,
             PassDrawStates* states, RenderQueue* queue) override;
  void end(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry, const Pass2* pass,
           PassDrawStates* states, RenderQueue* queue) override;

 private:
  void beginMaterialPass(orvix::glrender::IRenderDevice* device, const float* color,
                         PassDrawStates& states);
  void endMaterialPass(orvix::glrender::IRenderDevice* device, PassDrawStates& states);
  void beginShaderPass(const float* color, orvix::glrender::IShaderPass& pass);
  void endShaderPass(orvix::glrender::IShaderPass& pass);

  bool savedAlphaBlend_ = false;
  int32_t savedAlphaFunc_ = 0;
  int32_t savedSrcBlend_ = 0;
  int32_t savedDestBlend_ = 0;
  bool savedZWrite_ = false;
  int32_t savedZFunc_ = 0;
  float savedDiffuse_[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  float savedAmbient_[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  int32_t savedStageCount_ = 0;
  float savedStageColor_[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  bool savedLighting_ = false;
  uint32_t savedDeviceAmbient_ = 0;
  bool savedAlphaTest_ = false;
  float savedAlphaRef_ = 0.0f;
  // What begin changed, so that end restores only that.
  bool active_ = false;
  bool switchedLightOn_ = false;
  bool shaderPass_ = false;
};

// The shared highlight callback ("hilight"): an opaque pass that writes
// depth is drawn a second time with a glow pass; any other draws with the
// emission colour.
class DefaultHilightCallback : public RenderCallback {
 public:
  static constexpr int kGlowSlots = 5;
  static DefaultHilightCallback& instance();
  const char* name() const override { return "hilight"; }
  void begin(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry, const Pass2* pass,
             PassDrawStates* states, RenderQueue* queue) override;
  void end(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry, const Pass2* pass,
           PassDrawStates* states, RenderQueue* queue) override;

  // The first call makes the two glow materials ("Opacity" and
  // "CharacterGPU") with loading held synchronous; later calls do nothing.
  void createGlowMaterials();
  // Drops the glow materials (the view's teardown); they are not made again.
  void releaseGlowMaterials();
  // The first pass of the glow material for the material's kind, or null
  // while that glow material is not ready (load state 3).
  Pass2* glowPassFor(const Skin2* material) const;

  // The glow materials and the load state each reached when it was made.
  Skin2::Ref glowMaterials[kGlowSlots];
  uint32_t glowLoadStates[kGlowSlots] = {};
  bool glowCreated = false;

 private:
  // Whether the pass, drawn with the states, gets the glow pass.
  bool glowsPass(const Pass2& pass, const PassDrawStates& states) const;

  bool savedLighting_ = false;
  orvix::glrender::Material savedMaterial_;
  int32_t savedColorOp_[5] = {0, 0, 0, 0, 0};
  bool shaderPass_ = false;
  bool active_ = false;
};

// The process-wide highlight parameters that the script functions set.
struct HilightParameters {
  float glowColor[3] = {1.0f, 0.9f, 0.8f};
  float glowExponent = 2.5f;
  float emission[4] = {0.1f, 0.1f, 0.1f, 0.0f};
};
HilightParameters& GetHilightParameters();
void Hilight_SetEmission(float r, float g, float b);
void Hilight_SetGlowExpon(float exponent);
void Hilight_SetGlowColor(float r, float g, float b);
// Registers "Hilight_SetEmission", "Hilight_SetGlowExpon" and
// "Hilight_SetGlowColor" (the engine's master registration calls it).
void registerHilightScripts(lua_State* L);

// Finds the register of a named constant of a GPU program; -1 when the
// program has none of the name. The GPU programs fill it; until then no
// constant is found.
using ProgramConstantLookup = int (*)(orvix::glrender::GPUProgram2* program, const char* name);
void SetProgramConstantLookup(ProgramConstantLookup lookup);

}  // namespace orvix::engine
