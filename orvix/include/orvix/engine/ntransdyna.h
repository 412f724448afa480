#pragma once
// The dynamic transform node: a transform node that moves itself within a
// time window of its own node time. It grows, moves with a velocity and an
// acceleration, spins about a local and an absolute axis, or flies toward a
// target (straight, homing or along a parabola), may turn to face its
// motion, and may place an effect where its path first hits collision
// geometry. The motion always starts again from the rest matrix, which is
// also what scene files save.
#include <memory>
#include <string>

#include "orvix/engine/ntransform.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

// What the scene graph asks of the effects subsystem, filled by it at
// start-up. Each member may stay null.
struct NtransdynaHooks {
  // Restarts the node when it is an effect base node (with "true"); false
  // for any other node.
  bool (*restartEffect)(Node* node) = nullptr;
  // Hands a loaded effect, its placement (world matrix) and its lifetime
  // in seconds to the effects manager.
  void (*insertEffect)(const orvix::utils::AutoRef<Node>& effect, const Matrix44& placement,
                       float duration) = nullptr;
  // The collide-property flags of a collision geometry (an ODE geometry);
  // flag 4 marks surfaces that effects pass through. Null: the geometry's
  // collide property (its ODE user data) says at the contact point; a
  // geometry without one counts.
  uint32_t (*collideFlags)(void* geometry) = nullptr;
};
void SetNtransdynaHooks(const NtransdynaHooks& hooks);
const NtransdynaHooks& GetNtransdynaHooks();

class Ntransdyna : public Ntransform {
 public:
  class Ntransdyna_ScriptInterface;
  using Vec3 = orvix::kernel::AttribVec3;
  enum State : uint8_t { kWaiting = 0, kRunning = 1, kFinished = 2 };

  Ntransdyna();
  ~Ntransdyna() override = default;

  // Node's reading, then the local matrix read becomes the rest matrix.
  bool loadAttribute(TiXmlElement* element) override;
  // Writes the rest matrix as "matrix", not the animated one.
  bool saveAttribute(TiXmlElement* element) override;

  // The motion of one frame (see ntransdyna_motion.cpp).
  void updateTime(uint32_t tick, float dt) override;
  // Only a running node is drawn.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  bool needsUpdate() override;
  bool isUpdateEnabled() override;
  // The transform node's, and while paused the new local matrix becomes the
  // rest matrix.
  void transformChanged() override;

  // Back to the rest matrix with node time 0, waiting for the window, the
  // motion state cleared and every child subtree restarted.
  void reset();
  // Node time 0 for the node and its subtree; transform nodes of this
  // class reset, effect base nodes restart.
  static void restartSubtree(Node* node);

  // For the effects manager.
  void setTargetNode(const orvix::utils::AutoRef<Node>& node) { targetNode_ = node; }
  // The parabola height = a·d² + b·d + c over the distance d, in the frame.
  void setArcFrame(const float coefficients[3], const Matrix44& frame);
  // The local matrix becomes the rest matrix too; its position is where a
  // parabolic flight starts.
  void setBaseMatrix(const Matrix44& matrix);
  // Kept only when its squared length exceeds 0.001.
  void setInitialVelocity(const orvix::math::Vector3f& velocity);
  float homingRate = 0.0f;
  float homingStart = 0.0f;
  float moveTargetSpeed = 1.0f;

  // Attribute accessors.
  int32_t attribPause() const { return paused_ ? 1 : 0; }
  void setAttribPause(const int32_t& value);
  int32_t attribReset() const { return 1; }
  void setAttribReset(const int32_t&) { reset(); }
  float attribStartTime() const { return startTime_; }
  void setAttribStartTime(const float& value);
  float attribDuration() const { return duration_; }
  void setAttribDuration(const float& value);
  Vec3 attribScaling() const { return toAttrib(scaling_); }
  void setAttribScaling(const Vec3& value);
  Vec3 attribTranslation() const { return toAttrib(translation_); }
  void setAttribTranslation(const Vec3& value);
  Vec3 attribAcceleration() const { return toAttrib(acceleration_); }
  void setAttribAcceleration(const Vec3& value) { acceleration_ = fromAttrib(value); }
  Vec3 attribRotateAxis() const { return toAttrib(rotateAxis_); }
  void setAttribRotateAxis(const Vec3& value);
  float attribRotSpeed() const { return rotSpeed_; }
  void setAttribRotSpeed(const float& value) { rotSpeed_ = value; }
  Vec3 attribRotateAbsAxis() const { return toAttrib(rotateAbsAxis_); }
  void setAttribRotateAbsAxis(const Vec3& value);
  float attribRotAbsSpeed() const { return rotAbsSpeed_; }
  void setAttribRotAbsSpeed(const float& value) { rotAbsSpeed_ = value; }
  int32_t attribMoveTarget() const { return moveTarget_ ? 1 : 0; }
  void setAttribMoveTarget(const int32_t& value) { moveTarget_ = value != 0; }
  int32_t attribTargetMovingDir() const { return faceMotion_ ? 1 : 0; }
  void setAttribTargetMovingDir(const int32_t& value) { faceMotion_ = value != 0; }

  static Vec3 toAttrib(const orvix::math::Vector3f& v) {
    Vec3 out;
    out.v[0] = v.x;
    out.v[1] = v.y;
    out.v[2] = v.z;
    return out;
  }
  static orvix::math::Vector3f fromAttrib(const Vec3& v) { return {v.v[0], v.v[1], v.v[2]}; }

  // Read directly by the attribute table.
  Vec3 moveTargetPos = toAttrib({0.0f, 0.0f, 0.0f});
  float moveTargetAngle = 0.0f;
  std::string effectOnCollided;
  float effectOnCollidedDuration = 4.0f;

  State state() const { return state_; }
  bool paused() const { return paused_; }
  bool arrived() const { return arrived_; }
  bool collided() const { return collided_; }
  float frameInterval() const { return frameInterval_; }
  const Matrix44& baseMatrix() const { return baseMatrix_; }
  const orvix::math::Vector3f& scale() const { return scale_; }
  const orvix::math::Vector3f& velocity() const { return velocity_; }
  const orvix::math::Vector3f& offset() const { return offset_; }
  const orvix::math::Vector3f& faceUp() const { return faceUp_; }

 private:
  // reset's steps; the Pause setter leaves out the state change and keeps
  // the collision effect's flag.
  void restart(bool fromPause);
  // The new state for the node time; on a change the update set and the
  // children hear of it. False when the node is not running.
  bool advanceState();
  // Steps 5 and 6 of the motion: the new local matrix, and whether it moved.
  bool flightMatrix(Matrix44& local, float t, float dt);
  bool freeMotionMatrix(Matrix44& local, float dt);
  bool faceTheMotion(Matrix44& local);
  void castForCollision(const orvix::math::Vector3f& from, const orvix::math::Vector3f& to);

  State state_ = kWaiting;
  float startTime_ = 0.0f;
  float duration_ = 0.0f;
  float frameInterval_ = 0.0f;
  orvix::math::Vector3f scaling_;
  orvix::math::Vector3f scale_{1.0f, 1.0f, 1.0f};
  orvix::math::Vector3f translation_;
  orvix::math::Vector3f acceleration_;
  orvix::math::Vector3f velocity_;
  orvix::math::Vector3f offset_;
  orvix::math::Vector3f rotateAxis_;
  float rotSpeed_ = 0.0f;
  float rotAngle_ = 0.0f;
  orvix::math::Vector3f rotateAbsAxis_;
  float rotAbsSpeed_ = 0.0f;
  float rotAbsAngle_ = 0.0f;
  bool moveTarget_ = false;
  orvix::utils::AutoRef<Node> targetNode_;
  orvix::math::Vector3f initialVelocity_;
  bool hasInitialVelocity_ = false;
  bool arrived_ = false;
  bool paused_ = false;
  Matrix44 baseMatrix_;
  bool faceMotion_ = false;
  orvix::math::Vector3f lastMotionDir_;
  bool hasLastMotionDir_ = false;
  orvix::math::Vector3f faceUp_{1.0f, 0.0f, 0.0f};
  bool collided_ = false;
  std::unique_ptr<float[]> arcCurve_;
  Matrix44 arcFrame_;
  // Where a parabolic flight starts; the origin until setBaseMatrix.
  orvix::math::Vector3f arcOrigin_;
};

// The dynamic transform node's attribute table: its 18 attributes, then
// the transform node's.
class Ntransdyna::Ntransdyna_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ntransdyna_ScriptInterface& instance();

 private:
  Ntransdyna_ScriptInterface();
};

}  // namespace orvix::engine
