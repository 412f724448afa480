#pragma once
// The camera that renders: a pass camera with two render collectors that it
// fills and draws in turn (the main thread collects into one while the other
// is drawn), clear settings, fixed matrices that may replace its placement
// or projection, its own scene root, its post effects, and a player that
// moves it along a camera path and can glide back to where it started.
//
// Threads: everything runs on the main thread except draw, which the view's
// render thread may run on the draw collector while the main thread collects
// into the other; the view swaps them only while nothing draws. What the
// draw needs of the camera's placement, projection and viewport travels in
// the collector, so the main thread may change them (a resize) meanwhile.
#include <atomic>
#include <cstdint>
#include <memory>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/post_effect_queue.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::glrender {
class IRenderDevice;
}  // namespace orvix::glrender

namespace orvix::engine {

class CameraPath;
class Node;
class Path;
class RenderCollector;

// Whether a point lies in water; filled by the water side (null: never).
using UnderWaterTest = bool (*)(const orvix::math::Vector3f& point);
void SetUnderWaterTest(UnderWaterTest test);

class Camera : public PassCamera {
 public:
  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Replaces the root (counted) and switches a new root's per-frame update on.
  void setRootNode(Node* node);
  Node* getRootNode() const { return rootNode_.get(); }
  // Both create the collectors when missing.
  RenderCollector* getRenderCollector();
  RenderCollector* getDrawCollector();
  bool hasCollectors() const { return collectors_ != nullptr; }

  void setRenderFlags(uint32_t flags);
  uint32_t getRenderFlags() const { return renderFlags; }
  void setPassFlags(uint32_t flags);
  uint32_t getPassFlags() const { return passFlags_; }
  void setUseFixedProjection(bool use) { useFixedProjection_ = use; }
  void setUseFixedView(bool use) { useFixedView_ = use; }
  void setFixedProjection(const orvix::math::Matrix44f& matrix);
  void setFixedView(const orvix::math::Matrix44f& matrix);
  void setFreezeCollection(bool freeze) { freezeCollection_ = freeze; }
  bool getFreezeCollection() const { return freezeCollection_; }
  void setHoldPath(bool hold) { holdPath_ = hold; }
  void setClearDepth(bool clear) { clearDepth_ = clear; }
  // Read by the thread that draws, which may be the render thread.
  void setClearColour(bool clear) { clearColour_.store(clear, std::memory_order_relaxed); }
  bool getClearColour() const { return clearColour_.load(std::memory_order_relaxed); }
  void setClearColourValue(float r, float g, float b, float a);

  void addPostEffect(const char* className);
  void removePostEffect(const char* className);
  void clearPostEffects();
  void setBloomEnabled(bool enabled);
  PostEffectQueueBase* getPostEffects() const { return postEffects_.get(); }
  PostEffectSteps* postEffectSteps() override { return postEffects_.get(); }

  // Fills the collect collector from the root (matrices only when frozen).
  void collect(Node* root, orvix::glrender::IRenderDevice* device);
  // Exchanges the collectors; when frozen only the draw collector's matrices
  // follow the collect collector's.
  void swapRenderCollectors();
  // Draws the draw collector; nothing without collectors.
  void draw(orvix::glrender::IRenderDevice* device);
  // Drops the collectors and the post effects; they are made again on use.
  void releaseRenderData();
  void updateUnderWater();
  bool isUnderWater() const { return underWater_; }

  // Eye, target one unit ahead and up from the placement; null outputs are
  // skipped.
  void getLookAt(orvix::math::Vector3f* eye, orvix::math::Vector3f* target,
                 orvix::math::Vector3f* up) const;

  // Plays a copy of the camera path, relative to the parent when it is a
  // transform node; false (and any playback stopped) without a path.
  bool playCameraPath(CameraPath* cameraPath, orvix::kernel::q5Object* parent,
                      const orvix::math::Vector3f& offset, bool restoreOnEnd,
                      int32_t returnDuration, bool blendIn, int32_t blendTime);
  // A timed move as a two-key path; false (logged) without an eye.
  bool moveTo(int32_t duration, const orvix::math::Vector3f* eye,
              const orvix::math::Vector3f* target, const orvix::math::Vector3f* up,
              bool restoreOnEnd, int32_t returnDuration);
  // Advances playback by elapsed milliseconds.
  void update(uint32_t time, int32_t elapsed);
  // Ends playback; with restore the camera returns (timed when a return
  // duration was given).
  void stopPath(bool restore);
  bool isPlaying() const { return path_ != nullptr; }
  int32_t getPathTime() const { return pathTime_; }

  // For a pass camera that renders on behalf of another camera; not owned.
  Camera* sourceCamera = nullptr;

 private:
  void ensureRenderCollectors();

  orvix::utils::AutoRef<Node> rootNode_;
  std::unique_ptr<RenderCollector[]> collectors_;
  bool freezeCollection_ = false;
  RenderCollector* collectCollector_ = nullptr;
  RenderCollector* drawCollector_ = nullptr;
  bool clearDepth_ = true;
  std::atomic<bool> clearColour_{false};
  float clearColourValue_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::unique_ptr<PostEffectQueueBase> postEffects_;
  bool useFixedProjection_ = false;
  bool useFixedView_ = false;
  orvix::math::Matrix44f fixedProjection_;
  orvix::math::Matrix44f fixedView_;
  uint32_t passFlags_ = 0;
  orvix::utils::AutoRef<CameraPath> path_;
  orvix::kernel::AutorefObject pathParent_;
  orvix::utils::AutoRef<Path> eyePath_;
  orvix::utils::AutoRef<Path> targetPath_;
  orvix::utils::AutoRef<Path> upPath_;
  int32_t pathTime_ = 0;
  orvix::math::Matrix44f savedView_;
  orvix::math::Vector3f pathEye_;
  orvix::math::Vector3f pathTarget_;
  orvix::math::Vector3f pathUp_{0.0f, 1.0f, 0.0f};
  orvix::math::Vector3f pathOffset_;
  bool holdPath_ = false;
  bool restoreOnEnd_ = false;
  int32_t returnDuration_ = 0;
  orvix::math::Vector3f savedEye_;
  orvix::math::Vector3f savedTarget_;
  orvix::math::Vector3f savedUp_{0.0f, 1.0f, 0.0f};
  bool underWater_ = false;
};

}  // namespace orvix::engine
