#pragma once
// The shared, file-backed half of an animated character: the skeleton (a
// core model of the character library), the bone names that equipment
// slots bind to, and the on-demand registration of meshes and animations
// into the core model through the background resource loader. The concrete
// cores read their description files; they fill the base directory and the
// skeleton file and build on the load and readiness steps here.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"

class CalCoreModel;
class CalCoreMesh;
class TiXmlElement;

namespace orvix::engine {

struct Action;
class CalSKLoadHelper;
class CalMeshLoadHelper;
class CalActionLoadHelper;

// The thirteen equipment bone slots.
constexpr uint32_t kBoneSlotCount = 13;
// Bone ids a skinned mesh may use: the render data keep 256-entry bone
// tables, and the skeleton must hold the bone.
constexpr int32_t kMaxCharacterBones = 256;

// The answers of loadMesh and loadAction below 0.
enum : int32_t {
  kLoadNotYet = -1,       // loading, look-up only, or (actions) core not ready
  kLoadNoSkeleton = -2,   // no ready skeleton, or no loader object
  kLoadNoAnimation = -3,  // an animation file without animation
  kLoadMeshRefused = -4,  // a mesh whose influences name bones the model lacks
};

// The skin description of one slot.
struct SkinInfo {
  // 0: a skin file; 1: a material by name; 2: up to three textures.
  uint32_t kind = 0;
  std::vector<std::string> files;
  std::vector<std::array<float, 4>> tones;

  // Reads the element's attributes ("skin" with "tone0", "file", "skin2",
  // or "tex0".."tex2" with "tone0".."tone2"), appending to the lists. Files
  // are joined to the base directory unless they are material names; a
  // joined path that would not fit 260 characters is an Error line and is
  // left out with its tone.
  void load(const TiXmlElement* element, const char* baseDirectory);
};

// A tone "%f,%f,%f,%f"; components absent or not parsed stay 1.
std::array<float, 4> ReadTone(const char* text);

class CoreCharacter : public kernel::q5Resource {
 public:
  ~CoreCharacter() override;

  // True when the skeleton loader exists and is ready.
  bool checkLoaded() override;
  // Asks for the skeleton; false, with an Info line, when there is no
  // skeleton file or no loader.
  bool loadToDevice() override;
  bool loadCoreSkeleton();

  // The skeleton loader's core model once it is ready, else null.
  CalCoreModel* getCoreModel();

  // Reads the "bonedef" child of the description's root into the names.
  void readBoneDef(const TiXmlElement* root);
  // The bone name of slots 0 to 12; an empty string for any other.
  const std::string& getBoneName(uint32_t slot) const;

  // The mesh's id in the core model, loading it first when needed: -1 not
  // yet (or look-up only with a negative part), -2 no ready skeleton or no
  // loader, -4 a mesh refused for a bone id beyond the skeleton or the bone
  // tables (one Error line; later calls answer -4 at once).
  int32_t loadMesh(const std::string& meshName, int32_t part);
  // The animation id of the action's file, loading it first when needed:
  // -1 not yet, -2 no ready skeleton or no loader, -3 no animation.
  int32_t loadAction(Action& action);
  // The action's time, filled from its animation when it is 0.
  float getActionDuration(Action& action);

  const std::string& baseDirectory() const { return baseDirectory_; }
  const std::string& skeletonFile() const { return skeletonFile_; }
  void setBaseDirectory(std::string directory) { baseDirectory_ = std::move(directory); }
  void setSkeletonFile(std::string file) { skeletonFile_ = std::move(file); }

  size_t pendingMeshCount() const { return pendingMeshes_.size(); }
  size_t pendingActionCount() const { return pendingActions_.size(); }

  static const char* BoneSlotKey(uint32_t slot);

 protected:
  CoreCharacter();

 private:
  // Adds the loaded mesh to the core model after checking its bones: its id,
  // the fallback when there is no mesh, or -4.
  int32_t registerMesh(CalCoreModel* model, const std::string& name, CalMeshLoadHelper* loader,
                       int32_t fallback);
  // Adds the loaded animation with the action's record: its id, or -1 on
  // failure.
  int32_t registerAnimation(CalCoreModel* model, Action& action, CalActionLoadHelper* loader);

  std::string baseDirectory_;
  std::string skeletonFile_;
  orvix::utils::AutoRef<CalSKLoadHelper> skeletonLoader_;
  std::map<std::string, orvix::utils::AutoRef<CalMeshLoadHelper>> pendingMeshes_;
  std::map<std::string, orvix::utils::AutoRef<CalActionLoadHelper>> pendingActions_;
  std::array<std::string, kBoneSlotCount> boneNames_;
  // Meshes refused for their bones: answered at once from then on.
  std::set<std::string> refusedMeshes_;
  // Records filed in the core-animation side table, forgotten when the
  // core goes: animations are shared with other cores.
  std::set<const Action*> filedRecords_;
};

}  // namespace orvix::engine
