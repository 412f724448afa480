#pragma once
// The scene node of an animated, skinned character: a model of the
// character library on a core resource's skeleton, its mixer replaced by
// the pose mixer, animated through the action interface and drawn by a
// character renderer from pooled batches. The model is updated at most
// once per update interval, which grows with the camera distance; its level
// of detail drops in steps beyond the detail distance. Meshes asked for
// before the core has them wait as pending meshes. The class is abstract:
// its subclasses find the actions.
//
// Threads: everything runs on the main thread, the action interface's
// owner thread; the renderer's batches are drawn where the view renders.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/character/character_bones.h"
#include "orvix/engine/character/character_playback.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/node.h"

class CalModel;

namespace orvix::engine {

class CalMixerPose;
class CharacterRender;
class CoreCharacter;

// The display settings the characters read, process-wide.
float GetCharacterAnimationDistance();
void SetCharacterAnimationDistance(float distance);
float GetCharacterDetailFactor();
void SetCharacterDetailFactor(float factor);

class Character : public Node, public ICharacter {
 public:
  class Character_ScriptInterface;

  Character();
  ~Character() override;

  // Node operations.
  void setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) override;
  bool isDebugVisible() override { return true; }
  void addRenderCallback(RenderCallback* callback) override;
  void removeRenderCallback(RenderCallback* callback) override;
  void clearRenderCallbacks() override;
  void removeRenderCallbackByName(const char* name) override;
  void updateColor() override;
  void updateTime(uint32_t tick, float dt) override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  bool updateBounds() override;
  void setUpdateEnabled(bool enabled) override;
  bool needsUpdate() override { return isUpdateEnabledFlag(); }

  virtual CharacterRender* createRenderer();
  // Builds the model on the core's skeleton; false (Error line) for a null
  // core, false without message while the core has no skeleton yet.
  virtual bool create(CoreCharacter* core);

  // The action interface carried out by the playback on the pose mixer.
  bool imDoCycle(Action* action, float weight, float delay) override;
  bool imClearCycle(Action* action, float delay) override;
  bool imClearAllCycle(float delay) override;
  bool imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) override;
  bool imRemoveAction(Action* action) override;
  bool imRemoveAllAction() override;

  bool attachMesh(const std::string& mesh, int32_t part);
  bool detachMesh(const std::string& mesh);
  bool setLodLevel(float level);

  // Bones.
  bool attach(const std::string& bone, Node* node) { return binds_.attach(bone, node); }
  bool detach(const std::string& bone, Node* node) { return binds_.detach(bone, node); }
  bool getBoneTransform(const std::string& bone, BoneMatrix& out) const;
  Ntransform* getEquipment(const std::string& bone) const;
  bool setBoneRotation(const std::string& bone, float x, float y, float z);
  bool setBoneTranslation(const std::string& bone, float x, float y, float z);
  bool setBoneScale(const std::string& bone, float x, float y, float z);
  bool getBoneRotation(const std::string& bone, float& x, float& y, float& z) const;
  bool getBoneTranslation(const std::string& bone, float& x, float& y, float& z) const;
  bool getBoneScale(const std::string& bone, float& x, float& y, float& z) const;

  // Destroys every pooled batch; the view calls it when it clears.
  static void releasePools();
  static void reportPools();

  CalModel* getModel() const { return model_.get(); }
  CalMixerPose* getMixer() const { return mixer_; }
  CoreCharacter* getCore() const { return core_; }
  CharacterRender* getRenderer() const { return renderer_.get(); }
  float getLodLevel() const { return lodLevel_; }
  float getUpdateInterval() const { return updateInterval_; }
  float getCameraDistance() const { return cameraDistance_; }
  const std::array<float, 6>& getSkeletonBox() const { return skeletonBox_; }
  size_t pendingMeshCount() const { return pendingMeshes_.size(); }
  const BoneBinds& boneBinds() const { return binds_; }
  const CharacterPlayback& playback() const { return playback_; }

  // Attributes.
  std::vector<std::string> attribBind() const { return bindAttribute_; }
  void setAttribBind(const std::vector<std::string>& entries);
  std::string attribBone();
  void setAttribBone(const std::string& text);
  int32_t attribBboxAll() const { return includeBound_; }
  void setAttribBboxAll(const int32_t& value) { includeBound_ = value; }
  orvix::kernel::AttribVec4 attribHairColor() const { return colourOf(hairColour_); }
  void setAttribHairColor(const orvix::kernel::AttribVec4& c);
  orvix::kernel::AttribVec4 attribEyeColor() const { return colourOf(eyeColour_); }
  void setAttribEyeColor(const orvix::kernel::AttribVec4& c);
  orvix::kernel::AttribVec4 attribSkinColor() const { return colourOf(skinColour_); }
  void setAttribSkinColor(const orvix::kernel::AttribVec4& c);
  std::string attribAction() const { return getActionList(); }
  void setAttribAction(const std::string& list) { setActionList(list); }
  std::string attribCycle() const { return getCycleList(); }
  void setAttribCycle(const std::string& list) { setCycleList(list); }
  float attribCycleRandomTime() const { return getCycleRandomTime(); }
  void setAttribCycleRandomTime(const float& v) { setCycleRandomTime(v); }
  float attribActionRandomFrom() const { return getActionRandomTimeFrom(); }
  void setAttribActionRandomFrom(const float& v) { setActionRandomTimeFrom(v); }
  float attribActionRandomTo() const { return getActionRandomTimeTo(); }
  void setAttribActionRandomTo(const float& v) { setActionRandomTimeTo(v); }

 protected:
  CharacterPlayback& playbackState() { return playback_; }
  // Applies the bind attribute with the device.
  void applyBindAttribute(orvix::glrender::IRenderDevice* device);
  // Base class of the load step, for subclasses that run it last.
  bool loadCharacter(orvix::glrender::IRenderDevice* device);
  void collectCharacter(orvix::glrender::IRenderDevice* device, RenderCollector* collector);

 private:
  struct PendingMesh {
    int32_t part = 0;
    std::string name;
  };
  static orvix::kernel::AttribVec4 colourOf(const std::array<float, 4>& c);
  void computeBounds();
  void destroyModel();

  CoreCharacter* core_ = nullptr;
  std::unique_ptr<CalModel> model_;
  CalMixerPose* mixer_ = nullptr;
  std::unique_ptr<CharacterRender> renderer_;
  float lodLevel_ = 1.0f;
  std::list<PendingMesh> pendingMeshes_;
  int32_t includeBound_ = 0;
  std::array<float, 6> skeletonBox_{};
  std::array<float, 4> hairColour_{1, 1, 1, 1};
  std::array<float, 4> eyeColour_{1, 1, 1, 1};
  std::array<float, 4> skinColour_{1, 1, 1, 1};
  bool hairChanged_ = false;
  bool eyeChanged_ = false;
  bool skinChanged_ = false;
  CharacterPlayback playback_;
  std::string poseText_;
  bool poseChanged_ = false;
  float accumulatedAnimation_ = 0.0f;
  float updateInterval_ = 0.05f;
  float accumulatedFrame_ = 0.0f;
  float cameraDistance_ = 0.0f;
  bool drawnSinceUpdate_ = true;
  BoneBinds binds_;
  std::vector<std::string> bindAttribute_;
  bool bindChanged_ = false;
};

class Character::Character_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Character_ScriptInterface& instance();

 private:
  Character_ScriptInterface();
};

// "OVCharacter" and "AutorefObject2Character" in the state.
void RegisterCharacterNodeScripts(lua_State* L);

}  // namespace orvix::engine
