#pragma once
// The billboard node: a transform node whose subtree turns towards the
// camera while it is collected. It draws nothing itself: while its
// children are collected it raises the collector's billboard counters by
// its type (0 all three, 1 the first, 2 the second, 3 the third, others
// none), and every batch queued while the first is raised is drawn with
// billboardMatrix in place of its world matrix. Neither it nor anything
// below it is ever picked.
#include <cstdint>

#include "orvix/engine/ntransform.h"

namespace orvix::engine {

class Nbillboard : public Ntransform {
 public:
  class Nbillboard_ScriptInterface;

  // Makes sure the collector turns billboard batches (installBillboardMatrix).
  Nbillboard();
  ~Nbillboard() override = default;

  int32_t getType() const { return type_; }
  void setType(const int32_t& type) { type_ = type; }

  // No hit, for the node and its whole subtree.
  void pickRay(PickQuery& query) override;
  // The transform node's step, then the counters of the type raised.
  void pushTransform(RenderCollector& collector) override;
  // The counters raised by the matching push lowered, then the transform
  // node's step.
  void popTransform(RenderCollector& collector) override;

 private:
  int32_t type_ = 0;
  // The type the last push raised counters for, so that a type changed
  // while the subtree is collected still lowers what was raised.
  int32_t pushedType_ = -1;
};

// The camera-facing matrix of a batch queued under world: the camera's
// rotation (cameraToWorld without translation) at world's translation,
// that is translation × rotation. world's own rotation and scale are
// dropped.
orvix::math::Matrix44f billboardMatrix(const orvix::math::Matrix44f& world,
                                       const orvix::math::Matrix44f& cameraToWorld);

// Hands billboardMatrix to the render collector for billboard batches.
// Done when the engine's classes are registered and by every new billboard.
void installBillboardMatrix();

// "type" (int, stored, default 0) on top of the transform node's table.
class Nbillboard::Nbillboard_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nbillboard_ScriptInterface& instance();

 private:
  Nbillboard_ScriptInterface();
};

}  // namespace orvix::engine
