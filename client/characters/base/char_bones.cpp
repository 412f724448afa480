// Bone positions and rotations of a character's model and the attach
// points of its effects.
#include <string>

#include "client/characters/client_char_base.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/group.h"

namespace client::characters {
namespace {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// The effect positions 9 to 13 sit on the first weapon model.
constexpr int32_t kFirstWeaponPosition = 9;
constexpr int32_t kLastWeaponPosition = 13;

}  // namespace

// The bone's world place is the translation in the fourth column of its matrix. A null name or a
// bone that is not found gives the character's own position instead.
Vector3f CClientCharBase::getBonePosition(const char* boneName) {
  Matrix44f world;
  if (boneName == nullptr || !getBoneWorldTransform(boneName, world)) return _vPosition;
  return Vector3f(world.get(0, 3), world.get(1, 3), world.get(2, 3));
}

Vector3f CClientCharBase::getEffectPosition(int32_t posIndex) {
  orvix::utils::AutoRef<orvix::engine::Character> node;
  std::string bone;
  if (!getBone(posIndex, node, bone)) return _vPosition;
  return getBonePosition(bone.c_str());
}

// Success has two shapes. Either outNode and outBoneName name a bone and outGroup is untouched, or
// outGroup is set, outNode is null and outBoneName is empty. After a false result outNode is null,
// but outBoneName can still hold the name that was looked for.
bool CClientCharBase::getEffectAttach(int32_t posIndex,
                                      orvix::utils::AutoRef<orvix::engine::Character>& outNode,
                                      std::string& outBoneName,
                                      orvix::utils::AutoRef<orvix::engine::Group>& outGroup) {
  outBoneName.clear();
  if (getBone(posIndex, outNode, outBoneName)) return true;
  outNode = nullptr;
  // getBone can fail and still leave a name. That name is then tried as a group's name; without
  // one there is nothing to look up.
  if (outBoneName.empty()) return false;
  orvix::engine::CharacterPlayer* player = getPlayerModel();
  if (player == nullptr) return false;
  // Positions 9 to 13 search the right weapon and the others the character's own model, so 13 goes
  // to the weapon and 14 to the body.
  orvix::engine::Group* group = posIndex >= kFirstWeaponPosition && posIndex <= kLastWeaponPosition
                                    ? player->findInRightWeapon(outBoneName)
                                    : getPlayerModelGroup(outBoneName);
  if (group == nullptr) return false;
  outGroup = orvix::utils::AutoRef<orvix::engine::Group>(group);
  outBoneName.clear();
  return true;
}

void CClientCharBase::setBoneRotateDir(const char* boneName, const Vector3f& direction) {
  if (boneName == nullptr) return;
  orvix::utils::AutoRef<orvix::engine::Character> model;
  std::string ignored;
  // Position 0 is asked only for its model node; the turned bone is the one named by the caller.
  if (!getBone(0, model, ignored) || model == nullptr) return;
  Matrix44f bone;
  if (!getBoneTransform(boneName, bone)) return;
  // The bone's inverse, taken through the model node's world matrix.
  if (!bone.invertAffine()) return;
  bone.multiplyInPlace(model->getWorldMatrix());
  Vector3f turned = direction;
  // Written as a negated comparison so that a NaN result stops here as well as a zero one.
  if (!(turned.Normalize() > 0.0f)) return;
  Matrix44f::transformPoint(turned, bone, turned);
  if (!(turned.Normalize() > 0.0f)) return;
  Vector3f angles;
  if (setBoneRotationFromDir(boneName, turned, angles))
    model->setBoneRotation(boneName, angles.x, angles.y, angles.z);
}

}  // namespace client::characters
