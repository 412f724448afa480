#pragma once
// The 3D interface group: a transform group whose children are visited in
// the main pass only and never tested against the frustum. Its own Show
// switch is not consulted, it is not loaded or pushed as a transform in the
// pass (its children keep the enclosing transform), and its box is
// practically unbounded so that no ancestor culls it. It uses the
// transform node's attribute table.
#include "orvix/engine/ntransform.h"

namespace orvix::engine {

class Nhud3d : public Ntransform {
 public:
  // Half the size of the box on every axis.
  static constexpr float kUnboundedExtent = 1.0e20f;

  Nhud3d() = default;
  ~Nhud3d() override = default;

  // Nothing in a pass with render flags; otherwise the children's passes
  // with the collector's frustum test switched off.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  // Centre 0, half-size kUnboundedExtent, whatever the children hold.
  bool updateBounds() override;
  // The same box: the local matrix is not applied to it.
  const Box& getParentSpaceBox(bool refresh) override;
  // Saves the collector's current transform and puts the main camera's
  // pose in its place. Not called by this node's own pass.
  void pushTransform(RenderCollector& collector) override;
  void popTransform(RenderCollector& collector) override;

 private:
  Matrix44 savedTransform_;
};

}  // namespace orvix::engine
