#pragma once
// A post effect: drawn by a camera's post-effect queue over the finished
// frame, each from a script-built material. PostEffectCommon is the shared
// body of the one-pass filters (and of the depth effects): one technique of
// the common material drawn over the scene texture into the output.
//
// Threads: load runs on the main thread (the queue's prepare), apply on the
// thread that renders; both under the queue's lock.
#include "orvix/engine/material/skin2.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/object.h"

namespace orvix::engine {

class PostEffectQueue;
class Pass2;

class PostEffect : public orvix::kernel::q5Object {
 public:
  ~PostEffect() override = default;

  // Draws the effect for this frame through the owning queue's quad.
  virtual void apply(orvix::glrender::IRenderDevice* device) = 0;
  // The order key in the queue (ascending; equal keys in adding order).
  virtual int getPriority() { return 0; }
  // Makes the material and targets; true when the effect can be applied.
  // Answers at once once loaded.
  virtual bool load(orvix::glrender::IRenderDevice* device) = 0;
  // True when the effect samples the queue's depth texture.
  virtual bool needsDepth() { return false; }

  // The queue the effect was added to (not counted).
  PostEffectQueue* getOwner() const { return owner_; }
  void setOwner(PostEffectQueue* owner) { owner_ = owner; }
  // The last result of load.
  bool isLoaded() const { return loaded_; }

 protected:
  // The shared load: until loaded, the material created once from the
  // creation text and the loaded flag set to its readiness; the flag.
  bool loadMaterial(Skin2::Ref& material, const char* creation);

  PostEffectQueue* owner_ = nullptr;
  bool loaded_ = false;
};

class PostEffectCommon : public PostEffect {
 public:
  // The technique of the common material the filter draws; none here.
  virtual const char* getTechniqueName() { return nullptr; }
  // Creates "createSkin2_PostEffectCommon()" once; loaded while it is ready.
  bool load(orvix::glrender::IRenderDevice* device) override;
  // The technique over the scene texture into the output.
  void apply(orvix::glrender::IRenderDevice* device) override;

 protected:
  Skin2::Ref material_;
};

// Whether the material is ready with the passes of every technique on the
// device (an effect draws techniques the render configuration would not
// choose); false without one. Polled until true.
bool PostEffectMaterialReady(Skin2* material);

// Fetching, tuning and drawing one pass of an effect's material: the
// technique (null when the material or technique is missing), its pass 0,
// a float constant of the pass's pixel program (skipped when the program
// or the constant is missing), and the pass applied and drawn with the
// queue's quad.
Technique2* PostEffectTechnique(Skin2* material, const char* name);
Pass2* PostEffectPass(Technique2* technique);
bool PostEffectHasConstant(Pass2* pass, const char* name);
void SetPostEffectConstant(orvix::glrender::IRenderDevice* device, Pass2* pass, const char* name,
                           const float* values, int registers);
void DrawPostEffectPass(PostEffectQueue& queue, Pass2* pass);

}  // namespace orvix::engine
