#pragma once
// A camera's post-effect queue: the effects in priority order, run one
// after another over the finished frame (each reads the frame as the ones
// before left it), the full-screen quad every pass is drawn with, and the
// three shared images: the scene texture (a copy of the frame), the depth
// texture (the ReadDepth material's image for the effects that need depth)
// and the snapshot (a frame copy for materials that sample the scene).
//
// Threads: adding, removing and clearing effects and prepare run on the
// main thread; render, readDepth and captureScene on the thread that
// renders. The queue's re-entrant lock guards the effects, the depth flag,
// the device and the three textures, and is held while effects are applied,
// so a removal never races an effect that is drawing. The quad operations
// run on the rendering side only, inside those steps.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orvix/engine/effects/post_effect.h"
#include "orvix/engine/post_effect_queue.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/lock.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class RenderCollector;

class PostEffectQueue : public PostEffectQueueBase, public orvix::kernel::LockCS {
 public:
  // A rectangle in pixels: x, y, width, height.
  using Rect = std::array<int32_t, 4>;
  // The render textures' pixel formats (32-bit colour with alpha, alpha
  // only) and usage (2D render target).
  static constexpr int kColorFormat = 0;
  static constexpr int kDepthFormat = 23;
  static constexpr uint32_t kTargetUsage = 0x81;
  // The copy of the scene's depth buffer the ReadDepth material samples,
  // named so that the material finds it: a 2D depth texture (24-bit depth,
  // packed with stencil) without mipmaps, one for every queue of a device.
  static constexpr const char* kSceneDepthName = "$SceneDepth";
  static constexpr int kSceneDepthFormat = 29;
  static constexpr uint32_t kSceneDepthUsage = 0x82;

  PostEffectQueue() = default;
  ~PostEffectQueue() override;

  // Creates the effect by class name and inserts it after the effects of
  // its priority; nothing when one of the class is in the queue. A name
  // the factory does not know, or that makes no post effect, is an Error
  // line and leaves the queue as it was.
  void addPostEffect(const char* className) override;
  // Releases every effect of the class; the depth flag then holds exactly
  // when a remaining effect needs depth.
  void removePostEffect(const char* className) override;
  // Releases every effect; the textures, the ReadDepth material and the
  // device stay.
  void clearPostEffect();

  // Once per frame while the camera collects: the device stored, every
  // effect loaded (a loaded one answers at once; an Info line names each
  // the first time it loads), and while an effect needs depth the
  // ReadDepth material made and the depth texture allocated once that
  // material is ready.
  void prepare(orvix::glrender::IRenderDevice* device);
  // Runs the loaded effects in order over the frame, then restores the
  // device; nothing at all when the queue is empty.
  void render(orvix::glrender::IRenderDevice* device);
  // While an effect needs depth: the depth buffer copied into the scene
  // depth (made on the first call), then, when the depth texture exists and
  // both copies succeeded, the frame copied and the ReadDepth pass drawn
  // into the depth texture from the frame (stage 0) and the scene depth
  // (stage 1); last the device restored.
  void readDepth(orvix::glrender::IRenderDevice* device);
  // With capture: the frame copied into the snapshot texture; in every
  // case the snapshot bound to stage 0.
  void captureScene(orvix::glrender::IRenderDevice* device, bool capture);
  // The camera's render resources go: effects, quad, scene and depth
  // textures, the scene depth and the device released, the depth flag
  // cleared.
  void releaseAll();

  // The quad operations of the effects. begin captures the viewport,
  // matrices and output target and (re)allocates the textures to the
  // viewport's power-of-two size; false (touching nothing) when effects are
  // required and there are none.
  bool begin(orvix::glrender::IRenderDevice* device, bool effectsRequired);
  // Binds the target (none: the output target) and places the quad over
  // the rectangle (none: the whole target) at depth z.
  void setRenderTarget(orvix::glrender::ITexture* target, const Rect* rect, float z);
  // Binds the texture to the stage with the quad's coordinates over the
  // rectangle (none: the whole texture); none clears the stage's
  // coordinates and binds nothing.
  void setTexture(int stage, orvix::glrender::ITexture* texture, const Rect* rect);
  // The quad with the pass's streams (none: the device's current state).
  void drawQuad(Pass2* pass);
  // Output target, viewport and the saved view and projection back, and
  // no program of the passes left bound.
  void restore();
  // The frame (the captured viewport of the colour being drawn) into the
  // scene texture; false when nothing was copied.
  bool copyFrameToScene();
  // The fixed-function state of a plain texture copy: no programs, stage 0
  // the texture alone, the other stages off, no lighting, alpha test,
  // blending, depth test, depth writes or fog.
  void applyCopyState();

  const Rect& getViewport() const { return viewport_; }
  // (0, 0, viewport width, viewport height): the part of the scene and
  // depth textures that holds the frame.
  Rect frameRect() const { return {0, 0, viewport_[2], viewport_[3]}; }
  orvix::glrender::IRenderDevice* getDevice() const { return device_.get(); }
  orvix::glrender::ITexture* getSceneTexture() const { return sceneTexture_.get(); }
  orvix::glrender::ITexture* getDepthTexture() const { return depthTexture_.get(); }
  orvix::glrender::ITexture* getSnapshotTexture() const { return snapshotTexture_.get(); }
  orvix::glrender::ITexture* getSceneDepth() const { return sceneDepth_.get(); }
  RenderCollector* getCollector() const { return collector_; }
  bool readsDepth() const { return readsDepth_; }
  // The effects in run order.
  std::vector<PostEffect*> effects();
  const RenderDatas& quad() const { return quad_; }

  // 2^i for the smallest i from 0 to 31 with 2^i >= n; 0x80000000 when
  // there is none.
  static uint32_t powerOfTwo(uint32_t n);
  // A render texture of the effects: a generated name, no data.
  static orvix::utils::AutoRef<orvix::glrender::ITexture> allocateTexture(
      orvix::glrender::IRenderDevice* device, uint32_t width, uint32_t height, int format);

  // The queue base's names for these steps, as the camera and the render
  // queue reach them.
  void clearEffects() override { clearPostEffect(); }
  void release() override { releaseAll(); }
  void update(orvix::glrender::IRenderDevice* device) override { prepare(device); }
  void beginFrame(RenderCollector* collector) override { collector_ = collector; }
  void afterOpaque(orvix::glrender::IRenderDevice* device) override { render(device); }
  void inScene(orvix::glrender::IRenderDevice* device) override { readDepth(device); }
  void screenCopy(orvix::glrender::IRenderDevice* device, bool reuseLast) override {
    captureScene(device, !reuseLast);
  }

 private:
  void applyEffects();
  void initQuad();
  void storeDevice(orvix::glrender::IRenderDevice* device);
  void resizeTextures(int32_t width, int32_t height);
  void drawReadDepth();
  bool copySceneDepth();

  Rect viewport_ = {0, 0, 0, 0};
  orvix::math::Matrix44f savedView_;
  orvix::math::Matrix44f savedProjection_;
  RenderCollector* collector_ = nullptr;
  orvix::utils::AutoRef<orvix::glrender::IRenderDevice> device_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> outputTarget_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> sceneTexture_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> depthTexture_;
  bool readsDepth_ = false;
  Skin2::Ref readDepthMaterial_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> sceneDepth_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> snapshotTexture_;
  std::multimap<int, orvix::utils::AutoRef<PostEffect>> effects_;
  RenderDatas quad_;
};

}  // namespace orvix::engine
