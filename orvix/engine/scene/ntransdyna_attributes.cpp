// The dynamic transform node's attribute table. "Pause" and "Reset" act
// at once and are never saved; the target and the collision effect are
// read into their members directly, without a setter's effect.
#include <memory>

#include "orvix/engine/ntransdyna.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using orvix::kernel::AttribAccessor;
using orvix::kernel::AttribVec3;
using orvix::kernel::NodeMemberAttribAcccessor;
using orvix::kernel::PersistentAttribAccessor;

// Built on the first call and shared by all nodes of the class. Its constructor asks for the
// Ntransform table, so the parent table is always built first.
Ntransdyna::Ntransdyna_ScriptInterface& Ntransdyna::Ntransdyna_ScriptInterface::instance() {
  static Ntransdyna_ScriptInterface table;
  return table;
}

Ntransdyna::Ntransdyna_ScriptInterface::Ntransdyna_ScriptInterface()
    : ScriptInterfaceTable(&Ntransform::Ntransform_ScriptInterface::instance()) {
  using D = Ntransdyna;
  // Defaults have to match what a fresh node holds: a persistent attribute equal to its default is
  // left out of the scene file, so loading relies on the node's own initial value.
  const AttribVec3 zero = toAttrib({0.0f, 0.0f, 0.0f});
  // Any non-zero value pauses. Both directions go through restart(true), which sets node time to 0
  // and restarts the children, so even writing the current value again has an effect.
  add(std::make_unique<AttribAccessor<D, int32_t>>("Pause", nullptr, &D::setAttribPause,
                                                   &D::attribPause));
  add(std::make_unique<AttribAccessor<D, int32_t>>("Reset", nullptr, &D::setAttribReset,
                                                   &D::attribReset));
  // The setter calls reset(), which also ends a pause and puts the rest matrix back. Changing the
  // start time thus restarts the whole motion.
  add(std::make_unique<PersistentAttribAccessor<D, float>>(
      "StartTime", nullptr, &D::setAttribStartTime, &D::attribStartTime, 0.0f));
  // Unlike the start time, this leaves a running motion where it is and only has the update set
  // look at the node again.
  add(std::make_unique<PersistentAttribAccessor<D, float>>(
      "Duration", nullptr, &D::setAttribDuration, &D::attribDuration, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<D, AttribVec3>>(
      "Scaling", nullptr, &D::setAttribScaling, &D::attribScaling, zero));
  // Setting this in mid-motion drops the offset and the velocity built up so far; the velocity
  // starts again from the new value.
  add(std::make_unique<PersistentAttribAccessor<D, AttribVec3>>(
      "Translation", nullptr, &D::setAttribTranslation, &D::attribTranslation, zero));
  add(std::make_unique<PersistentAttribAccessor<D, AttribVec3>>(
      "Acceleration", nullptr, &D::setAttribAcceleration, &D::attribAcceleration, zero));
  // Stored at length 1, so (0, 3, 0) becomes (0, 1, 0), while the zero default stays zero. The
  // angle turned so far goes back to 0.
  add(std::make_unique<PersistentAttribAccessor<D, AttribVec3>>(
      "RotateAxis", nullptr, &D::setAttribRotateAxis, &D::attribRotateAxis, zero));
  add(std::make_unique<PersistentAttribAccessor<D, float>>(
      "RotSpeed", nullptr, &D::setAttribRotSpeed, &D::attribRotSpeed, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<D, AttribVec3>>(
      "RotateAbsAxis", nullptr, &D::setAttribRotateAbsAxis, &D::attribRotateAbsAxis, zero));
  add(std::make_unique<PersistentAttribAccessor<D, float>>(
      "RotAbsSpeed", nullptr, &D::setAttribRotAbsSpeed, &D::attribRotAbsSpeed, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<D, int32_t>>(
      "MoveTarget", nullptr, &D::setAttribMoveTarget, &D::attribMoveTarget, 0));
  // Bound to the data member itself, so a write neither resets the motion nor queues an update.
  add(std::make_unique<NodeMemberAttribAcccessor<D, AttribVec3>>("MoveTargetPos", nullptr,
                                                                 &D::moveTargetPos, zero));
  add(std::make_unique<NodeMemberAttribAcccessor<D, float>>("MoveTargetAngle", nullptr,
                                                            &D::moveTargetAngle, 0.0f));
  add(std::make_unique<NodeMemberAttribAcccessor<D, float>>("MoveTargetSpeed", nullptr,
                                                            &D::moveTargetSpeed, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<D, int32_t>>(
      "TargetMovingDir", nullptr, &D::setAttribTargetMovingDir, &D::attribTargetMovingDir, 0));
  // castForCollision passes this to SceneIO as the object to load when the ray meets a suitable
  // surface. It is read at that moment, so a change counts from the next hit.
  add(std::make_unique<NodeMemberAttribAcccessor<D, std::string>>(
      "EffectOnCollided", nullptr, &D::effectOnCollided, std::string()));
  // Handed to the insertEffect hook together with the loaded effect and its placement.
  add(std::make_unique<NodeMemberAttribAcccessor<D, float>>("EffectOnCollidedDuration", nullptr,
                                                            &D::effectOnCollidedDuration, 4.0f));
}

}  // namespace orvix::engine
