#pragma once
// The constant-position node: a transform group whose subtree follows the
// eye's position but not its rotation (sky boxes and other far scenery).
// The parent's rotation and scale reach the subtree and its translation
// does not. While it is collected the collector's constant-position counter
// is raised: every batch queued below it is drawn with the eye position
// added to its translation, and nothing below it is culled by distance,
// frustum or cull object. It is never picked and gives its subtree no
// collision space. Its sort value is added to the collector's priority
// bias while its subtree is collected, so that skies drawn over one
// another keep their order.
#include "orvix/engine/ntransform.h"

namespace orvix::engine {

class Nconstpos : public Ntransform {
 public:
  class Nconstpos_ScriptInterface;

  Nconstpos() = default;
  ~Nconstpos() override = default;

  // World matrix = (parent world without its translation) × local.
  void setMatrices(const Matrix44& parentWorld, const Matrix44& parentInverse,
                   bool notify) override;
  // Nothing below this node is ever hit.
  void pickRay(PickQuery& query) override;
  // None, whatever the ancestors have.
  OdeSpaceRef* getCollisionSpace() override { return nullptr; }
  // Raises the constant-position counter and makes the current transform
  // current × local with its translation taken off.
  void pushTransform(RenderCollector& collector) override;
  // Gives back the saved transform and lowers the counter.
  void popTransform(RenderCollector& collector) override;

  // The parent's world matrix of the last setMatrices, translation zeroed.
  const Matrix44& parentRotation() const { return parentRotation_; }
  float getSortValue() const { return sortValue_; }
  void setSortValue(float value) { sortValue_ = value; }

 private:
  Matrix44 parentRotation_;
  Matrix44 savedTransform_;
  float sortValue_ = 0.0f;
  float savedBias_ = 0.0f;
};

// An empty table on top of the transform node's.
class Nconstpos::Nconstpos_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nconstpos_ScriptInterface& instance();

 private:
  Nconstpos_ScriptInterface();
};

}  // namespace orvix::engine
