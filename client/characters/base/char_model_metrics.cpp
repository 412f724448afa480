// The model's metrics of a character: its bounding box and its height.
#include <cmath>
#include <string>

#include "client/characters/char_model_config.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"

namespace client::characters {

namespace {

constexpr float kNoHeight = 1e-7f;

}  // namespace

// The model's node is the model itself, or else the node the world shows
// the character's model under (the game's figure of it, whose box holds
// the model's), or else the character's own transform.
orvix::engine::Node* CClientCharBase::metricsNode() const {
  if (_model != nullptr) return _model.get();
  if (orvix::engine::Node* shown = characterWorld().shownModelNode(*this)) return shown;
  return _transform.get();
}

void CClientCharBase::updateModelMetrics() {
  _bModelFlag = 0;
  if (orvix::engine::Node* node = metricsNode()) {
    const orvix::engine::Box& box = node->getBoundingBox(true);
    for (int axis = 0; axis < 3; ++axis) {
      _modelBox[axis] = box.center[axis];
      _modelBox[3 + axis] = box.extent[axis];
    }
  }
  if (_pModelConfig != nullptr && isDead()) {
    Height = _pModelConfig->_fDeadHeight;
    return;
  }
  if (_pModelConfig != nullptr && std::fabs(_pModelConfig->_fHeight) > kNoHeight) {
    Height = _pModelConfig->_fHeight;
    return;
  }
  // Without a configured height: the top of the model at bone 1 above the
  // character's feet.
  orvix::utils::AutoRef<orvix::engine::Character> bone;
  std::string boneName;
  if (!getBone(1, bone, boneName) || bone == nullptr) return;
  orvix::engine::Box world;
  bone->getWorldBox(world, true);
  const float top = world.maximum(1) - _vPosition.y;
  if (std::isfinite(top)) Height = top;
}

}  // namespace client::characters
