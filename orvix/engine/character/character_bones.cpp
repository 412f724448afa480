/*
 * Hangs scene nodes on the bones of a cal3d model so that they follow its animation. Attach and
 * detach calls are only queued; update carries them out in call order against the skeleton, keeps
 * one Ntransform for each bone in use and then copies the bones' absolute poses into them. Poses
 * pass through BoneTransformMatrix, which turns cal3d axes into engine axes. A text attribute of
 * bone and file pairs feeds the same queue through applyBindAttribute, which loads the nodes and
 * remembers them for the next change.
 */
#include "orvix/engine/character/character_bones.h"

#include <tinyxml.h>
#include "cal3d/bone.h"
#include "cal3d/coremodel.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/model.h"
#include "cal3d/skeleton.h"

#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

// Engine (x, y, z) is cal3d (x, z, -y), applied alike to the quaternion's vector part and to the
// translation. The translation fills the last column: with no rotation, (1, 2, 3) gives a last
// column of 1, 3, -2, 1.
BoneMatrix BoneTransformMatrix(const CalQuaternion& rotation, const CalVector& translation) {
  // The rotation in the engine's axes.
  const float X = rotation.x;
  const float Y = rotation.z;
  const float Z = -rotation.y;
  const float W = rotation.w;
  // clang-format off
  return BoneMatrix{
      1 - 2 * (Y * Y + Z * Z), 2 * (X * Y + Z * W),     2 * (X * Z - Y * W),     translation.x,
      2 * (X * Y - Z * W),     1 - 2 * (X * X + Z * Z), 2 * (Y * Z + X * W),     translation.z,
      2 * (X * Z + Y * W),     2 * (Y * Z - X * W),     1 - 2 * (X * X + Y * Y), -translation.y,
      0.0f,                    0.0f,                    0.0f,                    1.0f};
  // clang-format on
}

// Splits at the first colon and takes the class from the text after the last dot:
// "hand:fx/a.b.foo" gives bone "hand", file "fx/a.b.foo" and class "Nfoo". The entry is reset
// first; without a dot it keeps the bone but loses the file.
BoneBindParse ParseBoneBind(const std::string& text, BoneBindEntry& entry) {
  entry = BoneBindEntry{};
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    kernel::LogError("Invalid BoneBind %s\r\n", text.c_str());
    return BoneBindParse::kNoColon;
  }
  entry.bone = text.substr(0, colon);
  entry.file = text.substr(colon + 1);
  const size_t dot = entry.file.rfind('.');
  if (dot == std::string::npos) {
    kernel::LogError("Invalid BoneBind %s\r\n", text.c_str());
    entry.file.clear();
    return BoneBindParse::kNoExtension;
  }
  entry.className = "N" + entry.file.substr(dot + 1);
  return BoneBindParse::kOk;
}

namespace {

// The bone id of the name in the model's skeleton, or -1.
int boneIdOf(CalModel* model, const std::string& bone) {
  if (model == nullptr || model->getSkeleton() == nullptr) return -1;
  CalCoreSkeleton* core = model->getCoreModel()->getCoreSkeleton();
  if (core == nullptr) return -1;
  const int id = core->getCoreBoneId(bone);
  // The id comes from the core skeleton but indexes this instance's own bone vector, so an id past
  // its end counts as unknown.
  if (id < 0 || static_cast<size_t>(id) >= model->getSkeleton()->getVectorBone().size()) return -1;
  return id;
}

}  // namespace

bool GetBoneTransform(CalModel* model, const std::string& bone, BoneMatrix& out) {
  const int id = boneIdOf(model, bone);
  if (id < 0) return false;
  CalBone* state = model->getSkeleton()->getBone(id);
  out = BoneTransformMatrix(state->getRotationAbsolute(), state->getTranslationAbsolute());
  return true;
}

bool BoneBinds::attach(const std::string& bone, Node* node) {
  if (bone.empty() || node == nullptr) return false;
  // The reference in the request keeps the node alive until update has handled it, even if the
  // caller lets go.
  requests_.push_back(Request{false, bone, orvix::utils::AutoRef<Node>(node)});
  return true;
}

bool BoneBinds::detach(const std::string& bone, Node* node) {
  if (bone.empty() || node == nullptr) return false;
  requests_.push_back(Request{true, bone, orvix::utils::AutoRef<Node>(node)});
  return true;
}

void BoneBinds::setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  notify_ = notify;
  for (auto& [bone, bind] : binds_) bind->setMatrices(world, inverseWorld, notify);
}

void BoneBinds::update(CalModel* model) {
  // Without a skeleton the queue stays as it is, so requests made before the model exists wait for
  // a later update.
  if (model == nullptr || model->getSkeleton() == nullptr) return;
  std::list<Request> requests;
  // Working on a swapped-out list leaves requests_ free to take new requests meanwhile. A request
  // for an unknown bone is dropped, not kept for another try.
  requests.swap(requests_);
  for (Request& request : requests) {
    const int id = boneIdOf(model, request.bone);
    if (id < 0) continue;
    auto bind = binds_.find(id);
    if (request.detach) {
      if (bind == binds_.end()) continue;
      bind->second->remove(request.node);
      // A bind lives only while it has children, so getEquipment answers null again once the last
      // node is gone.
      if (bind->second->children().empty()) binds_.erase(bind);
      continue;
    }
    if (bind == binds_.end()) {
      orvix::utils::AutoRef<Ntransform> made(q5Kernel_CreateObject("Ntransform"));
      if (!made) continue;
      made->setMatrices(owner_.getWorldMatrix(), owner_.getInverseWorldMatrix(), notify_);
      made->setUpdateEnabled(owner_.isUpdateEnabledFlag());
      bind = binds_.emplace(id, made).first;
    }
    bind->second->append(request.node);
    bind->second->setColor(owner_.getEffectiveColor());
  }
  for (auto& [id, bind] : binds_) {
    CalBone* bone = model->getSkeleton()->getBone(id);
    const BoneMatrix matrix =
        BoneTransformMatrix(bone->getRotationAbsolute(), bone->getTranslationAbsolute());
    bind->setMatrix(matrix.data());
  }
}

Ntransform* BoneBinds::getEquipment(CalModel* model, const std::string& bone) const {
  const int id = boneIdOf(model, bone);
  if (id < 0) return nullptr;
  auto bind = binds_.find(id);
  return bind == binds_.end() ? nullptr : bind->second.get();
}

void BoneBinds::applyBindAttribute(orvix::glrender::IRenderDevice* device,
                                   const std::vector<std::string>& entries,
                                   const char* baseDirectory) {
  // The old nodes' detach requests are queued ahead of the new attach requests. They hold their
  // own references, so clearing bindObjects_ right after does not destroy a node still hanging on
  // its bone.
  for (const BindObject& object : bindObjects_)
    if (object.node) detach(object.bone, object.node.get());
  bindObjects_.clear();
  bindObjects_.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    BoneBindEntry entry;
    if (ParseBoneBind(entries[i], entry) != BoneBindParse::kOk) {
      bindObjects_[i].bone = entry.bone;
      continue;
    }
    bindObjects_[i].bone = entry.bone;
    TiXmlElement element("node");
    element.SetAttribute("class", entry.className.c_str());
    element.SetAttribute("file", entry.file.c_str());
    bindObjects_[i].node = SceneIO::instance().load(device, &element, baseDirectory, nullptr);
    if (!bindObjects_[i].node) {
      kernel::LogError("Invalid BoneBind %s, load failed.\r\n", entries[i].c_str());
      continue;
    }
    attach(entry.bone, bindObjects_[i].node.get());
  }
}

void BoneBinds::clear() {
  requests_.clear();
  binds_.clear();
  bindObjects_.clear();
}

}  // namespace orvix::engine
