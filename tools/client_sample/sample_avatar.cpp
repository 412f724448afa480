#include "sample_avatar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

// The library's umbrella header, and the two animation parts it leaves out.
#include "cal3d/cal3d.h"
#include "cal3d/corekeyframe.h"
#include "cal3d/coretrack.h"
#include "cal_saved_bytes.h"
#include "orvix/engine/character/atlas_layout.h"
#include "png_raster.h"
#include "sample_avatar_coats.h"
#include "sample_makers.h"

namespace orvix::sample {

const char* const kAvatarBoneNames[kAvatarBoneCount] = {
    "pelvis",    "spine",   "chest",  "neck",    "head",   "upperarm_l", "forearm_l", "upperarm_r",
    "forearm_r", "thigh_l", "shin_l", "thigh_r", "shin_r", "foot_l",     "foot_r"};

// The head is drawn from the merged texture like the rest: thread 0 is the
// face batch, which draws with a face skin of its own.
const AvatarPart kAvatarParts[kAvatarPartCount] = {{"head", 0, 1}, {"body", 3, 3}, {"legs", 6, 6}};

namespace {

constexpr float kPi = 3.14159265358979f;

enum Bone {
  kPelvis,
  kSpine,
  kChest,
  kNeck,
  kHead,
  kUpperArmL,
  kForearmL,
  kUpperArmR,
  kForearmR,
  kThighL,
  kShinL,
  kThighR,
  kShinR,
  kFootL,
  kFootR
};

// Each bone's parent and its place from the parent's joint, unturned. The
// feet stand at the ankles a little forward of the legs (library -y is the
// figure's front), so the skeleton's box has a depth that the footprints
// take their length from.
struct BoneRow {
  int parent;
  float x, y, z;
};
constexpr BoneRow kBoneRows[kAvatarBoneCount] = {
    {-1, 0, 0, 0.95f},          {kPelvis, 0, 0, 0.15f},      {kSpine, 0, 0, 0.20f},
    {kChest, 0, 0, 0.20f},      {kNeck, 0, 0, 0.08f},        {kChest, 0.25f, 0, 0.16f},
    {kUpperArmL, 0, 0, -0.28f}, {kChest, -0.25f, 0, 0.16f},  {kUpperArmR, 0, 0, -0.28f},
    {kPelvis, 0.1f, 0, -0.05f}, {kThighL, 0, 0, -0.43f},     {kPelvis, -0.1f, 0, -0.05f},
    {kThighR, 0, 0, -0.43f},    {kShinL, 0, -0.12f, -0.42f}, {kShinR, 0, -0.12f, -0.42f}};

// The joint of a bone in the model's space (no bone is turned at rest).
CalVector jointOf(int bone) {
  CalVector at(0, 0, 0);
  for (int b = bone; b >= 0; b = kBoneRows[b].parent)
    at += CalVector(kBoneRows[b].x, kBoneRows[b].y, kBoneRows[b].z);
  return at;
}

CalCoreSkeleton* avatarSkeleton() {
  auto* skeleton = new CalCoreSkeleton();
  for (int i = 0; i < kAvatarBoneCount; ++i) {
    const BoneRow& row = kBoneRows[i];
    auto* bone = new CalCoreBone(kAvatarBoneNames[i]);
    bone->setParentId(row.parent);
    bone->setTranslation(CalVector(row.x, row.y, row.z));
    bone->setRotation(CalQuaternion(0, 0, 0, 1));
    CalVector back = jointOf(i);
    back *= -1.0f;
    bone->setTranslationBoneSpace(back);
    bone->setRotationBoneSpace(CalQuaternion(0, 0, 0, 1));
    bone->setCoreSkeleton(skeleton);
    const int id = skeleton->addCoreBone(bone);
    skeleton->mapCoreBoneName(id, bone->getName());
    if (row.parent >= 0) skeleton->getCoreBone(row.parent)->addChildId(id);
  }
  skeleton->calculateState();
  return skeleton;
}

// The bones a corner of a box follows, and how much.
using Weights = std::vector<std::pair<int, float>>;

// A box of the body: centred on x (and on y = 0), from z0 up to z1, its
// lower corners following one set of bones and its upper corners another;
// its texture rows run from v0 at the top to v1 at the bottom of the
// part's picture.
struct Box {
  float x, z0, z1, halfX, halfY;
  Weights lower, upper;
  float v0, v1;
};

Box limb(float x, float z0, float z1, float halfX, float halfY, Weights lower, Weights upper,
         float v0, float v1) {
  return Box{x, z0, z1, halfX, halfY, std::move(lower), std::move(upper), v0, v1};
}

std::vector<Box> boxesOf(const std::string& part) {
  const Weights pelvis{{kPelvis, 1.0f}};
  const auto half = [](int a, int b) { return Weights{{a, 0.5f}, {b, 0.5f}}; };
  const auto whole = [](int a) { return Weights{{a, 1.0f}}; };
  if (part == "head")
    return {limb(0, 1.46f, 1.56f, 0.05f, 0.05f, half(kChest, kNeck), half(kNeck, kHead), 0.8f, 1),
            limb(0, 1.56f, 1.80f, 0.11f, 0.12f, half(kNeck, kHead), whole(kHead), 0, 0.8f)};
  std::vector<Box> boxes;
  if (part == "body") {
    boxes.push_back(limb(0, 0.95f, 1.18f, 0.17f, 0.10f, pelvis, half(kSpine, kChest), 0.5f, 1));
    boxes.push_back(
        limb(0, 1.18f, 1.48f, 0.19f, 0.11f, half(kSpine, kChest), whole(kChest), 0, 0.5f));
    for (const auto& [side, upper, fore] : {std::array<int, 3>{1, kUpperArmL, kForearmL},
                                            std::array<int, 3>{-1, kUpperArmR, kForearmR}}) {
      const float x = 0.25f * static_cast<float>(side);
      boxes.push_back(
          limb(x, 1.18f, 1.48f, 0.05f, 0.05f, half(upper, fore), whole(upper), 0, 0.5f));
      boxes.push_back(
          limb(x, 0.92f, 1.18f, 0.045f, 0.045f, whole(fore), half(upper, fore), 0.5f, 1));
    }
  } else if (part == "legs") {
    boxes.push_back(limb(0, 0.85f, 0.98f, 0.17f, 0.10f, pelvis, pelvis, 0, 0.2f));
    for (const auto& [side, thigh, shin] :
         {std::array<int, 3>{1, kThighL, kShinL}, std::array<int, 3>{-1, kThighR, kShinR}}) {
      const float x = 0.1f * static_cast<float>(side);
      boxes.push_back(limb(x, 0.47f, 0.88f, 0.07f, 0.07f, half(thigh, shin),
                           Weights{{kPelvis, 0.3f}, {thigh, 0.7f}}, 0.2f, 0.6f));
      boxes.push_back(limb(x, 0.0f, 0.47f, 0.06f, 0.07f, whole(shin), half(thigh, shin), 0.6f, 1));
    }
  }
  return boxes;
}

const AvatarPart* partNamed(const std::string& name) {
  for (const AvatarPart& part : kAvatarParts)
    if (name == part.name) return &part;
  return nullptr;
}

// Corner c of a box: bit 0 the x side, bit 1 the y side, bit 2 the top.
constexpr int kBoxFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};

CalCoreMesh* partMesh(const AvatarPart& part) {
  const std::vector<Box> boxes = boxesOf(part.name);
  const engine::LayoutRegion* region = engine::AtlasLayout::s2().region(part.slot);
  const int vertices = static_cast<int>(boxes.size()) * 8;
  auto* submesh = new CalCoreSubmesh();
  submesh->reserve(vertices, 1, static_cast<int>(boxes.size()) * 12, 0);
  submesh->setCoreMaterialThreadId(part.materialThread);
  submesh->setLodCount(0);
  // A texel's width inside the region's edges, so that filtering never
  // reads the neighbouring part.
  const float inset = 1.0f / 512.0f;
  int vertexId = 0, faceId = 0;
  for (const Box& box : boxes) {
    const CalVector centre(box.x, 0, (box.z0 + box.z1) / 2.0f);
    const int first = vertexId;
    for (int c = 0; c < 8; ++c, ++vertexId) {
      const bool top = (c & 4) != 0;
      CalCoreSubmesh::Vertex vertex;
      vertex.position = CalVector(box.x + ((c & 1) ? box.halfX : -box.halfX),
                                  (c & 2) ? box.halfY : -box.halfY, top ? box.z1 : box.z0);
      vertex.normal = vertex.position - centre;
      vertex.normal.normalize();
      vertex.collapseId = -1;
      vertex.faceCollapseCount = 0;
      for (const auto& [bone, weight] : top ? box.upper : box.lower) {
        CalCoreSubmesh::Influence influence;
        influence.boneId = bone;
        influence.weight = weight;
        vertex.vectorInfluence.push_back(influence);
      }
      submesh->setVertex(vertexId, vertex);
      const float u = (c & 1) ? 1.0f : 0.0f;
      const float v = top ? box.v0 : box.v1;
      CalCoreSubmesh::TextureCoordinate uv{region->x + inset + u * (region->w - 2 * inset),
                                           region->y + inset + v * (region->h - 2 * inset)};
      submesh->setTextureCoordinate(vertexId, 0, uv);
    }
    for (const auto& corners : kBoxFaces) {
      CalCoreSubmesh::Face face;
      for (int k = 0; k < 3; ++k) face.vertexId[k] = static_cast<CalIndex>(first + corners[k]);
      submesh->setFace(faceId++, face);
    }
  }
  auto* mesh = new CalCoreMesh();
  mesh->addCoreSubmesh(submesh);
  return mesh;
}

// A turn about an axis of the library's space (0 x, 1 y, 2 z).
CalQuaternion turn(int axis, float radians) {
  const float s = std::sin(radians / 2.0f), c = std::cos(radians / 2.0f);
  return CalQuaternion(axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, c);
}

// A bone's pose at a phase of the loop (0 to 2 pi): its place from the
// parent's joint and its turn.
struct Pose {
  CalVector place;
  CalQuaternion rotation;
};
using PoseOf = std::function<Pose(float phase)>;

Pose rest(int bone) {
  const BoneRow& row = kBoneRows[bone];
  return {CalVector(row.x, row.y, row.z), CalQuaternion(0, 0, 0, 1)};
}

// Keyframes a loop: eight steps and the last one back at the first pose.
constexpr int kLoopSteps = 8;

CalCoreAnimation* loopAction(float duration, const std::vector<std::pair<int, PoseOf>>& bones) {
  auto* animation = new CalCoreAnimation();
  animation->setDuration(duration);
  for (const auto& [bone, poseOf] : bones) {
    auto* track = new CalCoreTrack();
    track->create();
    track->setCoreBoneId(bone);
    for (int step = 0; step <= kLoopSteps; ++step) {
      const float phase = 2.0f * kPi * static_cast<float>(step % kLoopSteps) / kLoopSteps;
      const Pose pose = poseOf(phase);
      auto* key = new CalCoreKeyframe();
      key->create();
      key->setTime(duration * static_cast<float>(step) / kLoopSteps);
      key->setTranslation(pose.place);
      key->setRotation(pose.rotation);
      track->addCoreKeyframe(key);
    }
    animation->addCoreTrack(track);
  }
  return animation;
}

// Standing: the chest rises and falls with the breath and sways a little
// from side to side, the spine with it, the head nods.
CalCoreAnimation* idleAction() {
  const auto turned = [](int bone, int axis, float amount) {
    return std::make_pair(bone, PoseOf([bone, axis, amount](float phase) {
                            return Pose{rest(bone).place, turn(axis, amount * std::sin(phase))};
                          }));
  };
  std::vector<std::pair<int, PoseOf>> bones = {{kChest,
                                                [](float phase) {
                                                  Pose pose = rest(kChest);
                                                  pose.place.z += 0.01f * std::sin(phase);
                                                  pose.rotation = turn(1, 0.04f * std::sin(phase));
                                                  return pose;
                                                }},
                                               turned(kSpine, 1, 0.03f),
                                               turned(kHead, 0, 0.05f),
                                               turned(kUpperArmL, 1, 0.06f),
                                               turned(kUpperArmR, 1, -0.06f)};
  return loopAction(kAvatarIdleSeconds, bones);
}

// Walking: each thigh swings forth and back, the other against it, the
// knee bends as the leg goes back; each arm swings against its leg with a
// bent elbow; the pelvis bobs twice a loop.
CalCoreAnimation* walkAction() {
  const auto swung = [](int bone, float amount, float bent) {
    return std::make_pair(bone, PoseOf([bone, amount, bent](float phase) {
                            return Pose{rest(bone).place, turn(0, bent + amount * std::sin(phase))};
                          }));
  };
  const auto knee = [](int bone, float sign) {
    return std::make_pair(
        bone, PoseOf([bone, sign](float phase) {
          return Pose{rest(bone).place, turn(0, 0.6f * std::min(0.0f, sign * std::sin(phase)))};
        }));
  };
  std::vector<std::pair<int, PoseOf>> bones = {{kPelvis,
                                                [](float phase) {
                                                  Pose pose = rest(kPelvis);
                                                  pose.place.z += 0.02f * std::cos(2.0f * phase);
                                                  return pose;
                                                }},
                                               swung(kThighL, 0.45f, 0.0f),
                                               swung(kThighR, -0.45f, 0.0f),
                                               knee(kShinL, 1.0f),
                                               knee(kShinR, -1.0f),
                                               swung(kUpperArmL, -0.35f, 0.0f),
                                               swung(kUpperArmR, 0.35f, 0.0f),
                                               swung(kForearmL, 0.0f, 0.3f),
                                               swung(kForearmR, 0.0f, 0.3f)};
  return loopAction(kAvatarWalkSeconds, bones);
}

// The parts' pictures in a coat, as the boxes read them (rows from the
// top).
Rgba headTexel(const AvatarCoat& coat, uint32_t x, uint32_t y) {
  const uint32_t side = kAvatarTextureSide;
  if (y < side / 4) return coat.hair;
  const bool eye = y >= side * 3 / 8 && y < side / 2 &&
                   ((x >= side / 4 && x < side * 3 / 8) || (x >= side * 5 / 8 && x < side * 3 / 4));
  if (eye) return coat.eyes;
  if (y >= side * 13 / 16) return coat.neck;  // the neck's shade
  return coat.face;
}

Rgba bodyTexel(const AvatarCoat& coat, uint32_t x, uint32_t y) {
  const uint32_t side = kAvatarTextureSide;
  if (y >= side * 7 / 16 && y < side / 2) return coat.belt;
  const bool stripe = (y / 8) % 2 == 0;
  const bool seam = x % 32 == 0;
  if (seam) return coat.seam;
  return stripe ? coat.shirt : coat.shirtStripe;
}

Rgba legsTexel(const AvatarCoat& coat, uint32_t x, uint32_t y) {
  const uint32_t side = kAvatarTextureSide;
  if (y >= side * 15 / 16) return coat.soles;  // the boots' soles
  if (y >= side * 3 / 4) return coat.boots;
  const bool check = ((x / 16) + (y / 16)) % 2 == 0;
  return check ? coat.trousers : coat.trousersCheck;
}

bool avatarMaker(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  if (entry.arguments.size() != 1) {
    error = "an avatar file takes one word, the part";
    return false;
  }
  if (!MakeAvatarFile(entry.arguments[0], bytes)) {
    error = "no avatar part " + entry.arguments[0];
    return false;
  }
  return true;
}

bool textureMaker(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  const size_t words = entry.arguments.size();
  if (words < 1 || words > 2 ||
      !MakeAvatarTexture(entry.arguments[0], bytes, words == 2 ? entry.arguments[1] : "")) {
    error =
        "an avatar texture takes the part (head, body or legs) and a coat (keeper, wolf or pup)";
    return false;
  }
  return true;
}

bool coreMaker(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  const AvatarCoat* coat =
      entry.arguments.size() == 1 ? AvatarCoatNamed(entry.arguments[0]) : nullptr;
  const std::string text = coat != nullptr ? AvatarCoatCore(*coat) : std::string();
  if (text.empty()) {
    error = "an avatar core takes one word, the coat (keeper, wolf or pup)";
    return false;
  }
  bytes = toBytes(text);
  return true;
}

}  // namespace

bool MakeAvatarFile(const std::string& part, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (part == "skeleton") {
    CalCoreSkeletonPtr skeleton = avatarSkeleton();
    return SaveCalBytes(
        [&](const std::string& path) { return CalSaver::saveCoreSkeleton(path, skeleton.get()); },
        bytes);
  }
  if (const AvatarPart* body = partNamed(part)) {
    CalCoreMeshPtr mesh = partMesh(*body);
    return SaveCalBytes(
        [&](const std::string& path) { return CalSaver::saveCoreMesh(path, mesh.get()); }, bytes);
  }
  if (part == "idle" || part == "walk") {
    CalCoreAnimationPtr animation = part == "idle" ? idleAction() : walkAction();
    return SaveCalBytes(
        [&](const std::string& path) { return CalSaver::saveCoreAnimation(path, animation.get()); },
        bytes);
  }
  return false;
}

bool MakeAvatarTexture(const std::string& part, std::vector<uint8_t>& bytes,
                       const std::string& coatName) {
  bytes.clear();
  Rgba (*texel)(const AvatarCoat&, uint32_t, uint32_t) = part == "head"   ? &headTexel
                                                         : part == "body" ? &bodyTexel
                                                         : part == "legs" ? &legsTexel
                                                                          : nullptr;
  const AvatarCoat* coat = AvatarCoatNamed(coatName);
  if (texel == nullptr || coat == nullptr) return false;
  Canvas canvas(kAvatarTextureSide, kAvatarTextureSide);
  for (uint32_t y = 0; y < kAvatarTextureSide; ++y)
    for (uint32_t x = 0; x < kAvatarTextureSide; ++x)
      canvas.fill(static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1, texel(*coat, x, y));
  return EncodePng(canvas, bytes);
}

void AddAvatarMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"avatar", &avatarMaker});
  rows.push_back({"avatar_texture", &textureMaker});
  rows.push_back({"avatar_core", &coreMaker});
}

}  // namespace orvix::sample
