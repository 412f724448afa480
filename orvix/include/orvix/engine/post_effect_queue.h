#pragma once
// A camera's queue of post effects. The effects live above the scene, so
// the scene only knows this interface and a factory that the effects fill
// at start-up. Without a factory a camera has no queue and behaves as with
// an empty one.
#include <memory>

#include "orvix/engine/render_queue.h"

namespace orvix::engine {

// Its drawing steps (PostEffectSteps) are those the render queue runs.
class PostEffectQueueBase : public PostEffectSteps {
 public:
  ~PostEffectQueueBase() override = default;
  // Creates the effect by class name and appends it; logs an unknown class.
  virtual void addPostEffect(const char* className) = 0;
  virtual void removePostEffect(const char* className) = 0;
  virtual void clearEffects() = 0;
  // Releases the effects and render targets before the queue is deleted.
  virtual void release() = 0;
  // The per-frame step, after the scene was collected.
  virtual void update(orvix::glrender::IRenderDevice* device) = 0;
};

using PostEffectQueueFactory = std::unique_ptr<PostEffectQueueBase> (*)();
// Installs the factory (null removes it); queues made afterwards use it.
void SetPostEffectQueueFactory(PostEffectQueueFactory factory);
// A new queue from the factory, or null without one.
std::unique_ptr<PostEffectQueueBase> CreatePostEffectQueue();

}  // namespace orvix::engine
