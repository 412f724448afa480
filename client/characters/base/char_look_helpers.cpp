// The look record shown on the model, the stall look, the next action, the
// bone override for weapon positions, the parent node and the model held,
// and the walk over the model parts.
#include <cstring>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/character/action.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/math/vector4f.h"

namespace client::characters {
namespace {

using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;

constexpr int32_t kStateStall = 10;
// The effect positions that sit on the player model's weapon.
constexpr int32_t kFirstWeaponBone = 9;
constexpr int32_t kLastWeaponBone = 13;
// The head text line that a stall keeper's stall line takes.
constexpr int kStallLine = 2;

// The entry of the list that a byte of the look record chooses; null for
// an index beyond the list (a record from a message or a script may hold
// any byte).
template <class Option>
const Option* chosen(const std::vector<Option>& options, uint8_t index) {
  return index < options.size() ? &options[index] : nullptr;
}

orvix::math::Vector4f colourOf(const ColorOption& option) {
  return orvix::math::Vector4f(option.r, option.g, option.b, option.a);
}

orvix::engine::Group* groupOf(orvix::engine::Node* node) {
  return dynamic_cast<orvix::engine::Group*>(node);
}

}  // namespace

void CClientCharBase::setLookInfo(const uint8_t (&info)[7]) {
  // The record may be this character's own (a look change shows it again).
  std::memmove(_lookInfo, info, sizeof _lookInfo);
  if (_pModelConfig == nullptr) return;
  const LookDetail& detail = _pModelConfig->_detail;
  if (const HeadOption* head = chosen(detail.heads, _lookInfo[4])) setHead(head->show);
  if (const HairStyleOption* style = chosen(detail.hairStyles, _lookInfo[0])) equip(0, style->show);
  if (const ColorOption* hair = chosen(detail.hairColors, _lookInfo[1]))
    setHairColor(colourOf(*hair));
  if (const ColorOption* skin = chosen(detail.skinColors, _lookInfo[2]))
    setSkinColor(colourOf(*skin));
  if (const ColorOption* eyes = chosen(detail.eyeColors, _lookInfo[3]))
    setEyeColor(colourOf(*eyes));
}

int32_t CClientCharBase::getHairStyleIcon() const {
  if (_pModelConfig == nullptr) return 0;
  const HairStyleOption* style = chosen(_pModelConfig->_detail.hairStyles, _lookInfo[0]);
  return style != nullptr ? style->icon : 0;
}

void CClientCharBase::refreshStallLook() {
  const bool stall =
      (_nCharType == CHARTYPE_PLAYER || _nCharType == CHARTYPE_USER) && _eState == kStateStall;
  const bool inSight = stall && _transform != nullptr && _bVisible != 0;
  // A keeper out of sight (the display options hide the other players)
  // keeps its board, so that its stall can still be found.
  const bool boardShown = stall && !inSight;
  if (_aSceneNodes[kStallLine] != nullptr) _aSceneNodes[kStallLine]->setShow(inSight ? 1 : 0);
  if (_stallBoard != nullptr) _stallBoard->setVisible(boardShown);
}

int32_t CClientCharBase::getNextAction() const {
  const bool running = _pActionAnim != nullptr && _fActionElapsed <= _pActionAnim->time;
  return running ? _nNextAction : -1;
}

bool CClientCharBase::getBone(int32_t boneId,
                              orvix::utils::AutoRef<orvix::engine::Character>& model,
                              std::string& boneName) {
  if (!ActorLua::getBone(boneId, model, boneName)) {
    model = nullptr;
    return false;
  }
  if (boneId < kFirstWeaponBone || boneId > kLastWeaponBone) return true;
  orvix::engine::CharacterPlayer* player = getPlayerModel();
  model = player != nullptr ? player->getRightWeaponCharacter() : nullptr;
  return model != nullptr;
}

void CClientCharBase::setParentNode(orvix::engine::Node* node) {
  if (node == _parentNode.get()) return;
  const NodeRef transform(_transform.get());
  if (transform != nullptr)
    if (orvix::engine::Group* from = groupOf(_parentNode.get())) from->remove(transform);
  _parentNode = node;
  if (transform != nullptr && _bVisible != 0)
    if (orvix::engine::Group* into = groupOf(node)) into->append(transform);
}

void CClientCharBase::setModel(orvix::engine::Character* model) {
  if (model != _model.get()) _model = model;
}

orvix::engine::CharacterPlayer* CClientCharBase::getPlayerModel() const {
  return dynamic_cast<orvix::engine::CharacterPlayer*>(_model.get());
}

orvix::engine::Group* CClientCharBase::getPlayerModelGroup(const std::string& id) const {
  orvix::engine::CharacterPlayer* player = getPlayerModel();
  if (player == nullptr) return nullptr;
  if (orvix::engine::Group* own = groupOf(player->findByExInfo(id))) return own;
  for (const auto& [bone, bind] : player->boneBinds().binds())
    if (bind != nullptr)
      if (orvix::engine::Group* carried = groupOf(bind->findByExInfo(id))) return carried;
  return nullptr;
}

void CClientCharBase::visitModelParts(const std::vector<NodeRef>& nodes,
                                      orvix::engine::RenderCallback* callback, bool attach) {
  if (callback == nullptr) return;
  for (const NodeRef& node : nodes) {
    if (node == nullptr) continue;
    if (orvix::engine::Group* group = groupOf(node.get())) {
      visitModelParts(group->children(), callback, attach);
    } else if (attach) {
      node->addRenderCallback(callback);
    } else {
      node->removeRenderCallback(callback);
    }
  }
}

}  // namespace client::characters
