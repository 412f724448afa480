/*
 * Loads what the characters of one core share: a skeleton first, then meshes and animations added
 * on demand to that skeleton's cal3d core model. Until the skeleton has loaded, getCoreModel gives
 * null and nothing can be registered. loadMesh and loadAction are meant to be called repeatedly:
 * they answer with an id once there is one and with a kLoad code before that, keeping unfinished
 * loaders in pending maps between calls. Registered actions are also filed in the
 * animation-to-action table, and the destructor withdraws them.
 */
#include "orvix/engine/character/core_character.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

#include "cal3d/coreanimation.h"
#include "cal3d/coremesh.h"
#include "cal3d/coremodel.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/coresubmesh.h"
#include "orvix/engine/character/action.h"
#include "orvix/engine/character/cal_load_helpers.h"
#include "orvix/engine/character/core_animation_actions.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {
namespace {

// Pairs a bonedef attribute with the bone name used when the description gives none. The position
// in the table is the slot number, so "back" is slot 5.
struct BoneSlot {
  const char* key;
  const char* defaultBone;
};

// clang-format off
constexpr BoneSlot kBoneSlots[kBoneSlotCount] = {
    {"weapon", "weapon"},       {"weapon_l", "weapon_l"},     {"offhand", "offhand"},
    {"shoulder_r", "shoulder_r"}, {"shoulder_l", "shoulder_l"}, {"back", "back"},
    {"helm", "helm"},           {"weapon_waist", ""},         {"weapon_back", ""},
    {"weapon_l_waist", ""},     {"weapon_l_back", ""},        {"offhand_back", ""},
    {"magicball", "magicball"},
};
// clang-format on

// Room for a joined path: 259 characters and the terminator.
constexpr uint32_t kJoinedPathSize = 260;

// The first influence whose bone the model cannot hold: the bone id, or -1
// when every influence is in range.
bool findStrayBone(CalCoreMesh* mesh, int32_t boneCount, int32_t& strayBone) {
  // Valid ids run from 0 to limit - 1, with the smaller of the two counts as the limit: a 40-bone
  // skeleton refuses id 40 even if kMaxCharacterBones is higher. With no bones, the first
  // influence found is a stray.
  const int32_t limit = boneCount < kMaxCharacterBones ? boneCount : kMaxCharacterBones;
  for (CalCoreSubmesh* submesh : mesh->getVectorCoreSubmesh()) {
    if (submesh == nullptr) continue;
    for (const CalCoreSubmesh::Vertex& vertex : submesh->getVectorVertex()) {
      for (const CalCoreSubmesh::Influence& influence : vertex.vectorInfluence) {
        if (influence.boneId < 0 || influence.boneId >= limit) {
          strayBone = influence.boneId;
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

std::array<float, 4> ReadTone(const char* text) {
  std::array<float, 4> tone{1.0f, 1.0f, 1.0f, 1.0f};
  if (text == nullptr) return tone;
  // Parsing stops at the first value that does not fit and the rest stay at 1: "0.5,0.2" gives
  // 0.5, 0.2, 1, 1.
  std::sscanf(text, "%f,%f,%f,%f", &tone[0], &tone[1], &tone[2], &tone[3]);
  return tone;
}

// The first attribute present decides the kind: "skin" or "file" gives 0, "skin2" gives 1, and
// anything else is read as loose textures, kind 2. Files and tones are appended, so call this on a
// fresh SkinInfo.
void SkinInfo::load(const TiXmlElement* element, const char* baseDirectory) {
  kind = 0;
  if (element == nullptr) return;
  struct Entry {
    const char* file;
    bool toned;
    const char* toneName;
  };
  std::vector<Entry> entries;
  if (const char* skin = element->Attribute("skin")) {
    entries.push_back({skin, true, "tone0"});
  } else if (const char* file = element->Attribute("file")) {
    entries.push_back({file, false, nullptr});
  } else if (const char* material = element->Attribute("skin2")) {
    kind = 1;
    // A material name is kept as written: it is not joined to the base directory and gets no tone.
    files.emplace_back(material);
    return;
  } else {
    kind = 2;
    static constexpr const char* kTexNames[] = {"tex0", "tex1", "tex2"};
    static constexpr const char* kToneNames[] = {"tone0", "tone1", "tone2"};
    for (int n = 0; n < 3; ++n) {
      const char* texture = element->Attribute(kTexNames[n]);
      // The first gap ends the list: tex0 and tex2 without tex1 give a single file.
      if (texture == nullptr) break;
      entries.push_back({texture, true, kToneNames[n]});
    }
  }
  const char* base = baseDirectory != nullptr ? baseDirectory : "";
  for (const Entry& entry : entries) {
    char joined[kJoinedPathSize];
    if (CombinePath(entry.file, base, joined, sizeof joined) == nullptr) {
      kernel::LogError("[SkinInfo::load]path too long, left out: %s/%s\r\n", base, entry.file);
      continue;
    }
    files.emplace_back(joined);
    // Added only together with its file, so tones of loose textures keep the same index as their
    // files. A missing tone attribute still adds white.
    if (entry.toned) tones.push_back(ReadTone(element->Attribute(entry.toneName)));
  }
}

CoreCharacter::CoreCharacter() {
  for (uint32_t slot = 0; slot < kBoneSlotCount; ++slot)
    boneNames_[slot] = kBoneSlots[slot].defaultBone;
}

CoreCharacter::~CoreCharacter() {
  // ForgetActionRecord compares addresses and never reads the record. That matters because records
  // held in a derived class's maps are already destroyed here.
  for (const Action* record : filedRecords_) ForgetActionRecord(record);
  pendingMeshes_.clear();
  pendingActions_.clear();
  skeletonLoader_.reset();
}

const char* CoreCharacter::BoneSlotKey(uint32_t slot) {
  return slot < kBoneSlotCount ? kBoneSlots[slot].key : "";
}

bool CoreCharacter::checkLoaded() { return skeletonLoader_ && skeletonLoader_->checkLoaded(); }

// The base step runs on both paths. False means that no skeleton load could be started.
bool CoreCharacter::loadToDevice() {
  if (!skeletonFile_.empty() && loadCoreSkeleton()) return q5Resource::loadToDevice();
  kernel::LogInfo("[CoreCharacter::loadToDevice]: load skeleton <%s> failed.\r\n",
                  skeletonFile_.c_str());
  q5Resource::loadToDevice();
  return false;
}

// True means only that a loader was obtained; whether the skeleton has arrived is for checkLoaded
// to say.
bool CoreCharacter::loadCoreSkeleton() {
  auto resource = q5Kernel_LoadResource("CalSKLoadHelper", skeletonFile_.c_str(), true, 0, false);
  orvix::utils::AutoRef<CalSKLoadHelper> loader(dynamic_cast<CalSKLoadHelper*>(resource.get()));
  if (!loader) {
    kernel::LogInfo("[CoreCharacter::loadCoreSkeleton]: load %s failed.\r\n",
                    skeletonFile_.c_str());
    return false;
  }
  skeletonLoader_ = loader;
  return true;
}

CalCoreModel* CoreCharacter::getCoreModel() {
  if (!skeletonLoader_ || !skeletonLoader_->checkLoaded()) return nullptr;
  return skeletonLoader_->coreModel();
}

void CoreCharacter::readBoneDef(const TiXmlElement* root) {
  if (root == nullptr) return;
  const TiXmlElement* bonedef = root->FirstChildElement("bonedef");
  if (bonedef == nullptr) return;
  for (uint32_t slot = 0; slot < kBoneSlotCount; ++slot) {
    // Slots that the element does not mention keep their default bone.
    if (const char* name = bonedef->Attribute(kBoneSlots[slot].key)) boneNames_[slot] = name;
  }
}

const std::string& CoreCharacter::getBoneName(uint32_t slot) const {
  // The function returns a reference, so an out-of-range slot needs a string that outlives the
  // call.
  static const std::string kNoBone;
  return slot < kBoneSlotCount ? boneNames_[slot] : kNoBone;
}

// Adds a finished loader's mesh to the model. When the loader ended without a mesh, fallback is
// returned, which in loadMesh is the model's own negative not-found answer.
int32_t CoreCharacter::registerMesh(CalCoreModel* model, const std::string& name,
                                    CalMeshLoadHelper* loader, int32_t fallback) {
  CalCoreMesh* mesh = loader->coreMesh();
  if (mesh == nullptr) return fallback;
  CalCoreSkeleton* skeleton = model->getCoreSkeleton();
  const auto boneCount =
      skeleton != nullptr ? static_cast<int32_t>(skeleton->getVectorCoreBone().size()) : 0;
  int32_t strayBone = 0;
  if (findStrayBone(mesh, boneCount, strayBone)) {
    kernel::LogError("[CoreCharacter::loadMesh]: mesh <%s> refused, bone id %d out of range.\r\n",
                     name.c_str(), strayBone);
    // Remembered by name, so later loadMesh calls refuse the mesh at once instead of loading it
    // again.
    refusedMeshes_.insert(name);
    return kLoadMeshRefused;
  }
  const int32_t id = model->addCoreMesh(mesh);
  // Without the name, getCoreMeshId would not find the mesh and the next loadMesh would add it
  // again.
  if (id >= 0) model->addMeshName(name, id);
  return id;
}

int32_t CoreCharacter::loadMesh(const std::string& meshName, int32_t part) {
  CalCoreModel* model = getCoreModel();
  if (model == nullptr) return kLoadNoSkeleton;
  const int32_t known = model->getCoreMeshId(meshName);
  if (known >= 0) return known;
  if (refusedMeshes_.count(meshName) != 0) return kLoadMeshRefused;
  // A negative part only asks: it neither starts a load nor picks up a finished one.
  if (part < 0) return kLoadNotYet;

  auto pending = pendingMeshes_.find(meshName);
  if (pending != pendingMeshes_.end()) {
    if (!pending->second->checkLoaded()) return kLoadNotYet;
    // This reference keeps the loader alive when erase drops the one in the map.
    orvix::utils::AutoRef<CalMeshLoadHelper> loader = pending->second;
    pendingMeshes_.erase(pending);
    return registerMesh(model, meshName, loader.get(), known);
  }

  // The loader is registered under the mesh name, so another core asking
  // for the same mesh meanwhile gets the same object: it is loaded once,
  // never by two loader threads at a time.
  bool existed = false;
  orvix::utils::AutoRef<CalMeshLoadHelper> loader(
      q5Kernel_CreateObject("CalMeshLoadHelper", meshName.c_str(), &existed));
  if (!loader) return kLoadNoSkeleton;
  // A loader that already existed is started here only if it is idle, with no state reached and no
  // load queued. Otherwise this core just waits for the load under way.
  if (!existed || (loader->getState() == kernel::RES_STATE_NONE && loader->pendingLoads() == 0)) {
    loader->setFileName(meshName.c_str());
    loader->setPartTag(part);
    kernel::ResLoader::instance().load(loader.get(), false);
  }
  if (loader->checkLoaded()) return registerMesh(model, meshName, loader.get(), known);
  pendingMeshes_[meshName] = loader;
  return kLoadNotYet;
}

int32_t CoreCharacter::registerAnimation(CalCoreModel* model, Action& action,
                                         CalActionLoadHelper* loader) {
  CalCoreAnimation* animation = loader->coreAnimation();
  if (animation == nullptr) return -1;
  const int32_t id = model->addCoreAnimation(animation);
  if (id < 0) return id;
  model->addAnimationName(action.animation, id);
  // The table keeps the address of the caller's action, so the record must not move or be copied
  // elsewhere while it is filed. Entries of a std::map meet this.
  SetCoreAnimationAction(animation, &action);
  filedRecords_.insert(&action);
  return id;
}

int32_t CoreCharacter::loadAction(Action& action) {
  if (!checkLoaded()) return kLoadNotYet;
  CalCoreModel* model = getCoreModel();
  if (model == nullptr) return kLoadNoSkeleton;
  const std::string& file = action.animation;
  const int32_t known = model->getCoreAnimationId(file);
  if (known >= 0) return known;

  auto pending = pendingActions_.find(file);
  if (pending != pendingActions_.end()) {
    if (!pending->second->checkLoaded()) return kLoadNotYet;
    orvix::utils::AutoRef<CalActionLoadHelper> loader = pending->second;
    pendingActions_.erase(pending);
    // known is negative by now, so a loader that finished without an animation gives the same
    // answer as a failed look-up.
    if (loader->coreAnimation() == nullptr) return known;
    return registerAnimation(model, action, loader.get());
  }

  auto resource = q5Kernel_LoadResource("CalActionLoadHelper", file.c_str(), true, 0, false);
  orvix::utils::AutoRef<CalActionLoadHelper> loader(
      dynamic_cast<CalActionLoadHelper*>(resource.get()));
  if (!loader) return kLoadNoSkeleton;
  if (!loader->checkLoaded()) {
    // A file that failed stays pending and keeps answering "not yet".
    pendingActions_[file] = loader;
    return kLoadNotYet;
  }
  const int32_t id = registerAnimation(model, action, loader.get());
  return id >= 0 ? id : kLoadNoAnimation;
}

// A time of 0 stands for "not known yet". The first calls start the load and return 0; once the
// animation is registered, its duration is stored in the action and later calls return it
// directly.
float CoreCharacter::getActionDuration(Action& action) {
  if (action.time != 0.0f) return action.time;
  const int32_t id = loadAction(action);
  CalCoreModel* model = getCoreModel();
  if (id < 0 || model == nullptr) return action.time;
  if (CalCoreAnimation* animation = model->getCoreAnimation(id))
    action.time = animation->getDuration();
  return action.time;
}

}  // namespace orvix::engine
