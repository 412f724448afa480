#include "sample_figures.h"

#include <cmath>
#include <utility>
#include <vector>

// The library's umbrella header, and the two animation parts it leaves out.
#include "cal3d/cal3d.h"
#include "cal3d/corekeyframe.h"
#include "cal3d/coretrack.h"
#include "cal_saved_bytes.h"

namespace orvix::sample {

namespace {

constexpr float kHalfWidth = 0.25f;
constexpr float kHalfDepth = 0.15f;
// The cart: 2 wide, 3 long (its front towards the library's +y), its
// seats' bones 0.75 before and behind the middle, 0.2 above the deck.
constexpr float kCartHalfWidth = 1.0f;
constexpr float kCartHalfLength = 1.5f;
constexpr float kCartSeatOffset = 0.75f;
constexpr float kCartSeatRise = 0.2f;

void addBone(CalCoreSkeleton* skeleton, const char* name, int parent, const CalVector& at) {
  auto* bone = new CalCoreBone(name);
  bone->setParentId(parent);
  bone->setTranslation(at);
  bone->setRotation(CalQuaternion(0, 0, 0, 1));
  bone->setTranslationBoneSpace(CalVector(-at.x, -at.y, -at.z));
  bone->setRotationBoneSpace(CalQuaternion(0, 0, 0, 1));
  bone->setCoreSkeleton(skeleton);
  const int id = skeleton->addCoreBone(bone);
  skeleton->mapCoreBoneName(id, bone->getName());
  if (parent >= 0) skeleton->getCoreBone(parent)->addChildId(id);
}

// The root at the feet, its child "top" at the head and two bones at the
// body's opposite corners halfway up: the character's box spans its bones,
// so it is as wide and deep as the body (what the mouse picks it by).
CalCoreSkeleton* figureSkeleton(float height) {
  auto* skeleton = new CalCoreSkeleton();
  addBone(skeleton, "root", -1, CalVector(0, 0, 0));
  addBone(skeleton, "top", 0, CalVector(0, 0, height));
  addBone(skeleton, "left", 0, CalVector(-kHalfWidth, -kHalfDepth, height / 2));
  addBone(skeleton, "right", 0, CalVector(kHalfWidth, kHalfDepth, height / 2));
  skeleton->calculateState();
  return skeleton;
}

// The cart's root on the ground at its middle, "seat0" at the front and
// "seat1" at the back, a little above the deck of the given height.
CalCoreSkeleton* cartSkeleton(float height) {
  auto* skeleton = new CalCoreSkeleton();
  addBone(skeleton, "root", -1, CalVector(0, 0, 0));
  addBone(skeleton, "seat0", 0, CalVector(0, kCartSeatOffset, height + kCartSeatRise));
  addBone(skeleton, "seat1", 0, CalVector(0, -kCartSeatOffset, height + kCartSeatRise));
  skeleton->calculateState();
  return skeleton;
}

CalCoreMesh* bodyMesh(float height, float halfWidth, float halfDepth) {
  auto* submesh = new CalCoreSubmesh();
  submesh->reserve(8, 1, 12, 0);
  submesh->setCoreMaterialThreadId(0);
  submesh->setLodCount(0);
  const CalVector centre(0, 0, height / 2.0f);
  for (int v = 0; v < 8; ++v) {
    CalCoreSubmesh::Vertex vertex;
    vertex.position = CalVector((v & 1) ? halfWidth : -halfWidth, (v & 2) ? halfDepth : -halfDepth,
                                (v & 4) ? height : 0.0f);
    vertex.normal = vertex.position - centre;
    vertex.normal.normalize();
    vertex.collapseId = -1;
    vertex.faceCollapseCount = 0;
    CalCoreSubmesh::Influence influence;
    influence.boneId = 0;
    influence.weight = 1.0f;
    vertex.vectorInfluence.push_back(influence);
    submesh->setVertex(v, vertex);
    CalCoreSubmesh::TextureCoordinate uv{(v & 1) ? 1.0f : 0.0f, (v & 4) ? 1.0f : 0.0f};
    submesh->setTextureCoordinate(v, 0, uv);
  }
  static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                    {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                    {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (int f = 0; f < 12; ++f) {
    CalCoreSubmesh::Face face;
    for (int k = 0; k < 3; ++k) face.vertexId[k] = static_cast<CalIndex>(kFaces[f][k]);
    submesh->setFace(f, face);
  }
  auto* mesh = new CalCoreMesh();
  mesh->addCoreSubmesh(submesh);
  return mesh;
}

// An action of the figure: one track of the root bone whose keyframes
// lift it along the library's z (up) by the given amounts at the given
// times; the head bone follows its parent.
CalCoreAnimation* rootAction(float duration, const std::vector<std::pair<float, float>>& lifts) {
  auto* animation = new CalCoreAnimation();
  animation->setDuration(duration);
  auto* track = new CalCoreTrack();
  track->create();
  track->setCoreBoneId(0);
  for (const auto& [time, lift] : lifts) {
    auto* key = new CalCoreKeyframe();
    key->create();
    key->setTime(time);
    key->setTranslation(CalVector(0, 0, lift));
    key->setRotation(CalQuaternion(0, 0, 0, 1));
    track->addCoreKeyframe(key);
  }
  animation->addCoreTrack(track);
  return animation;
}

}  // namespace

bool MakeSampleFigurePart(const std::string& part, const std::string& heightText,
                          std::vector<uint8_t>& bytes) {
  bytes.clear();
  char* end = nullptr;
  const double height = std::strtod(heightText.c_str(), &end);
  if (heightText.empty() || end == nullptr || *end != '\0' || !std::isfinite(height) ||
      height <= 0.0 || height > 1000.0)
    return false;
  const float tall = static_cast<float>(height);
  if (part == "skeleton" || part == "cartskeleton") {
    CalCoreSkeletonPtr skeleton = part == "skeleton" ? figureSkeleton(tall) : cartSkeleton(tall);
    return SaveCalBytes(
        [&](const std::string& path) { return CalSaver::saveCoreSkeleton(path, skeleton.get()); },
        bytes);
  }
  if (part == "mesh" || part == "cartmesh") {
    CalCoreMeshPtr mesh = part == "mesh" ? bodyMesh(tall, kHalfWidth, kHalfDepth)
                                         : bodyMesh(tall, kCartHalfWidth, kCartHalfLength);
    return SaveCalBytes(
        [&](const std::string& path) { return CalSaver::saveCoreMesh(path, mesh.get()); }, bytes);
  }
  if (part == "idle" || part == "run") {
    // Idle stands still for a second; a run step of 0.6 s lifts the body
    // by an eighteenth of its height half-way.
    const float lift = static_cast<float>(height) / 18.0f;
    CalCoreAnimationPtr animation =
        part == "idle" ? rootAction(1.0f, {{0.0f, 0.0f}, {1.0f, 0.0f}})
                       : rootAction(0.6f, {{0.0f, 0.0f}, {0.3f, lift}, {0.6f, 0.0f}});
    return SaveCalBytes(
        [&](const std::string& path) { return CalSaver::saveCoreAnimation(path, animation.get()); },
        bytes);
  }
  return false;
}

}  // namespace orvix::sample
