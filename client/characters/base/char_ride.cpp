// Riding on a mount node: the model node moves between the character's
// transform and the bone "mount" of the mount's model, and the action
// cycles start again on both.
#include "client/characters/client_char_base.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"

namespace client::characters {
namespace {

constexpr const char* kMountBone = "mount";
constexpr int32_t kRiderActionOffset = 100;
constexpr float kRideRefreshSeconds = 0.4f;

orvix::engine::Character* mountModel(const orvix::utils::AutoRef<orvix::engine::Node>& node) {
  return dynamic_cast<orvix::engine::Character*>(node.get());
}

// The mount in the model's place under the transform, the model queued
// onto the mount's bone; and back. The caller has the three nodes.
void seatModelOnMount(CClientCharBase& c) {
  c._transform->remove(c._modelNode);
  c._transform->append(c._mountNode);
  if (orvix::engine::Character* mount = mountModel(c._mountNode))
    mount->attach(kMountBone, c._modelNode.get());
}

void takeModelOffMount(CClientCharBase& c) {
  if (orvix::engine::Character* mount = mountModel(c._mountNode))
    mount->detach(kMountBone, c._modelNode.get());
  c._transform->remove(c._mountNode);
  c._transform->append(c._modelNode);
}

}  // namespace

void CClientCharBase::refreshRideAction() {
  orvix::engine::Character* model = _model.get();
  if (model == nullptr) return;
  model->clearCycle(_nCurAction, 0.0f, 0);
  model->removeAllAction();
  _nNextAction = -1;
  orvix::engine::Character* mount = mountModel(_mountNode);
  if (mount != nullptr) {
    mount->removeAllAction();
    _nMountActionA = -1;
  }
  if (_bUseMountNode && _pMountModelConfig != nullptr) {
    const int32_t base =
        _nCurAction >= kRiderActionOffset ? _nCurAction - kRiderActionOffset : _nCurAction;
    if (mount != nullptr) {
      mount->clearCycle(_nMountActionB, 0.0f, 0);
      mount->doCycle(base, 1.0f, 0.0f, 0);
    }
    _nMountActionB = base;
    if (_nCurAction < kRiderActionOffset) _nCurAction += kRiderActionOffset;
    model->doCycle(_nCurAction, 1.0f, 0.0f, 0);
    return;
  }
  if (_nCurAction >= kRiderActionOffset) _nCurAction -= kRiderActionOffset;
  model->doCycle(_nCurAction, 1.0f, 0.0f, 0);
  _fModelRefreshTime = kRideRefreshSeconds;
  _bModelFlag = 1;
}

void CClientCharBase::unMount() {
  if (_mountNode == nullptr) return;
  if (_bUseMountNode && _transform != nullptr && _modelNode != nullptr) takeModelOffMount(*this);
  _mountNode = nullptr;
  refreshRideAction();
  updateModelMetrics();
}

void CClientCharBase::MountPetRide(bool ride) {
  if ((_bUseMountNode != 0) == ride) return;
  _bUseMountNode = ride ? 1 : 0;
  if (_transform == nullptr || _mountNode == nullptr || _modelNode == nullptr) return;
  if (ride)
    seatModelOnMount(*this);
  else
    takeModelOffMount(*this);
  refreshRideAction();
  updateModelMetrics();
}

}  // namespace client::characters
